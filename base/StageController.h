#pragma once
// Stage and level arithmetic over the saved record under "stageData". Every operation reads the
// record afresh and writes it back at once, so nothing here can go stale.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "base/SavedKeys.h"
#include "base/StageData.h"

namespace gunman {

class StageController : public gm::Component {
public:
    // Raised after every AddStage; starts with one empty handler.
    static gm::Event<> OnAddStage;

    static inline const std::string STAGEDATA = SavedKeys::kStageRecord.str();
    // A record that cannot be read is kept here instead of being overwritten.
    static inline const std::string STAGEDATA_UNREADABLE = SavedKeys::kStageRecordUnreadable.str();
    static constexpr int maxLevelReset = 5;

    static int GetCurrentStage();
    static int GetCurrentLevel();
    // Levels passed so far; also the map index of the stage's current level before the maps wrap.
    static int GetTotalLevelPass();

    static void AddLevel();
    static void AddStage();
    static void ResetLevel();
    static void RemoveLevel();
    static void RemoveStage();
    static void ResetStage();
    // Stores a whole record: for mending progress from the map index, and for a bench that puts a save
    // at a map.
    static void SetStageData(const StageData& data);

private:
    static StageData currentStageData();
    static void Save(const StageData& data);
    void SaveData();
};

} // namespace gunman
