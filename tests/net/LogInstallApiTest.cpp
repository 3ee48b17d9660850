/*
 * Checks the install report: a GET that is repeated until the service answers with status 1. The
 * stored counter key_is_check_install goes up by one for each negative answer; 3 means given up
 * and 10 means recorded, and both block further checks. isRequesting blocks a second check on the
 * same object only, so a new LogInstallApi plays the part of the next game start. The tests script
 * the answers, tick until a log line appears, then compare the counter, the requests logged and
 * the requests that arrived.
 */
#include <gtest/gtest.h>

#include "engine/http/CannedHttpServer.h"
#include "engine/platform/NetworkReachability.h"
#include "net/LogInstallApi.h"
#include "net/NetTestFixture.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

// Only status separates the two answers: 1 records the install, 0 counts as a failed try.
constexpr const char* kNo = R"({"message":"not yet","status":0})";
constexpr const char* kYes = R"({"message":"ok","status":1})";

class LogInstallApiTest : public NetTest {
protected:
    // A fresh call object is a fresh run of the game; the counter lives in the store.
    std::shared_ptr<LogInstallApi> api_ = std::make_shared<LogInstallApi>();

    static int Counter() { return gm::PlayerPrefs::GetInt("key_is_check_install", 0); }
    // Counts requests the game started, while Seen() counts those the server received. They differ
    // on purpose: a closed port gives Sent() without Seen(), and a redirect adds to Seen() alone.
    int Sent() const { return log_.CountContaining("mysdk: get request="); }
};

TEST_F(LogInstallApiTest, SendsPackageIdentifierAndCountryEscaped) {
    SetIdentity(7, "dev42", "V N", "ab cd&e");
    api_->check();
    ASSERT_TRUE(TickUntilLogged("mysdk: check install ok"));
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].method, "GET");
    // Spaces turn into + and & into %26; a bare & would cut the id to "ab cd" and start another
    // parameter.
    EXPECT_EQ(Seen()[0].target, "/track/api/trackinginstall?package_name=com.example.gunman&idfa=ab+cd%26e&country=V+N");
    EXPECT_EQ(Counter(), 10);
}

TEST_F(LogInstallApiTest, GatesStopTheCheckBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"gave up", [] { gm::PlayerPrefs::SetInt("key_is_check_install", 3); }},
        {"recorded", [] { gm::PlayerPrefs::SetInt("key_is_check_install", 10); }},
        {"in flight", [this] { api_->isRequesting = true; }},
        {"offline", [] { gm::Settings::SetCurrent({}); }},
        {"no advertising id", [this] { SetIdentity(7, "dev42", "VN", ""); }},
        {"short advertising id", [this] { SetIdentity(7, "dev42", "VN", "abc"); }},
    };
    // Kept because the offline case wipes the settings, and the cases after it need a working
    // address again.
    const gm::Settings online = gm::Settings::Current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is put back to a state that would send, so that only the gate arranged by the
        // case can stop it.
        gm::test::UseMemoryPrefs();
        gm::Settings::SetCurrent(online);
        SetIdentity(7, "dev42", "VN", "ads-0001");
        api_ = std::make_shared<LogInstallApi>();
        c.arrange();
        int counter = Counter();
        // Compared with its earlier value because the "in flight" case sets it. A gate that left
        // it true would block this object's later checks.
        bool wasRequesting = api_->isRequesting;
        api_->check();
        EXPECT_EQ(Sent(), 0);
        EXPECT_EQ(api_->isRequesting, wasRequesting);
        EXPECT_EQ(Counter(), counter);
    }
    scene_.Tick(1.0f / 60);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(LogInstallApiTest, ThreeNegativeAnswersGiveUpForGood) {
    // One scripted reply serves all three tries.
    Script({{200, kNo}});
    api_->check();
    ASSERT_TRUE(TickUntilLogged("mysdk: check install status err", 3));
    // One more frame, so that a fourth request would have its chance to show up.
    scene_.Tick(1.0f / 60);
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(Sent(), 3);
    EXPECT_TRUE(log_.HasLine("mysdk: check install re check ischeck=1"));
    EXPECT_TRUE(log_.HasLine("mysdk: check install re check ischeck=2"));
    EXPECT_FALSE(log_.Contains("ischeck=3"));

    // Neither this run nor a later one asks again.
    api_->isRequesting = false;
    // isRequesting was cleared above, so the counter of 3 is all that can stop this call.
    api_->check();
    std::make_shared<LogInstallApi>()->check();
    EXPECT_EQ(Sent(), 3);
    EXPECT_EQ(Seen().size(), 3u);
}

TEST_F(LogInstallApiTest, SuccessOnTheSecondTryRecordsTheInstall) {
    Script({{200, kNo}, {200, kYes}});
    api_->check();
    ASSERT_TRUE(TickUntilLogged("mysdk: check install ok"));
    // The first answer makes the counter 1, and the success replaces it with 10 instead of adding
    // to it.
    EXPECT_EQ(Counter(), 10);
    EXPECT_EQ(Seen().size(), 2u);
    EXPECT_TRUE(log_.HasLine("mysdk: check install re check ischeck=1"));

    api_->isRequesting = false;
    api_->check();
    // With the flag cleared, the stored 10 alone has to hold this check back.
    EXPECT_EQ(Sent(), 2);
}

