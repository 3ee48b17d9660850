// The adapters' state machines: loads that fail and succeed with their retries, shows, and the
// rewarded close and reward raised in either order on the network's thread; the two networks that
// serve nothing.
#include <thread>

#include "sdk/AdvertTestFixture.h"

using namespace gunman;

using Event = gm::AdNetwork::Event;

namespace {

class AdsIronTest : public AdvertTest {};

TEST_F(AdsIronTest, InterstitialLoadsRetryUpToTheirLimitAndSucceed) {
    gm::AdNetworkSettings none = Settings();
    // The middle entry is the interstitial's fill rate: at 0 no interstitial request is filled,
    // while the other kinds still load.
    none.fill = {1, 0, 1};
    Build(none);
    // Build has already run 90 frames, including the facade's own preload, so the requests of this
    // load are counted as a difference.
    const int before = gm::SimulatedAdNetwork::Installed()->stats(gm::AdKind::Interstitial).requests;
    iron_->loadFull(false, Recorder());
    Seconds(1);
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_FAIL})) << "two tries, one answer";
    EXPECT_EQ(gm::SimulatedAdNetwork::Installed()->stats(gm::AdKind::Interstitial).requests - before, 2);
    EXPECT_TRUE(log_.Contains("iron tryLoadFull over try"));
    // The flag has to drop when the tries run out, or the adapter would look busy for good.
    EXPECT_FALSE(iron_->isFullLoading);

    Restart();
    // The recorder's list still holds the failure from the first half, and the checks below
    // compare the whole list.
    states.clear();
    Build();
    iron_->loadFull(false, Recorder());
    EXPECT_TRUE(iron_->isFullLoading);
    Seconds(0.5);
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_OK}));
    EXPECT_TRUE(iron_->getFullLoaded(false));
    EXPECT_TRUE(iron_->showFull(false, Recorder()));
    // Showing uses up the loaded advert at once, well before it closes.
    EXPECT_FALSE(iron_->isFullLoaded);
    Seconds(4);
    EXPECT_EQ(states, (std::vector<AD_State>{AD_State::AD_LOAD_OK, AD_State::AD_SHOW, AD_State::AD_CLOSE}));
    EXPECT_TRUE(iron_->isFullLoaded) << "the facade has the next one loaded after the close";
}

TEST_F(AdsIronTest, ABannerAskedForBeforeItLoadsAppearsWhereItWasAskedFor) {
    Build();
    // Nothing is loaded yet, so the answer is false, but the request and its place (1 is the
    // bottom) are remembered and applied when the load arrives. The same call returns true once
    // the banner is there.
    EXPECT_FALSE(iron_->showBanner(0, 1, nullptr));
    Seconds(0.5);
    const auto banner = gm::SimulatedAdNetwork::Installed()->banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_FALSE(banner.top);
    EXPECT_TRUE(iron_->showBanner(0, 1, nullptr));
    iron_->hideBanner(0);
    EXPECT_FALSE(gm::SimulatedAdNetwork::Installed()->banner().visible);
}

TEST_F(AdsIronTest, ARewardedAdvertTheNetworkHasCanShowWithoutALoad) {
    Build();
    iron_->isGiftLoaded = false;  // as if no load had been asked for
    // Build left a rewarded advert loaded in the network, so this holds only if the adapter asks
    // the network as well as its own flag.
    EXPECT_TRUE(iron_->getGiftLoaded());
    EXPECT_TRUE(iron_->showGift(Recorder()));
}

// One step of a rewarded advert's ending. With framesBefore at 0 the event follows the previous
// one with no frame between them, so the game first sees both together.
struct Raised {
    Event event;
    int framesBefore = 0;  // frames the game runs before the network raises it
};

// The events in the order raised, and the complete list of states the callback must receive for
// them.
struct OrderCase {
    std::vector<Raised> raised;
    std::vector<AD_State> told;
};

