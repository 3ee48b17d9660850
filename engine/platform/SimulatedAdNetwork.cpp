/*
 * Plays an advert network without any real service: loads, failures, screens and rewards are jobs
 * on a simulated clock, with chances drawn from a seeded generator. Public calls change state or
 * queue a job under the mutex; Advance moves the clock and lets the due jobs run, on the worker
 * thread or, in the browser, in place. Jobs gather events, which go to the listener once the lock
 * is released. Methods ending in Locked expect the mutex to be held. On desktop Advance waits for
 * the worker, so the listener does not run beside the thread that steps the network.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gm {
namespace {

// A rewarded load that found no advert is tried again after this long, as mediation SDKs do.
constexpr double kGiftRetryS = 10;

// The one owner of the installed network; it is null before Install, after Uninstall and when the
// settings switch adverts off.
std::unique_ptr<SimulatedAdNetwork>& InstalledNetwork() {
    static std::unique_ptr<SimulatedAdNetwork> network;
    return network;
}

// The enum's value is the position in the fill, showFail, durationS and stats_ arrays, so their
// order must follow AdKind.
size_t Index(AdKind kind) { return static_cast<size_t>(kind); }

} // namespace

AdNetwork* AdNetwork::Current() { return InstalledNetwork().get(); }

const char* AdNetworkEventName(AdNetwork::Event event) {
    // The names stand in the order of the enum; a new event needs its name at the same position.
    static const char* names[AdNetwork::kEventCount] = {
        "BannerLoaded", "BannerLoadFailed", "InterstitialReady", "InterstitialLoadFailed",
        "InterstitialShowSucceeded", "InterstitialShowFailed", "InterstitialClicked", "InterstitialOpened",
        "InterstitialClosed", "RewardedAvailabilityChanged", "RewardedStarted", "RewardedEnded",
        "RewardedRewarded", "RewardedShowFailed", "RewardedOpened", "RewardedClosed"};
    const int i = static_cast<int>(event);
    return i >= 0 && i < AdNetwork::kEventCount ? names[i] : "?";
}

void SimulatedAdNetwork::Install(const AdNetworkSettings& settings, uint64_t runSeed, bool headless) {
    // The old network goes first, and its destructor joins the worker. Pointers from Current or
    // Installed are invalid after this, and a listener must not call it, as the worker would be
    // joining itself.
    InstalledNetwork().reset();
    if (!settings.enabled) {
        Log::Info("Advert network: switched off by the settings");
        return;
    }
    // An explicit autoPlay wins over the run: false in a headless run leaves the adverts open
    // until CloseByViewer.
    const bool viewerAuto = settings.viewer.autoPlay.value_or(headless);
    InstalledNetwork() = std::make_unique<SimulatedAdNetwork>(settings, settings.seed.value_or(runSeed), viewerAuto);
}

void SimulatedAdNetwork::Uninstall() { InstalledNetwork().reset(); }

SimulatedAdNetwork* SimulatedAdNetwork::Installed() { return InstalledNetwork().get(); }

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings, uint64_t seed, bool viewerAuto)
    : settings_(std::move(settings)), viewerAuto_(viewerAuto), rng_(seed ^ 0xad5eed5ull) {
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] { WorkerLoop(); });
#endif
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot check the flag, miss the change and then sleep
        // through the wake-up. Jobs still queued are dropped.
        stopping_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Jobs are keyed by due time and then by a running number, so those due at the same moment run in
// the order they were queued. Nothing is due before the start-up ends: with readyAt_ at 0.5, a job
// queued at clock 0 with a delay of 0.2 is due at 0.5.
void SimulatedAdNetwork::ScheduleLocked(double delay, Job job) {
    jobs_.emplace(std::make_pair(std::max(clock_ + delay, readyAt_), nextJob_++), std::move(job));
}

double SimulatedAdNetwork::LatencyLocked() {
    std::uniform_int_distribution<int> ms(settings_.latencyMinMs, settings_.latencyMaxMs);
    return ms(rng_) / 1000.0;
}

bool SimulatedAdNetwork::DrawLocked(double chance) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The draw is made even when the chance is 1, so changing a chance does not by itself shift
    // the later draws. A chance of 0 never succeeds, as no draw is below 0.
    const double draw = unit(rng_);
    return chance >= 1 || draw < chance;
}

void SimulatedAdNetwork::Init(const std::string& appId, const std::string& name, Listener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
    name_ = name;
    // A second Init only replaces the listener and the name; the start-up delay and the first
    // rewarded load happen once.
    if (started_) return;
    started_ = true;
    readyAt_ = clock_ + settings_.initDelayMs / 1000.0;
    Log::Infof("Advert network: starting for app \"{}\"", appId);
    ScheduleLocked(0, [this](Events&) { LoadRewardedLocked(); });
}

// Common path of the three loads: the request is counted now, the outcome is drawn when the
// latency has passed, and done applies it. The job keeps a reference to loading, which must
// therefore be a member and not a local.
void SimulatedAdNetwork::LoadLocked(AdKind kind, bool& loading, std::function<void(bool, Events&)> done) {
    loading = true;
    ++StatsLocked(kind).requests;
    ScheduleLocked(LatencyLocked(), [this, kind, &loading, done = std::move(done)](Events& events) {
        loading = false;
        const bool filled = DrawLocked(settings_.fill[Index(kind)]);
        ++(filled ? StatsLocked(kind).loaded : StatsLocked(kind).loadFails);
        done(filled, events);
    });
}

// Rewarded adverts load by themselves, one at a time: after the start, after each show and, when
// none was found, again after the retry delay. The first check keeps a second load from starting
// beside one that is running or already filled.
void SimulatedAdNetwork::LoadRewardedLocked() {
    if (giftLoading_ || giftAvailable_) return;
    LoadLocked(AdKind::Rewarded, giftLoading_, [this](bool filled, Events& events) {
        if (filled) {
            giftAvailable_ = true;
            events.push_back({Event::RewardedAvailabilityChanged, true, {}});
        } else {
            ScheduleLocked(kGiftRetryS, [this](Events&) { LoadRewardedLocked(); });
        }
    });
}

void SimulatedAdNetwork::LoadBanner(bool top) {
    std::lock_guard lock(mutex_);
    bannerTop_ = top;
    // A call during a load starts no second one, but its position has already been taken over.
    if (bannerLoading_) return;
    LoadLocked(AdKind::Banner, bannerLoading_, [this](bool filled, Events& events) {
        bannerLoaded_ = filled;
        events.push_back({filled ? Event::BannerLoaded : Event::BannerLoadFailed, false, filled ? "" : "no fill"});
    });
}

void SimulatedAdNetwork::DisplayBanner() {
    std::lock_guard lock(mutex_);
    // A banner that is not loaded is not remembered for later; the game must call again after
    // BannerLoaded. The visible check keeps repeated calls from counting as more showings.
    if (!bannerLoaded_ || bannerVisible_) return;
    bannerVisible_ = true;
    ++StatsLocked(AdKind::Banner).shown;
}

void SimulatedAdNetwork::HideBanner() {
    std::lock_guard lock(mutex_);
    // The banner stays loaded, so DisplayBanner can bring it back without a new load; after
    // DestroyBanner it cannot.
    bannerVisible_ = false;
}

void SimulatedAdNetwork::DestroyBanner() {
    std::lock_guard lock(mutex_);
    bannerVisible_ = false;
    bannerLoaded_ = false;
}

void SimulatedAdNetwork::LoadInterstitial() {
    std::lock_guard lock(mutex_);
    if (fullLoading_) return;
    if (fullReady_) {
        // An advert already held is announced again as a job, so the caller gets its answer
        // through the listener as usual and no request is counted.
        ScheduleLocked(0, [](Events& events) { events.push_back({Event::InterstitialReady, false, {}}); });
        return;
    }
    LoadLocked(AdKind::Interstitial, fullLoading_, [this](bool filled, Events& events) {
        fullReady_ = filled;
        events.push_back({filled ? Event::InterstitialReady : Event::InterstitialLoadFailed, false, filled ? "" : "no fill"});
    });
}

void SimulatedAdNetwork::ShowInterstitial() {
    std::lock_guard lock(mutex_);
    // Whether the advert can show is judged when the job runs, not at the call, so the answer
    // comes as an event.
    ScheduleLocked(0, [this](Events& events) {
        KindStats& s = StatsLocked(AdKind::Interstitial);
        if (!fullReady_ || show_ != 0) {
            ++s.showFails;
            events.push_back({Event::InterstitialShowFailed, false, show_ ? "another advert is showing" : "not ready"});
            return;
        }
        // The advert is used up even if the show then fails, and a new one must be asked for with
        // LoadInterstitial.
        fullReady_ = false;
        if (DrawLocked(settings_.showFail[Index(AdKind::Interstitial)])) {
            ++s.showFails;
            events.push_back({Event::InterstitialShowFailed, false, "show failed"});
            return;
        }
        ++s.shown;
        OpenScreenLocked(AdKind::Interstitial, events);
        events.push_back({Event::InterstitialOpened, false, {}});
        events.push_back({Event::InterstitialShowSucceeded, false, {}});
    });
}

bool SimulatedAdNetwork::IsRewardedAvailable() const {
    std::lock_guard lock(mutex_);
    return giftAvailable_;
}

void SimulatedAdNetwork::ShowRewarded() {
    std::lock_guard lock(mutex_);
    ScheduleLocked(0, [this](Events& events) {
        KindStats& s = StatsLocked(AdKind::Rewarded);
        if (!giftAvailable_ || show_ != 0) {
            ++s.showFails;
            events.push_back({Event::RewardedShowFailed, false, show_ ? "another advert is showing" : "not ready"});
            return;
        }
        // Availability is withdrawn before the draw, so the game hears that the advert is gone
        // whether the show works or fails.
        giftAvailable_ = false;
        events.push_back({Event::RewardedAvailabilityChanged, false, {}});
        if (DrawLocked(settings_.showFail[Index(AdKind::Rewarded)])) {
            ++s.showFails;
            events.push_back({Event::RewardedShowFailed, false, "show failed"});
            // A failed show has no close to start the next load, so it is started here.
            LoadRewardedLocked();
            return;
        }
        ++s.shown;
        OpenScreenLocked(AdKind::Rewarded, events);
        events.push_back({Event::RewardedOpened, false, {}});
        events.push_back({Event::RewardedStarted, false, {}});
    });
}

void SimulatedAdNetwork::OpenScreenLocked(AdKind kind, Events& events) {
    // Each show gets its own number, and jobs queued for it carry that number. If the advert was
    // closed in the meantime, show_ no longer matches and the late job does nothing.
    const long long show = ++nextJob_;
    show_ = show;
    showKind_ = kind;
    showStart_ = clock_;
    rewardEarned_ = false;
    const double duration = settings_.durationS[Index(kind)];
    if (kind == AdKind::Rewarded)
        ScheduleLocked(duration, [this, show](Events& later) {
            if (show_ != show) return;
            rewardEarned_ = true;
            later.push_back({Event::RewardedEnded, false, {}});
        });
    if (!viewerAuto_) return;
    const bool early = kind == AdKind::Rewarded ? settings_.viewer.rewardedCloseEarly
                                                : settings_.viewer.interstitialCloseEarly;
    const bool leavesEarly = early && settings_.viewer.earlyS < duration;
    // The scripted viewer closes a watched advert a moment after its countdown ends.
    const double closeAt = leavesEarly ? settings_.viewer.earlyS : duration + 0.25;
    ScheduleLocked(closeAt, [this, show, leavesEarly](Events& later) { CloseScreenLocked(show, leavesEarly, later); });
    (void)events;
}

void SimulatedAdNetwork::CloseScreenLocked(long long show, bool early, Events& events) {
    if (show_ != show || show == 0) return;
    // Cleared before anything else, so a second close queued for the same show returns at the
    // check above.
    show_ = 0;
    KindStats& s = StatsLocked(showKind_);
    if (showKind_ == AdKind::Interstitial) {
        if (early) ++s.closedEarly;
        events.push_back({Event::InterstitialClosed, false, {}});
        return;
    }
    // For a rewarded advert the earned reward decides, and the early argument is not looked at.
    if (rewardEarned_) {
        ++s.rewarded;
        // Networks do not agree on whether the reward comes before or after the close.
        if (DrawLocked(0.5)) {
            events.push_back({Event::RewardedRewarded, false, {}});
            events.push_back({Event::RewardedClosed, false, {}});
        } else {
            events.push_back({Event::RewardedClosed, false, {}});
            events.push_back({Event::RewardedRewarded, false, {}});
        }
    } else {
        ++s.closedEarly;
        events.push_back({Event::RewardedClosed, false, {}});
    }
    // The next rewarded advert is asked for only once this one is closed. An interstitial returns
    // earlier, as the game loads those itself.
    LoadRewardedLocked();
}

bool SimulatedAdNetwork::CloseByViewer() {
    std::lock_guard lock(mutex_);
    if (show_ == 0) return false;
    // An interstitial cannot be closed before its countdown ends; a rewarded advert can, at the
    // price of the reward.
    const bool ended = clock_ - showStart_ >= settings_.durationS[Index(showKind_)];
    if (!ended && showKind_ != AdKind::Rewarded) return false;
    const long long show = show_;
    ScheduleLocked(0, [this, show, ended](Events& events) { CloseScreenLocked(show, !ended && !rewardEarned_, events); });
    return true;
}

void SimulatedAdNetwork::ClickByViewer() {
    std::lock_guard lock(mutex_);
    if (show_ == 0 || showKind_ != AdKind::Interstitial) return;
    ScheduleLocked(0, [](Events& events) { events.push_back({Event::InterstitialClicked, false, {}}); });
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) {
    std::lock_guard lock(mutex_);
    if (paused_ != paused) Log::Infof("Advert network: {}", paused ? "paused" : "resumed");
    paused_ = paused;
}

// The first job has the earliest due time, so looking at it is enough.
bool SimulatedAdNetwork::HasDueJobLocked() const { return !jobs_.empty() && jobs_.begin()->first.first <= clock_; }

// Call once per frame, and never from the listener on desktop: it would wait for the very pass it
// is called from. While paused the clock stands still, but jobs already due still run. The clock
// takes the whole step before any job runs, so after a step from 0 to 20 a job due at 1 that
// queues a retry of 10 s sets it for 30, not 11.
void SimulatedAdNetwork::Advance(double seconds) {
    std::unique_lock lock(mutex_);
    if (!paused_ && seconds > 0) clock_ += seconds;
#ifdef __EMSCRIPTEN__
    // No threads in the browser: the jobs that fell due run here, as the worker would run them.
    if (HasDueJobLocked()) RunDueJobs(lock);
#else
    stepping_ = true;
    // Most frames nothing falls due: waking the worker for nothing costs more than the frame's game.
    if (HasDueJobLocked()) wake_.notify_one();
    // A listener may queue more work that is due at once; the wait goes on until that has run as
    // well.
    idle_.wait(lock, [this] { return stopping_ || (!busy_ && !HasDueJobLocked()); });
    stepping_ = false;
#endif
}

double SimulatedAdNetwork::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

void SimulatedAdNetwork::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Without stepping_, a job queued between two frames would run beside the game; it waits
        // for the next Advance instead.
        wake_.wait(lock, [this] { return stopping_ || (stepping_ && HasDueJobLocked()); });
        if (stopping_) return;
        RunDueJobs(lock);
        idle_.notify_all();
    }
}

void SimulatedAdNetwork::RunDueJobs(std::unique_lock<std::mutex>& lock) {
    busy_ = true;
    Events events;
    while (HasDueJobLocked()) {
        auto first = jobs_.begin();
        // The job is taken out of the queue before it runs, because it may queue others itself.
        Job job = std::move(first->second);
        jobs_.erase(first);
        job(events);
    }
    Listener listener = listener_;
    // The listener runs unlocked, so it can call back into the network without a deadlock. busy_
    // stays set meanwhile and keeps Advance waiting. All jobs of the pass have run by now, so the
    // state a listener reads may be later than the event it is handling.
    lock.unlock();
    if (listener)
        for (const EventArgs& e : events) listener(e);
    lock.lock();
    busy_ = false;
}

SimulatedAdNetwork::Screen SimulatedAdNetwork::screen() const {
    std::lock_guard lock(mutex_);
    Screen s;
    if (show_ == 0) return s;
    s.up = true;
    s.kind = showKind_;
    s.network = name_;
    const double duration = settings_.durationS[Index(showKind_)];
    // An advert of 15 s opened at clock 40 has 3 s left at clock 52. At 0 it can be closed, by the
    // same rule CloseByViewer uses.
    s.remaining = std::max(0.0, duration - (clock_ - showStart_));
    s.canClose = s.remaining <= 0;
    s.earlyClose = showKind_ == AdKind::Rewarded && !s.canClose;
    return s;
}

SimulatedAdNetwork::Banner SimulatedAdNetwork::banner() const {
    std::lock_guard lock(mutex_);
    return Banner{bannerVisible_, bannerTop_, name_};
}

std::vector<std::string> SimulatedAdNetwork::Describe() const {
    std::lock_guard lock(mutex_);
    auto state = [](bool loading, bool ready) { return loading ? "loading" : ready ? "ready" : "-"; };
    std::vector<std::string> lines;
    lines.push_back(fmt::format("network \"{}\" clock {:.1f} s{}{}", name_, clock_, paused_ ? " (paused)" : "",
                                clock_ < readyAt_ ? " (starting)" : ""));
    lines.push_back(fmt::format("banner {}{} | interstitial {} | rewarded {}", state(bannerLoading_, bannerLoaded_),
                                bannerVisible_ ? " shown" : "", state(fullLoading_, fullReady_),
                                state(giftLoading_, giftAvailable_)));
    // Counts all queued jobs, so retries and a planned close are in it as well as loads.
    lines.push_back(fmt::format("requests in flight {}", jobs_.size()));
    if (show_ != 0)
        lines.push_back(fmt::format("on screen: {} {:.1f} s left", AdKindKey(showKind_),
                                    std::max(0.0, settings_.durationS[Index(showKind_)] - (clock_ - showStart_))));
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        const KindStats& s = stats_[Index(kind)];
        lines.push_back(fmt::format("{}: {} asked, {} loaded, {} failed, {} shown, {} show fails, {} paid, {} left early",
                                    AdKindKey(kind), s.requests, s.loaded, s.loadFails, s.shown, s.showFails, s.rewarded,
                                    s.closedEarly));
    }
    return lines;
}

SimulatedAdNetwork::KindStats SimulatedAdNetwork::stats(AdKind kind) const {
    std::lock_guard lock(mutex_);
    return stats_[Index(kind)];
}

} // namespace gm
