// The simulated advert network: its settings, its lockstep clock, fill and show failures, the
// scripted viewer, and the events it raises on its own thread.
#include "engine/platform/SimulatedAdNetwork.h"

#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/Settings.h"

namespace gm::test {
namespace {

using Event = AdNetwork::Event;

// Drives the simulated network frame by frame and compares the events it raises with the script it
// was given. A test starts a network, asks for adverts, and steps the clock; the network raises
// events on its own thread, and the handler records them under a mutex. Results are read straight
// after the steps without waiting, which relies on each step having finished its work before it
// returns. Time is the network's own clock, so the outcome does not depend on the speed of the
// machine.
struct Raised {
    Event event;
    double at;
    bool available;
};

// A network with its events recorded as they are raised, and the thread they were raised on.
class NetworkTest : public ::testing::Test {
protected:
    // Replaces any network from an earlier call, so a test can start a second one with other
    // settings. The pointer is assigned before Init because the handler reads the clock through
    // it.
    void Start(AdNetworkSettings s, bool viewerAuto = true, uint64_t seed = 7) {
        network_ = std::make_unique<SimulatedAdNetwork>(std::move(s), seed, viewerAuto);
        network_->Init("app", "sim", [this](const AdNetwork::EventArgs& e) {
            // The handler runs on the network's thread while the test may be reading the list.
            std::lock_guard lock(mutex_);
            raised_.push_back({e.event, network_->clock(), e.available});
            if (std::this_thread::get_id() == main_) onMainThread_ = true;
        });
    }
    // Steps the clock by frames of 1/60 s until `seconds` have passed.
    void Run(double seconds) {
        // The half rounds to the nearest frame, so a product that lands just under a whole number
        // does not lose one. 0.25 s gives 15 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) network_->Advance(1.0 / 60);
    }
    std::vector<Event> Events() {
        std::lock_guard lock(mutex_);
        std::vector<Event> out;
        for (const Raised& r : raised_) out.push_back(r.event);
        return out;
    }
    int CountOf(Event e) {
        int n = 0;
        for (Event x : Events()) n += x == e;
        return n;
    }
    // Equal latency bounds take the chance out of loading: 100 ms to start and 200 ms to load make
    // the first rewarded advert ready at about 0.3 s.
    static AdNetworkSettings Fast() {
        AdNetworkSettings s;
        s.initDelayMs = 100;
        s.latencyMinMs = s.latencyMaxMs = 200;
        s.fill = {1, 1, 1};
        return s;
    }

    // Taken while the fixture is being built, which happens on the thread that runs the test.
    std::thread::id main_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::vector<Raised> raised_;
    bool onMainThread_ = false;
    // Declared last so that it is destroyed first: an event raised during its shutdown still finds
    // the mutex and the list alive.
    std::unique_ptr<SimulatedAdNetwork> network_;
};

TEST(AdNetworkSettingsTest, DefaultsAndWhatTheFileSets) {
    Settings s;
    std::string error;
    ASSERT_TRUE(Settings::Parse(R"({"adNetwork": {"fill": {"interstitial": 1}, "latencyMs": [10, 20], "seed": 5,
        "durationS": {"rewarded": 2}, "viewer": {"rewarded": "closeEarly", "earlyS": 0.5, "auto": false,
        "backgroundAt": [{"at": 30, "for": 4}]}}})",
                                "s.json", s, error))
        << error;
    const AdNetworkSettings& a = s.adNetwork;
    EXPECT_TRUE(a.enabled);
    // The arrays run banner, interstitial, rewarded. The file sets only the middle one, raising it
    // from its default of 0.9, and the others keep 1.
    EXPECT_EQ(a.fill, (std::array<double, 3>{1, 1, 1}));
    EXPECT_EQ(a.showFail, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(a.durationS[2], 2);
    EXPECT_EQ(a.durationS[1], 3);
    EXPECT_EQ(a.latencyMinMs, 10);
    EXPECT_EQ(a.seed, 5u);
    EXPECT_TRUE(a.viewer.rewardedCloseEarly);
    EXPECT_FALSE(a.viewer.interstitialCloseEarly);
    // The setting is optional, so an explicit false can be told from a missing key, which is
    // checked at the end of this test.
    EXPECT_EQ(a.viewer.autoPlay, false);
    ASSERT_EQ(a.viewer.backgroundAt.size(), 1u);
    EXPECT_EQ(a.viewer.backgroundAt[0].forS, 4);

    Settings none;
    ASSERT_TRUE(Settings::Parse("{}", "s.json", none, error));
    EXPECT_EQ(none.adNetwork.fill, (std::array<double, 3>{1, 0.9, 1}));
    EXPECT_FALSE(none.adNetwork.viewer.autoPlay.has_value());
}

