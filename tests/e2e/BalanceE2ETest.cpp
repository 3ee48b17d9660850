// `gunman balance`: the bot plays the chosen maps once per seed from prepared saved data; the report
// holds every map's measures against its band, the page draws them, and the same seeds give the same
// report.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    EXPECT_EQ(report["maps"][0]["band"], nlohmann::json({0.9, 1.0}));
    EXPECT_EQ(report["maps"][2]["band"], nlohmann::json({0.6, 0.9}));
    EXPECT_GT(report["maps"][2]["killsBySource"]["boss"].get<double>(), 0) << "the golem falls in some attempt";

    const std::string html = e2e::ReadFile(first.File("balance.html"));
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg")) << "nothing fetched from outside";
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

TEST(BalanceE2E, BadRangesAreUsageErrors) {
    e2e::TempDir dir;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"balance"}, {"balance", "--seeds", "5..2"}, {"balance", "--seeds", "1..2", "--maps", "0..31"},
             {"balance", "--seeds", "x"}, {"balance", "--seeds", "1", "--jobs", "0"}}) {
        std::vector<std::string> withOut = args;
        withOut.insert(withOut.end(), {"--out", dir.Path().string()});
        auto run = RunGunman(withOut);
        EXPECT_EQ(run.exitCode, 2) << withOut[1] << " " << run.err;
        EXPECT_NE(run.err.find("gunman balance"), std::string::npos) << run.err;
    }
}

} // namespace
