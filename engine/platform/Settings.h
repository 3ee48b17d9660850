#pragma once
// The run's settings file (settings.json): service addresses, the game id, the store package, HTTP
// time-outs and the advert network's behaviour. Every key is optional; with no file the game runs
// fully offline.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/http/HttpSettings.h"
#include "engine/platform/AdNetworkSettings.h"

namespace gm {

struct Settings {
    std::string baseAppUrl;
    std::string installTrackingUrl;
    std::string baseCommonUrl;
    std::string remoteConfigUrl;
    std::string analyticsUrl;
    int gameid = 0;
    std::string packageName;
    HttpSettings http;
    AdNetworkSettings adNetwork;

    // The settings of this run (defaults until the app installs a loaded file).
    static const Settings& Current();
    static void SetCurrent(Settings settings);

    // Reads a settings document; unknown keys are warnings, a value of the wrong type is an error.
    // On error `error` names the source and the problem and `out` is left unchanged.
    static bool Parse(std::string_view text, std::string_view source, Settings& out, std::string& error);
    // A missing file is not an error when `optional` (defaults stay); a malformed one always is.
    static bool LoadFile(const std::string& path, bool optional, Settings& out, std::string& error);
};

} // namespace gm
