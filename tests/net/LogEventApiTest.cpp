/*
 * Checks the reports that LogEventApi posts for game events, both the query and the JSON body.
 * SetUp fills the saved progress, the money and the counters with values that differ from one
 * another, so two swapped parameters cannot go unnoticed. Report sends one event, waits for the
 * server to see it and returns the request for comparison. Failures have no caller to reach, so
 * they are looked for in the log, which is also where shortened ids are checked.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Utils.h"
#include "net/LogEventApi.h"
#include "net/LogInstallApi.h"
#include "net/NetTestFixture.h"
#include "sdk/AnalyticCommonParam.h"

using namespace gunman;

namespace {

class LogEventApiTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // Stage 2, level 3: 8 levels passed.
        gm::PlayerPrefs::SetString("stageData", R"({"stage":2,"level":3})");
        // AddMoney adds to what is stored, so the c_gold=150 expected later needs a store that
        // starts without money.
        Utils::AddMoney(150);
        // The counters belong to one shared instance and outlive a test, so each value used in an
        // expectation is set again here.
        AnalyticCommonParam& counters = AnalyticCommonParam::Instance();
        counters.spendMoneyBuyGun = 40;
        counters.totalEarnMoney = 25;
        counters.countShowAdsFull = 4;
        counters.countShowAdsGift = 2;
        counters.selectCurrentGun = 3;
    }

    // Sends one report and waits until the service has it.
    SeenRequest Report(const std::function<void(LogEventApi&)>& send) {
        // Counted before sending, so that a request from an earlier report cannot end the wait.
        size_t before = Seen().size();
        send(*LogEventApi::Instance());
        EXPECT_TRUE(TickUntil([&] { return Seen().size() > before; }));
        std::vector<SeenRequest> seen = Seen();
        // After a timeout an empty request is returned, since back() would give an older report or
        // fail on an empty list.
        return seen.size() > before ? seen.back() : SeenRequest{};
    }

    static std::string FormDecoded(const std::string& body) { return gm::test::FormDecoded(body); }
};

// The comparison is on the whole text, so parameter order counts. The event name comes last and
// each case appends its own.
constexpr const char* kQuery =
    "/savelogs?&gameid=7&deviceid=dev42&level=8&c_gold=150&u_gold=40&g_gold=25&country=VN&total_ads_full=4"
    "&total_ads_gift=2&eventname=";

TEST_F(LogEventApiTest, EveryEventKindSendsItsQueryAndBody) {
    struct Case {
        std::function<void(LogEventApi&)> send;
        std::string eventname;
        std::string body;
    };
    // current_gun is a number and leads the body; extra parameters follow as strings, so weapon 12
    // is sent as "12". The last case passes b before a to show that their order is kept and not
    // sorted.
    const Case cases[] = {
        {[](LogEventApi& api) { api.logPlayLevel(); }, "play_level", R"({"current_gun":3})"},
        {[](LogEventApi& api) { api.logWinLevel(); }, "pass_level", R"({"current_gun":3})"},
        {[](LogEventApi& api) { api.logLoseLevel(); }, "lose_level", R"({"current_gun":3})"},
        {[](LogEventApi& api) { api.logBuyGunAtID(12); }, "buy_gun", R"({"current_gun":3,"buy_gun_at_id":"12"})"},
        {[](LogEventApi& api) { api.logWatchAdsX2Money(); }, "ads_x2money", R"({"current_gun":3})"},
        {[](LogEventApi& api) { api.LogEvent(MyEventLog::lose_level); }, "lose_level", R"({"current_gun":3})"},
        {[](LogEventApi& api) { api.LogEvent(MyEventLog::play_level, {{"b", "2"}, {"a", "1"}}); }, "play_level",
         R"({"current_gun":3,"b":"2","a":"1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + c.eventname);
        SeenRequest seen = Report(c.send);
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.target, kQuery + c.eventname);
        EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(FormDecoded(seen.body), c.body);
    }
    // The wire form of a weapon purchase.
    EXPECT_EQ(Report([](LogEventApi& api) { api.logBuyGunAtID(5); }).body,
              "%7B%22current_gun%22%3A3%2C%22buy_gun_at_id%22%3A%225%22%7D");
}

TEST_F(LogEventApiTest, FreeTextValuesCannotBreakTheQueryOrTheBody) {
    // Left unescaped, this device id would end at the & and add a second level parameter with 99.
    SetIdentity(7, "a b&level=99", "V\"N", "ads-0001");
    SeenRequest seen =
        Report([](LogEventApi& api) { api.LogEvent(MyEventLog::buy_gun, {{"buy_gun_at_id", "1\",\"x\":\"y"}}); });
    // Param is expected to give back the original text, which shows that the escaping can be
    // undone without loss.
    EXPECT_EQ(seen.Param("deviceid"), "a b&level=99");
    EXPECT_EQ(seen.Param("level"), "8");
    EXPECT_EQ(seen.Param("country"), "V\"N");
    EXPECT_EQ(seen.Param("eventname"), "buy_gun");
    // ordered_json keeps the keys as sent; plain json would sort them and put buy_gun_at_id first.
    // The quotes inside the value must stay part of it and not open a key named x.
    nlohmann::ordered_json body = nlohmann::ordered_json::parse(FormDecoded(seen.body));
    EXPECT_EQ(body.dump(), R"({"current_gun":3,"buy_gun_at_id":"1\",\"x\":\"y"})");
}

TEST_F(LogEventApiTest, FailuresAreOnlyLogged) {
    Script({{500, "{}"}});
    LogEventApi::Instance()->logWinLevel();
    EXPECT_TRUE(TickUntilLogged("mysdk: log err=HTTP/1.1 500 Internal Server Error"));

    // Empty settings leave no address, so this report fails before sending and the server's count
    // stays at 1.
    gm::Settings::SetCurrent({});
    LogEventApi::Instance()->logWinLevel();
    EXPECT_TRUE(TickUntilLogged("mysdk: log err=offline: no address configured"));
    EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(LogEventApiTest, IdsInLoggedAddressesShowOnlyTheirFirstCharactersExceptAtDebugLevel) {
    struct Case {
        gm::LogLevel level;
        const char* device;
        const char* advertising;
    };
    // At Info level four characters and an ellipsis remain, so device-123456 shows as devi…. The
    // closing & pins where the logged value ends.
    const Case cases[] = {
        {gm::LogLevel::Info, "deviceid=devi…&", "idfa=adve…&"},
        {gm::LogLevel::Debug, "deviceid=device-123456&", "idfa=advert-987654&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        gm::Log::SetConsoleLevel(c.level);
        // The first case records the install in the store, and that record would stop the second
        // case's install check.
        gm::test::UseMemoryPrefs();
        log_.Clear();
        SetIdentity(7, "device-123456", "VN", "advert-987654");
        Report([](LogEventApi& api) { api.logWinLevel(); });
        // Held in a local variable until the answer is in, because an answer for a destroyed call
        // is dropped.
        const auto install = std::make_shared<LogInstallApi>();
        install->check();
        ASSERT_TRUE(TickUntilLogged("mysdk: check install ok"));
        // The level is static state, so it is put back before the next case and later tests.
        gm::Log::SetConsoleLevel(gm::LogLevel::Info);
        EXPECT_TRUE(log_.Contains(std::string("mysdk: postRequest=") + Url("/") + "savelogs?&gameid=7&" + c.device));
        EXPECT_TRUE(log_.Contains(c.advertising));
        if (c.level == gm::LogLevel::Info) {
            EXPECT_FALSE(log_.Contains("device-123456"));
            EXPECT_FALSE(log_.Contains("advert-987654"));
        }
    }
}

} // namespace
