// GameHelper: identity from the device layer, kept across restarts; the install check once the
// advertising id is known; the store page; the app-open advert's gating.
#include "support/LoopbackServer.h"

#include "app/ServiceWiring.h"

#include <mutex>

#include "engine/platform/DeviceLayer.h"
#include "engine/platform/PlatformTestUtil.h"
#include "engine/platform/Uuid.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "base/StageController.h"
#include "net/ApiManager.h"
#include "net/LogInstallApi.h"
#include "sdk/AdsHelper.h"
#include "sdk/FacadeTestFixture.h"
#include "sdk/GameHelper.h"

using namespace gunman;

namespace {

// Exercises GameHelper from creation to the app-open advert, with the locale fixed to Austrian
// German so language and country have known answers. The language and device id are there at once,
// while the country and advertising id come later, so tests step frames until Arrived holds. The
// services are wired in SetUp, before any helper is created. Settings and stored preferences are
// the inputs; the log, the requests received by a local server and the addresses handed to a fake
// opener are the results.
class GameHelperTest : public FacadeTest {
protected:
    // LC_ALL and LC_MESSAGES take precedence over LANG, so both are unset for the value of LANG to
    // count.
    gm::test::ScopedEnv lcAll_{"LC_ALL", std::nullopt};
    gm::test::ScopedEnv lcMessages_{"LC_MESSAGES", std::nullopt};
    gm::test::ScopedEnv lang_{"LANG", "de_AT.UTF-8"};

    void SetUp() override {
        FacadeTest::SetUp();
        WireServices();
    }

    // The two answers are independent, so both are required before a test reads either.
    bool Arrived(GameHelper* h) { return !h->countryCode.empty() && !h->AdsIdentify.empty(); }
};

TEST_F(GameHelperTest, IdentityIsFilledAndCountryAndAdsIdArriveAfterAQueueDrain) {
    gm::Settings settings;
    // Set before creation, because the helper is expected to have its gameid as soon as it exists.
    settings.gameid = 37;
    gm::Settings::SetCurrent(settings);
    GameHelper* h = Create<GameHelper>("GameHelper");
    EXPECT_EQ(GameHelper::Instance(), h);
    EXPECT_EQ(h->gameid, 37);
    EXPECT_TRUE(gm::Uuid::IsValid(h->deviceid));
    EXPECT_EQ(h->languageCode, "de");
    // Asynchronous: nothing has arrived inside the creation step.
    EXPECT_EQ(h->countryCode, "");
    EXPECT_EQ(h->AdsIdentify, "");

    ASSERT_TRUE(TickUntil([&] { return Arrived(h); }));
    EXPECT_EQ(h->countryCode, "AT");
    EXPECT_TRUE(gm::Uuid::IsValid(h->AdsIdentify));
    // Both are valid UUIDs, so this makes sure that one is not just a copy of the other.
    EXPECT_NE(h->AdsIdentify, h->deviceid);
    EXPECT_TRUE(log_.HasLine("mysdk: country code=AT"));
    // The id goes into the log by its first characters only.
    EXPECT_TRUE(log_.HasLine("mysdk: ads identify=" + h->AdsIdentify.substr(0, 4) + "…"));
    EXPECT_FALSE(log_.Contains(h->AdsIdentify));
}

TEST_F(GameHelperTest, IdsAndLaunchCountSurviveARestart) {
    gm::test::TempDir tmp;
    const std::string db = tmp.File("prefs.db");
    // A store on disk instead of the fixture's default. Opening the same file again after the
    // restart means the second helper can only find what was really written.
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    GameHelper* first = Create<GameHelper>("GameHelper");
    ASSERT_TRUE(TickUntil([&] { return Arrived(first); }));
    const std::string deviceid = first->deviceid, adsId = first->AdsIdentify;

    Restart();
    EXPECT_EQ(GameHelper::Instance(), nullptr);
    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(db));
    GameHelper* second = Create<GameHelper>("GameHelper");
    EXPECT_EQ(second->deviceid, deviceid);
    ASSERT_TRUE(TickUntil([&] { return Arrived(second); }));
    EXPECT_EQ(second->AdsIdentify, adsId);
    // One launch from each helper; the frames stepped while waiting let each of them start.
    EXPECT_EQ(gm::PlayerPrefs::GetInt(GameHelper::KEY_COUNT_OPEN), 2);
}

