// The app-open bridge's conditions, the attribution events and the launch counter.
#include "engine/prefs/PlayerPrefs.h"
#include "base/StageController.h"
#include "base/StageData.h"
#include "sdk/AdvertTestFixture.h"
#include "sdk/GameHelper.h"
#include "sdk/MyAdsHelperBridge.h"
#include "sdk/SDKManager.h"

using namespace gunman;

using gm::PlayerPrefs;

namespace {

class BridgesTest : public AdvertTest {
protected:
    // Saves progress as the game does, five levels to a stage: 9 passed becomes stage 2, level 4,
    // and 10 becomes stage 3, level 0. The bridge has to turn this back into the same total, which
    // the logged lv checks.
    static void PassLevels(int passed) {
        StageData stage;
        stage.stage = 1 + passed / 5;
        stage.level = passed % 5;
        PlayerPrefs::SetString(StageController::STAGEDATA, stage.ToJson());
    }
};

struct OpenCase {
    int cfCount;  // "cf_count_open_show_ads_open"; INT32_MIN: not stored
    int launches;
    int passed;
    bool shows;
};

// Three things must hold: a configured count above zero, at least that many launches, and at least
// three levels passed. The pair {2, 2, 2} and {2, 2, 3} differs by one level and marks that edge;
// a count of 0 means never, even with 9 launches.
TEST_F(BridgesTest, TheAppOpenAdvertNeedsItsLaunchesAndLevelsWhateverTheAdvertType) {
    constexpr int unset = INT32_MIN;
    const OpenCase cases[] = {
        {unset, 9, 9, false}, {0, 9, 9, false}, {2, 1, 9, false}, {2, 2, 2, false}, {2, 2, 3, true}, {1, 1, 30, true},
    };
    Build();
    auto* bridge = Create<MyAdsHelperBridge>("Bridge");
    EXPECT_EQ(bridge->gameObject()->name, "MyAdsHelperBridge");
    PlayerPrefs::SetInt(GameHelper::KEY_CF_OPEN_TYPE, 0);  // the bridge always takes the interstitial path
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cfCount << " " << c.launches << " " << c.passed);
        // The cases share one set of preferences, so the previous case's count has to go before an
        // unset one can be tried.
        PlayerPrefs::DeleteKey(GameHelper::KEY_CF_COUNT_OPEN);
        if (c.cfCount != unset) PlayerPrefs::SetInt(GameHelper::KEY_CF_COUNT_OPEN, c.cfCount);
        PlayerPrefs::SetInt(GameHelper::KEY_COUNT_OPEN, c.launches);
        PassLevels(c.passed);
        // An interstitial is made ready for every case, so a refusal comes from the conditions and
        // not from an empty network.
        ads_->loadFull4ThisTurn(true, 99, false, nullptr);
        Seconds(0.5);
        // Reset after the load, so that what is counted comes from the bridge's call alone.
        gm::EventCounter::Reset();
        log_.Clear();
        bridge->showOpenAds("resumed");
        EXPECT_TRUE(log_.HasLine("mysdk: call here=resumed"));
        // A missing count is logged as -1, which keeps it apart from a stored 0.
        const std::string n = c.cfCount == unset ? "-1" : std::to_string(c.cfCount);
        EXPECT_TRUE(log_.HasLine("mysdk: cfcountopenshow=" + n + ", countopenshow=" + std::to_string(c.launches) +
                                 ", cflv=3, lv=" + std::to_string(c.passed)));
        EXPECT_EQ(Sent("show_ads_full_open"), c.shows ? 1 : 0);
        // Lets a shown advert play out before the next case. The last two cases both show although
        // the test's clock, now, has not moved, so the app-open advert is not held to the 30
        // seconds between ordinary interstitials.
        Seconds(4);
    }
}

struct BusyCase {
    const char* name;
    bool rewarded;
    int framesAfterShow;  // when the application comes back to the foreground
};

