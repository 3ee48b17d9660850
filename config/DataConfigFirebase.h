/*
 * Gives callers static access to the saved difficulty numbers, a setter and a getter for each, so
 * no object has to be built or passed around. DifficultyRemoteValues::Apply writes the money
 * bonus, the five death bounds, the five percentages and the window, after RemoteValueRanges has
 * checked them. It leaves the two counters and the four enemy values alone, so a fetch moves the
 * limits without resetting what was counted against them.
 */
#pragma once
// Stored difficulty values: the remotely configured class bounds, percentages, window and money
// bonus, the two counters the classifier reads, and the scaling applied to new enemies.
// One read and one write per key; reads fall back to the defaults below.
#include <string>

#include "base/SavedKeys.h"

namespace gunman {

class DataConfigFirebase {
public:
    // The texts come from SavedKeys and are what stored values are found by, so changing one there
    // leaves the value saved under the old text unread.
    static inline const std::string MONEY_DATA_CONFIG_FIREBASE = SavedKeys::kMoneyConfig.str();
    static inline const std::string CURRENT_LEVEL_PASS_CONFIG_FIREBASE = SavedKeys::kLevelsPassed.str();
    static inline const std::string TOTAL_LEVEL_PASS_CONFIG_FIREBASE = SavedKeys::kLevelsPerWindow.str();
    static inline const std::string COUNT_DIE_PLAYER_CONFIG_FIBASE = SavedKeys::kDeaths.str();
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_VERY_EASY = SavedKeys::kDeathsVeryEasy.str();
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_EASY = SavedKeys::kDeathsEasy.str();
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_MEDIUM = SavedKeys::kDeathsMedium.str();
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_HARD = SavedKeys::kDeathsHard.str();
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_VERY_HARD = SavedKeys::kDeathsVeryHard.str();
    static inline const std::string PERCENT_TYPE_PLAYER_VERY_EASY = SavedKeys::kPercentVeryEasy.str();
    static inline const std::string PERCENT_TYPE_PLAYER_EASY = SavedKeys::kPercentEasy.str();
    static inline const std::string PERCENT_TYPE_PLAYER_MEDIUM = SavedKeys::kPercentMedium.str();
    static inline const std::string PERCENT_TYPE_PLAYER_HARD = SavedKeys::kPercentHard.str();
    static inline const std::string PERCENT_TYPE_PLAYER_VERY_HARD = SavedKeys::kPercentVeryHard.str();
    static inline const std::string VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE = SavedKeys::kEnemyHealth.str();
    static inline const std::string VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE = SavedKeys::kEnemyDamage.str();
    static inline const std::string VALUE_SPEED_ENEMY_DATA_CONFIG_FIREBASE = SavedKeys::kEnemySpeed.str();
    // The one key stored without a trailing underscore.
    static inline const std::string VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE = SavedKeys::kEnemyBulletSpeed.str();

    static void SetCountDiePlayerFirebase(int count);
    static int GetCountDiePlayerFirebase();

    static void SetValueHealthEnemyConfigFirebase(float count);
    static float GetValueHealthEnemyConfigFirebase();
    static void SetValueDamageEnemyConfigFirebase(float count);
    static float GetValueDamageEnemyConfigFirebase();
    static void SetValueSpeedEnemyConfigFirebase(float count);
    static float GetValueSpeedEnemyConfigFirebase();
    static void SetValueSpeedWeaponEnemyConfigFirebase(float speed);
    static float GetValueSpeedWeaponEnemyConfigFirebase();

    static void SetCurrentLevelPassFirebase(int count);
    static int GetCurrentLevelPassFirebase();

    // The remote bonus runs from 0 to 50 and is added to each coin's 5: a value of 10 makes a coin
    // worth 15.
    static void SetMoneyPlusInLvFirebase(float count);
    static float GetTotalMoneyFirebase();

    // Apply passes whole numbers from 0 to 1000 here, and a float holds integers of that size
    // exactly.
    static void SetTotalCountPlayerDieVeryEasy(float count);
    static float GetTotalCountPlayerDieVeryEasy();
    static void SetTotalCountPlayerDieEasy(float count);
    static float GetTotalCountPlayerDieEasy();
    static void SetTotalCountPlayerDieMedium(float count);
    static float GetTotalCountPlayerDieMedium();
    static void SetTotalCountPlayerDieHard(float count);
    static float GetTotalCountPlayerDieHard();
    static void SetTotalCountPlayerDieVeryHard(float count);
    static float GetTotalCountPlayerDieVeryHard();

    // Remote percentages are taken from -90 to 300. The lower limit stays above -100, below which
    // an enemy's health would turn negative, so a caller that does not go through the range check
    // must keep to it too.
    static void SetPercentTypePlayerVeryEasy(float count);
    static float GetPercentTypePlayerVeryEasy();
    static void SetPercentTypePlayerEasy(float count);
    static float GetPercentTypePlayerEasy();
    static void SetPercentTypePlayerMedium(float count);
    static float GetPercentTypePlayerMedium();
    static void SetPercentTypePlayerHard(float count);
    static float GetPercentTypePlayerHard();
    static void SetPercentTypePlayerVeryHard(float count);
    static float GetPercentTypePlayerVeryHard();

    // An int, unlike the other remote values. The accepted range includes 0, so a reader has to
    // allow for a window of no levels.
    static void SetTotalLevelPassFirebase(int count);
    static int GetTotalLevelPassFirebase();
};

} // namespace gunman