TEST_F(GameHelperTest, InstallIsCheckedWhenTheAdsIdArrivesWithTheCountryAlreadyKnown) {
    gm::test::LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> targets;
    // Matches any path, so a request to a wrong address is recorded too and fails the checks below
    // instead of going unnoticed.
    server.Get(".*", [&](const gm::test::ServedRequest& req, gm::test::ServedReply& res) {
        // Requests are handled outside the test's thread. The vector is read without the lock
        // further down, which is sound only because the server has been stopped by then.
        std::lock_guard lock(mutex);
        targets.push_back(req.target);
        res.Set(R"({"message":"ok","status":1})", "application/json");
    });
    ASSERT_TRUE(server.Start());

    gm::Settings settings;
    settings.installTrackingUrl = server.Url("/");
    settings.packageName = "com.example.gunman";
    gm::Settings::SetCurrent(settings);
    LogInstallApi::Instance()->isRequesting = false;  // another test's transport failure must not leak in

    Create<ApiManager>("ApiManager");
    GameHelper* h = Create<GameHelper>("GameHelper");
    Tick();  // Start: the advertising id is not known yet, so nothing is sent
    ASSERT_TRUE(TickUntil([&] { return log_.Contains("mysdk: check install ok"); }));
    server.Stop();

    ASSERT_EQ(targets.size(), 1u);
    // The country in the address shows that the check waited for both answers, not just for the
    // advertising id.
    EXPECT_EQ(targets[0], "/api/trackinginstall?package_name=com.example.gunman&idfa=" + h->AdsIdentify + "&country=AT");
    EXPECT_EQ(gm::PlayerPrefs::GetInt(LogInstallApi::KEY_IS_CHECK_INSTALL), 10);
}

