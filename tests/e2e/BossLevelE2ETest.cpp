// The bot against the knife and spear bosses, from saved progress at their maps: it wins most seeds,
// and the level records show the fights cost it health.
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

struct BossMap {
    int map;
    int stage;
    const char* boss;
    int weapon;  // what most players reaching the map have bought by then (the balance tool's climbs)
};
void PrintTo(const BossMap& m, std::ostream* out) { *out << m.boss << " on map " << m.map; }

class BossLevelE2E : public ::testing::TestWithParam<BossMap> {};

TEST_P(BossLevelE2E, TheBotWinsTheBossLevelForMostSeedsAndTakesDamageDoingIt) {
    const BossMap m = GetParam();
    // Ten seeds in every build: a boss is meant to beat the bot now and then, and two seeds left no
    // room for one loss.
    const int seeds = 10;
    int wins = 0;
    float damage = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        e2e::TempDir data;
        ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "STAGE_DATA_", std::to_string(m.map)}).exitCode, 0);
        const std::string record = "{\"stage\":" + std::to_string(m.stage) + ",\"level\":5}";
        ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "stageData", record}).exitCode, 0);
        ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "INDEX_WEAPON_DATA_", std::to_string(m.weapon)}).exitCode, 0);
        ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "INDEX_WEAPON_DATA_" + std::to_string(m.weapon), "1"}).exitCode, 0);
        auto run = RunGunman({"--headless", "--bot", "--levels", "1", "--seed", std::to_string(seed), "--data-dir",
                              data.Path().string(), "--report", data.File("r.json")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
        ASSERT_TRUE(report.is_object());
        ASSERT_EQ(report["levels"].size(), 1u);
        const auto& level = report["levels"][0];
        EXPECT_EQ(level["map"], m.map);
        EXPECT_EQ(level["mode"], "Boss");
        EXPECT_EQ(level["boss"], m.boss);
        wins += level["result"] == "won";
        damage += level["damageTaken"].get<float>();
    }
    EXPECT_GE(wins * 10, seeds * 7) << wins << " of " << seeds;
    EXPECT_GT(damage, 0) << "a boss the bot always beats untouched is too easy";
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossLevelE2E,
                         ::testing::Values(BossMap{10, 2, "BossKnife", 2}, BossMap{20, 4, "BossSpear", 5}),
                         [](const auto& info) { return std::string(info.param.boss); });

} // namespace
