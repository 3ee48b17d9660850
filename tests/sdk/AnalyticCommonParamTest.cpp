/*
 * Checks that the analytics counters are plain views of saved preferences, holding no value of
 * their own. The first test compares the counters with their keys in both directions on an
 * in-memory store; the second writes through a SQLite file, closes it by switching stores, and
 * reads the value back after reopening. The store and the counter object are shared by the whole
 * program, so each test selects its store before touching a counter.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "sdk/AnalyticCommonParam.h"
#include "support/EngineGlobals.h"

using namespace gunman;

namespace {

TEST(AnalyticCommonParamTest, EachCounterIsItsOwnSavedValue) {
    gm::test::UseMemoryPrefs();
    auto& p = AnalyticCommonParam::Instance();
    EXPECT_EQ(&p, &AnalyticCommonParam::Instance());

    struct Counter {
        AnalyticCommonParam::Property& property;
        const char* key;
    };
    Counter counters[] = {
        {p.spendMoneyBuyGun, "analy_pr_spendMoneyBuyGun"},
        {p.totalEarnMoney, "analy_pr_totalEarnMoney"},
        {p.selectCurrentGun, "analy_pr_selectCurrentGun"},
        {p.countShowAdsFull, "analy_pr_countShowAdsFull"},
        {p.countShowAdsGift, "analy_pr_countShowAdsGift"},
    };
    // The counters get 11 to 15, all different, so two that shared a key would be caught when the
    // values are read back.
    int value = 10;
    for (auto& c : counters) {
        EXPECT_EQ(static_cast<int>(c.property), 0) << c.key;
        c.property = ++value;
    }
    value = 10;
    for (auto& c : counters) EXPECT_EQ(gm::PlayerPrefs::GetInt(c.key), ++value) << c.key;

    p.totalEarnMoney = 0;  // a write replaces the value
    EXPECT_EQ(p.totalEarnMoney.Get(), 0);
    gm::PlayerPrefs::SetInt("analy_pr_countShowAdsGift", 40);  // nothing is cached
    EXPECT_EQ(p.countShowAdsGift, 40);
}

TEST(AnalyticCommonParamTest, CountersSurviveARestart) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/gunman-analytic-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string file = (dir / "prefs.db").string();

    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(file));
    AnalyticCommonParam::Instance().countShowAdsFull = 7;
    gm::test::UseMemoryPrefs();  // closes the file

    gm::PlayerPrefs::Use(gm::SqlitePreferenceStore::Open(file));
    EXPECT_EQ(AnalyticCommonParam::Instance().countShowAdsFull, 7);
    // Moves off the file before its directory is deleted.
    gm::test::UseMemoryPrefs();
    std::filesystem::remove_all(dir);
}

} // namespace
