// FIRhelper.logEvent: the analytics line, the engine's tally and the log line; the remote
// configuration fetched once at the helper's creation from a loopback server.
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsSink.h"
#include "config/DataConfigFirebase.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/EventCounter.h"
#include "support/LoopbackServer.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/AdsHelper.h"
#include "sdk/FIRhelper.h"
#include "sdk/FacadeTestFixture.h"
#include "sdk/GameHelper.h"
#include "sdk/ObjectAdsCf.h"

using namespace gunman;

namespace {

// Checks what FIRhelper sends out and what it takes in. The first fixture points the analytics
// sink at a file in a temporary directory and clears the event tally, so a test can log events and
// read the same ones back from the file, the counter and the captured log. The second fixture adds
// a loopback server whose reply a test sets through status_ and body_ before it creates the
// helper, because creation starts the fetch. Those tests then step frames until the fetch has an
// outcome and compare the preference store with what the document should have changed.
class FIRhelperTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        gm::AnalyticsSink::SetDefaultPath(path_);
        // The tally is shared by the whole process, and the tests assert exact counts, so counts
        // from an earlier test have to be cleared first.
        gm::EventCounter::Reset();
    }
    void TearDown() override {
        // The sink's path is global too; it is replaced here because tmp_ is destroyed with the
        // fixture after TearDown.
        gm::AnalyticsSink::SetDefaultPath("");
        FacadeTest::TearDown();
    }

    // Reads the whole file again on each call, one JSON object per line, in the order written. If
    // the file does not exist the stream fails to open and the result is empty; a line that is not
    // JSON, or has no text under "event", throws and fails the test.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["event"]);
        return out;
    }

    gm::test::TempDir tmp_;
    // Built from tmp_, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string path_ = tmp_.File("analytics.jsonl");
};

TEST_F(FIRhelperTest, EventsGoToAnalyticsAndTheTallyFromCreationOn) {
    Create<FIRhelper>("FIRhelper");  // ready at creation, before its first frame
    FIRhelper::logEvent("stage_001_level_003_win");
    FIRhelper::logEvent("click_x2_money");
    FIRhelper::logEvent("click_x2_money");

    // The test does not log "login" itself; it comes from creating the helper, so it precedes the
    // three logged events.
    EXPECT_EQ(Events(), (std::vector<std::string>{"login", "stage_001_level_003_win", "click_x2_money",
                                                  "click_x2_money"}));
    EXPECT_EQ(gm::EventCounter::Count("click_x2_money"), 2);
    EXPECT_EQ(gm::EventCounter::Count("stage_001_level_003_win"), 1);
    EXPECT_EQ(log_.Count("mysdk: fir log1 event=click_x2_money"), 2);
}

TEST_F(FIRhelperTest, WithoutTheHelperNothingIsSentButTheLineIsLogged) {
    FIRhelper::logEvent("wait_continue_no_ads");
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(gm::EventCounter::Count("wait_continue_no_ads"), 0);
    EXPECT_TRUE(log_.HasLine("mysdk: fir log1 event=wait_continue_no_ads"));
}

// Runs the fetch against a local server. The route reads status_ and body_ when a request arrives,
// not when it is registered, so one running server can give a different reply for each case of a
// loop.
class RemoteConfigFetchTest : public FIRhelperTest {
protected:
    void SetUp() override {
        FIRhelperTest::SetUp();
        gm::DataDir::Set(tmp_.Path().string());
        server_.Get("/rc", [this](const gm::test::ServedRequest&, gm::test::ServedReply& res) {
            res.status = status_;
            // Retry-After is a number of seconds here; the throttled case expects a log line that
            // names a time.
            if (status_ == 429) res.headers.emplace("Retry-After", "60");
            res.Set(body_, "application/json");
        });
        // The server is started before its address is put in the settings, and the settings are
        // current before any helper exists, since the helper fetches at creation. A failure here
        // skips the test body.
        ASSERT_TRUE(server_.Start());
        gm::Settings settings;
        settings.remoteConfigUrl = server_.Url("/rc");
        gm::Settings::SetCurrent(settings);
    }
    void TearDown() override {
        // Stopped first, because its handler reaches status_ and body_ through the fixture.
        server_.Stop();
        gm::DataDir::Set("");
        FIRhelperTest::TearDown();
    }