TEST(AdNetworkSettingsTest, ABadValueNamesItsKey) {
    // Each fragment breaks one rule: a chance outside 0 to 1, a minimum above the maximum, a wrong
    // type, an unknown word, a missing "at" or a negative seed. List entries are named with their
    // index.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"fill": {"rewarded": 1.5}})", "adNetwork.fill.rewarded"},
        {R"({"showFail": {"banner": -0.1}})", "adNetwork.showFail.banner"},
        {R"({"latencyMs": [50, 10]})", "adNetwork.latencyMs"},
        {R"({"enabled": "yes"})", "adNetwork.enabled"},
        {R"({"viewer": {"interstitial": "skip"}})", "adNetwork.viewer.interstitial"},
        {R"({"viewer": {"backgroundAt": [{"for": 2}]}})", "adNetwork.viewer.backgroundAt[0]"},
        {R"({"seed": -3})", "adNetwork.seed"},
        {R"([])", "adNetwork"},
    };
    for (const auto& [doc, key] : cases) {
        Settings s;
        std::string error;
        EXPECT_FALSE(Settings::Parse(std::string(R"({"adNetwork": )") + doc + "}", "s.json", s, error)) << doc;
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
}

TEST_F(NetworkTest, RewardedAdvertsLoadByThemselvesOnTheNetworksThread) {
    Start(Fast());
    // 0.25 s is short of the 0.3 s that starting and loading take together; the next 0.1 s passes
    // it.
    Run(0.25);
    EXPECT_FALSE(network_->IsRewardedAvailable()) << "still starting";
    Run(0.1);
    EXPECT_TRUE(network_->IsRewardedAvailable());
    EXPECT_EQ(Events(), (std::vector<Event>{Event::RewardedAvailabilityChanged}));
    EXPECT_FALSE(onMainThread_);
    EXPECT_EQ(network_->stats(AdKind::Rewarded).loaded, 1);
}

TEST_F(NetworkTest, ARewardedAdvertWatchedToTheEndPaysAndTheNextOneLoads) {
    Start(Fast());
    Run(0.5);
    network_->ShowRewarded();
    Run(0.1);
    EXPECT_TRUE(network_->screen().up);
    EXPECT_EQ(network_->screen().kind, AdKind::Rewarded);
    // Longer than the advert lasts, so the viewer sees it to the end and closes it without help
    // from the test.
    Run(5.5);
    EXPECT_FALSE(network_->screen().up);
    EXPECT_EQ(CountOf(Event::RewardedOpened), 1);
    EXPECT_EQ(CountOf(Event::RewardedEnded), 1);
    EXPECT_EQ(CountOf(Event::RewardedRewarded), 1);
    EXPECT_EQ(CountOf(Event::RewardedClosed), 1);
    Run(0.5);
    EXPECT_TRUE(network_->IsRewardedAvailable()) << "reloaded after the close";
    const auto s = network_->stats(AdKind::Rewarded);
    // The second request is the automatic one after the close. Nothing here asks for a rewarded
    // advert to be loaded.
    EXPECT_EQ(s.requests, 2);
    EXPECT_EQ(s.shown, 1);
    EXPECT_EQ(s.rewarded, 1);
    EXPECT_EQ(s.closedEarly, 0);
}

TEST_F(NetworkTest, AViewerWhoClosesEarlyGetsNoReward) {
    AdNetworkSettings s = Fast();
    s.viewer.rewardedCloseEarly = true;
    // The viewer leaves after 1 s, well within the 2 s that are run below.
    s.viewer.earlyS = 1;
    Start(s);
    Run(0.5);
    network_->ShowRewarded();
    Run(2);
    EXPECT_FALSE(network_->screen().up);
    EXPECT_EQ(CountOf(Event::RewardedClosed), 1);
    EXPECT_EQ(CountOf(Event::RewardedRewarded), 0);
    EXPECT_EQ(network_->stats(AdKind::Rewarded).closedEarly, 1);
}

