/*
 * Sends calls through ApiManager to a scripted server and checks which handler each one reaches:
 * Process with a decoded ApiResultOb, or OnError with a text. ProbeApi stores what arrives, and
 * the tests tick until it has been answered, because an answer comes on a later frame and not
 * inside the call. The log is the second witness, for the addresses used, for the order of steps
 * and for answers that were dropped. The last tests cover the manager itself: a second instance,
 * no instance, and the service addresses built from the settings.
 */
#include <gtest/gtest.h>

#include "net/ApiManager.h"
#include "net/ApiResultOb.h"
#include "net/SingleTonApi.h"
#include "net/NetTestFixture.h"

using namespace gunman;

namespace {

// A call that keeps whatever reached its handlers.
class ProbeApi : public SingleTonApi<ProbeApi, ApiResultOb> {
public:
    // Nothing empties these lists, so answered() stays true once it is. A test that sends again
    // needs a new probe, or its wait would end at once.
    std::vector<ApiResultOb> processed;
    std::vector<std::string> errors;
    bool answered() const { return !processed.empty() || !errors.empty(); }

    void Process(const ApiResultOb& data) override {
        processed.push_back(data);
        // Both handlers log the same words, so a test can find the handler's place in the log
        // whichever one ran.
        gm::Log::Info("probe handled");
    }
    void OnError(std::string error) override {
        errors.push_back(error);
        gm::Log::Info("probe handled");
    }
};

class ApiManagerTest : public NetTest {
protected:
    std::shared_ptr<ProbeApi> probe_ = std::make_shared<ProbeApi>();

    // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves only
    // this helper, and the calling test runs on.
    void Get(const CannedReply& reply) {
        Script({reply});
        probe_->GetRequest(Url("/probe"));
        ASSERT_TRUE(TickUntil([this] { return probe_->answered(); }));
    }

    // Index of the first log line containing text, or -1.
    int LineOf(const std::string& text) const {
        const auto& lines = log_.Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].second.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ApiManagerTest, ErrorStatusesReachOnErrorWithTheStatusLineAndAreNotDecoded) {
    struct Case {
        int status;
        std::string error;
    };
    for (const Case& c : {Case{404, "HTTP/1.1 404 Not Found"}, Case{500, "HTTP/1.1 500 Internal Server Error"}}) {
        SCOPED_TRACE(c.status);
        probe_ = std::make_shared<ProbeApi>();
        // The request line reads the same in both cases, so without clearing, the first case's
        // line would satisfy the second.
        log_.Clear();
        // The body would decode to a valid answer; that processed stays empty shows that the HTTP
        // status is judged before the body.
        Get({c.status, R"({"message":"ok","status":1})"});
        EXPECT_TRUE(probe_->processed.empty());
        EXPECT_EQ(probe_->errors, std::vector<std::string>{c.error});
        EXPECT_TRUE(log_.HasLine("mysdk: get request=" + Url("/probe")));
        EXPECT_TRUE(log_.HasLine(c.error));
        EXPECT_TRUE(log_.HasLine("mysdk: apicontent=" + c.error));
    }
}

TEST_F(ApiManagerTest, AnswersDecodeByFieldNameAndKeepDefaultsForTheRest) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
        int status;
        bool warns;
    };
    // Missing keys and nulls keep the defaults silently, while a wrong type or a number too large
    // keeps them with a warning. 3.0 passes as 3 because it is whole. 4294967296 is 2^32, and
    // cutting it to 32 bits would also give 0, so only the warning tells refusal from truncation.
    const Case cases[] = {
        {"all keys", R"({"message":"saved","status":1})", "saved", 1, false},
        {"extra keys", R"({"message":"saved","status":2,"extra":{"a":[1]},"more":3})", "saved", 2, false},
        {"missing keys", R"({})", "", 0, false},
        {"null values", R"({"message":null,"status":null})", "", 0, false},
        {"whole float", R"({"status":3.0})", "", 3, false},
        {"wrong types", R"({"message":5,"status":"1"})", "", 0, true},
        {"out of range", R"({"status":4294967296})", "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe_ = std::make_shared<ProbeApi>();
        log_.Clear();
        Get({200, c.body});
        ASSERT_EQ(probe_->processed.size(), 1u);
        EXPECT_TRUE(probe_->errors.empty());
        EXPECT_EQ(probe_->processed[0].message, c.message);
        EXPECT_EQ(probe_->processed[0].status, c.status);
        EXPECT_EQ(log_.Contains("the default is kept"), c.warns);
        EXPECT_TRUE(log_.HasLine("Form upload complete!"));
    }
}

TEST_F(ApiManagerTest, AnswerThatIsNotAJsonObjectReachesOnErrorOnly) {
    // The last two bodies are valid JSON but not objects, so parsing alone is not enough to reach
    // Process.
    for (std::string body : {"<html>busy</html>", "", "[1,2]", R"("text")"}) {
        SCOPED_TRACE(body);
        probe_ = std::make_shared<ProbeApi>();
        Get({200, body});
        EXPECT_TRUE(probe_->processed.empty());
        ASSERT_EQ(probe_->errors.size(), 1u);
        EXPECT_FALSE(probe_->errors[0].empty());
    }
    probe_ = std::make_shared<ProbeApi>();
    Get({200, "not json"});
    EXPECT_NE(probe_->errors.at(0).find("parse error"), std::string::npos) << probe_->errors[0];
}

