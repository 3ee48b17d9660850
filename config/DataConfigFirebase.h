#pragma once
// Stored difficulty values: the remotely configured class bounds, percentages, window and money
// bonus, the two counters the classifier reads, and the scaling applied to new enemies.
// One read and one write per key; reads fall back to the defaults below.
#include <string>

class DataConfigFirebase {
public:
    static inline const std::string MONEY_DATA_CONFIG_FIREBASE = "MONEY_DATA_CONFIG_FIREBASE_";
    static inline const std::string CURRENT_LEVEL_PASS_CONFIG_FIREBASE = "CURRENT_LEVEL_PASS_CONFIG_FIREBASE_";
    static inline const std::string TOTAL_LEVEL_PASS_CONFIG_FIREBASE = "TOTAL_LEVEL_PASS_CONFIG_FIREBASE_";
    static inline const std::string COUNT_DIE_PLAYER_CONFIG_FIBASE = "COUNT_DIE_PLAYER_CONFIG_FIBASE_";
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_VERY_EASY = "TOTAL_COUNT_DIE_PLAYER_VERY_EASY_";
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_EASY = "TOTAL_COUNT_DIE_PLAYER_EASY_";
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_MEDIUM = "TOTAL_COUNT_DIE_PLAYER_MEDIUM_";
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_HARD = "TOTAL_COUNT_DIE_PLAYER_HARD_";
    static inline const std::string TOTAL_COUNT_DIE_PLAYER_VERY_HARD = "TOTAL_COUNT_DIE_PLAYER_VERY_HARD_";
    static inline const std::string PERCENT_TYPE_PLAYER_VERY_EASY = "PERCENT_TYPE_PLAYER_VERY_EASY_";
    static inline const std::string PERCENT_TYPE_PLAYER_EASY = "PERCENT_TYPE_PLAYER_EASY_";
    static inline const std::string PERCENT_TYPE_PLAYER_MEDIUM = "PERCENT_TYPE_PLAYER_MEDIUM_";
    static inline const std::string PERCENT_TYPE_PLAYER_HARD = "PERCENT_TYPE_PLAYER_HARD_";
    static inline const std::string PERCENT_TYPE_PLAYER_VERY_HARD = "PERCENT_TYPE_PLAYER_VERY_HARD_";
    static inline const std::string VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE = "VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE_";
    static inline const std::string VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE = "VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE_";
    static inline const std::string VALUE_SPEED_ENEMY_DATA_CONFIG_FIREBASE = "VALUE_SPEED_ENEMY_DATA_CONFIG_FIREBASE_";
    // The one key stored without a trailing underscore.
    static inline const std::string VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE = "VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE";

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

    static void SetMoneyPlusInLvFirebase(float count);
    static float GetTotalMoneyFirebase();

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

    static void SetTotalLevelPassFirebase(int count);
    static int GetTotalLevelPassFirebase();
};