TEST_F(NetworkTest, APersonClosesAnInterstitialOnlyAfterItsCountdown) {
    // With the automatic viewer off, the advert stays up until the test closes it.
    Start(Fast(), /*viewerAuto=*/false);
    network_->LoadInterstitial();
    Run(0.5);
    ASSERT_EQ(CountOf(Event::InterstitialReady), 1);
    network_->ShowInterstitial();
    Run(1);
    EXPECT_FALSE(network_->screen().canClose);
    EXPECT_FALSE(network_->CloseByViewer());
    // The default interstitial length is 3 s. The advert has been up for about 1 s so far, and
    // this brings it to about 3.1 s.
    Run(2.1);
    EXPECT_TRUE(network_->screen().canClose);
    EXPECT_TRUE(network_->CloseByViewer());
    Run(0.05);
    EXPECT_FALSE(network_->screen().up);
    EXPECT_EQ(Events().back(), Event::InterstitialClosed);
}

TEST_F(NetworkTest, NoFillAndShowFailures) {
    AdNetworkSettings s = Fast();
    s.fill = {0, 0, 0};
    Start(s);
    network_->LoadBanner(true);
    network_->LoadInterstitial();
    Run(0.5);
    EXPECT_EQ(CountOf(Event::BannerLoadFailed), 1);
    EXPECT_EQ(CountOf(Event::InterstitialLoadFailed), 1);
    EXPECT_FALSE(network_->IsRewardedAvailable());
    // Neither kind has anything loaded, so a show request must answer with a failure event and not
    // stay silent, or a caller would wait for a close that never comes.
    network_->ShowRewarded();
    network_->ShowInterstitial();
    Run(0.1);
    EXPECT_EQ(CountOf(Event::RewardedShowFailed), 1);
    EXPECT_EQ(CountOf(Event::InterstitialShowFailed), 1);
    EXPECT_FALSE(network_->screen().up);

    AdNetworkSettings f = Fast();
    // Now adverts load but cannot be shown, which separates this failure from having nothing to
    // show.
    f.showFail = {0, 1, 1};
    raised_.clear();
    Start(f);
    network_->LoadInterstitial();
    Run(0.5);
    network_->ShowInterstitial();
    Run(0.1);
    EXPECT_EQ(CountOf(Event::InterstitialShowFailed), 1);
    EXPECT_EQ(CountOf(Event::InterstitialOpened), 0);
    EXPECT_EQ(network_->stats(AdKind::Interstitial).showFails, 1);
}

TEST_F(NetworkTest, ThePausedApplicationStopsTheClock) {
    Start(Fast());
    network_->OnApplicationPause(true);
    Run(2);
    // Time did not merely slow down: the 120 steps taken while paused are dropped, not saved up
    // for later.
    EXPECT_EQ(network_->clock(), 0);
    EXPECT_TRUE(Events().empty());
    network_->OnApplicationPause(false);
    // 0.4 s after the resume covers the full 0.3 s of start and load, which began only now.
    Run(0.4);
    EXPECT_TRUE(network_->IsRewardedAvailable());
}

TEST_F(NetworkTest, TheSameSeedRaisesTheSameEventsAtTheSameTimes) {
    // Plays twelve rounds of 5.5 s each on a fresh network and returns every event with its time.
    // The latency and the fill are left to chance here, so the seed has something to decide.
    auto play = [this](uint64_t seed) {
        AdNetworkSettings s;  // the default latency spread and a fill of 0.9 for interstitials
        raised_.clear();
        Start(s, true, seed);
        for (int i = 0; i < 12; ++i) {
            network_->LoadInterstitial();
            Run(1.5);
            network_->ShowInterstitial();
            Run(4);
        }
        std::vector<std::pair<int, double>> out;
        for (const Raised& r : raised_) out.emplace_back(static_cast<int>(r.event), r.at);
        return out;
    };
    const auto first = play(11);
    // The times are compared exactly, which works because both runs add up the same frame steps in
    // the same order.
    EXPECT_EQ(play(11), first);
    // Guards against a seed that is ignored, which the comparison above would not notice.
    EXPECT_NE(play(12), first);
}

} // namespace
} // namespace gm::test
