// The bot plays a fresh install through the tutorial and the whole first stage, and the saved progress,
// the analytics and the run report agree on where it got to.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

class BotRunE2E : public ::testing::TestWithParam<int> {};

TEST_P(BotRunE2E, ReachesMap6FromAFreshInstallAndTheSavedProgressAgrees) {
    e2e::TempDir data;
    auto run = RunGunman({"--headless", "--bot", "--until-map", "6", "--seed", std::to_string(GetParam()), "--data-dir",
                          data.Path().string(), "--report", data.File("r.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    auto report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["map"], 6);
    ASSERT_TRUE(report["levels"].is_array());
    ASSERT_FALSE(report["levels"].empty());
    EXPECT_EQ(report["levels"].back()["map"], 5);
    EXPECT_EQ(report["levels"].back()["result"], "won");
    EXPECT_EQ(report["levels"].back()["mode"], "Boss");
    EXPECT_EQ(report["levels"].back()["boss"], "BossGolem");
    EXPECT_EQ(report["levels"].front()["mode"], "Tutorial");

    // Map 3's spawner: every wave after the first starts once the one before it is dead, whatever killed it.
    // A map-3 attempt may end in the lift before its last waves came; one of them shows the waves.
    const std::string log = run.out + run.err;
    bool wavesAdvanced = false;
    for (auto map3 = log.find("Bot: map 3 "); map3 != std::string::npos; map3 = log.find("Bot: map 3 ", map3 + 1)) {
        const auto next = log.find("Bot: map ", map3 + 1);
        const std::string onMap3 = log.substr(map3, next == std::string::npos ? std::string::npos : next - map3);
        wavesAdvanced = wavesAdvanced || (onMap3.find("Wave: 2") != std::string::npos && onMap3.find("Wave: 3") != std::string::npos);
    }
    EXPECT_TRUE(wavesAdvanced) << "no map-3 attempt reached its third wave";

    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "stageData"}).out, "{\"stage\":2,\"level\":1}\n");
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "STAGE_DATA_"}).out, "6\n");

    // The money saved is what the levels earned less what the shop took.
    int earned = 0, spent = 0;
    for (const auto& level : report["levels"]) {
        earned += level["earned"].get<int>();
        spent += level["spent"].get<int>();
    }
    const int money = std::stoi(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "MONEY_DATA_"}).out);
    EXPECT_GT(money, 0);
    EXPECT_EQ(money, earned - spent);

    const std::string analytics = e2e::ReadFile(data.File("analytics.jsonl"));
    for (int level = 0; level <= 5; ++level)
        for (const char* what : {"play", "win"}) {
            const std::string name = "stage_001_level_00" + std::to_string(level) + "_" + what;
            EXPECT_NE(analytics.find("\"" + name + "\""), std::string::npos) << name;
        }
}

TEST(BotShopE2E, WithTheMoneyForItTheFirstLevelIsPlayedWithTheWeaponItBuys) {
    e2e::TempDir data;
    ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "MONEY_DATA_", "300"}).exitCode, 0);
    auto run = RunGunman({"--headless", "--bot", "--levels", "1", "--seed", "3", "--data-dir", data.Path().string(), "--report",
                          data.File("r.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    ASSERT_EQ(report["levels"].size(), 1u) << "the visit to the shop is no attempt of its own";
    EXPECT_EQ(report["levels"][0]["gun"], 1);
    EXPECT_EQ(report["levels"][0]["spent"], 300);
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "INDEX_WEAPON_DATA_1"}).out, "1\n");
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "INDEX_WEAPON_DATA_"}).out, "1\n");
}