    // Creates the helper and waits for its fetch (and the step it queues) to finish.
    void CreateAndWait() {
        Create<FIRhelper>("FIRhelper");
        EXPECT_EQ(FIRhelper::remoteConfigState().status, "pending");
        // Any outcome ends the wait, so callers check which one they got. The assertion leaves
        // only this function; the test that called it carries on.
        ASSERT_TRUE(TickUntil([] { return FIRhelper::remoteConfigState().status != "pending"; }));
        Tick(2);
    }

    // Flattens the entire preference store to text with all three value fields of each entry, so
    // comparing two snapshots shows a changed, added or removed preference without naming the
    // keys.
    static std::string Stored() {
        std::string out;
        for (const gm::PrefEntry& e : gm::PlayerPrefs::Store().All())
            out += e.key + "=" + std::to_string(e.intValue) + "/" + std::to_string(e.floatValue) + "/" + e.stringValue + "\n";
        return out;
    }

    gm::test::LoopbackServer server_;
    int status_ = 200;
    std::string body_ = R"({"MoneyPlusInLevel": 3, "TotalLevelPass": "0", "PercentTypePlayerVeryEasy": 50,
                            "TotalCountPlayerDieEasy": 2})";
};

TEST_F(RemoteConfigFetchTest, AGoodDocumentChangesTheMoneyAndDifficultyValues) {
    CreateAndWait();
    EXPECT_EQ(FIRhelper::remoteConfigState().status, "ok");
    // One for each value in body_, including "TotalLevelPass", whose number is written as a
    // string.
    EXPECT_EQ(FIRhelper::remoteConfigState().keys, 4);
    EXPECT_TRUE(log_.HasLine("Fetch completed successfully!"));
    EXPECT_TRUE(log_.HasLine("mysdk: parserConfig1"));
    EXPECT_FLOAT_EQ(gm::PlayerPrefs::GetFloat("MONEY_DATA_CONFIG_FIREBASE_", 0), 3.0f);
    // The default of 3 differs from the expected 0, so a value that was not stored cannot pass for
    // a stored zero.
    EXPECT_EQ(gm::PlayerPrefs::GetInt("TOTAL_LEVEL_PASS_CONFIG_FIREBASE_", 3), 0);
    EXPECT_FLOAT_EQ(DataConfigFirebase::GetPercentTypePlayerVeryEasy(), 50.0f);
    EXPECT_FLOAT_EQ(DataConfigFirebase::GetTotalCountPlayerDieEasy(), 2.0f);
    EXPECT_TRUE(std::ifstream(tmp_.File("remote_config.json")).good());
}

