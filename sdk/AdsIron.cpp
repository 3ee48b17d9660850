/*
 * Carries advert requests to the mediation network and turns its events back into callback states.
 * A load parks its callback, and unless a request is already running or the advert is ready it
 * starts one; the network's answer comes through MakeListener to HandleEvent, which updates the
 * flags and answers the parked callback. Rewarded loads differ: PollGift asks the network
 * repeatedly instead of waiting for an event. InitAds must have found a network first, since loads
 * reach it only once started_ is set. A show uses up the loaded flag, so the next one needs a new
 * load.
 */
#include "sdk/AdsIron.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace gunman {

GM_REGISTER_COMPONENT(AdsIron)

using Event = gm::AdNetwork::Event;

namespace {

gm::AdNetwork* Network() { return gm::AdNetwork::Current(); }

} // namespace

void AdsIron::Start() { InitAds(); }

void AdsIron::InitAds() {
    // started_ is set only once a network was found, so a call without one may be repeated later,
    // while a second successful start is ruled out.
    if (started_) return;
    gm::AdNetwork* network = Network();
    if (!network) {
        Log("no advert network on this run");
        return;
    }
    started_ = true;
    network->Init(appId, getname(), MakeListener());
    Log("init appId=" + appId);
}

void AdsIron::OnApplicationPause(bool paused) {
    if (gm::AdNetwork* network = Network(); network && started_) network->OnApplicationPause(paused);
}

gm::AdNetwork::Listener AdsIron::MakeListener() {
    gm::Ref<AdsIron> self(this);
    // Runs on the network's thread: the event is copied into the queued step, nothing else is touched.
    return [self](const gm::AdNetwork::EventArgs& args) {
        // The adapter can be gone by the time the queue is drained, so the reference is resolved
        // inside the step and not before it.
        gm::MainThreadQueue::Post([self, args] {
            if (AdsIron* adapter = self.Get()) adapter->HandleEvent(args);
        });
    };
}

// --- Banner ---

void AdsIron::loadBanner(int, AdCallBack cb) {
    // A newer callback replaces the waiting one even while a banner is loading; the running
    // request then answers the newer one.
    cbBanner = std::move(cb);
    if (Slot().isBNLoading) {
        Log("loadBanner isloading");
        return;
    }
    BNTryLoad = 0;
    tryLoadBanner(0);
}

void AdsIron::tryLoadBanner(int) {
    BannerType& slot = Slot();
    gm::AdNetwork* network = started_ ? Network() : nullptr;
    // BNTryLoad counts failures since loadBanner, so toTryLoad limits the requests. With a limit
    // of 2, counts 0 and 1 each ask the network and count 2 gives AD_LOAD_FAIL. Without a started
    // network the failure comes at once.
    if (BNTryLoad < toTryLoad && network) {
        slot.isBNLoading = true;
        slot.isBNloaded = false;
        network->LoadBanner(slot.posBanner == 0);
        return;
    }
    Log("tryLoadBanner over trycount");
    GiveOnce(cbBanner, AD_State::AD_LOAD_FAIL);
}

bool AdsIron::showBanner(int, int pos, AdCallBack cb) {
    BannerType& slot = Slot();
    // Set before the load starts, because the BannerLoaded event reads it to choose between
    // displaying and hiding the banner.
    slot.isBNShow = true;
    if (slot.isBNloaded) {
        if (gm::AdNetwork* network = Network()) network->DisplayBanner();
        return true;
    }
    // The position must be stored before loadBanner, since tryLoadBanner reads it from the slot
    // for its request.
    slot.posBanner = pos;
    loadBanner(0, std::move(cb));
    return false;
}

void AdsIron::hideBanner(int) {
    Slot().isBNShow = false;
    if (gm::AdNetwork* network = Network(); network && started_) network->HideBanner();
}

void AdsIron::destroyBanner(int) {
    Slot().isBNloaded = false;
    if (gm::AdNetwork* network = Network(); network && started_) network->DestroyBanner();
}

// --- Interstitial ---

void AdsIron::loadFull(bool isOpenAds, AdCallBack cb) {
    cbFullLoad = std::move(cb);
    // No second request is made here. While one is loading, its result goes to the new callback;
    // when one is already loaded, the callback hears AD_LOAD_OK immediately.
    if (isFullLoading || isFullLoaded) {
        Log(isFullLoading ? "loadFull isloading" : "loadFull isloaded");
        if (isFullLoaded) GiveOnce(cbFullLoad, AD_State::AD_LOAD_OK);
        return;
    }
    // Kept so that a retry after InterstitialLoadFailed passes on the same flag.
    isSplash = isOpenAds;
    FullTryLoad = 0;
    tryLoadFull(isOpenAds);
}

