/*
 * Sends the five service calls to the fixture's loopback server and checks both ends: what arrived
 * there, and what the caller's callback was given. A test scripts a reply where the default
 * success will not do, sends, and then ticks the scene until the server has the request, the
 * callback has run or the log shows the error. Callbacks write into the test's own locals, so each
 * test waits for its answers before those locals go out of scope. The failure test runs one shared
 * table of calls against each kind of failure.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/http/CannedHttpServer.h"
#include "net/CheckTowerInfoApi.h"
#include "net/GetEnemyAttackApi.h"
#include "net/LoginApi.h"
#include "net/NetTestFixture.h"
#include "net/UpdateBattleApi.h"
#include "net/UpdatePlayerApi.h"

using namespace gunman;

namespace {

// Counts the answers a caller got and how many of them were null.
struct Answers {
    int calls = 0;
    int nulls = 0;
    // K appears in no parameter, so it has to be named at the call: Into<LoginResultOb>(). The
    // callback keeps a pointer to this object, which must therefore outlive the request.
    template <class K>
    auto Into() {
        return [this](const K* record) {
            ++calls;
            // A null answer also counts in calls, so one failure reads as calls 1, nulls 1.
            if (!record) ++nulls;
        };
    }
};

// One request of each call, answering into `answers`.
struct ServiceCall {
    const char* name;
    std::function<void(Answers&)> send;
};

// This table is built before a test's SetUp has run, so each entry looks up Instance() inside its
// lambda, when the scene and the ApiManager exist.
const ServiceCall kCalls[] = {
    {"login", [](Answers& a) { LoginApi::Instance()->login("dev1", "Ann", a.Into<LoginResultOb>()); }},
    {"update player", [](Answers& a) { UpdatePlayerApi::Instance()->submit("u1", "info", a.Into<ApiResultOb>()); }},
    {"own base", [](Answers& a) { CheckTowerInfoApi::Instance()->Check("u1", a.Into<LoginResultOb>()); }},
    {"opponent", [](Answers& a) { GetEnemyAttackApi::Instance()->Get("u1", a.Into<GetOtherResultOb>()); }},
    {"battle",
     [](Answers& a) {
         UpdateBattleApi::Instance()->submit("u1", 1, 2, "u2", 3, 4, 5, "u1", "towers", a.Into<ApiResultOb>());
     }},
};

using ServiceApiTest = NetTest;

TEST_F(ServiceApiTest, EachCallPostsItsQueryAndBody) {
    struct Case {
        std::function<void()> send;
        std::string target;
        std::string body;  // as the form decodes it
    };
    // Targets are compared as raw text, so the order of the pairs, the leading "?&" and the
    // escaping all count: "John Doe&Co" must arrive as John+Doe%26Co. The two battle cases differ
    // only in the sixth argument, 50 against 0, and expect the same target.
    const Case cases[] = {
        {[] { LoginApi::Instance()->login("dev1", "John Doe&Co", nullptr); },
         "/servicelogin?platform=ANDROID&deviceid=dev1&username=John+Doe%26Co", ""},
        {[] { UpdatePlayerApi::Instance()->submit("u1", R"({"lv":2})", nullptr); }, "/serviceupdatemyinfo?&userid=u1",
         R"({"lv":2})"},
        {[] { CheckTowerInfoApi::Instance()->Check("u1", nullptr); }, "/servicegetmytowerinfo?&userid=u1", ""},
        {[] { GetEnemyAttackApi::Instance()->Get("u1", nullptr); }, "/servicegetotherplayer?&userid=u1", ""},
        {[] { UpdateBattleApi::Instance()->submit("u1", 10, 3, "u2", 20, 50, 4, "u1", "towers", nullptr); },
         "/serviceupdateotherplayertower?&userid=u1&coin=10&attack=3&otheruserid=u2&othercoin=20&otherattack=4&useridwin=u1",
         "towers"},
        // othercoinlost is not sent.
        {[] { UpdateBattleApi::Instance()->submit("u1", 10, 3, "u2", 20, 0, 4, "u1", "towers", nullptr); },
         "/serviceupdateotherplayertower?&userid=u1&coin=10&attack=3&otheruserid=u2&othercoin=20&otherattack=4&useridwin=u1",
         "towers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The server's record grows over the whole loop and these calls pass no callback, so a
        // longer record is the sign that this case's request arrived.
        size_t before = Seen().size();
        c.send();
        ASSERT_TRUE(TickUntil([&] { return Seen().size() > before; }));
        SeenRequest seen = Seen().back();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.target, c.target);
        EXPECT_EQ(gm::test::FormDecoded(seen.body), c.body);
    }
}

TEST_F(ServiceApiTest, UserIdsAreEscapedSoTheyCannotAddPairs) {
    // Left unescaped, the first id would end at "a" and add a second coin pair with 999.
    UpdateBattleApi::Instance()->submit("a&coin=999", 1, 2, "b c", 3, 0, 4, "x?y", "", nullptr);
    ASSERT_TRUE(TickUntil([&] { return !Seen().empty(); }));
    SeenRequest seen = Seen()[0];
    EXPECT_EQ(seen.Param("userid"), "a&coin=999");
    EXPECT_EQ(seen.Param("coin"), "1");
    EXPECT_EQ(seen.Param("otheruserid"), "b c");
    EXPECT_EQ(seen.Param("useridwin"), "x?y");
}

TEST_F(ServiceApiTest, LoginDecodesTheProfileAndItsBuildings) {
    // The reply mixes in what the decoder has to put up with: unknown keys in both records, a
    // building with only an id, and a bare number among the buildings.
    Script({{200, R"({"status":1,"currentcoin":500,"coinlost":20,"attack":3,"unknown":true,
                     "playerbuilding":[{"id":1,"level":2,"levellost":1,"extra":0},{"id":2},7]})"}});
    std::optional<LoginResultOb> got;
    LoginApi::Instance()->login("dev1", "Ann", [&](const LoginResultOb* r) { got = *r; });
    ASSERT_TRUE(TickUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->status, 1);
    EXPECT_EQ(got->currentcoin, 500);
    EXPECT_EQ(got->coinlost, 20);
    EXPECT_EQ(got->attack, 3);
    ASSERT_EQ(got->playerbuilding.size(), 2u);  // the item that is no record is skipped
    EXPECT_EQ(got->playerbuilding[0].id, 1);
    EXPECT_EQ(got->playerbuilding[0].level, 2);
    EXPECT_EQ(got->playerbuilding[0].levellost, 1);
    EXPECT_EQ(got->playerbuilding[1].id, 2);
    // A field absent from the reply keeps its zero.
    EXPECT_EQ(got->playerbuilding[1].level, 0);
}

TEST_F(ServiceApiTest, OpponentWithoutANameIsNamedPlayerOneTo999) {
    struct Case {
        std::string body;
        std::string expected;  // empty: a generated name
    };
    // An empty, a missing and a null name must each lead to a generated one; a given name is kept.
    const Case cases[] = {
        {R"({"otheruserid":"u9","otherusername":"","type":2})", ""},
        {R"({"otheruserid":"u9","type":2})", ""},
        {R"({"otheruserid":"u9","otherusername":null,"type":2})", ""},
        {R"({"otheruserid":"u9","otherusername":"Rex","type":2})", "Rex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Script({{200, c.body}});
        std::optional<GetOtherResultOb> got;
        GetEnemyAttackApi::Instance()->Get("u1", [&](const GetOtherResultOb* r) { got = *r; });
        ASSERT_TRUE(TickUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->otheruserid, "u9");
        EXPECT_EQ(got->type, 2);
        if (c.expected.empty()) {
            // The three alternatives take one, two or three digits with no leading zero, and
            // regex_match needs the whole name to fit: Player7 and Player999 pass, Player0,
            // Player07 and Player1000 do not.
            EXPECT_TRUE(std::regex_match(got->otherusername, std::regex("Player([1-9]|[1-9][0-9]|[1-9][0-9][0-9])")))
                << got->otherusername;
        } else {
            EXPECT_EQ(got->otherusername, c.expected);
        }
    }
}

TEST_F(ServiceApiTest, AnyFailureAnswersOnceWithNull) {
    const std::pair<const char*, CannedReply> failures[] = {
        {"mysdk: log err=HTTP/1.1 500 Internal Server Error", {500, "{}"}},
        {"parse error", {200, "<html>"}},
    };
    for (const auto& [error, reply] : failures) {
        for (const ServiceCall& call : kCalls) {
            SCOPED_TRACE(std::string(error) + " " + call.name);
            Script({reply});
            // The wait below looks for a text that each failure logs, so a line left from the
            // previous call would end it too early.
            log_.Clear();
            Answers answers;
            call.send(answers);
            ASSERT_TRUE(TickUntilLogged("mysdk: log err="));
            // One more frame gives a wrongly repeated answer the chance to be counted.
            scene_.Tick(1.0f / 60);
            EXPECT_EQ(answers.calls, 1);
            EXPECT_EQ(answers.nulls, 1);
            EXPECT_TRUE(log_.Contains(error));
        }
    }

    // A transport failure, and an offline run, the same way.
    gm::Settings settings = gm::Settings::Current();
    settings.baseAppUrl = "http://127.0.0.1:" + std::to_string(CannedHttpServer::ClosedPort()) + "/";
    // The first settings point at a port where the connection fails; the second are defaults,
    // which the calls report as offline.
    for (const gm::Settings& s : {settings, gm::Settings{}}) {
        gm::Settings::SetCurrent(s);
        for (const ServiceCall& call : kCalls) {
            SCOPED_TRACE(s.baseAppUrl + " " + call.name);
            log_.Clear();
            Answers answers;
            call.send(answers);
            ASSERT_TRUE(TickUntilLogged("mysdk: log err="));
            EXPECT_EQ(answers.calls, 1);
            EXPECT_EQ(answers.nulls, 1);
        }
    }
    // The log was cleared before each call, so this line comes from the last offline one.
    EXPECT_TRUE(log_.HasLine("mysdk: log err=offline: no address configured"));
}

TEST_F(ServiceApiTest, SecondRequestBeforeTheAnswerTakesOverTheCallback) {
    Answers first, second;
    CheckTowerInfoApi::Instance()->Check("u1", first.Into<LoginResultOb>());
    CheckTowerInfoApi::Instance()->Check("u1", second.Into<LoginResultOb>());
    // Both requests are answered, and both answers go to the callback given last: 2 for the
    // second, 0 for the first.
    ASSERT_TRUE(TickUntil([&] { return second.calls == 2; }));
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.nulls, 0);
}

TEST_F(ServiceApiTest, CallbackThatThrowsIsNotAnsweredAgainAsAFailure) {
    int calls = 0;
    LoginApi::Instance()->login("dev1", "Ann", [&](const LoginResultOb* r) {
        ++calls;
        // Throws only on a record, so a further answer with null would simply raise calls to 2.
        if (r) throw std::runtime_error("caller broke");
    });
    ASSERT_TRUE(TickUntilLogged("mysdk: callback err=caller broke"));
    EXPECT_EQ(calls, 1);
}

} // namespace
