/*
 * Drives the player classifier through the values it keeps in the preferences. The tests store a
 * window length, death bounds and a percentage per class, set the win and death counters, call
 * SetCountPlayerDieInLevel, and read back the class, the four scaling keys and the counters.
 * Others call the later steps directly: copying a class's percentage, scaling an enemy's
 * statistics by it, and storing remotely fetched settings. The current class is static and the
 * rest lives in the preference store, so both must be reset before a case can be trusted to show
 * its own result.
 */
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "config/AdaptiveDifficulty.h"
#include "config/DataConfigFirebase.h"
#include "config/DifficultyRemoteValues.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineGlobals.h"
#include "support/LogCapture.h"

using namespace gunman;

namespace {

using D = DataConfigFirebase;
using T = AdaptiveDifficulty::TypeOfPlayer;

class DifficultyTest : public gm::test::EngineTest {
protected:
    // The class is a static that outlives a test, so it is put back to a known value that most
    // cases then expect to change.
    void SetUp() override { AdaptiveDifficulty::typeOfPlayer = T::Medium; }
    // A percentage per class, so the scaling keys tell which class was copied.
    static void DistinctPercentages() {
        D::SetPercentTypePlayerVeryEasy(-20);
        D::SetPercentTypePlayerEasy(-10);
        D::SetPercentTypePlayerMedium(5);
        D::SetPercentTypePlayerHard(10);
        D::SetPercentTypePlayerVeryHard(20);
    }
    // Sets the death bounds from VeryEasy to VeryHard. The first also takes every count below it
    // and the last every count above it; the middle three match only their own number.
    static void Bounds(float a, float b, float c, float d, float e) {
        D::SetTotalCountPlayerDieVeryEasy(a);
        D::SetTotalCountPlayerDieEasy(b);
        D::SetTotalCountPlayerDieMedium(c);
        D::SetTotalCountPlayerDieHard(d);
        D::SetTotalCountPlayerDieVeryHard(e);
    }
    // Classifying copies one percentage into all four keys, so they must agree.
    static void ExpectScaling(float percent) {
        EXPECT_EQ(D::GetValueDamageEnemyConfigFirebase(), percent);
        EXPECT_EQ(D::GetValueHealthEnemyConfigFirebase(), percent);
        EXPECT_EQ(D::GetValueSpeedEnemyConfigFirebase(), percent);
        EXPECT_EQ(D::GetValueSpeedWeaponEnemyConfigFirebase(), percent);
    }
    // The classifier acts only when wins exceed the window length, so this stores one more: 4 for
    // the default of 3. Set any other window length before calling it.
    static void EndWindow(int deaths) {
        D::SetCurrentLevelPassFirebase(D::GetTotalLevelPassFirebase() + 1);
        D::SetCountDiePlayerFirebase(deaths);
    }
};

TEST_F(DifficultyTest, TheClassifierActsAtTheLoadAfterTheFourthWin) {
    for (int wins = 0; wins <= 3; ++wins) {
        SCOPED_TRACE(wins);
        D::SetCurrentLevelPassFirebase(wins);
        // Deaths are set along with wins, so from 1 upwards an early reset to 0 would show.
        D::SetCountDiePlayerFirebase(wins);
        AdaptiveDifficulty::SetCountPlayerDieInLevel();
        EXPECT_EQ(D::GetCurrentLevelPassFirebase(), wins);
        EXPECT_EQ(D::GetCountDiePlayerFirebase(), wins);
        // Asks whether the key exists, because an unset percentage reads as 0 and would look the
        // same as a stored 0.
        EXPECT_FALSE(gm::PlayerPrefs::HasKey(D::VALUE_DAMAGE_ENEMY_DATA_CONFIG_FIREBASE));
        EXPECT_EQ(AdaptiveDifficulty::typeOfPlayer, T::Medium);
    }
    D::SetCurrentLevelPassFirebase(4);
    // No deaths meets the default VeryEasy bound of 0. The percentages are still at their default
    // of 0, so the keys get written but hold 0.
    D::SetCountDiePlayerFirebase(0);
    AdaptiveDifficulty::SetCountPlayerDieInLevel();
    EXPECT_EQ(AdaptiveDifficulty::typeOfPlayer, T::VeryEasy);
    EXPECT_TRUE(gm::PlayerPrefs::HasKey(D::VALUE_SPEED_WEAPON_ENEMY_DATA_CONFIG_FIREBASE));
    ExpectScaling(0);
    EXPECT_EQ(D::GetCurrentLevelPassFirebase(), 0);
    EXPECT_EQ(D::GetCountDiePlayerFirebase(), 0);
}

TEST_F(DifficultyTest, ClassifiesByDeathsInTheWindow) {
    struct Case {
        float bounds[5];
        int deaths;
        T type;
        float percent;
    };
    // With bounds 0 to 4, each count from 0 to 4 meets its own class exactly, and 7 lies past them
    // all and still gives VeryHard. In the last row 4 equals the third bound, hence Medium.
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, 0, T::VeryEasy, -20},
        {{0, 1, 2, 3, 4}, 1, T::Easy, -10},
        {{0, 1, 2, 3, 4}, 2, T::Medium, 5},
        {{0, 1, 2, 3, 4}, 3, T::Hard, 10},
        {{0, 1, 2, 3, 4}, 4, T::VeryHard, 20},
        {{0, 1, 2, 3, 4}, 7, T::VeryHard, 20},
        // VeryEasy is tested first, so it takes every count up to its bound.
        {{3, 1, 2, 3, 4}, 1, T::VeryEasy, -20},
        {{3, 1, 2, 3, 4}, 3, T::VeryEasy, -20},
        {{0, 2, 4, 6, 8}, 4, T::Medium, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bounds " << c.bounds[0] << "," << c.bounds[1] << ",... deaths " << c.deaths);
        // Starts each case on a new store, so scaling keys written by the case before can't
        // satisfy this one.
        gm::test::UseMemoryPrefs();
        AdaptiveDifficulty::typeOfPlayer = T::Medium;
        DistinctPercentages();
        Bounds(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3], c.bounds[4]);
        EndWindow(c.deaths);
        AdaptiveDifficulty::SetCountPlayerDieInLevel();
        EXPECT_EQ(AdaptiveDifficulty::typeOfPlayer, c.type);
        ExpectScaling(c.percent);
        EXPECT_EQ(D::GetCountDiePlayerFirebase(), 0);
        EXPECT_EQ(D::GetCurrentLevelPassFirebase(), 0);
    }
}