void AdsIron::tryLoadFull(bool) {
    gm::AdNetwork* network = started_ ? Network() : nullptr;
    if (FullTryLoad < toTryLoad && network) {
        isFullLoading = true;
        isFullLoaded = false;
        network->LoadInterstitial();
        return;
    }
    Log("tryLoadFull over try");
    GiveOnce(cbFullLoad, AD_State::AD_LOAD_FAIL);
}

bool AdsIron::showFull(bool, AdCallBack cb) {
    // Dropped even when this call returns false, so events that come later no longer reach an
    // earlier show's callback.
    cbFullShow = nullptr;
    gm::AdNetwork* network = Network();
    if (!isFullLoaded || !network) return false;
    // Cleared before the network is asked, so a second call returns false until another
    // interstitial has loaded.
    isFullLoaded = false;
    FullTryLoad = 0;
    cbFullShow = std::move(cb);
    network->ShowInterstitial();
    return true;
}

// --- Rewarded ---

bool AdsIron::getGiftLoaded() {
    gm::AdNetwork* network = started_ ? Network() : nullptr;
    return isGiftLoaded || (network && network->IsRewardedAvailable());
}

void AdsIron::loadGift(AdCallBack cb) {
    cbGiftLoad = std::move(cb);
    if (isGiftLoading || isGiftLoaded) {
        Log(isGiftLoading ? "loadGift isloading" : "loadGift isloaded");
        if (isGiftLoaded) GiveOnce(cbGiftLoad, AD_State::AD_LOAD_OK);
        return;
    }
    GiftTryLoad = 0;
    tryloadGift();
}

void AdsIron::tryloadGift() {
    // Raised before the coroutine starts, so a loadGift during the wait only swaps the callback.
    isGiftLoading = true;
    StartCoroutine(PollGift());
}

gm::Routine AdsIron::PollGift() {
    gm::AdNetwork* network = started_ ? Network() : nullptr;
    // Availability is tested before each wait and once more after the loop. With giftPollCount 6
    // that is at most six waits, 3 s in all, and an advert that arrives during the last one still
    // counts.
    for (int waits = 0; waits < giftPollCount && !(network && network->IsRewardedAvailable()); ++waits) {
        gm::WaitForSeconds wait{0.5f};
        co_await wait;
        // Looked up again because the network may have changed while the routine was suspended.
        network = started_ ? Network() : nullptr;
    }
    isGiftLoading = false;
    if (network && network->IsRewardedAvailable()) {
        isGiftLoaded = true;
        GiveOnce(cbGiftLoad, AD_State::AD_LOAD_OK);
    } else {
        isGiftLoaded = false;
        Log("tryloadGift not available");
        GiveOnce(cbGiftLoad, AD_State::AD_LOAD_FAIL);
    }
}

bool AdsIron::showGift(AdCallBack cb) {
    if (!getGiftLoaded()) return false;
    gm::AdNetwork* network = Network();
    isGiftLoaded = false;
    isRewardCom = false;
    giftShowing_ = true;
    giftClosing_ = false;
    ++giftShow_;
    cbGiftShow = std::move(cb);
    network->ShowRewarded();
    return true;
}

gm::Routine AdsIron::AwaitLateReward(long long show) {
    gm::WaitForSecondsRealtime wait{lateRewardWaitS};
    co_await wait;
    // Does nothing if the reward arrived meanwhile, as SettleGift cleared giftClosing_, or if a
    // newer show began: a wait started for show 4 finds giftShow_ at 5.
    if (show == giftShow_ && giftClosing_) SettleGift();
}

// Ends a show that closed: the callback hears the reward result first and AD_CLOSE second. The
// flags and cbGiftShow are cleared before it is called, so a callback that starts another show
// does not have that show's state wiped by them.
void AdsIron::SettleGift() {
    giftShowing_ = false;
    giftClosing_ = false;
    if (AdCallBack cb = std::move(cbGiftShow)) {
        cbGiftShow = nullptr;
        cb(isRewardCom ? AD_State::AD_REWARD_OK : AD_State::AD_REWARD_FAIL);
        cb(AD_State::AD_CLOSE);
    }
    onGiftClose();
    GiftTryLoad = 0;
    isRewardCom = false;
}

