/*
 * Builds and posts gameplay events. Each log method picks an event and hands it to LogEvent, which
 * joins the query from getbaseParam to the JSON body from getCommonParam4thisGame and posts both.
 * Identity and counters are read afresh at each call, so an event carries the totals of the moment
 * it is logged.
 */
#include "net/LogEventApi.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/http/HttpResponse.h"
#include "engine/http/HttpRequest.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "net/SdkIdentity.h"
#include "sdk/AnalyticCommonParam.h"

namespace gunman {

void LogEventApi::logPlayLevel() { LogEvent(MyEventLog::play_level); }
void LogEventApi::logWinLevel() { LogEvent(MyEventLog::pass_level); }
void LogEventApi::logLoseLevel() { LogEvent(MyEventLog::lose_level); }
// The index travels as a string: index 3 gives the body pair "buy_gun_at_id":"3" after
// current_gun.
void LogEventApi::logBuyGunAtID(int index) { LogEvent(MyEventLog::buy_gun, {{"buy_gun_at_id", std::to_string(index)}}); }
void LogEventApi::logWatchAdsX2Money() { LogEvent(MyEventLog::ads_x2money); }

void LogEventApi::LogEvent(MyEventLog eventLog, const Params& param) {
    std::string url = getbaseParam();
    // An empty URL means offline and must stay empty; appending the event name would turn it into
    // a non-empty but useless address.
    if (!url.empty()) url += "&eventname=" + MyEventLogName(eventLog);
    PostRequest(std::move(url), getCommonParam4thisGame(param));
}

std::string LogEventApi::getbaseParam() {
    // Free-text values are escaped, so a "&" or a space in them cannot break the query.
    SdkIdentity identity = SdkIdentity::Current();
    AnalyticCommonParam& counters = AnalyticCommonParam::Instance();
    std::string rest = ApiManager::API_LOG_EVENT;
    rest += "&gameid=" + std::to_string(identity.gameid);
    rest += "&deviceid=" + gm::HttpRequest::FormEscape(identity.deviceid);
    rest += "&level=" + std::to_string(StageController::GetTotalLevelPass());
    rest += "&c_gold=" + std::to_string(Utils::GetTotalMoney());
    rest += "&u_gold=" + std::to_string(counters.spendMoneyBuyGun.Get());
    rest += "&g_gold=" + std::to_string(counters.totalEarnMoney.Get());
    rest += "&country=" + gm::HttpRequest::FormEscape(identity.countryCode);
    rest += "&total_ads_full=" + std::to_string(counters.countShowAdsFull.Get());
    rest += "&total_ads_gift=" + std::to_string(counters.countShowAdsGift.Get());
    return ApiManager::ServiceUrl(ApiManager::baseAppUrl(), rest);
}

std::string LogEventApi::getCommonParam4thisGame(const Params& param) {
    // The ordered variant keeps insertion order, so current_gun comes first; a pair with that same
    // key would overwrite its value.
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["current_gun"] = AnalyticCommonParam::Instance().selectCurrentGun.Get();
    for (const auto& [key, value] : param) body[key] = value;
    return gm::JsonText(body);
}

// The error text itself decides the log level.
void LogEventApi::OnError(std::string error) { gm::Log::Write(gm::HttpResponse::FailureLevel(error), "mysdk: log err=" + error); }

} // namespace gunman
