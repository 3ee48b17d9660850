// The game as a player's machine keeps it: its files in the XDG folders (an earlier version's one
// folder moved there), the version, the log level and log file, and the report a crash leaves.
#include <filesystem>
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunGunman;

// A player's home: HOME and the four XDG folders under one temporary folder.
struct Home {
    e2e::TempDir root;
    std::string Data() const { return root.File("data/gunman"); }
    std::string Config() const { return root.File("config/gunman"); }
    std::string Cache() const { return root.File("cache/gunman"); }
    std::string State() const { return root.File("state/gunman"); }
    std::vector<std::string> Env() const {
        return {"HOME=" + root.File("home"), "XDG_DATA_HOME=" + root.File("data"), "XDG_CONFIG_HOME=" + root.File("config"),
                "XDG_CACHE_HOME=" + root.File("cache"), "XDG_STATE_HOME=" + root.File("state")};
    }
    e2e::ProcessResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
        std::vector<std::string> all = Env();
        all.insert(all.end(), env.begin(), env.end());
        return RunGunman(args, "", all);
    }
};

TEST(InstalledLayoutE2E, AnEarlierVersionsDataFolderKeepsItsProgressAndSettings) {
    Home home;
    // The one folder as earlier versions left it: saved data, settings, the caches, the analytics.
    for (const auto& [key, value] : {std::pair{"STAGE_DATA_", "3"}, {"MONEY_DATA_", "4321"}})
        ASSERT_EQ(RunGunman({"--data-dir", home.Data(), "prefs", "set", key, value}).exitCode, 0);
    // A key this version does not know: its warning names the file the settings were read from.
    e2e::WriteFile(home.Data() + "/settings.json", R"({"earlierKey": 1})");
    e2e::WriteFile(home.Data() + "/image_aGk=.dat", "png");
    e2e::WriteFile(home.Data() + "/remote_config.json", "{}");
    e2e::WriteFile(home.Data() + "/analytics.jsonl", "");

    auto run = home.Run({"--headless", "--frames", "120", "--seed", "4"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(home.Cache() + "/image_aGk=.dat"));
    EXPECT_TRUE(fs::exists(home.Cache() + "/remote_config.json"));
    EXPECT_FALSE(fs::exists(home.Data() + "/settings.json"));
    EXPECT_TRUE(fs::exists(home.Data() + "/prefs.db"));
    EXPECT_TRUE(fs::exists(home.Data() + "/analytics.jsonl"));
    // The settings were read from their new place.
    EXPECT_NE(run.err.find("Settings file " + home.Config() + "/settings.json: unknown key \"earlierKey\""),
              std::string::npos) << run.err;
    // The progress is where the game reads it.
    EXPECT_EQ(home.Run({"prefs", "get", "MONEY_DATA_"}).out, "4321\n");
    EXPECT_EQ(home.Run({"prefs", "get", "STAGE_DATA_"}).out, "3\n");
    EXPECT_TRUE(fs::is_regular_file(home.State() + "/gunman.log"));
}

TEST(InstalledLayoutE2E, VersionLogLevelAndLogFile) {
    auto version = RunGunman({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(version.out, m, std::regex(R"(gunman (\d+\.\d+\.\d+)( \(commit [0-9a-f]+(-modified)?\))?\n)")))
        << version.out;
    EXPECT_NE(RunGunman({"--help"}).out.find("gunman balance"), std::string::npos);

    // Offline, the services' failed requests (made on a fresh install) are expected: only a debug run
    // shows them.
    Home quietHome, debugHome;
    const std::string report = quietHome.root.File("report.json");
    auto quiet = quietHome.Run({"--headless", "--bot", "--frames", "400", "--seed", "2", "--report", report});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("no address configured"), std::string::npos) << quiet.err;
    EXPECT_EQ(nlohmann::json::parse(e2e::ReadFile(report))["version"], m[1].str());
    auto chatty = debugHome.Run({"--headless", "--bot", "--frames", "400", "--seed", "2", "--log-level", "debug"});
    EXPECT_NE(chatty.err.find("[debug] mysdk: log err=offline: no address configured"), std::string::npos) << chatty.err;
    auto terse = quietHome.Run({"--headless", "--frames", "30", "--log-level", "error"});
    EXPECT_EQ(terse.err, "");
    EXPECT_EQ(quietHome.Run({"--log-level", "loud"}).exitCode, 2);
    // The log file in the state folder holds each run's lines at its level.
    const std::string version_line = version.out.substr(0, version.out.size() - 1);
    EXPECT_NE(e2e::ReadFile(quietHome.State() + "/gunman.log").find("[info] " + version_line), std::string::npos);
    EXPECT_NE(e2e::ReadFile(debugHome.State() + "/gunman.log").find("[debug] mysdk: log err=offline"), std::string::npos);
}

TEST(InstalledLayoutE2E, ACrashLeavesAReportNamingTheFunctionAndTheNextStartSaysSoOnce) {
    Home home;
    auto crash = home.Run({"--headless", "--frames", "60", "--seed", "3"}, {"GUNMAN_CRASH_AT_FRAME=20"});
    EXPECT_EQ(crash.exitCode, 128 + SIGSEGV) << crash.err;
    std::vector<fs::path> reports;
    for (const auto& e : fs::directory_iterator(home.State()))
        if (e.path().filename().string().starts_with("crash-")) reports.push_back(e.path());
    ASSERT_EQ(reports.size(), 1u) << crash.err;
    EXPECT_NE(crash.err.find("a report was written to " + reports[0].string()), std::string::npos) << crash.err;
    const std::string text = e2e::ReadFile(reports[0]);
    for (const char* part : {"version: ", "build: ", "scene: Loading", "map: -1", "signal: SIGSEGV", "backtrace:",
                             "CrashOnPurpose", "RunFrames", "last log lines:", "Random seed 3"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;

    auto next = home.Run({"--headless", "--frames", "1"});
    EXPECT_NE(next.err.find("The game crashed in an earlier run; its report is " + reports[0].string()), std::string::npos)
        << next.err;
    auto after = home.Run({"--headless", "--frames", "1"});
    EXPECT_EQ(after.err.find("crashed in an earlier run"), std::string::npos) << after.err;
}

} // namespace
