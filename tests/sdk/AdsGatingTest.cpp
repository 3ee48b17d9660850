// What the facade lets through: interstitial pacing (request count, level bands, first level, time
// between adverts), rewarded results, the daily quotas and their reset, and the rotation over the
// networks.
#include <fmt/format.h>

#include "engine/platform/AdDiagnostics.h"
#include "game/GameManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/AdvertTestFixture.h"
#include "sdk/AnalyticCommonParam.h"

using namespace gunman;

using gm::PlayerPrefs;

namespace {

class AdsGatingTest : public AdvertTest {
protected:
    // Preloads an interstitial the way a level start does.
    void Preload(int level = 10) {
        ads_->loadFull4ThisTurn(false, level, false, nullptr);
        Seconds(0.5);
    }
    // Continues until one shows; the number of requests it took, or 0 when none of `limit` did.
    int RequestsUntilShown(int level, int limit = 8) {
        for (int i = 1; i <= limit; ++i)
            if (ads_->showFull(false, level, true, Recorder())) return i;
        return 0;
    }
};

struct PacingCase {
    const char* bands;  // "cf_fullNumover"
    int level;
    int requests;  // needed for the first show; 0: never
};

TEST_F(AdsGatingTest, InterstitialRequestCountBandsAndFirstLevel) {
    const PacingCase cases[] = {
        {"", 5, 2},              // the default count
        {"", 3, 2},              // the first level allowed
        {"", 2, 0},              // below it
        {"1,10,3", 5, 3},        // a band's own count
        {"1,10,1", 5, 1},
        {"6,9,4;1,5,3", 4, 3},   // the band the level is in
        {"1,4,5;3,9,1", 3, 5},   // the first band that holds the level wins
        {"5,5,1;bad", 5, 2},     // unreadable bands are dropped
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "bands \"" << c.bands << "\" level " << c.level);
        Restart();
        PlayerPrefs::SetString(ObjectAdsCf::KEY_FULL_BANDS, c.bands);
        Build();
        Preload();
        gm::EventCounter::Reset();
        EXPECT_EQ(RequestsUntilShown(c.level), c.requests);
        EXPECT_EQ(Sent("show_ads_full"), c.requests ? 1 : 0);
        EXPECT_EQ(Sent("show_ads_full_call"), c.requests ? 1 : 0) << "requests that do not count send nothing";
    }
}

TEST_F(AdsGatingTest, AShownInterstitialIsCountedEverywhereAndTheCallbackSeesItOpenAndClose) {
    Build();
    Preload();
    ASSERT_EQ(RequestsUntilShown(5), 2);
    EXPECT_EQ(ads_->fullRequestCount(), 0);
    EXPECT_EQ(Sent("show_ads_full_1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(AdsHelper::KEY_FULL_SHOWN, 0), 1);
    EXPECT_EQ(AnalyticCommonParam::Instance().countShowAdsFull.Get(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(AdsHelper::KEY_FULL_LEFT, 0), 199);
    ASSERT_EQ(Lines("Show_ads").size(), 1u);
    EXPECT_EQ(Lines("Show_ads")[0]["params"]["partner"]["Count_show_full"], "1");
    Seconds(4);
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_SHOW, AD_State::AD_CLOSE}));
}

TEST_F(AdsGatingTest, InterstitialsKeepTheirDistanceAndTheNextIsLoadedMeanwhile) {
    Build();
    Preload();
    ASSERT_EQ(RequestsUntilShown(5), 2);
    Seconds(4);  // watched and closed; the next one loads after the close
    now += 29000;
    EXPECT_EQ(RequestsUntilShown(5, 4), 0) << "30 s have not passed";
    now += 1000;
    EXPECT_EQ(RequestsUntilShown(5, 1), 1) << "the count stayed reached";
}

TEST_F(AdsGatingTest, TheDailyQuotaResetsWhenTheDateChanges) {
    Build();
    PlayerPrefs::SetInt(AdsHelper::KEY_FULL_LEFT, 0);
    PlayerPrefs::SetInt(AdsHelper::KEY_GIFT_LEFT, 0);
    Preload();
    EXPECT_EQ(RequestsUntilShown(5, 4), 0);
    EXPECT_EQ(ads_->showGift(Recorder()), -1);
    EXPECT_EQ(Sent("show_ads_reward_call"), 0);

    date = "2026-12-25";
    PlayerPrefs::SetInt(ObjectAdsCf::KEY_GIFT_TOTAL, 7);
    EXPECT_EQ(ads_->giftLeftToday(), 7);
    EXPECT_EQ(PlayerPrefs::GetString(AdsHelper::KEY_ADS_DAY, ""), "2026-12-25");
    EXPECT_EQ(ads_->fullLeftToday(), 200);
    EXPECT_EQ(ads_->showGift(Recorder()), 0);
    EXPECT_EQ(ads_->giftLeftToday(), 6);
}

