// `gunman balance`: each seed's climb keeps the saved data at each map's first load, the bot plays the
// chosen maps once per seed from those copies; the report holds every map's measures against its band
// (and the maps a climb never reached), the page draws them, and the same seeds give the same report.
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/BuildPaths.h"
#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

TEST(BalanceE2E, PlaysEachMapPerSeedAndWritesTheSameReportForTheSameSeeds) {
    e2e::TempDir first, second;
    for (const auto* dir : {&first, &second}) {
        auto run = RunGunman({"balance", "--seeds", "1..2", "--maps", "3..5", "--jobs", "3", "--out", dir->Path().string()});
        ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.err;  // 1: some map outside its band
        EXPECT_NE(run.out.find("map mode"), std::string::npos) << "the table";
        EXPECT_NE(run.out.find("6 attempts"), std::string::npos) << run.out;
    }
    const std::string json = e2e::ReadFile(first.File("balance.json"));
    EXPECT_EQ(json, e2e::ReadFile(second.File("balance.json")));

    auto report = nlohmann::json::parse(json, nullptr, false);
    ASSERT_TRUE(report.is_object());
    ASSERT_EQ(report["maps"].size(), 3u);
    const char* modes[] = {"Normal", "Collection", "Boss"};
    for (int i = 0; i < 3; ++i) {
        const auto& map = report["maps"][i];
        SCOPED_TRACE(map.dump());
        EXPECT_EQ(map["map"], 3 + i);
        EXPECT_EQ(map["mode"], modes[i]);
        EXPECT_EQ(map["attempts"], 2);
        EXPECT_GE(map["winRate"].get<double>(), 0);
        EXPECT_LE(map["winRate"].get<double>(), 1);
        EXPECT_EQ(map["inBand"], map["flag"] == "");
        EXPECT_GT(map["timeMedian"].get<double>(), 0);
        EXPECT_GE(map["timeP90"].get<double>(), map["timeMedian"].get<double>());
        for (const char* measure : {"deaths", "damageTaken", "stars", "money", "kills"}) EXPECT_TRUE(map[measure].is_number()) << measure;
        EXPECT_TRUE(map["killsBySource"].contains("placed"));
        EXPECT_TRUE(map["difficulty"]["classes"].is_object());
    }
    for (const auto& climb : report["climbs"]) {
        SCOPED_TRACE(climb.dump());
        EXPECT_EQ(climb["exitCode"], 0);
        EXPECT_TRUE(climb["reachedUntilMap"].get<bool>());
        EXPECT_EQ(climb["furthestMap"], 5);
    }
    EXPECT_EQ(report["climbs"].size(), 2u);
    // The attempts start from what the climb carried to the map: the health it had and the weapon it
    // bought by then (the Aka, once stage 1's money pays for it).
    for (const auto& map : report["maps"]) {
        EXPECT_GT(map["startHealth"]["min"].get<double>(), 0);
        EXPECT_LE(map["startHealth"]["max"].get<double>(), 5);
        int carried = 0;
        for (const auto& [weapon, n] : map["startWeapon"].items()) carried += n.get<int>();
        EXPECT_EQ(carried, 2);
    }
    EXPECT_TRUE(report["maps"][2]["startWeapon"].contains("1")) << report["maps"][2].dump();
    // The copy of map 4 is the saved data as the climb found it when map 4 first loaded.
    e2e::TempDir data;
    std::filesystem::copy_file(first.File("climbs/seed-1/maps/map-4.db"), data.File("prefs.db"));
    for (const auto& [key, value] : {std::pair{"STAGE_DATA_", "4"}, {"stageData", R"({"stage":1,"level":4})"}}) {
        auto get = RunGunman({"--data-dir", data.Path().string(), "prefs", "get", key});
        EXPECT_EQ(get.exitCode, 0) << get.err;
        EXPECT_EQ(get.out, std::string(value) + "\n") << key;
    }

    // An average player's bands unless told otherwise: stage 1's maps, and a boss.
    EXPECT_EQ(report["skill"], "average");
    EXPECT_EQ(report["maps"][0]["band"], nlohmann::json({0.85, 1.0}));
    EXPECT_EQ(report["maps"][2]["band"], nlohmann::json({0.5, 0.85}));
    // The economy: money carried in, the weapons owned, and where each climb first bought each weapon.
    EXPECT_GE(report["maps"][2]["moneyCarried"].get<double>(), 0);
    EXPECT_GT(report["maps"][2]["weaponsOwned"].value("1", 0.0), 0) << "the first purchase comes within stage 1";
    ASSERT_TRUE(report["firstBought"].is_array());
    const auto& aka = report["firstBought"][0];
    EXPECT_EQ(aka["weapon"], 1);
    ASSERT_EQ(aka["maps"].size(), 2u) << "one entry per climb";
    for (const auto& at : aka["maps"]) {
        if (at.is_null()) continue;
        EXPECT_LE(at.get<int>(), 5);
    }
    EXPECT_EQ(report["firstBought"].back()["weapon"], 8);
    EXPECT_EQ(report["firstBought"].back()["climbsNever"], 2) << "no climb this short owns the top weapon";
    EXPECT_EQ(report["firstBought"].back()["climbsFromMap"], 0);
    EXPECT_GT(report["maps"][2]["killsBySource"]["boss"].get<double>(), 0) << "the golem falls in some attempt";

    const std::string html = e2e::ReadFile(first.File("balance.html"));
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg")) << "nothing fetched from outside";
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_NE(html.find("playing as average"), std::string::npos);
    EXPECT_NE(html.find("Weapons first bought"), std::string::npos);
}

