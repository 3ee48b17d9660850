// The game killed right after each committed write of a level's end or a shop purchase
// (GUNMAN_EXIT_AFTER_WRITES): the saved values that belong together always agree with each other and
// never move backwards. The stage record, map index and levels-passed count move together on a win or a
// loss; the money and the weapon bought with it move together in the shop. Each path is one row of the
// table; a path plays one level with the bot, and its stop points are tried in a few shards.
#include <algorithm>
#include <filesystem>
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

// The watched saved values, by key.
using Progress = std::map<std::string, std::string>;

std::string Show(const Progress& p) {
    std::string out;
    for (const auto& [key, value] : p) out += fmt::format("{}{}={}", out.empty() ? "" : " ", key, value);
    return out;
}

std::map<std::string, std::string> Saved(const e2e::TempDir& data) {
    std::map<std::string, std::string> values;
    std::istringstream lines(RunGunman({"--data-dir", data.Path().string(), "prefs", "list"}).out);
    for (std::string line; std::getline(lines, line);) {
        const auto a = line.find('\t'), b = line.find('\t', a + 1);
        if (a != std::string::npos && b != std::string::npos) values[line.substr(0, a)] = line.substr(b + 1);
    }
    return values;
}

// The watched keys of a row; one a fresh install has not written yet reads as the game's default.
Progress ProgressOf(const e2e::TempDir& data, const Progress& watched) {
    auto v = Saved(data);
    Progress out;
    for (const auto& [key, unused] : watched)
        out[key] = v.count(key) ? v[key] : key == "stageData" ? R"({"stage":1,"level":0})" : "0";
    return out;
}

struct CrashPath {
    const char* name;
    std::vector<std::vector<std::string>> setUp;  // `gunman prefs set` arguments, before the run
    const char* result;  // the attempt's result in the run report
    Progress before, after;  // the watched keys (the same in both) and their values
    int shards;  // the stop points are tried in this many CTest entries side by side
};

// A shard tries the stop points (index * kStopsPerShard, (index + 1) * kStopsPerShard], and the last
// one of the shard before it again, so that every two neighbouring stop points are compared in some
// shard; the path's last shard goes on until the level ends, however many writes it makes.
constexpr int kStopsPerShard = 12;

struct CrashShard {
    const CrashPath* path;
    int index;
    bool last() const { return index + 1 == path->shards; }
};

void PrintTo(const CrashShard& s, std::ostream* out) { *out << s.path->name << " shard " << s.index; }

class ProgressCrash : public ::testing::TestWithParam<CrashShard> {};

TEST_P(ProgressCrash, EveryStopPointLeavesTheProgressWholeAndNeverBehind) {
    const CrashPath& path = *GetParam().path;
    const int shard = GetParam().index;
    // The saved data the path starts from, written once and copied into each run's own folder.
    e2e::TempDir prepared;
    for (const auto& words : path.setUp) {
        std::vector<std::string> args = {"--data-dir", prepared.Path().string(), "prefs", "set"};
        args.insert(args.end(), words.begin(), words.end());
        ASSERT_EQ(RunGunman(args).exitCode, 0) << words[0];
    }
    ASSERT_EQ(ProgressOf(prepared, path.before), path.before) << Show(ProgressOf(prepared, path.before));
    auto prepare = [&](e2e::TempDir& data) {
        std::filesystem::copy(prepared.Path(), data.Path(), std::filesystem::copy_options::recursive);
    };
    // The first seed whose attempt ends the way the path needs; the bot's play changes with the content.
    std::string seed;
    for (int s = 1; s <= 12 && seed.empty(); ++s) {
        e2e::TempDir data;
        prepare(data);
        ASSERT_EQ(RunGunman({"--headless", "--bot", "--levels", "1", "--seed", std::to_string(s), "--data-dir", data.Path().string(),
                             "--report", data.File("r.json")})
                      .exitCode,
                  0);
        if (e2e::ReadFile(data.File("r.json")).find(fmt::format(R"("result": "{}")", path.result)) == std::string::npos)
            continue;
        ASSERT_EQ(ProgressOf(data, path.after), path.after) << Show(ProgressOf(data, path.after));
        seed = std::to_string(s);
    }
    ASSERT_FALSE(seed.empty()) << "no seed from 1 to 12 ends the attempt as " << path.result;
    const std::vector<std::string> play = {"--headless", "--bot", "--levels", "1", "--seed", seed};

    const int first = std::max(1, shard * kStopsPerShard);
    const int upTo = GetParam().last() ? 500 : (shard + 1) * kStopsPerShard;
    bool moved = false;
    int k = first;
    for (; k <= upTo; ++k) {
        SCOPED_TRACE(fmt::format("stopped after write {}", k));
        e2e::TempDir data;
        prepare(data);
        std::vector<std::string> args = play;
        args.insert(args.end(), {"--data-dir", data.Path().string()});
        const auto run = RunGunman(args, "", {fmt::format("GUNMAN_EXIT_AFTER_WRITES={}", k)});
        if (run.exitCode == 0) break;  // the level ended with fewer writes than k
        ASSERT_EQ(run.exitCode, kStopped) << run.err;
        const Progress now = ProgressOf(data, path.before);
        if (now == path.after) {
            moved = true;
        } else {
            ASSERT_FALSE(moved) << "moved back: " << Show(now);
            ASSERT_EQ(now, path.before) << "torn: " << Show(now);
        }
    }
    ASSERT_FALSE(GetParam().last() && k > upTo) << "the run never ends";
    if (k > upTo || (k == first && shard > 0)) return;  // the level ends in a later shard, or ended in the one before
    // The level ended here: its last stop point had the change saved, and there were a few before it.
    EXPECT_TRUE(moved) << "the last stop point before the end did not see the change saved";
    EXPECT_GT(k, 2);
}

