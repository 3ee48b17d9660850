/*
 * Pins down the Utils helpers: the values they keep in PlayerPrefs, the short money text, the
 * shuffle and the random number that differs from the one before it. Several tests write or read a
 * raw key beside an accessor, so a renamed key fails here just as a wrong value does. Tests on the
 * fixture share the static lastRandomNumber and expect an empty store at their start. Tests that
 * draw numbers seed gm::Random first, which makes their outcome the same on each run.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "base/Utils.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

class UtilsTest : public gm::test::EngineTest {
protected:
    // lastRandomNumber is static, so a result left by one test would otherwise steer the first
    // draw of the next.
    void SetUp() override { Utils::lastRandomNumber = 0; }
};

TEST_F(UtilsTest, FreshStoreReadsTheDefaults) {
    EXPECT_EQ(Utils::GetTotalMoney(), 0);
    EXPECT_EQ(Utils::GetDiamonds(), 0);
    EXPECT_EQ(Utils::GetStage(), 0);
    EXPECT_FLOAT_EQ(Utils::GetCurrentValueHealth(), 5.0f);
    EXPECT_EQ(Utils::GetIndexWeapon(), 0);
    for (int weapon = 0; weapon < 9; ++weapon) EXPECT_FALSE(Utils::IsUnlockWeapon(weapon)) << weapon;
    // The stage number is the one integer here whose default is 1; a default of 0 would shift the
    // sums in the next test.
    EXPECT_EQ(Utils::GetStageNumber(), 1);
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 0);
    EXPECT_EQ(Utils::GetShowPopupRating(), 0);
    EXPECT_EQ(Utils::GetLevelMarker(), 0);
}

TEST_F(UtilsTest, AddingAccessorsAddAndTheOthersReplace) {
    // Written past the accessor, so the sum 100 + 25 = 125 proves that AddMoney works on this very
    // key.
    gm::PlayerPrefs::SetInt("MONEY_DATA_", 100);
    Utils::AddMoney(25);
    EXPECT_EQ(gm::PlayerPrefs::GetInt("MONEY_DATA_"), 125);
    Utils::RemoveMoney(30);
    EXPECT_EQ(Utils::GetTotalMoney(), 95);

    Utils::AddDiamonds(40);
    Utils::AddDiamonds(10);
    Utils::RemoveDiamonds(60);  // nothing clamps at zero
    EXPECT_EQ(gm::PlayerPrefs::GetInt("AMOUNT_DIAMOND_DATA_"), -10);

    Utils::AddToStageNumber(2);  // adds to the default of 1
    EXPECT_EQ(gm::PlayerPrefs::GetInt("STAGE_TEXT_DATA_"), 3);
    Utils::ResetStageNumber();
    EXPECT_EQ(Utils::GetStageNumber(), 1);

    // If SetStage added as AddMoney does, the two calls would leave 10 instead of 7.
    Utils::SetStage(3);
    Utils::SetStage(7);
    EXPECT_EQ(gm::PlayerPrefs::GetInt("STAGE_DATA_"), 7);
    Utils::SetCountEnemyDead(4);
    Utils::SetCountEnemyDead(2);
    EXPECT_EQ(gm::PlayerPrefs::GetInt("COUNT_ENEMY_DEAD_DATA_"), 2);
    Utils::ResetTotalEnemyDead();
    EXPECT_EQ(Utils::GetTotalEnemyDead(), 0);
    Utils::SetValueHealth(2.5f);
    // The key must match letter for letter; another spelling in Utils would read a different entry
    // and fall back to 5.
    EXPECT_FLOAT_EQ(gm::PlayerPrefs::GetFloat("HLEATH_VALUE_DATA_"), 2.5f);
}

TEST_F(UtilsTest, AddingPastTheIntRangeStopsAtItsEdge) {
    // INT_MAX - 5 + 100 does not fit an int, and signed overflow is undefined, so the accessor has
    // to stop at the edge. The diamonds below do the same downwards: INT_MIN + 1 - INT_MAX lies
    // under INT_MIN.
    gm::PlayerPrefs::SetInt("MONEY_DATA_", INT_MAX - 5);
    Utils::AddMoney(100);
    EXPECT_EQ(Utils::GetTotalMoney(), INT_MAX);
    gm::PlayerPrefs::SetInt("AMOUNT_DIAMOND_DATA_", INT_MIN + 1);
    Utils::RemoveDiamonds(INT_MAX);
    EXPECT_EQ(Utils::GetDiamonds(), INT_MIN);
}

TEST_F(UtilsTest, WeaponOwnershipHasAKeyPerWeaponAndOnlyOneMeansTrue) {
    EXPECT_FALSE(Utils::IsUnlockWeapon(4));
    Utils::UnlockWeapon(4);
    EXPECT_TRUE(Utils::IsUnlockWeapon(4));
    // The weapon's index is appended to the key's prefix, so weapon 4 lands in
    // INDEX_WEAPON_DATA_4.
    EXPECT_EQ(gm::PlayerPrefs::GetInt("INDEX_WEAPON_DATA_4"), 1);
    EXPECT_EQ(Utils::GetIndexWeapon(), 0);  // the equipped weapon is another value

    // Equipping a weapon must not unlock it, even though both values concern the same index.
    Utils::SetIndexWeapon(6);
    EXPECT_FALSE(Utils::IsUnlockWeapon(6));

    // A stored 2 counts as false, because ownership and GetBool compare with exactly 1 and not
    // with "anything but 0".
    gm::PlayerPrefs::SetInt("INDEX_WEAPON_DATA_2", 2);
    EXPECT_FALSE(Utils::IsUnlockWeapon(2));
    gm::PlayerPrefs::SetInt("flag", 2);
    EXPECT_FALSE(Utils::GetBool("flag"));
    Utils::SetBool("flag", true);
    EXPECT_TRUE(Utils::GetBool("flag"));
    Utils::SetBool("flag", false);
    // The fallback of 7 would come back if SetBool removed the key for false; 0 shows that it
    // stores the value.
    EXPECT_EQ(gm::PlayerPrefs::GetInt("flag", 7), 0);
}

TEST_F(UtilsTest, EveryReadGoesToTheStore) {
    EXPECT_EQ(Utils::GetTotalMoney(), 0);
    // Changing the store behind the accessor exposes a cached total, which would still read 0.
    gm::PlayerPrefs::SetInt("MONEY_DATA_", 42);
    EXPECT_EQ(Utils::GetTotalMoney(), 42);
}

TEST(UtilsMoneyText, DropsTheRemainderAtEachUnit) {
    // Division cuts and does not round: 1999 gives 1K, and 999'999 stays 999K instead of turning
    // into 1000K. Billions are the largest unit, so INT64_MAX keeps ten digits before the B.
    // Negative amounts get no unit.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1999, "1K"},
        {999'999, "999K"},
        {1'000'000, "1M"},
        {2'500'000, "2M"},
        {999'999'999, "999M"},
        {1'000'000'000, "1B"},
        {3'000'000'000, "3B"},
        {INT64_MAX, "9223372036B"},
        {-5000, "-5000"},
    };
    for (auto [money, text] : cases) EXPECT_EQ(Utils::ConvertMoneyToString(money), text) << money;
}

TEST(UtilsShuffle, ShortListsStayAsTheyAreAndDrawNothing) {
    gm::Random::InitState(7);
    const int expectedNext = gm::Random::Range(0, 1'000'000);

    // Same seed again: if Shuffle drew even one number, the draw at the end would be the second of
    // the sequence and not expectedNext.
    gm::Random::InitState(7);
    std::vector<int> none;
    std::vector<int> one{5};
    Utils::Shuffle(none);
    Utils::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_EQ(gm::Random::Range(0, 1'000'000), expectedNext);
}

TEST(UtilsShuffle, ReachesEveryOrderAndFollowsTheSeed) {
    gm::Random::InitState(11);
    std::set<std::vector<int>> seen;
    // Three elements have 3! = 6 orders, so each is expected about 100 times in 600 rounds.
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        Utils::Shuffle(list);
        seen.insert(list);
    }
    EXPECT_EQ(seen.size(), 6u);  // a draw that never lets an element stay would reach only 2

    auto shuffled = [](uint64_t seed) {
        gm::Random::InitState(seed);
        std::vector<int> list(20);
        for (int i = 0; i < 20; ++i) list[i] = i;
        Utils::Shuffle(list);
        return list;
    };
    auto a = shuffled(99);
    EXPECT_EQ(a, shuffled(99));
    // Sorting back to 0..19 shows that the shuffle lost and doubled nothing.
    std::sort(a.begin(), a.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a[i], i);
}

TEST_F(UtilsTest, GenerateRandomNumberNeverRepeatsThePreviousResult) {
    gm::Random::InitState(3);
    // The starting 0 already counts as a previous result, so the first draw can only be 1 or 2.
    // The upper bound 3 is exclusive.
    int previous = Utils::lastRandomNumber;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        int n = Utils::GenerateRandomNumber(0, 3);
        EXPECT_NE(n, previous);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
        EXPECT_EQ(Utils::lastRandomNumber, n);
        seen.insert(n);
        previous = n;
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UtilsTest, GenerateRandomNumberReturnsTheOnlyValueEvenIfItRepeats) {
    struct Case {
        int min, max, last, expected;
    };
    // With a single possible value the no-repeat rule has to give way, since no other result
    // exists. Reversed bounds such as 9..2 are treated like an empty range and yield the minimum.
    const Case cases[] = {
        {0, 1, 0, 0},   // the fresh state: lastRandomNumber starts at 0
        {5, 6, 5, 5},
        {4, 4, 4, 4},   // an empty range draws its minimum
        {9, 2, 9, 9},
        {5, 6, 0, 5},   // a different previous result is drawn as usual
    };
    for (const Case& c : cases) {
        Utils::lastRandomNumber = c.last;
        EXPECT_EQ(Utils::GenerateRandomNumber(c.min, c.max), c.expected) << c.min << ".." << c.max;
        EXPECT_EQ(Utils::lastRandomNumber, c.expected);
    }
}

} // namespace
