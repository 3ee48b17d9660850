#pragma once
// What an advert adapter sees of an advert mediation network: start it, load and show its three
// kinds of advert, and hear its events. Events are raised on the network's own thread; a listener
// hands them to the main thread and touches nothing else there.
#include <functional>
#include <string>

namespace gm {

class AdNetwork {
public:
    enum class Event : int {
        BannerLoaded,
        BannerLoadFailed,
        InterstitialReady,
        InterstitialLoadFailed,
        InterstitialShowSucceeded,
        InterstitialShowFailed,
        InterstitialClicked,
        InterstitialOpened,
        InterstitialClosed,
        RewardedAvailabilityChanged,
        RewardedStarted,
        RewardedEnded,
        RewardedRewarded,
        RewardedShowFailed,
        RewardedOpened,
        RewardedClosed,
    };
    static constexpr int kEventCount = 16;

    struct EventArgs {
        Event event = Event::BannerLoaded;
        bool available = false;  // RewardedAvailabilityChanged
        std::string error;       // the failures
    };
    using Listener = std::function<void(const EventArgs&)>;

    virtual ~AdNetwork() = default;

    // The run's network, or null when adverts are switched off.
    static AdNetwork* Current();

    // Starts the network for an app; `name` is how its adverts introduce themselves. The listener
    // replaces any earlier one.
    virtual void Init(const std::string& appId, const std::string& name, Listener listener) = 0;

    virtual void LoadBanner(bool top) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded adverts load by themselves; this tells whether one is ready now. Any thread.
    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded() = 0;

    virtual void OnApplicationPause(bool paused) = 0;
};

const char* AdNetworkEventName(AdNetwork::Event event);

} // namespace gm