// One death lies above the VeryEasy bound of 0 and below the Easy bound of 2, so no class matches.
// The old class and scaling stay, but the window still ends and both counters restart.
TEST_F(DifficultyTest, ACountBetweenTheBoundsChangesNothingButTheCounters) {
    DistinctPercentages();
    // 33 is none of the class percentages, so a copy from any class would be noticed.
    AdaptiveDifficulty::SetupInfo(33);
    AdaptiveDifficulty::typeOfPlayer = T::Hard;
    Bounds(0, 2, 4, 6, 8);
    EndWindow(1);
    AdaptiveDifficulty::SetCountPlayerDieInLevel();
    EXPECT_EQ(AdaptiveDifficulty::typeOfPlayer, T::Hard);
    ExpectScaling(33);
    EXPECT_EQ(D::GetCountDiePlayerFirebase(), 0);
    EXPECT_EQ(D::GetCurrentLevelPassFirebase(), 0);
}

TEST_F(DifficultyTest, AWindowOfZeroClassifiesAfterEveryWin) {
    D::SetTotalLevelPassFirebase(0);
    D::SetCountDiePlayerFirebase(9);
    AdaptiveDifficulty::SetCountPlayerDieInLevel();  // no win yet: 0 <= 0
    EXPECT_EQ(D::GetCountDiePlayerFirebase(), 9);
    D::SetCurrentLevelPassFirebase(1);
    AdaptiveDifficulty::SetCountPlayerDieInLevel();
    // Nine deaths lie above the last default bound of 4, which gives VeryHard.
    EXPECT_EQ(AdaptiveDifficulty::typeOfPlayer, T::VeryHard);
    EXPECT_EQ(D::GetCountDiePlayerFirebase(), 0);
}

TEST_F(DifficultyTest, AClassOutsideTheFiveDoesNothing) {
    DistinctPercentages();
    AdaptiveDifficulty::SetupInfoConfigFirebase(static_cast<T>(5));
    AdaptiveDifficulty::SetupInfoConfigFirebase(static_cast<T>(-1));
    EXPECT_FALSE(gm::PlayerPrefs::HasKey(D::VALUE_HEALTH_ENEMY_DATA_CONFIG_FIREBASE));
    // A valid class must still work afterwards, which shows that the percentages were there to
    // copy and the two calls above really were ignored.
    AdaptiveDifficulty::SetupInfoConfigFirebase(T::Hard);
    ExpectScaling(10);
}

