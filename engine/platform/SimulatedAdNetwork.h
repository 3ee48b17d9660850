#pragma once
// The advert network of a desktop: it behaves like a phone's mediation SDK. It starts after a delay,
// loads banners, interstitials and rewarded adverts with latency and a fill rate, may fail a show,
// loads rewarded adverts by itself after start and after each close, and raises its events on its
// own thread.
//
// Its clock is stepped by the frame loop (the unscaled frame time, stopped while the application is
// paused) and runs in lockstep: Advance returns once every job due by then has run and raised its
// events, so a headless run sees the same events in the same frames every time. Its draws come from
// its own generator, so adverts never shift the game's random numbers.
//
// What is on screen (the full-screen advert and its countdown, the banner strip) is read by the
// presenter on the main thread; a person closes an advert through CloseByViewer.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdNetworkSettings.h"

namespace gm {

class SimulatedAdNetwork : public AdNetwork {
public:
    struct KindStats {
        int requests = 0;
        int loaded = 0;
        int loadFails = 0;
        int shown = 0;
        int showFails = 0;
        int rewarded = 0;
        int closedEarly = 0;
    };
    // The full-screen advert on screen, if any.
    struct Screen {
        bool up = false;
        AdKind kind = AdKind::Interstitial;
        std::string network;
        double remaining = 0;   // seconds of the countdown
        bool canClose = false;  // the countdown has run out
        bool earlyClose = false;  // a rewarded advert may be left early, without its reward
    };
    struct Banner {
        bool visible = false;
        bool top = true;
        std::string network;
    };

    // viewerAuto: the scripted viewer closes adverts (headless); otherwise a person does.
    SimulatedAdNetwork(AdNetworkSettings settings, uint64_t seed, bool viewerAuto);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // The run's network: made from the settings (none when they switch adverts off). The seed is the
    // settings' own, else the run's.
    static void Install(const AdNetworkSettings& settings, uint64_t runSeed, bool headless);
    static void Uninstall();
    static SimulatedAdNetwork* Installed();

    void Init(const std::string& appId, const std::string& name, Listener listener) override;
    void LoadBanner(bool top) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override;
    void ShowRewarded() override;
    void OnApplicationPause(bool paused) override;

    // Main thread, once a frame: moves the clock on and waits for the jobs that became due.
    void Advance(double seconds);
    double clock() const;

    Screen screen() const;
    Banner banner() const;
    // The close button (or, on a rewarded advert, leaving it early). False when nothing can close.
    bool CloseByViewer();
    void ClickByViewer();

    KindStats stats(AdKind kind) const;
    // The debug overlay's lines: clock, what each kind is doing, requests in flight, the screen.
    std::vector<std::string> Describe() const;
    const AdNetworkSettings& settings() const { return settings_; }
    bool viewerAuto() const { return viewerAuto_; }

private:
    using Events = std::vector<EventArgs>;
    // Runs on the network's thread under the lock; the events it adds are raised after.
    using Job = std::function<void(Events&)>;

    void ScheduleLocked(double delay, Job job);
    double LatencyLocked();
    bool DrawLocked(double chance);
    KindStats& StatsLocked(AdKind kind) { return stats_[static_cast<size_t>(kind)]; }
    // One load of a kind: counted, served after the latency, filled or not by the fill rate.
    void LoadLocked(AdKind kind, bool& loading, std::function<void(bool filled, Events&)> done);
    void LoadRewardedLocked();
    void OpenScreenLocked(AdKind kind, Events& events);
    void CloseScreenLocked(long long show, bool early, Events& events);
    void WorkerLoop();
    // Runs the jobs that are due, then raises their events with the lock let go.
    void RunDueJobs(std::unique_lock<std::mutex>& lock);
    bool HasDueJobLocked() const;

    const AdNetworkSettings settings_;
    const bool viewerAuto_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::mt19937_64 rng_;
    // Due time and order of scheduling -> job.
    std::multimap<std::pair<double, long long>, Job> jobs_;
    long long nextJob_ = 0;
    double clock_ = 0;
    bool stepping_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    bool paused_ = false;

    Listener listener_;
    std::string name_;
    bool started_ = false;
    double readyAt_ = 0;

    bool bannerLoading_ = false, bannerLoaded_ = false, bannerVisible_ = false, bannerTop_ = true;
    bool fullLoading_ = false, fullReady_ = false;
    bool giftLoading_ = false, giftAvailable_ = false;

    // The advert on screen.
    long long show_ = 0;  // id of the current show, 0 when none
    AdKind showKind_ = AdKind::Interstitial;
    double showStart_ = 0;
    bool rewardEarned_ = false;

    std::array<KindStats, kAdKindCount> stats_{};
    std::thread worker_;
};

} // namespace gm