TEST_F(RemoteConfigFetchTest, AFailedOrThrottledFetchStoresNothing) {
    struct Case {
        int status;
        const char* body;
        const char* state;
        const char* line;
    } cases[] = {{500, R"({"MoneyPlusInLevel": 3})", "failed", "Fetch failed: HTTP/1.1 500 Internal Server Error"},
                 {200, R"(["MoneyPlusInLevel", 3])", "failed",
                  "Fetch failed: the document is a JSON array, not an object of values"},
                 {429, "", "throttled", "Fetch throttled until "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The first two bodies carry a 3 for this value, so applying either by mistake would turn
        // the 1 into a 3 and show up in the snapshot.
        gm::PlayerPrefs::SetFloat("MONEY_DATA_CONFIG_FIREBASE_", 1);
        status_ = c.status;
        body_ = c.body;
        const std::string before = Stored();
        // Drops the previous case's helper; otherwise the new one would be a second copy beside a
        // living instance. The preferences stay as they are.
        Restart();
        log_.Clear();
        CreateAndWait();
        EXPECT_EQ(FIRhelper::remoteConfigState().status, c.state);
        EXPECT_EQ(Stored(), before);
        EXPECT_TRUE(log_.HasLine("Fetch encountered an error."));
        // The text for the throttled case is only the start of its message, so it is searched for
        // within the log.
        EXPECT_TRUE(log_.Contains(c.line));
        EXPECT_FALSE(log_.Contains("unknown reason"));
        EXPECT_FALSE(log_.Contains("parserConfig0"));
    }

    // Nothing at the address: the line says where it looked.
    gm::Settings settings;
    // A file address fails without involving the loopback server.
    settings.remoteConfigUrl = "file://" + tmp_.File("missing.json");
    gm::Settings::SetCurrent(settings);
    Restart();
    log_.Clear();
    CreateAndWait();
    EXPECT_EQ(FIRhelper::remoteConfigState().status, "failed");
    EXPECT_TRUE(log_.HasLine("Fetch failed: Couldn't open file " + tmp_.File("missing.json")));
}

// Every number of the document is taken only as a whole number within its key's range. A refused one
// keeps the stored value, is said once, and costs nothing else: not the document's other values, not
// the other fields of its region record.
TEST_F(RemoteConfigFetchTest, NumbersAreTakenWholeAndInTheirRangeAndABadOneCostsOnlyItself) {
    using D = DataConfigFirebase;
    // Written before each case and also used as the mark for "refused". No accepted case expects
    // 7, so the two meanings cannot be confused.
    constexpr double kStored = 7;
    // The rows sit on both sides of a limit: 300 is taken and 301 refused, 50 taken and 51
    // refused. Others guard conversions: 4294967304 is 2^32 + 8 and would wrap to 8 in 32 bits.
    // "fullDeltatime" is stored multiplied by 1000, so 60.0 becomes 60000, while 3000000 would
    // become 3000000000, beyond int.
    struct Case {
        const char* key;          // a document value, or (inRecord) a field of the "default" region record
        bool inRecord;
        const std::string& stored;  // its preference
        bool isInt;
        // Raw JSON text pasted into the document, so a number sent as a string carries its own
        // quotes.
        const char* json;
        double expected;  // kStored: refused
    } cases[] = {
        {"PercentTypePlayerVeryEasy", false, D::PERCENT_TYPE_PLAYER_VERY_EASY, false, "-1000000", kStored},
        {"PercentTypePlayerVeryEasy", false, D::PERCENT_TYPE_PLAYER_VERY_EASY, false, "-90", -90},
        {"PercentTypePlayerHard", false, D::PERCENT_TYPE_PLAYER_HARD, false, "99999", kStored},
        {"PercentTypePlayerHard", false, D::PERCENT_TYPE_PLAYER_HARD, false, "300", 300},
        {"PercentTypePlayerHard", false, D::PERCENT_TYPE_PLAYER_HARD, false, "301", kStored},
        {"MoneyPlusInLevel", false, D::MONEY_DATA_CONFIG_FIREBASE, false, "\"-999999999\"", kStored},
        {"MoneyPlusInLevel", false, D::MONEY_DATA_CONFIG_FIREBASE, false, "50", 50},
        {"MoneyPlusInLevel", false, D::MONEY_DATA_CONFIG_FIREBASE, false, "51", kStored},
        {"MoneyPlusInLevel", false, D::MONEY_DATA_CONFIG_FIREBASE, false, "3.0", 3},
        {"MoneyPlusInLevel", false, D::MONEY_DATA_CONFIG_FIREBASE, false, "\"4.0\"", 4},
        {"TotalLevelPass", false, D::TOTAL_LEVEL_PASS_CONFIG_FIREBASE, true, "6.0", 6},
        {"TotalLevelPass", false, D::TOTAL_LEVEL_PASS_CONFIG_FIREBASE, true, "2.5", kStored},
        {"TotalLevelPass", false, D::TOTAL_LEVEL_PASS_CONFIG_FIREBASE, true, "-1", kStored},
        {"TotalCountPlayerDieHard", false, D::TOTAL_COUNT_DIE_PLAYER_HARD, false, "1e3", 1000},
        {"TotalCountPlayerDieHard", false, D::TOTAL_COUNT_DIE_PLAYER_HARD, false, "4294967304", kStored},
        {"TotalCountPlayerDieEasy", false, D::TOTAL_COUNT_DIE_PLAYER_EASY, false, "true", kStored},
        {"fullDeltatime", true, ObjectAdsCf::KEY_FULL_DELTATIME, true, "60.0", 60000},
        {"fullDeltatime", true, ObjectAdsCf::KEY_FULL_DELTATIME, true, "60.5", kStored},
        {"fullDeltatime", true, ObjectAdsCf::KEY_FULL_DELTATIME, true, "3000000", kStored},
        {"giftDeltatime", true, ObjectAdsCf::KEY_GIFT_DELTATIME, true, "-4", kStored},
        {"giftTotalOfday", true, ObjectAdsCf::KEY_GIFT_TOTAL, true, "\"12\"", 12},
        {"giftTotalOfday", true, ObjectAdsCf::KEY_GIFT_TOTAL, true, "-5", kStored},
        {"cf_open_ad_level_show", true, GameHelper::KEY_CF_OPEN_LEVEL, true, "4.0", 4},
        {"cf_open_ad_level_show", true, GameHelper::KEY_CF_OPEN_LEVEL, true, "4.5", kStored},
    };
    // Fixes the country, so the choice of region record does not depend on the machine; the
    // document offers only "default".
    gm::test::ScopedEnv country("LC_ALL", "en_US.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.json);
        if (c.isInt) gm::PlayerPrefs::SetInt(c.stored, static_cast<int>(kStored));
        else gm::PlayerPrefs::SetFloat(c.stored, static_cast<float>(kStored));
        // Beside the case: a good value of the document and a good field of the same record.
        std::string record = R"({"typeBanner": 0, "fullTotalOfday": 50, "fullLevelStart": 4, "defaultFullNumover": 3,
                                 "fullDeltatime": 45, "giftTotalOfday": 60, "giftDeltatime": 20)";
        // The record is still without its closing brace, so a field can be appended.
        // "fullDeltatime" and the gift fields then occur twice, and the later one counts: 60.0
        // ends as 60000, not as 45000 from the 45 above.
        if (c.inRecord) record += fmt::format(R"(, "{}": {})", c.key, c.json);
        // Doubled braces are fmt's escape for single ones, giving {"PercentTypePlayerMedium": 25,
        // "ads_region_android": {"default": {...}}}; the added "}" closes the record.
        body_ = fmt::format(R"({{"PercentTypePlayerMedium": 25, "ads_region_android": {{"default": {}}}}})", record + "}");
        // Position 1 is just after the opening brace, so the case's value becomes the first member
        // of the document.
        if (!c.inRecord) body_.insert(1, fmt::format(R"("{}": {}, )", c.key, c.json));
        Restart();
        log_.Clear();
        // Both helpers exist before the fetch starts, so they are there when the region record is
        // applied.
        Create<AdsHelper>("AdsHelper");
        Create<GameHelper>("GameHelper");
        CreateAndWait();
        // Holds for refused cases as well: a bad number does not make the fetch fail.
        ASSERT_EQ(FIRhelper::remoteConfigState().status, "ok");

        // No case expects -1, so a preference that has vanished is told apart from one that kept
        // its 7.
        const double stored = c.isInt ? gm::PlayerPrefs::GetInt(c.stored, -1) : gm::PlayerPrefs::GetFloat(c.stored, -1);
        EXPECT_EQ(stored, c.expected);
        EXPECT_EQ(log_.CountContaining("the stored value stays"), c.expected == kStored ? 1 : 0);
        EXPECT_FLOAT_EQ(D::GetPercentTypePlayerMedium(), 25);
        EXPECT_EQ(gm::PlayerPrefs::GetInt(ObjectAdsCf::KEY_FULL_LEVEL_START, -1), 4) << "the rest of the record applies";
        EXPECT_FALSE(log_.Contains("mysdk: ex="));
    }
}

TEST_F(RemoteConfigFetchTest, WithoutAnAddressOneLineSaysItIsOff) {
    // Replaces the settings from SetUp, which name the loopback server.
    gm::Settings::SetCurrent({});
    Create<FIRhelper>("FIRhelper");
    Tick(3);
    EXPECT_EQ(FIRhelper::remoteConfigState().status, "off");
    // Counted after three frames, so a line repeated on each frame would fail.
    EXPECT_EQ(log_.Count("mysdk: remote configuration is off (no remoteConfigUrl in the settings); the stored values stay"), 1);
}

} // namespace
