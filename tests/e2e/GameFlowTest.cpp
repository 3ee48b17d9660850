// The game as a user starts it: the loading scene hands over to "Game", which loads the map the saved
// data names, and the saved progress is there for the next process.
#include <string>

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
    EXPECT_EQ(Pref(data, "stageData"), "{\"stage\":1,\"level\":0}\n") << "the wrap leaves the stage record";
}

} // namespace