TEST_F(ApiManagerTest, PostsSendTheirBodyInTheFormTheyName) {
    // Waiting for each answer before the next post keeps the server's list in sending order, which
    // the indexes below rely on.
    probe_->PostRequest(Url("/form"), R"({"a":1})");
    ASSERT_TRUE(TickUntil([this] { return probe_->answered(); }));
    probe_ = std::make_shared<ProbeApi>();
    probe_->PostRequest(Url("/empty"));
    ASSERT_TRUE(TickUntil([this] { return probe_->answered(); }));
    probe_ = std::make_shared<ProbeApi>();
    std::string raw = R"({"a":1})";
    probe_->PostRequest(Url("/bytes"), std::vector<std::uint8_t>(raw.begin(), raw.end()));
    ASSERT_TRUE(TickUntil([this] { return probe_->answered(); }));

    std::vector<SeenRequest> seen = Seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "POST");
    // The whole JSON text is percent-encoded with no key before it: { becomes %7B, the quote %22,
    // the colon %3A and } %7D. The byte overload further down sends its data unchanged.
    EXPECT_EQ(seen[0].body, "%7B%22a%22%3A1%7D");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, "");
    EXPECT_EQ(seen[2].body, raw);
    EXPECT_EQ(seen[2].contentType, "application/json");
    EXPECT_EQ(log_.Count("mysdk: postRequest=" + Url("/form")), 1);
    EXPECT_EQ(log_.Count("mysdk: postRequest=" + Url("/bytes")), 1);
}

TEST_F(ApiManagerTest, OutcomeIsLoggedAfterItsHandlerUnlessSwitchedOff) {
    Get({200, R"({"status":1})"});
    // LineOf gives -1 for a missing line, which would let the comparison below pass with no
    // handler run at all.
    ASSERT_GE(LineOf("probe handled"), 0);
    EXPECT_GT(LineOf(R"(mysdk: apicontent={"status":1})"), LineOf("probe handled"));

    probe_ = std::make_shared<ProbeApi>();
    probe_->isLogContent = false;
    log_.Clear();
    Get({500, "{}"});
    // The switch silences only the outcome line; the handler still runs.
    EXPECT_EQ(probe_->errors.size(), 1u);
    EXPECT_FALSE(log_.Contains("mysdk: apicontent="));
}

TEST_F(ApiManagerTest, AnswerForACallThatIsGoneIsDropped) {
    probe_->GetRequest(Url("/probe"));
    std::weak_ptr<ProbeApi> gone = probe_;
    probe_.reset();
    // probe_ held the last reference, so expiry proves that the pending request does not keep the
    // call alive.
    ASSERT_TRUE(gone.expired());
    // The transfer has to finish first; checked earlier, the absent outcome line would prove
    // nothing.
    ASSERT_TRUE(TickUntilLogged("Form upload complete!"));
    EXPECT_FALSE(log_.Contains("mysdk: apicontent="));
}

TEST_F(ApiManagerTest, SecondManagerRemovesItselfAndTheFirstStays) {
    ApiManager* first = ApiManager::Instance();
    ASSERT_NE(first, nullptr);
    gm::Ref<gm::GameObject> copy(scene_.CreateObject("ApiManager copy"));
    copy->AddComponent<ApiManager>();
    // The extra manager is gone after this frame, and copy then tests false because its object was
    // destroyed.
    scene_.Tick(1.0f / 60);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ApiManager::Instance(), first);
}

TEST_F(ApiManagerTest, WithoutAManagerACallFailsOnTheNextFrame) {
    // Instance() is relied on to be null only after the frame that follows Destroy.
    scene_.Destroy(ApiManager::Instance()->gameObject());
    scene_.Tick(1.0f / 60);
    ASSERT_EQ(ApiManager::Instance(), nullptr);

    probe_->GetRequest(Url("/probe"));
    EXPECT_FALSE(probe_->answered());  // never inside the call
    ASSERT_TRUE(TickUntil([this] { return probe_->answered(); }));
    EXPECT_EQ(probe_->errors, std::vector<std::string>{"ApiManager == Null"});
    EXPECT_TRUE(Seen().empty());
}

TEST_F(ApiManagerTest, ServiceAddressesGainTheirSlashAndEmptyMeansOffline) {
    gm::Settings settings;
    // One address lacks its final slash and the next has it; both must end in exactly one before a
    // path is appended.
    settings.baseAppUrl = "http://example.test/api";
    settings.installTrackingUrl = "http://track.test/";
    settings.baseCommonUrl = "http://common.test";
    gm::Settings::SetCurrent(settings);
    EXPECT_EQ(ApiManager::baseAppUrl(), "http://example.test/api/");
    EXPECT_EQ(ApiManager::API_LOG_INSTALL(), "http://track.test/api/trackinginstall?");
    EXPECT_EQ(ApiManager::baseCommonUrl(), "http://common.test/blockservice/");

    gm::Settings::SetCurrent({});
    // An empty base stays empty. Appending the path anyway would give "/api/trackinginstall?",
    // which no longer looks offline.
    EXPECT_EQ(ApiManager::API_LOG_INSTALL(), "");
    EXPECT_EQ(ApiManager::ServiceUrl(ApiManager::baseAppUrl(), ApiManager::API_LOG_EVENT), "");
}

} // namespace
