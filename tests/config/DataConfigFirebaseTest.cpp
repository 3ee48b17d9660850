/*
 * Checks every listed getter and setter pair against a table of key, default and type. It first
 * reads all the defaults from an empty store, then writes a different value through each setter,
 * and only then reads everything back, both by raw key and through the getter. That order matters:
 * two pairs sharing a key would overwrite each other before the reading begins.
 */
#include <string>

#include <gtest/gtest.h>

#include "config/DataConfigFirebase.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

using D = DataConfigFirebase;

// Each accessor pair is bound to its own key and default: a wrong key or a swapped pair shows here.
TEST(DataConfigFirebaseTest, EachValueHasItsKeyAndDefault) {
    struct FloatValue {
        const char* key;
        float (*get)();
        void (*set)(float);
        float defaultValue;
    };
    // The keys are spelled out here and not taken from the class's constants, so an edited
    // constant fails the test. They must match to the letter, including the one that ends without
    // an underscore, or values already saved would no longer be found.
    const FloatValue floats[] = {
        {"MONEY_DATA_CONFIG_FIREBASE_", D::GetTotalMoneyFirebase, D::SetMoneyPlusInLvFirebase, 0},
        {"TOTAL_COUNT_DIE_PLAYER_VERY_EASY_", D::GetTotalCountPlayerDieVeryEasy, D::SetTotalCountPlayerDieVeryEasy, 0},
        {"TOTAL_COUNT_DIE_PLAYER_EASY_", D::GetTotalCountPlayerDieEasy, D::SetTotalCountPlayerDieEasy, 1},
        {"TOTAL_COUNT_DIE_PLAYER_MEDIUM_", D::GetTotalCountPlayerDieMedium, D::SetTotalCountPlayerDieMedium, 2},
        {"TOTAL_COUNT_DIE_PLAYER_HARD_", D::GetTotalCountPlayerDieHard, D::SetTotalCountPlayerDieHard, 3},
        {"TOTAL_COUNT_DIE_PLAYER_VERY_HARD_", D::GetTotalCountPlayerDieVeryHard, D::SetTotalCountPlayerDieVeryHard, 4},
        {"PERCENT_TYPE_PLAYER_VERY_EASY_", D::GetPercentTypePlayerVeryEasy, D::SetPercentTypePlayerVeryEasy, 0},
        {"PERCENT_TYPE_PLAYER_EASY_", D::GetPercentTypePlayerEasy, D::SetPercentTypePlayerEasy, 0},
        {"PERCENT_TYPE_PLAYER_MEDIUM_", D::GetPercentTypePlayerMedium, D::SetPercentTypePlayerMedium, 0},
        {"PERCENT_TYPE_PLAYER_HARD_", D::GetPercentTypePlayerHard, D::SetPercentTypePlayerHard, 0},
        {"PERCENT_TYPE_PLAYER_VERY_HARD_", D::GetPercentTypePlayerVeryHard, D::SetPercentTypePlayerVeryHard, 0},
        {"VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE_", D::GetValueHealthEnemyConfigFirebase, D::SetValueHealthEnemyConfigFirebase, 0},
        {"VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE_", D::GetValueDamageEnemyConfigFirebase, D::SetValueDamageEnemyConfigFirebase, 0},
        {"VALUE_SPEED_ENEMY_DATA_CONFIG_FIREBASE_", D::GetValueSpeedEnemyConfigFirebase, D::SetValueSpeedEnemyConfigFirebase, 0},
        {"VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE", D::GetValueSpeedWeaponEnemyConfigFirebase, D::SetValueSpeedWeaponEnemyConfigFirebase, 0},
    };
    struct IntValue {
        const char* key;
        int (*get)();
        void (*set)(int);
        int defaultValue;
    };
    // Kept apart from the floats because these are stored and read back as integers.
    const IntValue ints[] = {
        {"CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", D::GetCurrentLevelPassFirebase, D::SetCurrentLevelPassFirebase, 0},
        {"TOTAL_LEVEL_PASS_CONFIG_FIREBASE_", D::GetTotalLevelPassFirebase, D::SetTotalLevelPassFirebase, 3},
        {"COUNT_DIE_PLAYER_CONFIG_FIBASE_", D::GetCountDiePlayerFirebase, D::SetCountDiePlayerFirebase, 0},
    };

    gm::test::UseMemoryPrefs();
    for (const auto& v : floats) EXPECT_EQ(v.get(), v.defaultValue) << v.key;
    for (const auto& v : ints) EXPECT_EQ(v.get(), v.defaultValue) << v.key;

    float f = 10;
    // Gives 11.5, 13, 14.5 and so on. Steps of 1.5 are exact in a float, so the checks below can
    // compare for equality.
    for (const auto& v : floats) v.set(f += 1.5f);
    int i = 100;
    for (const auto& v : ints) v.set(++i);

    f = 10;
    for (const auto& v : floats) {
        f += 1.5f;
        // The fallback of -1 is never among the written values, so a key the setter didn't write
        // shows up at once.
        EXPECT_EQ(gm::PlayerPrefs::GetFloat(v.key, -1), f) << v.key;
        EXPECT_EQ(v.get(), f) << v.key;
    }
    i = 100;
    for (const auto& v : ints) {
        ++i;
        EXPECT_EQ(gm::PlayerPrefs::GetInt(v.key, -1), i) << v.key;
        EXPECT_EQ(v.get(), i) << v.key;
    }
    // Fifteen floats and three ints make 18 entries; a setter that also wrote some other key would
    // raise the count.
    EXPECT_EQ(gm::PlayerPrefs::Store().All().size(), std::size(floats) + std::size(ints));
}

} // namespace
