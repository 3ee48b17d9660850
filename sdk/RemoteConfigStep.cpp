#include "sdk/RemoteConfigStep.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "config/DifficultyRemoteValues.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTransaction.h"
#include "sdk/AdsHelper.h"
#include "sdk/GameUpdateInfo.h"
#include "sdk/ObjectAdsCf.h"

namespace gunman {

namespace {

using Json = nlohmann::ordered_json;

std::string ValueOf(const gm::RemoteConfig::Values& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

Json ParseValue(const std::string& text, const std::string& key) {
    Json value;
    std::string error;
    if (!gm::ParseBoundedJson(text, gm::JsonLimits{}, value, error)) throw std::runtime_error(key + ": " + error);
    return value;
}

// One family: a failure in it is logged and the next family still runs.
template <class F>
void Guarded(F&& family) {
    try {
        family();
    } catch (const std::exception& e) {
        gm::Log::Warning(std::string("mysdk: ex=") + e.what());
    }
}

} // namespace

void RemoteConfigStep::Run(const gm::RemoteConfig::Values& values) {
    gm::Log::Info("mysdk: parserConfig0");
    // The values of one fetch reach the disk together: a crash in the middle leaves the last ones.
    gm::PrefsTransaction save;
    Guarded([&] { Regions(ValueOf(values, KEY_REGIONS)); });
    Guarded([&] { Promotion(ValueOf(values, KEY_PROMO_REMOTE)); });
    Guarded([&] { Update(ValueOf(values, KEY_UPDATE_REMOTE)); });
    Guarded([&] { DifficultyRemoteValues::Apply([&](std::string_view key) { return ValueOf(values, key); }); });
    save.Commit();
    gm::Log::Info("mysdk: parserConfig1");
}

void RemoteConfigStep::Regions(const std::string& text) {
    if (text.empty()) return;
    const Json table = ParseValue(text, KEY_REGIONS);
    if (!table.is_object()) throw std::runtime_error(KEY_REGIONS + " is not an object of region records");
    AdsHelper* ads = AdsHelper::Instance();
    if (!ads) throw std::runtime_error("AdsHelper == Null");
    // The whole table is read before anything is stored, so a bad record costs only itself.
    const ObjectAdsCf stored = ObjectAdsCf::Load();
    ads->clearRegions();
    for (const auto& [code, record] : table.items()) {
        try {
            ads->addRegion(code, ObjectAdsCf::FromRegionRecord(code, record, stored));
        } catch (const std::exception& e) {
            gm::Log::Warning(std::string("mysdk: ex=") + code + ": " + e.what());
        }
    }
    ads->configWithRegion();
}

void RemoteConfigStep::Promotion(const std::string& text) {
    if (text == "clear") {
        gm::PlayerPrefs::SetString(KEY_PROMO, "");
        gm::PlayerPrefs::SetString(KEY_PROMO_NEXT, "");
        return;
    }
    // Nothing sent keeps the saved list; so does a list that does not read.
    if (text.empty()) return;
    if (!ParseValue(text, KEY_PROMO_REMOTE).is_object())
        throw std::runtime_error(KEY_PROMO_REMOTE + " is not an object with a list of games");
    gm::PlayerPrefs::SetString(KEY_PROMO, text);
}

void RemoteConfigStep::Update(const std::string& text) {
    if (text.empty()) return;
    const GameUpdateInfo info = GameUpdateInfo::FromJson(ParseValue(text, KEY_UPDATE_REMOTE));
    info.Store();
    if ((info.status == 1 || info.status == 2) && info.Newer())
        gm::Log::Infof("mysdk: update {} offered (status {}, this build {})", info.version, info.status,
                       GameUpdateInfo::kBuildVersion);
}

} // namespace gunman