// A close without a reward is held for about a second in case the reward is still on its way. A
// reward within that time turns the result into AD_REWARD_OK, otherwise it settles as
// AD_REWARD_FAIL. Either way the callback hears two states, the result first and then how the
// advert ended.
TEST_F(AdsIronTest, AWatchedAdvertPaysOnceWhateverOrderAndHoweverFarApartItsEventsCome) {
    // Counted in frames, at 60 a second: kSecond - 6 is 54 frames, just inside the wait, and
    // kSecond + 30 is 90 frames, clearly past it.
    constexpr int kSecond = 60;
    const OrderCase cases[] = {
        {{{Event::RewardedRewarded}, {Event::RewardedClosed}}, {AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        {{{Event::RewardedClosed}, {Event::RewardedRewarded}}, {AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        {{{Event::RewardedEnded}, {Event::RewardedClosed}, {Event::RewardedRewarded}},
         {AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        // The reward raised frames after the close, up to the wait's second.
        {{{Event::RewardedClosed}, {Event::RewardedRewarded, 1}}, {AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        {{{Event::RewardedClosed}, {Event::RewardedRewarded, 2}}, {AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        {{{Event::RewardedClosed}, {Event::RewardedRewarded, kSecond - 6}}, {AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        {{{Event::RewardedRewarded}, {Event::RewardedClosed, kSecond * 3}}, {AD_State::AD_REWARD_OK, AD_State::AD_CLOSE}},
        // Past the wait the close stands as an early one; the reward that comes after is not paid.
        {{{Event::RewardedClosed}, {Event::RewardedRewarded, kSecond + 30}},
         {AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}},
        {{{Event::RewardedClosed}}, {AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}},
        {{{Event::RewardedClosed}, {Event::RewardedClosed, 2}}, {AD_State::AD_REWARD_FAIL, AD_State::AD_CLOSE}},
        {{{Event::RewardedShowFailed}}, {AD_State::AD_REWARD_FAIL, AD_State::AD_SHOW_FAIL}},
    };
    gm::AdNetworkSettings person = Settings();
    person.viewer.autoPlay = false;  // the network leaves the advert up; the test raises its events
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Restart();
        states.clear();
        gm::SimulatedAdNetwork::Uninstall();
        gm::SimulatedAdNetwork::Install(person, 3, false);
        Build(person);
        ASSERT_TRUE(iron_->showGift(Recorder()));
        Frames(2);
        // The test calls the adapter's listener directly, in place of the network, which gives it
        // full control over order and timing.
        const auto listener = iron_->MakeListener();
        for (const Raised& r : c.raised) {
            Frames(r.framesBefore);
            // Each event comes from a thread other than the game's, as the network would raise it.
            // Joining before the next one keeps the order fixed, so the cases stay repeatable.
            std::thread([&] { listener({r.event, false, {}}); }).join();
        }
        // 90 frames outlast the one-second wait, so a close that never got its reward has been
        // settled by now.
        Seconds(1.5);
        EXPECT_EQ(states, c.told);
        // A flag left up here could pay the next advert before it was watched.
        EXPECT_FALSE(iron_->isRewardCom);
        // A reward that comes after everything is settled is not given again.
        std::thread([&] { listener({Event::RewardedRewarded, false, {}}); }).join();
        Seconds(1.5);
        EXPECT_EQ(states, c.told);
    }
}

TEST_F(AdsIronTest, TheOtherNetworksFailEverythingAtOnce) {
    Build();
    for (auto* adapter : ads_->adapters()) {
        if (adapter == iron_) continue;
        SCOPED_TRACE(adapter->getname());
        // Emptied for each adapter so that the count of four below belongs to one network.
        states.clear();
        adapter->loadBanner(0, Recorder());
        adapter->loadFull(false, Recorder());
        adapter->loadGift(Recorder());
        EXPECT_FALSE(adapter->showBanner(0, 0, Recorder()));
        EXPECT_FALSE(adapter->showFull(false, Recorder()));
        EXPECT_FALSE(adapter->showGift(Recorder()));
        EXPECT_FALSE(adapter->getFullLoaded(false) || adapter->getGiftLoaded());
        // Checked before any frame runs, so the answers come from inside the calls. Six calls
        // carry the recorder and four answers are expected, so a caller cannot count on hearing
        // back from each of them.
        EXPECT_EQ(states, std::vector<AD_State>(4, AD_State::AD_LOAD_FAIL));
        Seconds(1);
        EXPECT_EQ(states.size(), 4u) << "nothing comes later";
    }
    // Whole lines are compared, so the adapters' log texts must match these letter for letter.
    for (const char* line : {"admode2 tryLoadBanner not enable", "admode2 tryloadGift not enable",
                             "start RequestBanner not enable", "start tryLoadFull not enable", "start tryloadGift not enbale"})
        EXPECT_TRUE(log_.HasLine(line)) << line;
}

} // namespace
