/*
 * Reads the "adNetwork" settings object into a typed struct, checking type and range on the way.
 * Parse works on a copy of the caller's settings and hands each key to a small reader; the first
 * bad value stops it with an error that names the key, and the copy replaces the original only at
 * the end. The readers share one rule: a missing or null key succeeds and leaves the value as it
 * was, so whatever the caller passes in serves as the defaults. Unknown keys only raise a warning.
 */
#include "engine/platform/AdNetworkSettings.h"

#include <initializer_list>

#include "engine/core/Log.h"

namespace gm {
namespace {

using Json = nlohmann::ordered_json;

void WarnUnknown(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
    for (auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Log::Warningf("Settings: unknown key \"{}.{}\" is ignored", where, key);
    }
}

// Both bounds are allowed: with a range of 0 to 1, the value 1 passes and 1.01 is an error. `out`
// is written only after the check.
bool ReadNumber(const Json& object, const char* key, const std::string& where, double low, double high,
                double& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
        error = fmt::format("\"{}.{}\" must be a number from {} to {}", where, key, low, high);
        return false;
    }
    out = it->get<double>();
    return true;
}

bool ReadWhole(const Json& object, const char* key, const std::string& where, int low, int high, int& out,
               std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // 500.0 is refused here because JSON keeps it as a floating-point number. The range is checked
    // as long long, before the value is narrowed to int.
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
        error = fmt::format("\"{}.{}\" must be a whole number from {} to {}", where, key, low, high);
        return false;
    }
    out = static_cast<int>(it->get<long long>());
    return true;
}

bool ReadBool(const Json& object, const char* key, const std::string& where, bool& out, std::string& error) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // Only a JSON true or false will do; 1 and "true" are errors.
    if (!it->is_boolean()) {
        error = fmt::format("\"{}.{}\" must be true or false", where, key);
        return false;
    }
    out = it->get<bool>();
    return true;
}

// An object of numbers per kind ("fill", "showFail", "durationS").
bool ReadPerKind(const Json& doc, const char* key, double high, std::initializer_list<AdKind> kinds,
                 std::array<double, kAdKindCount>& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    const std::string where = std::string("adNetwork.") + key;
    if (!it->is_object()) {
        error = fmt::format("\"{}\" must be an object", where);
        return false;
    }
    // Starts from the current values, so kinds that are not named keep theirs: {"interstitial": 1}
    // turns 1, 0.9, 1 into 1, 1, 1. A bad second key also leaves `out` untouched, though the first
    // was read.
    std::array<double, kAdKindCount> values = out;
    for (auto& [name, value] : it->items()) {
        bool found = false;
        // Only the kinds the caller lists are accepted. "durationS" is read without the banner, so
        // a "banner" key there is warned about and ignored.
        for (AdKind kind : kinds)
            if (name == AdKindKey(kind)) {
                found = true;
                if (!ReadNumber(*it, AdKindKey(kind), where, 0, high, values[static_cast<size_t>(kind)], error))
                    return false;
            }
        if (!found) Log::Warningf("Settings: unknown key \"{}.{}\" is ignored", where, name);
    }
    out = values;
    return true;
}