const std::vector<std::string> kHealthLow = {"HLEATH_VALUE_DATA_", "0.01", "--float"};

Progress Moved(const char* record, const char* map, const char* passed) {
    return {{"stageData", record}, {"STAGE_DATA_", map}, {"CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", passed}};
}
// The money, the weapon carried and whether weapon 1 (the first one money buys) is owned.
Progress Bought(const char* money, const char* weapon, const char* owned) {
    return {{"MONEY_DATA_", money}, {"INDEX_WEAPON_DATA_", weapon}, {"INDEX_WEAPON_DATA_1", owned}};
}

// Each path's shards are sized to the writes its level makes with the shipped content (the last shard
// takes any more).
const CrashPath kPaths[] = {
        CrashPath{"TutorialWin", {}, "won", Moved(R"({"stage":1,"level":0})", "0", "0"), Moved(R"({"stage":1,"level":1})", "1", "1"), 2},
        CrashPath{"StageOneWin",
                  {{"stageData", R"({"stage":1,"level":4})"}, {"STAGE_DATA_", "4"}, {"CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", "1"}},
                  "won",
                  Moved(R"({"stage":1,"level":4})", "4", "1"),
                  Moved(R"({"stage":1,"level":5})", "5", "2"), 7},
        // One hit ends the attempt, and stage 1 offers no continue.
        CrashPath{"StageOneLoss",
                  {{"stageData", R"({"stage":1,"level":5})"}, {"STAGE_DATA_", "5"}, {"CURRENT_LEVEL_PASS_CONFIG_FIREBASE_", "1"}, kHealthLow},
                  "lost",
                  Moved(R"({"stage":1,"level":5})", "5", "1"),
                  Moved(R"({"stage":1,"level":1})", "1", "1"), 2},
        // The bot buys weapon 1 with all its money before it moves, then falls to the first hit, so the
        // level pays nothing and the money left is the price's remainder: never spent without the weapon,
        // never the weapon without the money spent.
        CrashPath{"Purchase",
                  {{"stageData", R"({"stage":1,"level":5})"}, {"STAGE_DATA_", "5"}, {"MONEY_DATA_", "300"}, kHealthLow},
                  "lost",
                  Bought("300", "0", "0"),
                  Bought("0", "1", "1"), 3}};

std::vector<CrashShard> Shards() {
    std::vector<CrashShard> all;
    for (const CrashPath& path : kPaths)
        for (int i = 0; i < path.shards; ++i) all.push_back({&path, i});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Paths, ProgressCrash, ::testing::ValuesIn(Shards()), [](const auto& info) {
    return fmt::format("{}_{}", info.param.path->name, info.param.index);
});

} // namespace