// A run is the seed's alone: two fresh installs played with one seed give the same report and the
// same analytics, but for the clocks and the memory figures.
TEST(BotRunE2E, TheSameSeedPlaysTheSameRun) {
    struct Run {
        nlohmann::json report;
        std::vector<nlohmann::json> events;
    };
    auto play = [] {
        e2e::TempDir data;
        auto run = RunGunman({"--headless", "--bot", "--until-map", "6", "--seed", "11", "--data-dir", data.Path().string(),
                              "--report", data.File("r.json")});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        Run out;
        out.report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
        for (const char* figure : {"wallSeconds", "peakRssMiB"}) out.report.erase(figure);
        if (out.report.contains("levels"))
            for (auto& level : out.report["levels"])
                for (const char* figure : {"rssKb", "recordsKb"}) level.erase(figure);
        std::istringstream lines(e2e::ReadFile(data.File("analytics.jsonl")));
        for (std::string line; std::getline(lines, line);) {
            auto event = nlohmann::json::parse(line, nullptr, false);
            if (event.is_object()) event.erase("time");
            out.events.push_back(std::move(event));
        }
        return out;
    };
    const Run first = play();
    const Run second = play();
    ASSERT_TRUE(first.report.is_object());
    ASSERT_GE(first.report["levels"].size(), 6u);
    EXPECT_EQ(first.report, second.report);
    ASSERT_FALSE(first.events.empty());
    EXPECT_EQ(first.events, second.events);
}

// A run cut off by --frames leaves the level in play neither won nor lost; and a run records its
// levels whoever plays it, the bot or not.
TEST(BotRunE2E, ALevelCutOffByTheRunsEndIsUnfinishedWhoeverPlays) {
    for (const bool bot : {true, false}) {
        SCOPED_TRACE(bot ? "the bot" : "no bot");
        e2e::TempDir data;
        std::vector<std::string> args = {"--headless", "--frames", "400", "--seed", "4", "--data-dir", data.Path().string(),
                                         "--report", data.File("r.json")};
        if (bot) args.push_back("--bot");
        auto run = RunGunman(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
        ASSERT_TRUE(report.is_object());
        ASSERT_EQ(report["scene"], "Game");
        ASSERT_EQ(report["levels"].size(), 1u) << report.dump();
        EXPECT_EQ(report["levels"][0]["map"], report["map"]);
        EXPECT_EQ(report["levels"][0]["mode"], "Tutorial");
        EXPECT_EQ(report["levels"][0]["result"], "unfinished");
        // Nobody presses PLAY on the title without the bot: that level's clock never starts.
        if (bot) {
            EXPECT_GT(report["levels"][0]["simSeconds"].get<double>(), 0);
        }
    }
}

// Every seed plays differently; the sanitizer build, many times slower, plays one.
#ifdef GUNMAN_SANITIZED
INSTANTIATE_TEST_SUITE_P(Seeds, BotRunE2E, ::testing::Values(1));
#else
INSTANTIATE_TEST_SUITE_P(Seeds, BotRunE2E, ::testing::Range(1, 6));
#endif

// A person saves the diamonds for the diamond weapon and buys it; the expert never spends them. With
// a better money weapon owned, the level is played with that one, taken again at no cost.
TEST(BotShopE2E, TheLowerSkillsBuyTheDiamondWeaponAndTakeTheirBestGunBack) {
    struct Case {
        const char* skill;
        std::vector<int> guns;  // carried in each level
        const char* diamondsAfter;
        const char* ringGunOwned;  // the saved flag; never set when never bought
    } cases[] = {{"average", {8, 8}, "0\n", "1\n"}, {"expert", {8, 8}, "50\n", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        e2e::TempDir data;
        for (auto [key, value] : {std::pair{"AMOUNT_DIAMOND_DATA_", "50"}, {"INDEX_WEAPON_DATA_8", "1"}, {"INDEX_WEAPON_DATA_", "8"}})
            ASSERT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "set", key, value}).exitCode, 0);
        auto run = RunGunman({"--headless", "--bot", "--bot-skill", c.skill, "--levels", "2", "--seed", "3", "--data-dir",
                              data.Path().string(), "--report", data.File("r.json")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto report = nlohmann::json::parse(e2e::ReadFile(data.File("r.json")), nullptr, false);
        ASSERT_TRUE(report.is_object());
        ASSERT_EQ(report["levels"].size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(report["levels"][i]["gun"], c.guns[i]) << "level " << i;
            EXPECT_EQ(report["levels"][i]["spent"], 0) << "diamonds and an owned gun cost no money";
        }
        EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "AMOUNT_DIAMOND_DATA_"}).out, c.diamondsAfter);
        EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "INDEX_WEAPON_DATA_6"}).out, c.ringGunOwned);
    }
}

} // namespace
