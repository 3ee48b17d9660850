#include "base/StageController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTransaction.h"

namespace gunman {

gm::Event<> StageController::OnAddStage;

namespace {

// The stored value as text, whatever its type, so that an unreadable record can be kept whole.
std::string StoredText(const std::string& key) {
    auto entry = gm::PlayerPrefs::Store().Get(key);
    if (!entry) return {};
    switch (entry->type) {
    case gm::PrefType::String: return entry->stringValue;
    case gm::PrefType::Int: return std::to_string(entry->intValue);
    case gm::PrefType::Float: return fmt::format("{}", static_cast<float>(entry->floatValue));
    }
    return {};
}

StageData FreshRecord() {
    StageData data;
    data.stage = 1;
    data.level = 0;
    return data;
}

} // namespace

StageData StageController::currentStageData() {
    if (gm::PlayerPrefs::HasKey(STAGEDATA)) {
        const std::string text = StoredText(STAGEDATA);
        bool complete = false;
        if (auto data = StageData::FromJson(text, &complete)) {
            if (complete) return *data;
            // The member that can be read is kept: progress does not start again over a lost field.
            gm::Log::Warningf("stageData: incomplete record '{}', kept under {}; read as {}", text, STAGEDATA_UNREADABLE,
                              data->ToJson());
            gm::PrefsTransaction mend;
            gm::PlayerPrefs::SetString(STAGEDATA_UNREADABLE, text);
            Save(*data);
            mend.Commit();
            return *data;
        }
        // Progress is lost either way, but the text is kept so it can be looked at or mended.
        gm::Log::Errorf("stageData: unreadable record '{}', kept under {}; starting again from stage 1, level 0",
                        text, STAGEDATA_UNREADABLE);
        gm::PlayerPrefs::SetString(STAGEDATA_UNREADABLE, text);
    }
    StageData data = FreshRecord();
    Save(data);
    return data;
}

void StageController::Save(const StageData& data) { gm::PlayerPrefs::SetString(STAGEDATA, data.ToJson()); }

int StageController::GetCurrentStage() { return currentStageData().stage; }

int StageController::GetCurrentLevel() { return currentStageData().level; }

int StageController::GetTotalLevelPass() {
    StageData data = currentStageData();
    // A record edited to a huge stage stops at the int range instead of wrapping.
    const int64_t total = int64_t{data.level} + 5 * int64_t{data.stage} - 5;
    return static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void StageController::AddLevel() {
    StageData data = currentStageData();
    if (data.level < maxLevelReset)
        data.level++;
    else
        gm::Log::Error("Error");
    Save(data);
}

void StageController::AddStage() {
    StageData data = currentStageData();
    // A record edited to the last int stays there rather than wrapping to a negative stage.
    if (data.stage < std::numeric_limits<int>::max()) data.stage++;
    data.level = 1;
    Save(data);
    OnAddStage.Invoke();
}

void StageController::ResetLevel() {
    StageData data = currentStageData();
    data.level = 1;
    Save(data);
}

void StageController::RemoveLevel() {
    StageData data = currentStageData();
    // Never below a stage's first level.
    if (data.level > 1)
        data.level--;
    else
        gm::Log::Error("Error");
    Save(data);
}

void StageController::RemoveStage() {
    StageData data = currentStageData();
    // Never below the first stage: a stage 0 would name a map before the tutorial.
    if (data.stage > 1)
        data.stage--;
    else
        gm::Log::Error("Error");
    data.level = 1;
    Save(data);
}

void StageController::ResetStage() {
    StageData data = currentStageData();
    data.stage = 1;
    data.level = 1;
    Save(data);
}

void StageController::SetStageData(const StageData& data) { Save(data); }

void StageController::SaveData() { currentStageData(); }

} // namespace gunman