// Returning to the foreground can happen while an advert is up, from the very frame it was shown.
// The bridge must then ask for nothing, leave the running advert's callbacks as they were, and
// work again once that advert has closed.
TEST_F(BridgesTest, NoAppOpenAdvertIsAskedForWhileAnotherAdvertIsUp) {
    const BusyCase cases[] = {
        {"interstitial, same frame", false, 0}, {"interstitial, next frame", false, 1},
        {"interstitial, midway", false, 90},    {"rewarded, same frame", true, 0},
        {"rewarded, next frame", true, 1},      {"rewarded, midway", true, 120},
    };
    for (const BusyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        states.clear();
        // Build then installs a new network, so the failure counts checked below belong to this
        // case alone.
        gm::SimulatedAdNetwork::Uninstall();
        Build();
        auto* bridge = Create<MyAdsHelperBridge>("Bridge");
        // One launch is required and five are stored, with ten levels passed, so the advert on
        // screen is the only thing left to hold the bridge back.
        PlayerPrefs::SetInt(GameHelper::KEY_CF_COUNT_OPEN, 1);
        PlayerPrefs::SetInt(GameHelper::KEY_COUNT_OPEN, 5);
        PassLevels(10);
        ads_->loadFull4ThisTurn(false, 10, false, nullptr);
        Seconds(0.5);
        if (c.rewarded) {
            ASSERT_EQ(ads_->showGift(Recorder()), 0);
        } else {
            ads_->showFull(false, 10, true, nullptr);  // the first request of the run only counts
            ASSERT_TRUE(ads_->showFull(false, 10, true, Recorder()));
        }
        // The level start's preload: the network has the next interstitial ready under the advert.
        ads_->loadFull4ThisTurn(true, 99, false, nullptr);
        // Read after the show, so an interstitial already up is included and only a further one
        // would change it.
        const int shownBefore = PlayerPrefs::GetInt(AdsHelper::KEY_FULL_SHOWN, 0);
        Frames(c.framesAfterShow);
        gm::EventCounter::Reset();
        bridge->showOpenAds("back to the foreground");
        // The call event must be absent too: the request has to stop before an attempt is made,
        // not fail at the network.
        EXPECT_EQ(Sent("show_ads_full_open_call"), 0);
        // Longer than either kind of simulated advert takes to finish and report its close.
        Seconds(7);
        const std::vector<AD_State> told =
            c.rewarded ? std::vector<AD_State>{AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}
                       : std::vector<AD_State>{AD_State::AD_SHOW, AD_State::AD_CLOSE};
        EXPECT_EQ(states, told) << "the advert up ends as it would have";
        const auto* network = gm::SimulatedAdNetwork::Installed();
        // A second show that reached the network and was turned down would be counted here.
        EXPECT_EQ(network->stats(gm::AdKind::Interstitial).showFails + network->stats(gm::AdKind::Rewarded).showFails, 0);
        EXPECT_EQ(PlayerPrefs::GetInt(AdsHelper::KEY_FULL_SHOWN, 0), shownBefore) << "nothing more counted as shown";
        EXPECT_FALSE(ads_->advertOnScreen());
        // Back again once the advert has gone: now the app-open advert is asked for.
        bridge->showOpenAds("back to the foreground");
        EXPECT_EQ(Sent("show_ads_full_open"), 1);
    }
}

TEST_F(BridgesTest, AttributionEventsCarryTheCountersAndAnUnlistedEventIsDropped) {
    Build();
    PlayerPrefs::SetString(AdjustHelper::KEY_GCM_ID, "push-1");
    // The token comes from the list entry with the event's number, so it is set before the event
    // is logged.
    AdjustHelper::Instance()->listEvent[1].TokenAndroid = "tok1";
    AdjustHelper::LogEvent(1, {{"where", "test"}, {"a", "b"}});
    // Numbers below, among and above the small ones in use are tried; each must be dropped with
    // one log line, hence the four counted at the end.
    for (int outside : {2, 4, -1, 5}) AdjustHelper::LogEvent(outside, {});
    const auto lines = Lines("Watch_ads");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"]["token"], "tok1");
    // Compared as text, so the order matters as well: the counters come first, then the push id,
    // then the caller's own pairs in the order given.
    EXPECT_EQ(lines[0]["params"]["partner"].dump(),
              R"({"Count_show_full":"0","Count_show_gift":"0","gcm_key":"push-1","where":"test","a":"b"})");
    EXPECT_EQ(log_.CountContaining("is not in the event list; dropped"), 4);
}

TEST_F(BridgesTest, EachLaunchIsCountedOnce) {
    PlayerPrefs::SetInt(SDKManager::KEY_COUNT_PLAY, 4);
    Create<SDKManager>("SDKManager");
    Create<SDKManager>("SDKManager");  // a second copy removes itself
    // From a saved 4, two creations give 5 and not 6, both in memory and in the preferences.
    EXPECT_EQ(SDKManager::globalCountPlay, 5);
    EXPECT_EQ(PlayerPrefs::GetInt(SDKManager::KEY_COUNT_PLAY, 0), 5);
    // "ab?" is "YWI/" in Base64: with the "/" dropped it could share a file, so it is hashed.
    EXPECT_EQ(SDKManager::createIdImgFromUrl("ab?").substr(0, 2), "h_");
}

} // namespace
