// The game as a user starts it: the loading scene hands over to "Game", which loads the map the saved
// data names, and the saved progress is there for the next process.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

nlohmann::json RunAndReport(const e2e::TempDir& data) {
    auto run = RunGunman({"--headless", "--frames", "600", "--seed", "1", "--data-dir", data.Path().string(), "--report",
                          data.File("r.json")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
}

std::string Pref(const e2e::TempDir& data, const std::string& key) {
    return RunGunman({"--data-dir", data.Path().string(), "prefs", "get", key}).out;
}

TEST(GameFlow, AFreshInstallPlaysTheTutorialAndAWrappedIndexStartsAgainFromMap1) {
    e2e::TempDir data;
    auto first = RunAndReport(data);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["scene"], "Game");
    EXPECT_EQ(first["map"], 0);
    EXPECT_EQ(Pref(data, "stageData"), "{\"stage\":1,\"level\":0}\n");

    ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "STAGE_DATA_", "31", "--int"}).exitCode, 0);
    auto second = RunAndReport(data);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["scene"], "Game");
    EXPECT_EQ(second["map"], 1);
    EXPECT_EQ(Pref(data, "COUNT_LEVEL_DATA_"), "30\n");
    EXPECT_EQ(Pref(data, "STAGE_DATA_"), "1\n");
    EXPECT_EQ(Pref(data, "stageData"), "{\"stage\":7,\"level\":1}\n") << "map 31 is the seventh stage's first level";
    EXPECT_EQ(Pref(data, "stageData_replaced"), "{\"stage\":1,\"level\":0}\n") << "the tutorial's record is kept";
}

// Saved data edited as a player or a tester does, with `gunman prefs set`, in the game's own file:
// either key alone names the map that plays, and two that disagree are mended to the one further along.
TEST(GameFlow, EitherProgressKeyAloneNamesTheMapAndTwoThatDisagreeAreMended) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> saved;
        int map;
        std::string record, mapIndex, kept;  // kept: what the losing key's "_replaced" holds
    };
    const Case cases[] = {
        {"the map index alone", {{"STAGE_DATA_", "6"}}, 6, R"({"stage":2,"level":1})", "6", ""},
        {"the stage record alone", {{"stageData", R"({"stage":3,"level":2})"}}, 12, R"({"stage":3,"level":2})", "12", ""},
        {"the record ahead of the map index", {{"stageData", R"({"stage":3,"level":2})"}, {"STAGE_DATA_", "6"}}, 12,
         R"({"stage":3,"level":2})", "12", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir data;
        for (const auto& [key, value] : c.saved)
            ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", key, value}).exitCode, 0);
        auto report = RunAndReport(data);
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report["map"], c.map);
        EXPECT_EQ(Pref(data, "stageData"), c.record + "\n");
        EXPECT_EQ(Pref(data, "STAGE_DATA_"), c.mapIndex + "\n");
        if (!c.kept.empty()) {
            EXPECT_EQ(Pref(data, "STAGE_DATA_replaced"), c.kept + "\n");
        }
    }
}

} // namespace