// --- Events, on the main thread ---

void AdsIron::HandleEvent(const gm::AdNetwork::EventArgs& args) {
    switch (args.event) {
    case Event::BannerLoaded: {
        BannerType& slot = Slot();
        slot.isBNloaded = true;
        slot.isBNLoading = false;
        slot.isBNHasLoaded = true;
        BNTryLoad = 0;
        // A banner hidden while it was still loading arrives with isBNShow false and is kept
        // hidden.
        if (gm::AdNetwork* network = Network()) slot.isBNShow ? network->DisplayBanner() : network->HideBanner();
        GiveOnce(cbBanner, AD_State::AD_LOAD_OK);
        break;
    }
    case Event::BannerLoadFailed:
        Slot().isBNloaded = false;
        Slot().isBNLoading = false;
        Log("banner load failed: " + args.error);
        ++BNTryLoad;
        tryLoadBanner(0);
        break;
    case Event::InterstitialReady:
        FullTryLoad = 0;
        isFullLoading = false;
        isFullLoaded = true;
        GiveOnce(cbFullLoad, AD_State::AD_LOAD_OK);
        break;
    case Event::InterstitialLoadFailed:
        isFullLoading = false;
        isFullLoaded = false;
        Log("full load failed: " + args.error);
        // Counted before the retry, because tryLoadFull compares this count with toTryLoad to
        // decide between another request and AD_LOAD_FAIL.
        ++FullTryLoad;
        tryLoadFull(isSplash);
        break;
    case Event::InterstitialOpened:
        // Called without GiveOnce, since the same callback must still hear the close.
        if (cbFullShow) cbFullShow(AD_State::AD_SHOW);
        break;
    case Event::InterstitialClosed:
        isFullLoading = false;
        isFullLoaded = false;
        GiveOnce(cbFullShow, AD_State::AD_CLOSE);
        onFullClose();
        FullTryLoad = 0;
        break;
    case Event::InterstitialShowFailed:
        isFullLoading = false;
        isFullLoaded = false;
        Log("full show failed: " + args.error);
        // A failure with no callback waiting runs neither the callback nor onFullClose.
        if (cbFullShow) {
            GiveOnce(cbFullShow, AD_State::AD_SHOW_FAIL);
            onFullClose();
        }
        break;
    case Event::InterstitialShowSucceeded:
    case Event::InterstitialClicked:
    case Event::RewardedOpened:
    case Event::RewardedStarted:
        Log(gm::AdNetworkEventName(args.event));
        break;
    // Only the flags change here; a waiting load callback is answered by PollGift.
    case Event::RewardedAvailabilityChanged:
        isGiftLoading = false;
        GiftTryLoad = 0;
        isGiftLoaded = args.available;
        break;
    case Event::RewardedEnded:
    case Event::RewardedRewarded:
        // Example: the advert closes at 0 s, is settled as AD_REWARD_FAIL at 1 s, and a reward at
        // 1.4 s is dropped, so one show never reports two results.
        if (!giftShowing_) {
            Log("reward after the advert was settled; dropped");
            break;
        }
        isRewardCom = true;
        // The close came first, so the reward settles the show now instead of when the wait runs
        // out.
        if (giftClosing_) SettleGift();
        break;
    case Event::RewardedClosed:
        isGiftLoading = false;
        isGiftLoaded = false;
        // A repeated close must not start a second wait for the same show.
        if (!giftShowing_ || giftClosing_) break;
        giftClosing_ = true;
        if (isRewardCom)
            SettleGift();
        else
            StartCoroutine(AwaitLateReward(giftShow_));
        break;
    // Does not go through SettleGift: the callback hears AD_REWARD_FAIL and then AD_SHOW_FAIL,
    // without AD_CLOSE. Clearing giftClosing_ also makes a wait still running end without effect.
    case Event::RewardedShowFailed:
        isGiftLoading = false;
        isGiftLoaded = false;
        Log("gift show failed: " + args.error);
        giftShowing_ = false;
        giftClosing_ = false;
        if (AdCallBack cb = std::move(cbGiftShow)) {
            cbGiftShow = nullptr;
            cb(AD_State::AD_REWARD_FAIL);
            cb(AD_State::AD_SHOW_FAIL);
            onGiftClose();
        }
        break;
    }
}

} // namespace gunman
