/*
 * Turns the text of a settings file into a checked Settings value and holds the one copy the run
 * uses. LoadFile reads the file within a size limit and passes it to Parse, which checks the
 * syntax, then the top-level values, then the "http" and "adNetwork" sections. The small readers
 * share one convention: false means `problem` says what is wrong, and Parse adds the source name
 * before returning it. Loading does not install anything; the caller passes the result to
 * SetCurrent.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace gm {
namespace {

// A function-local static is built on first use, so Current works even during the start-up of
// other static objects.
Settings& Storage() {
    static Settings settings;
    return settings;
}

using Json = nlohmann::ordered_json;

// A settings file is a few hundred bytes; these limits only stop a damaged or hostile one.
constexpr JsonLimits kLimits{.maxBytes = 1u << 20, .maxDepth = 32, .maxMembers = 1000};
// Upper bounds for ReadInt: one day in milliseconds (86,400,000) and 1 GiB in bytes.
constexpr long long kDay = 24LL * 3600 * 1000;
constexpr long long kMaxBody = 1LL << 30;

// An absent or null key succeeds without touching `out`, which is how defaults survive.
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

// A whole number within [low, high]; a larger one is refused rather than cut to fit.
template <class T>
bool ReadInt(const Json& doc, const char* key, std::string_view shown, T& out, long long low, long long high,
             std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    bool inRange = false;
    long long v = 0;
    // The JSON library stores non-negative numbers as unsigned, and they must be compared as such:
    // 18446744073709551615 read as a long long would become -1 and pass for a valid gameid. The
    // cast of `high` relies on it not being negative.
    if (it->is_number_unsigned()) {
        auto u = it->get<unsigned long long>();
        inRange = u <= static_cast<unsigned long long>(high);
        v = inRange ? static_cast<long long>(u) : 0;
    } else if (it->is_number_integer()) {
        v = it->get<long long>();
        inRange = v >= low && v <= high;
    } else {
        // Numbers written as 5.0 or 1e3 are floating point to the parser and end here too.
        error = fmt::format("\"{}\" must be a whole number", shown);
        return false;
    }
    // The unsigned branch tested only the upper bound, so `low` is tested here: a time-out of 0
    // passes the first test and is refused because 0 < 1.
    if (!inRange || v < low) {
        error = fmt::format("\"{}\" must be from {} to {}", shown, low, high);
        return false;
    }
    out = static_cast<T>(v);
    return true;
}

// Service addresses speak HTTP; the remote configuration may also be a local file.
bool CheckAddress(const char* key, const std::string& url, bool fileAllowed, std::string& error) {
    // Empty means the address was not given, which is allowed.
    if (url.empty()) return true;
    auto colon = url.find("://");
    std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "http" || scheme == "https" || (fileAllowed && scheme == "file")) return true;
    error = fmt::format("\"{}\" must be an {} address", key, fileAllowed ? "http://, https:// or file://" : "http:// or https://");
    return false;
}

} // namespace

const Settings& Settings::Current() { return Storage(); }

// References from Current refer to this same object, so their holders see the new values. No lock
// guards the assignment; it must not overlap with reads on other threads.
void Settings::SetCurrent(Settings settings) { Storage() = std::move(settings); }

bool Settings::Parse(std::string_view text, std::string_view source, Settings& out, std::string& error) {
    Json doc;
    std::string syntax;
    if (!ParseBoundedJson(text, kLimits, doc, syntax)) {
        error = fmt::format("Settings file {}: {}", source, syntax);
        return false;
    }
    if (!doc.is_object()) {
        error = fmt::format("Settings file {} is not a JSON object", source);
        return false;
    }
    // Keep this list in step with the keys read below; a key missing here would still be read, but
    // reported as ignored.
    static const char* known[] = {"baseAppUrl", "installTrackingUrl", "baseCommonUrl", "remoteConfigUrl",
                                  "analyticsUrl", "gameid", "packageName", "http", "adNetwork"};
    for (auto& [key, value] : doc.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Log::Warningf("Settings file {}: unknown key \"{}\" is ignored", source, key);
    }
    // Starts from defaults, not from `out`: a key the file leaves out ends up at its default,
    // whatever `out` held before.
    Settings s;
    std::string problem;
    // The chain stops at the first failure, so `problem` describes just that one. The addresses
    // are checked after they have been read.
    bool good = ReadString(doc, "baseAppUrl", s.baseAppUrl, problem) &&
                ReadString(doc, "installTrackingUrl", s.installTrackingUrl, problem) &&
                ReadString(doc, "baseCommonUrl", s.baseCommonUrl, problem) &&
                ReadString(doc, "remoteConfigUrl", s.remoteConfigUrl, problem) &&
                ReadString(doc, "analyticsUrl", s.analyticsUrl, problem) &&
                ReadString(doc, "packageName", s.packageName, problem) &&
                ReadInt(doc, "gameid", "gameid", s.gameid, INT_MIN, INT_MAX, problem) &&
                CheckAddress("baseAppUrl", s.baseAppUrl, false, problem) &&
                CheckAddress("installTrackingUrl", s.installTrackingUrl, false, problem) &&
                CheckAddress("baseCommonUrl", s.baseCommonUrl, false, problem) &&
                CheckAddress("analyticsUrl", s.analyticsUrl, false, problem) &&
                CheckAddress("remoteConfigUrl", s.remoteConfigUrl, true, problem);
    // Unlike the plain values, a null "http" is an error, since it is present but not an object.
    if (good && doc.contains("http")) {
        const Json& http = doc["http"];
        if (!http.is_object()) {
            problem = "\"http\" must be an object";
            good = false;
        } else {
            // A time-out of 0 would mean none at all.
            good = ReadInt(http, "connectTimeoutMs", "http.connectTimeoutMs", s.http.connectTimeoutMs, 1, kDay,
                           problem) &&
                   ReadInt(http, "totalTimeoutMs", "http.totalTimeoutMs", s.http.totalTimeoutMs, 1, kDay, problem) &&
                   ReadInt(http, "maxBodyBytes", "http.maxBodyBytes", s.http.maxBodyBytes, 1, kMaxBody, problem);
            for (auto& [key, value] : http.items())
                if (key != "connectTimeoutMs" && key != "totalTimeoutMs" && key != "maxBodyBytes")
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
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the check itself fails.
    if (optional && !std::filesystem::exists(path, ec)) return true;
    std::string text, problem;
    if (!ReadBoundedFile(path, kLimits.maxBytes, text, problem)) {
        error = fmt::format("Settings file {} {}", path, problem);
        return false;
    }
    return Parse(text, path, out, error);
}

} // namespace gm
