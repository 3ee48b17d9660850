// The remote configuration: any answer body is refused with a reason or read into values, and the
// values go through the whole step (region adverts, promotion, update, difficulty) without a crash,
// leaving the stored advert pacing and the difficulty values within their ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/DataConfigFirebase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/AdsHelper.h"
#include "sdk/ObjectAdsCf.h"
#include "sdk/RemoteConfigStep.h"

using namespace gunman;

namespace {

// The facade's advert helper, made once: the step fills its region table. The scene is never torn
// down: at exit the engine's object table may already be gone.
void MakeFacade() {
    static gm::Scene* scene = new gm::Scene("Loading");
    gm::Scene::SetActive(scene);
    scene->CreateObject("AdsHelper")->AddComponent<AdsHelper>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (gm::Log::SetConsoleLevel(gm::LogLevel::Error), gm::PlayerPrefs::Use(std::make_shared<gm::MemoryPreferenceStore>()), MakeFacade(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    gm::RemoteConfig::Values values;
    std::string error;
    if (!gm::RemoteConfig::ParseDocument(text, values, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    gm::PlayerPrefs::DeleteAll();
    RemoteConfigStep::Run(values);
    const ObjectAdsCf cf = ObjectAdsCf::Load();
    constexpr int kDayMs = 24 * 60 * 60 * 1000;
    if (cf.fullDeltatime < 0 || cf.giftDeltatime < 0 || cf.fullDeltatime > kDayMs || cf.giftDeltatime > kDayMs)
        __builtin_trap();
    using D = DataConfigFirebase;
    for (float percent : {D::GetPercentTypePlayerVeryEasy(), D::GetPercentTypePlayerEasy(), D::GetPercentTypePlayerMedium(),
                          D::GetPercentTypePlayerHard(), D::GetPercentTypePlayerVeryHard()})
        if (!(percent >= -90 && percent <= 300)) __builtin_trap();
    if (!(D::GetTotalMoneyFirebase() >= 0 && D::GetTotalMoneyFirebase() <= 50) || D::GetTotalLevelPassFirebase() < 0)
        __builtin_trap();
    for (const auto& band : cf.listIntervalShow)
        if (band.startlevel >= band.endLevel) __builtin_trap();
    return 0;
}
