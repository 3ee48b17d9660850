/*
 * Starts analytics and the remote configuration fetch, reports events, and picks the promoted game
 * to show. Awake claims the single instance, then begins the fetch and installs the uploader,
 * which Update polls each frame. A successful fetch is queued for RemoteConfigStep, which stores
 * the values. The promotion methods read their list from the preferences, and a click moves the
 * promotion on to the next game.
 */
#include "sdk/FIRhelper.h"

#include <algorithm>
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/DeviceLayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/platform/EventCounter.h"
#include "engine/platform/Settings.h"
#include "sdk/RemoteConfigStep.h"

namespace gunman {

GM_REGISTER_COMPONENT(FIRhelper)

namespace {

// Shared by all instances and built on first use, so it can be read before any helper exists.
FIRhelper::RemoteConfigState& State() {
    static FIRhelper::RemoteConfigState state;
    return state;
}

} // namespace

void FIRhelper::Awake() {
    // A duplicate leaves here, before it can send a second login event or start another fetch and
    // upload.
    if (!ClaimInstance(*this)) return;
    analyticsReady_ = true;
    gm::AnalyticsSink::Default().Send("login");
    gm::Log::Info("mysdk: messaging is off on this device (no push messages)");
    FetchRemoteConfig();
    StartUpload();
}

void FIRhelper::OnDestroy() {
    // Only the claimed instance uninstalls; otherwise destroying a duplicate would stop the
    // uploads of the real one.
    if (IsInstance(*this)) gm::AnalyticsUploader::Uninstall();
}

void FIRhelper::Update() {
    if (!IsInstance(*this)) return;
    if (gm::AnalyticsUploader* uploader = gm::AnalyticsUploader::Installed()) uploader->Poll(gm::Time::unscaledTime());
}

void FIRhelper::StartUpload() {
    const gm::Settings& settings = gm::Settings::Current();
    // Without an analytics service the uploader sends nothing but still keeps the file small.
    gm::AnalyticsUploader::Options options;
    options.url = settings.analyticsUrl;
    options.eventsPath = gm::AnalyticsSink::Default().FilePath();
    options.cursorPath = options.eventsPath + ".cursor";
    options.gameid = settings.gameid;
    // The device id is asked for only when there is an address to send to.
    if (!options.url.empty()) options.deviceid = gm::DeviceLayer::Current().DeviceId();
    gm::AnalyticsUploader::Install(std::move(options));
}

const FIRhelper::RemoteConfigState& FIRhelper::remoteConfigState() { return State(); }

void FIRhelper::FetchRemoteConfig() {
    // Clears the key count and error of an earlier fetch, so they cannot appear beside the new
    // status.
    State() = {};
    const std::string& url = gm::Settings::Current().remoteConfigUrl;
    if (url.empty()) {
        gm::Log::Info("mysdk: remote configuration is off (no remoteConfigUrl in the settings); the stored values stay");
        return;
    }
    // Set before Fetch, so that a result delivered at once is not overwritten by pending.
    State().status = "pending";
    gm::RemoteConfig::Fetch(url, &FIRhelper::OnFetched);
}

void FIRhelper::OnFetched(const gm::RemoteConfig::Result& result) {
    RemoteConfigState& state = State();
    switch (result.status) {
    case gm::RemoteConfig::Status::Success:
        gm::Log::Info("Fetch completed successfully!");
        // The status turns ok before the values are stored; code that needs the stored values must
        // wait until the queued step has run.
        state.status = "ok";
        state.keys = static_cast<int>(result.values.size());
        gm::Log::Info("Remote data loaded and ready (last fetch time " + gm::RemoteConfig::UtcTime() + ").");
        // The values are stored by the step at the next drain, as a queued job of the main thread.
        gm::MainThreadQueue::Post([values = result.values] { RemoteConfigStep::Run(values); });
        return;
    case gm::RemoteConfig::Status::Throttled:
        gm::Log::Warning("Fetch encountered an error.");
        gm::Log::Warning("Fetch throttled until " + result.throttledUntil);
        state.status = "throttled";
        state.error = "throttled until " + result.throttledUntil;
        return;
    case gm::RemoteConfig::Status::Failure:
        gm::Log::Warning("Fetch encountered an error.");
        if (result.error.empty()) gm::Log::Warning("Fetch failed for unknown reason");
        else gm::Log::Warning("Fetch failed: " + result.error);
        state.status = "failed";
        state.error = result.error;
        return;
    }
}

// Without a ready instance the event is neither sent nor counted, but it is still logged.
void FIRhelper::logEvent(const std::string& title) {
    if (FIRhelper* helper = Instance(); helper && helper->analyticsReady_) {
        gm::AnalyticsSink::Default().Send(title);
        gm::EventCounter::Add(title);
    }
    gm::Log::Info("mysdk: fir log1 event=" + title);
}

// Remembers the game it returns, so that onClickPromoGame acts on what was shown even if the
// stored list changes afterwards. An empty list clears that memory and returns nothing.
std::optional<PromoGameOb> FIRhelper::getGamePromo() {
    const std::vector<PromoGameOb> games = PromoGameOb::ReadList(gm::PlayerPrefs::GetString(RemoteConfigStep::KEY_PROMO, ""));
    promoShown_.reset();
    if (games.empty()) return std::nullopt;
    const std::string next = gm::PlayerPrefs::GetString(RemoteConfigStep::KEY_PROMO_NEXT, "");
    // With no stored package, or one that is no longer in the list, the first game is chosen.
    auto it = std::find_if(games.begin(), games.end(), [&](const PromoGameOb& g) { return !next.empty() && g.pkg == next; });
    promoShown_ = it != games.end() ? *it : games.front();
    return promoShown_;
}

void FIRhelper::onClickPromoGame() {
    if (!promoShown_) {
        gm::Log::Warning("mysdk: promotion clicked with no promotion shown");
        return;
    }
    const PromoGameOb game = *promoShown_;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    gm::PlayerPrefs::SetString(KEY_PROMO_CLICK, std::to_string(now.count()));
    logEvent("click_game_promo");
    gm::DeviceLayer& device = gm::DeviceLayer::Current();
    // A link that cannot be opened falls back to the store page of the game's package.
    if (gm::DeviceLayer::IsOpenableUrl(game.link)) device.OpenUrl(game.link);
    else device.OpenStorePage(game.pkg);

    // Read again because a configuration fetch may have replaced the list since the promotion was
    // shown.
    const std::vector<PromoGameOb> games = PromoGameOb::ReadList(gm::PlayerPrefs::GetString(RemoteConfigStep::KEY_PROMO, ""));
    auto it = std::find_if(games.begin(), games.end(), [&](const PromoGameOb& g) { return g.pkg == game.pkg && g.name == game.name; });
    // Steps to the following game and wraps at the end: with games A, B and C, a click on B stores
    // C and a click on C stores A. If the clicked game has left the list, the iterator is not
    // advanced and the stored choice stays.
    if (it != games.end() && ++it == games.end()) it = games.begin();
    if (it != games.end()) gm::PlayerPrefs::SetString(RemoteConfigStep::KEY_PROMO_NEXT, it->pkg);
}

} // namespace gunman
