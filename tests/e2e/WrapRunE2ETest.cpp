// The whole climb in one run: from a fresh install the bot plays every map and every boss, wins map 30
// and reaches the wrap, and the saved progress, the analytics and the run report agree on it.
#include <map>
#include <regex>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

constexpr int kBossMaps[] = {5, 10, 13, 15, 18, 20, 23, 25, 28, 30};

class WrapRunE2E : public ::testing::TestWithParam<int> {};

TEST_P(WrapRunE2E, WinsMap30AndReachesTheWrapWithTheProgressInAgreement) {
    e2e::TempDir data;
    auto run = RunGunman({"--headless", "--bot", "--until-map", "31", "--max-attempts", "300", "--seed",
                          std::to_string(GetParam()), "--data-dir", data.Path().string(), "--report", data.File("r.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);

    auto report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    const auto& levels = report["levels"];
    ASSERT_TRUE(levels.is_array());
    ASSERT_FALSE(levels.empty());
    // The run ends at the load after map 30's win: the saved index was 31 there, and the wrap loaded map 1.
    EXPECT_EQ(levels.back()["map"], 30);
    EXPECT_EQ(levels.back()["result"], "won");
    EXPECT_EQ(report["map"], 1);

    std::map<int, int> wins;
    int won = 0;
    for (const auto& level : levels) {
        EXPECT_NE(level["result"], "stuck") << "map " << level["map"];
        if (level["result"] != "won") continue;
        ++won;
        ++wins[level["map"].get<int>()];
    }
    for (int map = 0; map <= 30; ++map) EXPECT_GT(wins[map], 0) << "map " << map << " never won";
    for (int map : kBossMaps) {
        for (const auto& level : levels)
            if (level["map"] == map) {
                EXPECT_EQ(level["mode"], "Boss") << "map " << map;
                EXPECT_TRUE(level["boss"].is_string() && !level["boss"].get<std::string>().empty()) << "map " << map;
            }
    }
    for (int map : {4, 12, 22}) {
        for (const auto& level : levels) {
            if (level["map"] == map) {
                EXPECT_EQ(level["mode"], "Collection") << "map " << map;
            }
        }
    }

    // Six stages won: the seventh begins, and the map index has wrapped to 1 with the level count at 30.
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "stageData"}).out, "{\"stage\":7,\"level\":1}\n");
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "STAGE_DATA_"}).out, "1\n");
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "COUNT_LEVEL_DATA_"}).out, "30\n");

    // One win event for every won attempt, the last one for stage 6's fifth level.
    const std::string analytics = e2e::ReadFile(data.File("analytics.jsonl"));
    const std::regex winEvent(R"re("event":"stage_(\d{3})_level_(\d{3})_win")re");
    int winEvents = 0;
    std::string last;
    for (auto it = std::sregex_iterator(analytics.begin(), analytics.end(), winEvent); it != std::sregex_iterator(); ++it) {
        ++winEvents;
        last = (*it)[0];
    }
    EXPECT_EQ(winEvents, won);
    EXPECT_EQ(last, R"("event":"stage_006_level_005_win")");
}

// Every seed climbs differently; the sanitizer build, many times slower, climbs once.
#ifdef GUNMAN_SANITIZED
INSTANTIATE_TEST_SUITE_P(Seeds, WrapRunE2E, ::testing::Values(1));
#else
INSTANTIATE_TEST_SUITE_P(Seeds, WrapRunE2E, ::testing::Range(1, 4));
#endif

} // namespace