bool ReadViewer(const Json& doc, AdNetworkSettings::Viewer& out, std::string& error) {
    auto it = doc.find("viewer");
    if (it == doc.end() || it->is_null()) return true;
    const std::string where = "adNetwork.viewer";
    if (!it->is_object()) {
        error = fmt::format("\"{}\" must be an object", where);
        return false;
    }
    const Json& v = *it;
    WarnUnknown(v, where, {"auto", "interstitial", "rewarded", "earlyS", "backgroundAt"});
    // A copy again, so that a late error, say in the third background span, changes nothing for
    // the caller.
    AdNetworkSettings::Viewer viewer = out;
    // autoPlay has a third state, unset, which a plain bool cannot hold. It is assigned only when
    // the key has a value, so a missing or null "auto" does not turn into false.
    if (v.contains("auto") && !v["auto"].is_null()) {
        bool autoPlay = false;
        if (!ReadBool(v, "auto", where, autoPlay, error)) return false;
        viewer.autoPlay = autoPlay;
    }
    for (const char* kind : {"interstitial", "rewarded"}) {
        auto k = v.find(kind);
        if (k == v.end() || k->is_null()) continue;
        if (!k->is_string() || (*k != "watch" && *k != "closeEarly")) {
            error = fmt::format("\"{}.{}\" must be \"watch\" or \"closeEarly\"", where, kind);
            return false;
        }
        (std::string(kind) == "interstitial" ? viewer.interstitialCloseEarly : viewer.rewardedCloseEarly) =
            *k == "closeEarly";
    }
    if (!ReadNumber(v, "earlyS", where, 0, 3600, viewer.earlyS, error)) return false;
    if (auto b = v.find("backgroundAt"); b != v.end() && !b->is_null()) {
        if (!b->is_array()) {
            error = fmt::format("\"{}.backgroundAt\" must be a list of {{\"at\": s, \"for\": s}}", where);
            return false;
        }
        // A given list replaces the earlier one as a whole; an empty list removes every span.
        viewer.backgroundAt.clear();
        for (size_t i = 0; i < b->size(); ++i) {
            const Json& span = (*b)[i];
            const std::string at = fmt::format("{}.backgroundAt[{}]", where, i);
            AdNetworkSettings::Viewer::Background entry;
            // "at" must be present, while a span without "for" keeps the length of 0.
            if (!span.is_object() || !span.contains("at")) {
                error = fmt::format("\"{}\" must be an object with \"at\"", at);
                return false;
            }
            if (!ReadNumber(span, "at", at, 0, 1e7, entry.at, error) ||
                !ReadNumber(span, "for", at, 0, 1e5, entry.forS, error))
                return false;
            viewer.backgroundAt.push_back(entry);
        }
    }
    out = std::move(viewer);
    return true;
}

} // namespace

const char* AdKindKey(AdKind kind) {
    switch (kind) {
    case AdKind::Banner:
        return "banner";
    case AdKind::Interstitial:
        return "interstitial";
    case AdKind::Rewarded:
        return "rewarded";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

bool AdNetworkSettings::Parse(const Json& doc, AdNetworkSettings& out, std::string& error) {
    if (!doc.is_object()) {
        error = "\"adNetwork\" must be an object";
        return false;
    }
    WarnUnknown(doc, "adNetwork",
                {"enabled", "seed", "initDelayMs", "latencyMs", "fill", "showFail", "durationS", "viewer"});
    AdNetworkSettings s = out;
    const std::string where = "adNetwork";
    if (!ReadBool(doc, "enabled", where, s.enabled, error)) return false;
    if (auto it = doc.find("seed"); it != doc.end() && !it->is_null()) {
        // The parser stores non-negative whole numbers as unsigned, but a document built in code
        // may hold them as signed, so both forms are accepted.
        if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<long long>() >= 0)) {
            error = "\"adNetwork.seed\" must be a whole number of 0 or more";
            return false;
        }
        s.seed = it->get<uint64_t>();
    }
    if (!ReadWhole(doc, "initDelayMs", where, 0, 600000, s.initDelayMs, error)) return false;
    if (auto it = doc.find("latencyMs"); it != doc.end() && !it->is_null()) {
        const bool pair = it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() &&
                          (*it)[1].is_number_integer();
        // -1 stands in for a malformed pair, so that the elements are read only when both are
        // integers. [200, 900] and [300, 300] pass; [900, 200] fails on high < low.
        const long long low = pair ? (*it)[0].get<long long>() : -1, high = pair ? (*it)[1].get<long long>() : -1;
        if (!pair || low < 0 || high < low || high > 600000) {
            error = "\"adNetwork.latencyMs\" must be [min, max] in whole milliseconds, min <= max";
            return false;
        }
        s.latencyMinMs = static_cast<int>(low);
        s.latencyMaxMs = static_cast<int>(high);
    }
    const auto all = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded};
    // The chain stops at the first reader that fails, so `error` describes that key and no later
    // one overwrites it.
    if (!ReadPerKind(doc, "fill", 1, all, s.fill, error) || !ReadPerKind(doc, "showFail", 1, all, s.showFail, error) ||
        !ReadPerKind(doc, "durationS", 3600, {AdKind::Interstitial, AdKind::Rewarded}, s.durationS, error) ||
        !ReadViewer(doc, s.viewer, error))
        return false;
    out = std::move(s);
    return true;
}

} // namespace gm
