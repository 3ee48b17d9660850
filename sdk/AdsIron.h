#pragma once
// The mediation network: banners, interstitials and rewarded adverts.
//
// The network raises its events on its own thread. Each is handed to the main thread with its values
// as they were raised, and only there does the adapter change its state or tell a callback; nothing
// the network thread does reads or writes the adapter.
#include "engine/platform/AdNetwork.h"
#include "engine/routine/Routine.h"
#include "sdk/AdsBase.h"

namespace gunman {

class AdsIron : public AdsBase {
public:
    // How long the rewarded load waits for the network to have an advert: this many checks, 0.5 s apart.
    int giftPollCount = 6;
    // Networks raise the reward and the close in either order, sometimes frames apart: a close without
    // its reward waits this long (seconds of the frame clock) for it before it counts as left early.
    float lateRewardWaitS = 1.0f;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    std::string getname() const override { return "iron"; }
    void tryLoadBanner(int type) override;
    void loadBanner(int type, AdCallBack cb) override;
    bool showBanner(int type, int pos, AdCallBack cb) override;
    void hideBanner(int type) override;
    void destroyBanner(int type) override;
    void tryLoadFull(bool isOpenAds) override;
    void loadFull(bool isOpenAds, AdCallBack cb) override;
    bool showFull(bool isOpenAds, AdCallBack cb) override;
    void tryloadGift() override;
    void loadGift(AdCallBack cb) override;
    bool showGift(AdCallBack cb) override;
    void InitAds() override;
    bool getFullLoaded(bool isOpenads) override { return isFullLoaded; }
    bool getGiftLoaded() override;

    // Main thread: the network's listener. Called on any thread, it only hands a copy of the event to
    // the main thread.
    gm::AdNetwork::Listener MakeListener();
    // Main thread: what the event does to the adapter.
    void HandleEvent(const gm::AdNetwork::EventArgs& args);

private:
    gm::Routine PollGift();
    BannerType& Slot() { return dicBanner[0]; }
    gm::Routine AwaitLateReward(long long show);
    // Tells the show's callback how it ended, once.
    void SettleGift();

    bool started_ = false;
    // Counts rewarded shows, so that a wait begun for one show never acts on the next.
    long long giftShow_ = 0;
    // From the show until its end is told; closing: the close has come, the reward may still come.
    bool giftShowing_ = false;
    bool giftClosing_ = false;
};

} // namespace gunman
