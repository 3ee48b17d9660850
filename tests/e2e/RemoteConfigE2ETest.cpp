// Whole runs with a remote configuration (a local file as the address): the values are stored and
// reported, an update the player may put off is put off by the bot, and a required one ends a bot
// run with a clear verdict instead of holding it for ever.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

// The report and the stored values are held in memory, so a test can examine them after the data
// folder, a local of PlayWith, has gone out of scope.
struct Played {
    e2e::ProcessResult process;
    nlohmann::json report;
    std::string prefs;
};

// Both input files must be on disk before the game starts, since the settings hold the address of
// the document. The game then runs twice on one data folder: first to play, then to list what the
// first run stored.
Played PlayWith(const std::string& document, const std::vector<std::string>& extra) {
    e2e::TempDir data;
    e2e::WriteFile(data.File("rc.json"), document);
    e2e::WriteFile(data.File("settings.json"), fmt::format(R"({{"remoteConfigUrl": "file://{}"}})", data.File("rc.json")));
    std::vector<std::string> args = {"--headless", "--bot", "--seed", "4", "--data-dir", data.Path().string(),
                                     "--report", data.File("report.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    Played run;
    run.process = e2e::RunGunman(args, "", {"LC_ALL=en_US.UTF-8", "LANG=en_US.UTF-8"});
    // A run that left no report gives an empty string here, and parse throws on it, so the test
    // fails at this point before its exit code is looked at.
    run.report = nlohmann::json::parse(e2e::ReadFile(data.File("report.json")));
    run.prefs = e2e::RunGunman({"--data-dir", data.Path().string(), "prefs", "list"}).out;
    return run;
}

TEST(RemoteConfigE2E, TheValuesAreStoredReportedAndAnOfferedUpdateIsPutOff) {
    const Played run = PlayWith(R"({"MoneyPlusInLevel": 3, "TotalLevelPass": "0",
        "ads_region_android": {"US": {"typeBanner": 0, "fullTotalOfday": 12, "fullLevelStart": 2,
            "defaultFullNumover": 1, "fullDeltatime": 45, "giftTotalOfday": 7, "giftDeltatime": 5}},
        "cf_game_update_android": {"status": 1, "version": "99.0", "title": "New", "link": "https://example.com/u"}})",
                             {"--levels", "2"});
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
    // The whole object is compared, so an extra member fails too. The 4 keys are the top-level
    // entries of the document; the values nested under US are not counted.
    EXPECT_EQ(run.report["remoteConfig"], nlohmann::json::parse(R"({"status": "ok", "error": "", "keys": 4, "region": "US"})"));
    EXPECT_EQ(run.report["levels"].size(), 2u);
    EXPECT_NE(run.process.err.find("mysdk: update prompt version=99.0 status=1"), std::string::npos) << run.process.err;
    // Each line is name, type and value, parted by tabs. fullDeltatime goes in as 45 and is stored
    // as 45000, while fullTotalOfday keeps its 12.
    for (const char* line : {"MONEY_DATA_CONFIG_FIREBASE_\tfloat\t3", "cf_fullDeltatime\tint\t45000",
                             "cf_fullTotalOfday\tint\t12", "update_ver\tstring\t99.0"})
        EXPECT_NE(run.prefs.find(line), std::string::npos) << line << "\n" << run.prefs;
}

TEST(RemoteConfigE2E, ARequiredUpdateEndsABotRunAsStuck) {
    const Played run = PlayWith(R"({"cf_game_update_android": {"status": 2, "version": "99.0"}})", {"--until-map", "6"});
    EXPECT_EQ(run.process.exitCode, 3) << run.process.err;
    EXPECT_NE(run.process.err.find("A required update covers the game"), std::string::npos) << run.process.err;
    // The goal was map 6, so a single entry shows that the run ended at its first level. The size
    // is asserted first because the next line indexes that entry.
    ASSERT_EQ(run.report["levels"].size(), 1u);
    EXPECT_EQ(run.report["levels"][0]["result"], "stuck");
}

TEST(RemoteConfigE2E, AnUnreadableDocumentChangesNothingAndIsReported) {
    const Played run = PlayWith("[1, 2, 3]", {"--levels", "1"});
    ASSERT_EQ(run.process.exitCode, 0) << run.process.err;
    EXPECT_EQ(run.report["remoteConfig"]["status"], "failed");
    EXPECT_EQ(run.report["remoteConfig"]["error"], "the document is a JSON array, not an object of values");
    EXPECT_EQ(run.prefs.find("cf_"), std::string::npos) << run.prefs;
}

} // namespace