TEST_F(DifficultyTest, EnemyStatisticsScaleByTheirOwnPercentage) {
    float damage = 10, health = 100, speed = 4, bullet = 20;
    AdaptiveDifficulty::GetInfoConfigFirebase(damage, health, speed, bullet);  // fresh install: unchanged
    EXPECT_EQ(damage, 10);
    EXPECT_EQ(health, 100);

    D::SetPercentTypePlayerHard(50);
    AdaptiveDifficulty::SetupInfoConfigFirebase(T::Hard);
    // The arguments are changed in place by value + value * percent / 100: at 50, 10 becomes 15
    // and 4 becomes 6.
    AdaptiveDifficulty::GetInfoConfigFirebase(damage, health, speed, bullet);
    EXPECT_FLOAT_EQ(damage, 15);
    EXPECT_FLOAT_EQ(health, 150);
    EXPECT_FLOAT_EQ(speed, 6);
    EXPECT_FLOAT_EQ(bullet, 30);

    // Four different percentages show up a statistic scaled by another's key. Nothing is clamped
    // at zero: 100 at -200 percent gives -100.
    D::SetValueDamageEnemyConfigFirebase(-100);
    D::SetValueHealthEnemyConfigFirebase(-200);
    D::SetValueSpeedEnemyConfigFirebase(10);
    D::SetValueSpeedWeaponEnemyConfigFirebase(-50);
    // The previous call overwrote these variables, so they need their base values again; otherwise
    // damage would start from 15.
    damage = 10, health = 100, speed = 4, bullet = 20;
    AdaptiveDifficulty::GetInfoConfigFirebase(damage, health, speed, bullet);
    EXPECT_FLOAT_EQ(damage, 0);
    EXPECT_FLOAT_EQ(health, -100);
    EXPECT_FLOAT_EQ(speed, 4.4f);
    EXPECT_FLOAT_EQ(bullet, 10);
}

TEST_F(DifficultyTest, RemoteValuesAreStoredAndMissingOrBadOnesSkipped) {
    // The transparent comparator std::less<> lets find take the string_view key without building a
    // string.
    std::map<std::string, std::string, std::less<>> remote = {
        {"MoneyPlusInLevel", "3"},
        {"TotalCountPlayerDieVeryEasy", "1"},
        {"TotalCountPlayerDieEasy", " 2 "},
        {"TotalCountPlayerDieMedium", "4"},
        {"TotalCountPlayerDieHard", "6"},
        {"TotalCountPlayerDieVeryHard", "8.0"},  // a whole number written with a fraction
        {"PercentTypePlayerVeryEasy", "-20"},
        {"PercentTypePlayerEasy", "-10"},
        {"PercentTypePlayerMedium", "0"},
        {"PercentTypePlayerHard", "15"},
        {"PercentTypePlayerVeryHard", "30"},
        {"TotalLevelPass", "0"},
    };
    // Captures the map by reference, so the second Apply below sees its new contents. A missing
    // key and an empty value both come back as an empty string.
    auto lookup = [&](std::string_view key) {
        auto it = remote.find(key);
        return it == remote.end() ? std::string() : it->second;
    };
    DifficultyRemoteValues::Apply(lookup);
    EXPECT_EQ(D::GetTotalMoneyFirebase(), 3);
    EXPECT_EQ(D::GetTotalCountPlayerDieVeryEasy(), 1);
    EXPECT_EQ(D::GetTotalCountPlayerDieEasy(), 2);
    EXPECT_EQ(D::GetTotalCountPlayerDieMedium(), 4);
    EXPECT_EQ(D::GetTotalCountPlayerDieHard(), 6);
    EXPECT_EQ(D::GetTotalCountPlayerDieVeryHard(), 8);
    EXPECT_EQ(D::GetPercentTypePlayerVeryEasy(), -20);
    EXPECT_EQ(D::GetPercentTypePlayerEasy(), -10);
    EXPECT_EQ(D::GetPercentTypePlayerMedium(), 0);
    EXPECT_EQ(D::GetPercentTypePlayerHard(), 15);
    EXPECT_EQ(D::GetPercentTypePlayerVeryHard(), 30);
    // The default is 3, so reading 0 proves that a fetched zero is stored and not taken for a
    // missing value.
    EXPECT_EQ(D::GetTotalLevelPassFirebase(), 0);
    EXPECT_EQ(gm::PlayerPrefs::Store().Get(D::TOTAL_LEVEL_PASS_CONFIG_FIREBASE)->type, gm::PrefType::Int);

    // A later fetch that leaves values out, empty or unreadable keeps what is stored.
    remote = {{"MoneyPlusInLevel", ""}, {"PercentTypePlayerHard", "lots"}, {"TotalLevelPass", "2.5"},
              {"PercentTypePlayerEasy", "7"}};
    // Created after the first Apply, so only the second fetch's messages are counted.
    gm::test::LogCapture log;
    DifficultyRemoteValues::Apply(lookup);
    EXPECT_EQ(D::GetTotalMoneyFirebase(), 3);
    EXPECT_EQ(D::GetPercentTypePlayerHard(), 15);
    EXPECT_EQ(D::GetTotalLevelPassFirebase(), 0);
    EXPECT_EQ(D::GetTotalCountPlayerDieVeryHard(), 8);
    // The good value in the same fetch is still stored, so a bad entry doesn't stop the others.
    EXPECT_EQ(D::GetPercentTypePlayerEasy(), 7);
    // Only "lots" and "2.5" are reported; the empty value and the keys left out are skipped
    // silently.
    EXPECT_EQ(log.CountContaining("is not a whole number"), 2);
    EXPECT_TRUE(log.Contains("PercentTypePlayerHard='lots'"));
}

} // namespace
