/*
 * Turns an event's place in listEvent into a named record with a token and partner parameters, and
 * sends it to the default analytics sink. Awake starts the service for the object that wins the
 * shared instance, and the static LogEvent works through that same instance. StartService sets
 * isInit, which gates both the events and the pause messages, so events logged before Awake has
 * run are lost, not queued.
 */
#include "sdk/AdjustHelper.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/AnalyticCommonParam.h"

namespace gunman {

GM_REGISTER_COMPONENT(AdjustHelper)

void AdjustHelper::Awake() {
    if (!ClaimInstance(*this)) return;
    StartService();
}

void AdjustHelper::Describe(gm::Fields& f) {
    f.Field("eventBuffering", eventBuffering).Field("sendInBackground", sendInBackground);
    f.Field("launchDeferredDeeplink", launchDeferredDeeplink).Field("appTokenAndroid", appTokenAndroid);
    f.Field("appTokeniOS", appTokeniOS).Field("logLevel", logLevel).Field("environment", environment);
    // These places are read without a size check, so listEvent must hold at least two entries when
    // this runs, as its initializer provides.
    f.Field("tokenShowAds", listEvent[0].TokenAndroid).Field("tokenWatchAds", listEvent[1].TokenAndroid);
}

void AdjustHelper::StartService() {
    // A repeated start returns here, so the start line is logged once for an object.
    if (isInit) return;
    const bool suppress = logLevel == 7;
    gm::Log::Infof("mysdk: attribution start environment={} logLevel={}{} background={} buffering={} deeplink={}",
                   environment, logLevel, suppress ? " (suppressed)" : "", sendInBackground, eventBuffering,
                   launchDeferredDeeplink);
    isInit = true;
}

void AdjustHelper::OnApplicationPause(bool paused) {
    if (IsInstance(*this) && isInit) gm::Log::Infof("mysdk: attribution {}", paused ? "paused" : "resumed");
}

void AdjustHelper::LogEvent(int nameEvent, const std::vector<std::pair<std::string, std::string>>& dicparam) {
    AdjustHelper* helper = Instance();
    if (!helper || !helper->isInit) return;
    // With the two default entries, places 0 and 1 pass, while -1 and 2 are logged and dropped.
    if (nameEvent < 0 || static_cast<size_t>(nameEvent) >= helper->listEvent.size()) {
        gm::Log::Warningf("mysdk: attribution event {} is not in the event list; dropped", nameEvent);
        return;
    }
    const MyAdjustEvent& event = helper->listEvent[static_cast<size_t>(nameEvent)];
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    params["service"] = "attribution";
    params["token"] = event.getEventToken();
    AnalyticCommonParam& counters = AnalyticCommonParam::Instance();
    nlohmann::ordered_json partner = nlohmann::ordered_json::object();
    partner["Count_show_full"] = std::to_string(counters.countShowAdsFull.Get());
    partner["Count_show_gift"] = std::to_string(counters.countShowAdsGift.Get());
    partner["gcm_key"] = gm::PlayerPrefs::GetString(KEY_GCM_ID, "");
    // The caller's pairs go in after the built-in ones, so a pair named Count_show_full replaces
    // the counter, and of two pairs with the same key the later one wins.
    for (const auto& [key, value] : dicparam) partner[key] = value;
    params["partner"] = std::move(partner);
    gm::AnalyticsSink::Default().Send(event.name, params);
}

} // namespace gunman