TEST_F(AdsGatingTest, RewardedResults) {
    gm::AdNetworkSettings none = Settings();
    none.fill = {1, 1, 0};
    Build(none);
    EXPECT_EQ(ads_->showGift(Recorder()), -2) << "allowed, none ready";
    EXPECT_EQ(Sent("show_ads_reward_call"), 1);
    Seconds(4);
    EXPECT_TRUE(states.empty()) << "a non-zero result never calls back";

    Restart();
    Build();
    ASSERT_EQ(ads_->showGift(Recorder()), 0);
    EXPECT_EQ(Sent("show_ads_reward"), 1);
    EXPECT_EQ(Sent("show_ads_reward_1"), 1);
    EXPECT_EQ(Lines("Watch_ads").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt(AdsHelper::KEY_GIFT_SHOWN, 0), 1);
    Seconds(6);
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}));
    now += 20000;
    EXPECT_EQ(ads_->showGift(Recorder()), -1) << "too soon after the last one";
    now += 10000;
    EXPECT_EQ(ads_->showGift(Recorder()), 0);
}

TEST_F(AdsGatingTest, NetworksAreTriedInTheConfiguredOrderAndTakeTurns) {
    PlayerPrefs::SetString(ObjectAdsCf::KEY_STEP_GIFT, "2,1");
    Build();
    EXPECT_EQ(ads_->showGift(Recorder()), -2) << "only the networks that serve nothing";
    PlayerPrefs::SetString(ObjectAdsCf::KEY_STEP_GIFT, "9,1,0");
    EXPECT_EQ(ads_->showGift(Recorder()), 0) << "the unknown place is skipped, the mediation network shows";
    EXPECT_TRUE(log_.Contains("cf_step_gift names network 9"));
    Seconds(6);  // the rewarded advert plays out

    // The rotation moves past the network that showed: the next try starts after it.
    const auto order = [this] {
        std::vector<std::string> names;
        for (auto* a : ads_->adapters()) names.push_back(a->getname());
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"iron", "adsmob", "start"}));
    PlayerPrefs::SetString(ObjectAdsCf::KEY_STEP_FULL, "0,1");
    Preload();
    log_.Clear();
    ASSERT_EQ(RequestsUntilShown(5), 2);
    Seconds(4);
    now += 31000;
    Preload();
    log_.Clear();
    EXPECT_EQ(RequestsUntilShown(5), 2) << "the turn passes the networks that serve nothing and comes back to iron";
}

TEST_F(AdsGatingTest, WithoutANetworkTheFacadeAnswersAsBefore) {
    Build();
    gm::SimulatedAdNetwork::Uninstall();
    EXPECT_FALSE(ads_->showFull(false, 5, true, Recorder()));
    EXPECT_FALSE(ads_->showFull(false, 5, true, Recorder()));
    EXPECT_EQ(ads_->showGift(Recorder()), -2);
    ads_->loadFull4ThisTurn(false, 5, true, Recorder());
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL}));
    EXPECT_EQ(Sent("show_ads_full_call") + Sent("show_ads_reward_call"), 0);
}

TEST_F(AdsGatingTest, TheOverlayShowsTheNetworkTheCountersAndTheQuotas) {
    Build();
    Preload();
    ads_->showFull(false, 5, true, nullptr);
    std::string all;
    for (const std::string& line : gm::AdDiagnostics::Lines()) all += line + "\n";
    for (const char* part : {"interstitial ready | rewarded ready", "requests in flight", "interstitial requests 1",
                             "left today: 200 interstitials of 200, 200 rewarded of 200", "iron: banner",
                             "interstitial: 1 asked, 1 loaded"})
        EXPECT_NE(all.find(part), std::string::npos) << part << " in\n" << all;
}

// A level's start asks the facade for an interstitial of the level after next, counted against the
// requests a show needs, and shows the banner at the top after its delay.
TEST_F(AdsGatingTest, ALevelStartPreloadsTheInterstitialOfTheLevelAfterNextAndShowsTheBannerAtTheTop) {
    struct Case {
        int levelsPassed;
        int requestsBefore;  // shows asked for already this run
        bool loads;
    };
    for (const Case c : {Case{1, 1, true}, Case{0, 1, false} /* level 2: before the first level */,
                         Case{1, 0, false} /* the request that makes up the count is still to come */}) {
        SCOPED_TRACE(testing::Message() << c.levelsPassed << " passed, " << c.requestsBefore << " asked");
        Restart();
        PlayerPrefs::SetString("stageData", fmt::format(R"({{"stage":1,"level":{}}})", c.levelsPassed));
        PlayerPrefs::SetInt("STAGE_DATA_", c.levelsPassed);
        Build();
        for (int i = 0; i < c.requestsBefore; ++i) ads_->showFull(false, 5, true, nullptr);
        const int before = gm::SimulatedAdNetwork::Installed()->stats(gm::AdKind::Interstitial).requests;
        GameManager::isFirstLoad = false;
        Create<GameManager>("GameManager");
        Seconds(0.5);
        const int asked = gm::SimulatedAdNetwork::Installed()->stats(gm::AdKind::Interstitial).requests - before;
        EXPECT_EQ(asked > 0, c.loads);
        Seconds(1.5);  // the banner comes a second after the start
        const auto banner = gm::SimulatedAdNetwork::Installed()->banner();
        EXPECT_TRUE(banner.visible && banner.top);
    }
}

} // namespace
