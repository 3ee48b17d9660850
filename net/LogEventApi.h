#pragma once
// Reports gameplay events to the game web service: one text-form POST per event, the player's
// counters in the query and a small JSON object as the body. Fire and forget.
#include <string>
#include <utility>
#include <vector>

#include "net/ApiResultOb.h"
#include "net/MyEventLog.h"
#include "net/SingleTonApi.h"

namespace gunman {

class LogEventApi : public SingleTonApi<LogEventApi, ApiResultOb> {
public:
    // Extra body pairs, sent in this order.
    using Params = std::vector<std::pair<std::string, std::string>>;

    std::string platform = "ANDROID";

    void logPlayLevel();
    void logWinLevel();
    void logLoseLevel();
    void logBuyGunAtID(int index);
    void logWatchAdsX2Money();
    void LogEvent(MyEventLog eventLog, const Params& param = {});

    // The event URL without the event name; empty when the service is offline.
    std::string getbaseParam();
    // The body: {"current_gun":N} followed by the pairs of param as strings.
    std::string getCommonParam4thisGame(const Params& param);

    void OnError(std::string error) override;
};

} // namespace gunman
