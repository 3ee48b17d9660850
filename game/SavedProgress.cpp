/*
 * Compares the two saved forms of the player's position and rewrites one from the other when they
 * differ. MapOf turns a count of levels passed into a map, RecordOf turns a map into a stage and
 * level, and Agree reads both keys, returns early when nothing needs mending, and otherwise logs
 * and saves.
 */
#include "game/SavedProgress.h"

#include "base/SavedKeys.h"
#include "base/StageController.h"
#include "base/Utils.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTransaction.h"
#include "game/GameManager.h"

namespace gunman {

namespace {

constexpr int kLevelsPerStage = StageController::maxLevelReset;

} // namespace

int SavedProgress::MapOf(int levelsPassed) {
    if (levelsPassed <= GameManager::kLastMap) return levelsPassed;
    // Shifting by one before and after the remainder keeps the last map reachable: with 30 maps,
    // 60 levels give 59 % 30 + 1 = 30, where 60 % 30 would give 0.
    return (levelsPassed - 1) % GameManager::kLastMap + 1;
}

StageData SavedProgress::RecordOf(int map) {
    StageData data;
    if (map <= 0) {
        data.stage = 1;
        data.level = 0;
    } else {
        // Stage and level both count from 1, so map kLevelsPerStage is still stage 1 at its last
        // level, and the map after it is stage 2, level 1.
        data.stage = (map - 1) / kLevelsPerStage + 1;
        data.level = (map - 1) % kLevelsPerStage + 1;
    }
    return data;
}

void SavedProgress::Agree() {
    const bool haveRecord = gm::PlayerPrefs::HasKey(StageController::STAGEDATA);
    const bool haveMap = gm::PlayerPrefs::HasKey(Utils::STAGE_DATA);
    if (!haveRecord && !haveMap) return;  // a fresh save: the tutorial, as both defaults say

    if (!haveRecord) {
        const int map = Utils::GetStage();
        const StageData data = RecordOf(map);
        gm::Log::Infof("Progress: no stage record saved; map {} is stage {}, level {}", map, data.stage, data.level);
        StageController::SetStageData(data);
        return;
    }
    // Reading the record mends or sets aside one that cannot be read (StageController).
    const StageData record{StageController::GetCurrentStage(), StageController::GetCurrentLevel()};
    const int passed = StageController::GetTotalLevelPass();
    if (!haveMap) {
        gm::Log::Infof("Progress: no map index saved; stage {}, level {} is map {}", record.stage, record.level,
                       MapOf(passed));
        Utils::SetStage(MapOf(passed));
        return;
    }
    const int map = Utils::GetStage();
    // A map index above the last map is a loss after the maps started again, saved as levels passed.
    if (map >= 0 && MapOf(map) == MapOf(passed)) return;

    gm::PrefsTransaction mend;
    // The index is compared with the unwrapped count: index 12 beats 7 levels passed, while index
    // 6 loses to 37 passed, which plays map 7. A negative index loses to any count from 0 up.
    if (map > passed) {
        const StageData data = RecordOf(map);
        gm::Log::Warningf("Progress: the stage record {} says map {} but the map index says {}; playing map {} as "
                          "stage {}, level {} (the record is kept under {})",
                          record.ToJson(), MapOf(passed), map, map, data.stage, data.level,
                          SavedKeys::kStageRecordReplaced.key);
        // What is kept is the record as read above, turned back into JSON, not the raw saved text.
        gm::PlayerPrefs::SetString(SavedKeys::kStageRecordReplaced.str(), record.ToJson());
        StageController::SetStageData(data);
    } else {
        gm::Log::Warningf("Progress: the map index {} disagrees with the stage record {}, which says map {}; "
                          "playing map {} (the map index is kept under {})",
                          map, record.ToJson(), MapOf(passed), MapOf(passed), SavedKeys::kMapIndexReplaced.key);
        gm::PlayerPrefs::SetInt(SavedKeys::kMapIndexReplaced.str(), map);
        Utils::SetStage(MapOf(passed));
    }
    mend.Commit();
}

} // namespace gunman
