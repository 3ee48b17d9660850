// The gunman binary run as a user runs it: the prefs command across processes, a headless run with
// its report, and the exit codes of bad input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/RunGunman.h"

namespace {

using e2e::RunGunman;

// The data folder is all these calls share, so a value read back must have been saved there by an
// earlier process.
TEST(CommandLine, PrefsWrittenByOneProcessAreReadByTheNext) {
    e2e::TempDir data;
    // The folder option follows the command here and precedes it in the later calls, so both
    // positions are exercised.
    auto set = RunGunman({"prefs", "set", "K", "5", "--int", "--data-dir", data.Path().string()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto get = RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "K"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "5\n");
    // No type flag is given for these two, and the listing below expects "a b" as a string and
    // -2.5 as a float, so the type has to come from the text itself.
    RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "name", "a b"});
    RunGunman({"--data-dir", data.Path().string(), "prefs", "set", "neg", "-2.5"});
    auto list = RunGunman({"--data-dir", data.Path().string(), "prefs", "list"});
    EXPECT_EQ(list.out, "K\tint\t5\nname\tstring\ta b\nneg\tfloat\t-2.5\n");
    auto reset = RunGunman({"--data-dir", data.Path().string(), "prefs", "reset"});
    EXPECT_NE(reset.exitCode, 0) << "reset needs --yes when not run from a terminal";
    // Exit code 0 shows that the refused reset left K in place; after the confirmed one the same
    // lookup exits with 1.
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "K"}).exitCode, 0);
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "reset", "--yes"}).exitCode, 0);
    EXPECT_EQ(RunGunman({"--data-dir", data.Path().string(), "prefs", "get", "K"}).exitCode, 1);
}

TEST(CommandLine, HeadlessRunWritesItsReport) {
    e2e::TempDir data;
    auto run = RunGunman({"--headless", "--frames", "90", "--seed", "1", "--data-dir", data.Path().string(), "--report",
                          data.File("report.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With exceptions turned off, a malformed report parses to a discarded value, which the object
    // check below turns into an ordinary test failure.
    auto report = nlohmann::json::parse(e2e::ReadFile(data.File("report.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["frames"], 90);
    // Simulated time follows the frame count, not the clock: 90 frames at 60 a second make 1.5 s.
    // Wall time varies by machine, so only its type is checked.
    EXPECT_NEAR(report["simSeconds"].get<double>(), 1.5, 1e-9);
    EXPECT_TRUE(report["wallSeconds"].is_number());
    EXPECT_TRUE(report["scene"].is_string());
}

// A run that does not end by its time-out is killed and says so, rather than holding up every test.
TEST(CommandLine, ARunPastItsTimeOutIsKilled) {
    e2e::TempDir data;
    // At 60 frames a second this asks for over 1.6 million simulated seconds, far more than one
    // real second can get through.
    auto run = RunGunman({"--headless", "--frames", "100000000", "--data-dir", data.Path().string()}, "", {},
                         std::chrono::seconds(1));
    EXPECT_TRUE(run.timedOut);
    // The shell's convention for a process ended by a signal: 128 plus the signal number, 9 being
    // SIGKILL.
    EXPECT_EQ(run.exitCode, 128 + 9);
    EXPECT_NE(run.err.find("the run was killed"), std::string::npos) << run.err;
}

TEST(CommandLine, BadInputExitsWithAClearMessage) {
    e2e::TempDir data;
    auto usage = RunGunman({"--frames", "many"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("--frames"), std::string::npos);

    // This is well-formed JSON, so the refusal has to come from what it holds and not from a
    // syntax error.
    e2e::WriteFile(data.File("settings.json"), "{ \"baseAppUrl\": 5 }");
    auto settings = RunGunman({"--headless", "--frames", "1", "--data-dir", data.Path().string()});
    EXPECT_EQ(settings.exitCode, 1);
    EXPECT_NE(settings.err.find("settings.json"), std::string::npos) << settings.err;

    // A report that cannot be written fails the run, even when the failure shows only at the end.
    e2e::TempDir reportData;
    // On Linux /dev/full opens normally but fails writes with "no space left". The run needs its
    // own data folder, because the bad settings.json in the first one would also make it exit with
    // 1.
    auto full = RunGunman({"--headless", "--frames", "1", "--data-dir", reportData.Path().string(), "--report", "/dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("Cannot write the run report /dev/full"), std::string::npos) << full.err;

    e2e::TempDir content;
    e2e::WriteFile(content.File("layers.json"), R"({"layers": ["Default"]})");
    // B is nested under A so that the message must give the object's whole path, A/B, besides the
    // scene file and the unknown type.
    e2e::WriteFile(content.File("scenes/Loading.json"),
                   R"({"objects": [ {"name": "A", "children": [ {"name": "B", "components": [ {"type": "NoSuchThing"} ]} ]} ]})");
    e2e::TempDir cleanData;
    const std::string report = cleanData.File("r.json");
    auto bad = RunGunman({"--headless", "--frames", "1", "--data-dir", cleanData.Path().string(), "--content",
                          content.Path().string(), "--report", report});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("Loading.json"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("A/B"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("NoSuchThing"), std::string::npos) << bad.err;
    // A run that cannot start still leaves its report, saying why and that nothing was played.
    const auto r = nlohmann::json::parse(e2e::ReadFile(report), nullptr, false);
    ASSERT_TRUE(r.is_object()) << "no report written";
    EXPECT_NE(r.value("error", "").find("NoSuchThing"), std::string::npos) << r.dump();
    // The default of -1 makes a missing frame count fail instead of passing as 0.
    EXPECT_EQ(r.value("frames", -1), 0);
    EXPECT_TRUE(r["levels"].is_array() && r["levels"].empty());
}

} // namespace