// A climb that never gets to a map (here map 2 holds a fighter out in the void that nobody can reach,
// so the climb sticks there) leaves the maps after it unplayed: the report names them, not a silent gap.
TEST(BalanceE2E, AMapNoClimbReachedIsReportedAsSuch) {
    e2e::TempDir content, out;
    std::filesystem::copy(gm::build::SourceContent(), content.Path(), std::filesystem::copy_options::recursive);
    const std::string map2 = content.File("resources/Level/Stage 2.json");
    std::string doc = e2e::ReadFile(map2);
    const std::string enemies = R"({"name": "Enemies", "children": [)";
    ASSERT_NE(doc.find(enemies), std::string::npos);
    doc.insert(doc.find(enemies) + enemies.size(), R"({"name": "Far", "template": "Enemy/Knife", "position": [60, 0, -20]}, )");
    e2e::WriteFile(map2, doc);
    // The expert: it stays out of harm's way until the stall ends the attempt.
    auto run = RunGunman({"balance", "--seeds", "1", "--maps", "2..3", "--skill", "expert", "--jobs", "2", "--out", out.Path().string(),
                          "--content", content.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.out.find("The climb of seed 1 ended at map 2"), std::string::npos) << run.out;
    auto report = nlohmann::json::parse(e2e::ReadFile(out.File("balance.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["climbs"][0]["exitCode"], 3);
    const auto& reached = report["maps"][0];
    EXPECT_EQ(reached["attempts"], 1);
    EXPECT_TRUE(reached["unreached"].empty());
    const auto& missed = report["maps"][1];
    EXPECT_EQ(missed["attempts"], 0);
    EXPECT_EQ(missed["unreached"], nlohmann::json({1}));
    EXPECT_FALSE(missed["inBand"].get<bool>());
    EXPECT_EQ(missed["flag"], "not reached by 1 climb");
    EXPECT_EQ(missed["band"], nlohmann::json({0.6, 1.0})) << "the expert's band";
    // Map 2 too: its one attempt stuck.
    EXPECT_EQ(reached["stuck"], 1);
    EXPECT_EQ(report["outOfBand"], 2);
}

// All three skills in turn: each a full report of its own, and one page with them side by side.
TEST(BalanceE2E, AllSkillsWriteAReportEachAndAPageSideBySide) {
    e2e::TempDir out;
    auto run = RunGunman({"balance", "--seeds", "1", "--maps", "4..4", "--skill", "all", "--jobs", "3", "--out", out.Path().string()});
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.err;
    std::string page = e2e::ReadFile(out.File("balance.html"));
    for (const char* skill : {"novice", "average", "expert"}) {
        SCOPED_TRACE(skill);
        auto report = nlohmann::json::parse(e2e::ReadFile(out.File(std::string(skill) + "/balance.json")), nullptr, false);
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report["skill"], skill);
        EXPECT_EQ(report["maps"][0]["attempts"], 1);
        EXPECT_NE(page.find(fmt::format(R"(<a href="{}/balance.html">)", skill)), std::string::npos);
    }
    EXPECT_NE(page.find("lives taken by"), std::string::npos);
}

TEST(BalanceE2E, BadRangesAreUsageErrors) {
    e2e::TempDir dir;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"balance"}, {"balance", "--seeds", "5..2"}, {"balance", "--seeds", "1..2", "--maps", "0..31"},
             {"balance", "--seeds", "x"}, {"balance", "--seeds", "1", "--jobs", "0"}, {"balance", "--seeds", "1", "--skill", "pro"}}) {
        std::vector<std::string> withOut = args;
        withOut.insert(withOut.end(), {"--out", dir.Path().string()});
        auto run = RunGunman(withOut);
        EXPECT_EQ(run.exitCode, 2) << withOut[1] << " " << run.err;
        EXPECT_NE(run.err.find("gunman balance"), std::string::npos) << run.err;
    }
}

} // namespace