TEST_F(GameHelperTest, RateOpensTheStorePageOfAGoodPackageOnly) {
    // Takes the place of xdg-open, so the addresses are recorded and no browser opens.
    gm::test::FakeXdgOpen xdg;
    GameHelper* h = Create<GameHelper>("GameHelper");

    // Nothing at all, a name without a dot, an extra query parameter, and a space followed by an
    // option: each must be refused before an address is built from it.
    for (const char* bad : {"", "gunman", "com.example.gunman&x=1", "com.example.gunman --help"}) {
        gm::Settings settings;
        settings.packageName = bad;
        gm::Settings::SetCurrent(settings);
        h->rate();
    }
    // There are two refusal messages, depending on the name, so their counts are added: four bad
    // names, four lines.
    EXPECT_EQ(log_.CountContaining("no store page is opened") + log_.CountContaining("no package name"), 4);

    gm::Settings settings;
    settings.packageName = "com.example.gunman";
    gm::Settings::SetCurrent(settings);
    h->rate();
    // The opener runs as a separate process, so its record has to be waited for. The list then
    // holds one address, which also shows that the bad names opened nothing.
    ASSERT_TRUE(xdg.WaitForOpened(1));
    EXPECT_EQ(xdg.Opened(), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.gunman"}));
}

// One row of the gating table: what is stored beforehand and which log text must follow, with null
// meaning that neither advert is tried.
struct AppOpenCase {
    int cfCount;      // "cf_count_open_show_ads_open", INT32_MIN: not stored
    int launches;
    int levelsPassed;
    int openType;     // "cf_open_ad_type", INT32_MIN: not stored
    const char* outcome;
};

TEST_F(GameHelperTest, AppOpenAdvertGating) {
    constexpr int unset = INT32_MIN;
    // The checks below compare c.outcome with these pointers, not the text, so the rows must use
    // these variables and not literals of their own.
    const char* interstitial = "ads helper showFull issplash=true, lv=99";
    const char* native = "mysdk: this device has no app-open advert of its own";
    const AppOpenCase cases[] = {
        {unset, 10, 10, unset, nullptr},  // off by default
        {0, 10, 10, unset, nullptr},
        {2, 1, 10, unset, nullptr},       // too few launches
        {2, 2, 2, unset, nullptr},        // too few levels
        {2, 2, 3, unset, interstitial},
        {1, 5, 9, 1, interstitial},
        {2, 2, 3, 0, native},
    };
    // Created once for all rows and never ticked, so the helper's own launch count does not
    // disturb the values written for each row.
    Create<AdsHelper>("AdsHelper");
    GameHelper* h = Create<GameHelper>("GameHelper");
    for (const auto& c : cases) {
        // The store is kept from row to row, so an "unset" row would otherwise see the value of
        // the row before.
        gm::PlayerPrefs::DeleteKey(GameHelper::KEY_CF_COUNT_OPEN);
        gm::PlayerPrefs::DeleteKey(GameHelper::KEY_CF_OPEN_TYPE);
        if (c.cfCount != unset) gm::PlayerPrefs::SetInt(GameHelper::KEY_CF_COUNT_OPEN, c.cfCount);
        if (c.openType != unset) gm::PlayerPrefs::SetInt(GameHelper::KEY_CF_OPEN_TYPE, c.openType);
        gm::PlayerPrefs::SetInt(GameHelper::KEY_COUNT_OPEN, c.launches);
        StageData stage;
        // Turns a total into stage and level at five levels a stage: 3 gives stage 1, level 3; 9
        // gives stage 2, level 4; 10 gives stage 3, level 0. The assertion below confirms that the
        // controller counts the same way.
        stage.stage = 1 + c.levelsPassed / 5;
        stage.level = c.levelsPassed % 5;
        gm::PlayerPrefs::SetString(StageController::STAGEDATA, stage.ToJson());
        ASSERT_EQ(StageController::GetTotalLevelPass(), c.levelsPassed);

        log_.Clear();
        h->showAppOpenAd();
        // A value that is not stored is logged as -1.
        const std::string cf = c.cfCount == unset ? "-1" : std::to_string(c.cfCount);
        EXPECT_TRUE(log_.HasLine("mysdk: cfcountopenshow=" + cf + ", countopenshow=" + std::to_string(c.launches) +
                                 ", cflv=3, lv=1"))
            << cf;
        EXPECT_EQ(log_.Contains(interstitial), c.outcome == interstitial) << cf << " " << c.launches << " " << c.levelsPassed;
        EXPECT_EQ(log_.Contains(native), c.outcome == native) << cf << " " << c.launches << " " << c.levelsPassed;
    }
}

// Adding one to 2147483647 would overflow a signed int, which is undefined in C++, so the count
// has to stay where it is.
TEST_F(GameHelperTest, TheLaunchCountStopsAtTheEdgeOfInt) {
    gm::PlayerPrefs::SetInt(GameHelper::KEY_COUNT_OPEN, 2147483647);
    Create<GameHelper>("GameHelper");
    Tick();
    EXPECT_EQ(gm::PlayerPrefs::GetInt(GameHelper::KEY_COUNT_OPEN), 2147483647);
}

TEST_F(GameHelperTest, ALaunchIsCountedOnceWhenTheHelperStarts) {
    Create<GameHelper>("GameHelper");
    Create<GameHelper>("GameHelper copy");
    // Counting happens when the helper starts, in its first frame, not at creation; the second
    // helper must add nothing.
    Tick();
    EXPECT_EQ(gm::PlayerPrefs::GetInt(GameHelper::KEY_COUNT_OPEN), 1);
}

} // namespace
