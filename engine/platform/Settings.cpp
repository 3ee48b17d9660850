#include "engine/platform/Settings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace gm {
namespace {

Settings& Storage() {
    static Settings settings;
    return settings;
}

using Json = nlohmann::ordered_json;

bool ReadString(const Json& doc, const char* key, std::string& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = fmt::format("\"{}\" must be a string", key);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const Json& doc, const char* key, long& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_number_integer()) {
        error = fmt::format("\"{}\" must be a whole number", key);
        return false;
    }
    out = it->get<long>();
    return true;
}

} // namespace

const Settings& Settings::Current() { return Storage(); }

void Settings::SetCurrent(Settings settings) { Storage() = std::move(settings); }

bool Settings::Parse(std::string_view text, std::string_view source, Settings& out, std::string& error) {
    Json doc = Json::parse(text, nullptr, false, true);
    if (doc.is_discarded() || !doc.is_object()) {
        error = fmt::format("Settings file {} is not a JSON object", source);
        return false;
    }
    static const char* known[] = {"baseAppUrl", "installTrackingUrl", "baseCommonUrl", "remoteConfigUrl",
                                  "analyticsUrl", "gameid", "packageName", "http", "adNetwork"};
    for (auto& [key, value] : doc.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Log::Warningf("Settings file {}: unknown key \"{}\" is ignored", source, key);
    }
    Settings s;
    std::string problem;
    long gameid = 0;
    bool good = ReadString(doc, "baseAppUrl", s.baseAppUrl, problem) &&
                ReadString(doc, "installTrackingUrl", s.installTrackingUrl, problem) &&
                ReadString(doc, "baseCommonUrl", s.baseCommonUrl, problem) &&
                ReadString(doc, "remoteConfigUrl", s.remoteConfigUrl, problem) &&
                ReadString(doc, "analyticsUrl", s.analyticsUrl, problem) &&
                ReadString(doc, "packageName", s.packageName, problem) && ReadInt(doc, "gameid", gameid, problem);
    if (good) s.gameid = static_cast<int>(gameid);
    if (good && doc.contains("http")) {
        const Json& http = doc["http"];
        if (!http.is_object()) {
            problem = "\"http\" must be an object";
            good = false;
        } else {
            good = ReadInt(http, "connectTimeoutMs", s.http.connectTimeoutMs, problem) &&
                   ReadInt(http, "totalTimeoutMs", s.http.totalTimeoutMs, problem);
            for (auto& [key, value] : http.items())
                if (key != "connectTimeoutMs" && key != "totalTimeoutMs")
                    Log::Warningf("Settings file {}: unknown key \"http.{}\" is ignored", source, key);
        }
    }
    if (good && doc.contains("adNetwork")) {
        good = AdNetworkSettings::Parse(doc["adNetwork"], s.adNetwork, problem);
    }
    if (!good) {
        error = fmt::format("Settings file {}: {}", source, problem);
        return false;
    }
    out = std::move(s);
    return true;
}

bool Settings::LoadFile(const std::string& path, bool optional, Settings& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (optional) return true;
        error = fmt::format("Settings file {} cannot be read", path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

} // namespace gm
