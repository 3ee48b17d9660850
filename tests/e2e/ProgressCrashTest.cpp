// The game killed right after each committed write of a level's end (GUNMAN_EXIT_AFTER_WRITES): the
// saved stage record, map index and levels-passed count always agree with each other and never move
// backwards. Each path is one row of the table; a path plays one level with the bot.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

// The stopped game's exit code (the store's diagnostic stop).
constexpr int kStopped = 86;

struct Progress {
    std::string record;  // "stageData"
    std::string map;     // "STAGE_DATA_"
    std::string passed;  // "CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", the levels passed in the difficulty window
    bool operator==(const Progress&) const = default;
};

std::string Show(const Progress& p) { return fmt::format("record {} map {} passed {}", p.record, p.map, p.passed); }
void PrintTo(const Progress& p, std::ostream* out) { *out << Show(p); }

std::map<std::string, std::string> Saved(const e2e::TempDir& data) {
    std::map<std::string, std::string> values;
    std::istringstream lines(RunGunman({"--data-dir", data.Path().string(), "prefs", "list"}).out);
    for (std::string line; std::getline(lines, line);) {
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        if (a != std::string::npos && b != std::string::npos) values[line.substr(0, a)] = line.substr(b + 1);
    }
    return values;
}

Progress ProgressOf(const e2e::TempDir& data) {
    auto v = Saved(data);
    // A fresh install has written none of them yet.
    return {v.count("stageData") ? v["stageData"] : R"({"stage":1,"level":0})", v.count("STAGE_DATA_") ? v["STAGE_DATA_"] : "0",
            v.count("CURRENT_LEVEL_PASS_CONFIG_FIREBASE_") ? v["CURRENT_LEVEL_PASS_CONFIG_FIREBASE_"] : "0"};
}

struct CrashPath {
    const char* name;
    std::vector<std::vector<std::string>> setUp;  // `gunman prefs set` arguments, before the run
    const char* result;  // the attempt's result in the run report
    Progress before, after;
};

void PrintTo(const CrashPath& p, std::ostream* out) { *out << p.name; }

class ProgressCrash : public ::testing::TestWithParam<CrashPath> {};

TEST_P(ProgressCrash, EveryStopPointLeavesTheProgressWholeAndNeverBehind) {
    const CrashPath& path = GetParam();
    auto prepare = [&](e2e::TempDir& data) {
        for (const auto& words : path.setUp) {
            std::vector<std::string> args = {"--data-dir", data.Path().string(), "prefs", "set"};
            args.insert(args.end(), words.begin(), words.end());
            ASSERT_EQ(RunGunman(args).exitCode, 0) << words[0];
        }
    };
    // The first seed whose attempt ends the way the path needs; the bot's play changes with the content.
    std::string seed;
    for (int s = 1; s <= 12 && seed.empty(); ++s) {
        e2e::TempDir data;
        prepare(data);
        ASSERT_EQ(ProgressOf(data), path.before) << Show(ProgressOf(data));
        ASSERT_EQ(RunGunman({"--headless", "--bot", "--levels", "1", "--seed", std::to_string(s), "--data-dir", data.Path().string(),
                             "--report", data.File("r.json")})
                      .exitCode,
                  0);
        if (e2e::ReadFile(data.File("r.json")).find(fmt::format(R"("result": "{}")", path.result)) == std::string::npos)
            continue;
        ASSERT_EQ(ProgressOf(data), path.after) << Show(ProgressOf(data));
        seed = std::to_string(s);
    }
    ASSERT_FALSE(seed.empty()) << "no seed from 1 to 12 ends the attempt as " << path.result;
    const std::vector<std::string> play = {"--headless", "--bot", "--levels", "1", "--seed", seed};

    bool moved = false;
    int k = 1;
    for (;; ++k) {
        SCOPED_TRACE(fmt::format("stopped after write {}", k));
        e2e::TempDir data;
        prepare(data);
        std::vector<std::string> args = play;
        args.insert(args.end(), {"--data-dir", data.Path().string()});
        const auto run = RunGunman(args, "", {fmt::format("GUNMAN_EXIT_AFTER_WRITES={}", k)});
        if (run.exitCode == 0) break;  // the level ended with fewer writes than k
        ASSERT_EQ(run.exitCode, kStopped) << run.err;
        const Progress now = ProgressOf(data);
        if (now == path.after) {
            moved = true;
        } else {
            ASSERT_FALSE(moved) << "moved back: " << Show(now);
            ASSERT_EQ(now, path.before) << "torn: " << Show(now);
        }
        ASSERT_LT(k, 500) << "the run never ends";
    }
    EXPECT_TRUE(moved) << "some stop point saw the level's end saved";
    EXPECT_GT(k, 2);
}

const std::vector<std::string> kHealthLow = {"HLEATH_VALUE_DATA_", "0.01", "--float"};

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgressCrash,
    ::testing::Values(
        CrashPath{"TutorialWin", {}, "won", {R"({"stage":1,"level":0})", "0", "0"}, {R"({"stage":1,"level":1})", "1", "1"}},
        CrashPath{"StageOneWin",
                  {{"stageData", R"({"stage":1,"level":4})"}, {"STAGE_DATA_", "4"}, {"CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", "1"}},
                  "won",
                  {R"({"stage":1,"level":4})", "4", "1"},
                  {R"({"stage":1,"level":5})", "5", "2"}},
        // One hit ends the attempt, and stage 1 offers no continue.
        CrashPath{"StageOneLoss",
                  {{"stageData", R"({"stage":1,"level":5})"}, {"STAGE_DATA_", "5"}, {"CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", "1"}, kHealthLow},
                  "lost",
                  {R"({"stage":1,"level":5})", "5", "1"},
                  {R"({"stage":1,"level":1})", "1", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