TEST_F(LogInstallApiTest, TransportFailureEndsThisRunsChecksAndIsNotCounted) {
    // Starting from 1 shows both possible mistakes: a counted failure would give 2 and a reset 0.
    gm::PlayerPrefs::SetInt("key_is_check_install", 1);
    gm::Settings settings = gm::Settings::Current();
    settings.installTrackingUrl = "http://127.0.0.1:" + std::to_string(CannedHttpServer::ClosedPort()) + "/";
    gm::Settings::SetCurrent(settings);

    api_->check();
    ASSERT_TRUE(TickUntilLogged("mysdk: check install err="));
    // The flag stays set after a transport failure, and that is what ends the checks of this run.
    EXPECT_TRUE(api_->isRequesting);
    EXPECT_EQ(Counter(), 1);
    api_->check();
    EXPECT_EQ(Sent(), 1);

    // The next run tries again.
    std::make_shared<LogInstallApi>()->check();
    // A new object has a clear flag, and a counter of 1 is still below the limit of 3.
    EXPECT_EQ(Sent(), 2);
}

TEST_F(LogInstallApiTest, HttpErrorStatusIsAFailureNotANegativeAnswer) {
    // The body alone would be a negative answer. The 503 is judged first, so the counter stays at
    // 0 and no new try follows.
    Script({{503, kNo}});
    api_->check();
    ASSERT_TRUE(TickUntilLogged("mysdk: check install err=HTTP/1.1 503 Service Unavailable"));
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(LogInstallApiTest, OfflineAtStartNothingIsSentAndTheNextCheckSends) {
    gm::NetworkReachability::SetOverride(false);
    api_->check();
    // Several frames pass so that a request merely put off would still come to light.
    for (int i = 0; i < 10; ++i) scene_.Tick(1.0f / 60);
    gm::NetworkReachability::SetOverride(std::nullopt);
    EXPECT_EQ(Sent(), 0);
    EXPECT_TRUE(Seen().empty());
    // Unlike the refused connection above, a missing network leaves the flag clear, so the same
    // object can send later.
    EXPECT_FALSE(api_->isRequesting) << "the check is not left waiting for an answer that never comes";
    EXPECT_EQ(Counter(), 0);
    EXPECT_TRUE(log_.HasLine("mysdk: check install: no network; not sent"));

    // The advertising id arrives, or the game starts again, with the network back.
    api_->check();
    ASSERT_TRUE(TickUntilLogged("mysdk: check install ok"));
    EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(LogInstallApiTest, AnAnswerThatIsNoRecordIsANegativeAnswer) {
    // Each body is valid JSON but not an object. Here that counts as a negative answer and leads
    // to another try, not to the failure that ends a run's checks.
    for (const char* body : {"null", "[]", "[1]", "1", R"("ok")", "true"}) {
        SCOPED_TRACE(body);
        gm::test::UseMemoryPrefs();
        log_.Clear();
        api_ = std::make_shared<LogInstallApi>();
        // The server's list runs on through all cases, so only the difference belongs to this one.
        const size_t before = Seen().size();
        Script({{200, body}, {200, kYes}});
        api_->check();
        ASSERT_TRUE(TickUntilLogged("mysdk: check install ok"));
        EXPECT_TRUE(log_.HasLine("mysdk: check install status err"));
        EXPECT_TRUE(log_.HasLine("mysdk: check install re check ischeck=1"));
        EXPECT_EQ(Seen().size() - before, 2u);
        EXPECT_EQ(Counter(), 10);
    }
}

struct RedirectCase {
    const char* name;
    int hops;              // redirects before the answer
    const char* lastHop;   // where the last redirect points; "" for the next hop of the service
    bool recorded;
    const char* error;     // part of the failure's text when not recorded
};

TEST_F(LogInstallApiTest, RedirectsAreFollowedAFewTimesAndOnlyToHttp) {
    // Five redirects are the most that are followed; the sixth fails the request, as does a target
    // that is not http.
    const RedirectCase cases[] = {
        {"one", 1, "", true, ""},
        {"five", 5, "", true, ""},
        {"six", 6, "", false, "redirect"},
        {"to a file", 1, "file:///etc/hostname", false, "file:///etc/hostname was refused"},
    };
    for (const RedirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        gm::test::UseMemoryPrefs();
        log_.Clear();
        api_ = std::make_shared<LogInstallApi>();
        std::vector<CannedReply> script;
        for (int hop = 1; hop <= c.hops; ++hop) {
            // *c.lastHop is the first character, which is the terminating zero for "", so an empty
            // lastHop keeps the service's own next hop.
            const bool last = hop == c.hops && *c.lastHop;
            script.push_back({302, "", last ? std::string(c.lastHop) : "/track/hop" + std::to_string(hop)});
        }
        script.push_back({200, kYes});
        Script(script);
        const size_t before = Seen().size();
        api_->check();
        // Waits for either outcome, so a wrong one shows in the checks below and not as a timeout.
        ASSERT_TRUE(TickUntil([&] { return log_.Contains("mysdk: check install ok") || log_.Contains("check install err="); }));
        EXPECT_EQ(Counter(), c.recorded ? 10 : 0);
        if (!c.recorded) {
            EXPECT_TRUE(log_.Contains(c.error));
        }
        // Each redirect reply costs one request and the answer one more: "five" makes 6. "six"
        // also makes 6, because its last redirect is received but not followed, and the file
        // target makes 1.
        EXPECT_EQ(Seen().size() - before, static_cast<size_t>(c.hops + (c.recorded ? 1 : 0)));
        Script({{200, kYes}});
    }
}

} // namespace
