// Files and texts a person or a service gets wrong: a FIFO where the game expects a file ends the run
// at once with a clear error instead of hanging it, and bytes that are no UTF-8 in a path or an answer
// still leave a readable run report and a readable log.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "e2e/RunGunman.h"
#include "engine/content/BuildPaths.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunGunman;

// Long enough for a whole short run on a loaded machine, far shorter than the suite's time-out.
constexpr std::chrono::seconds kPrompt{60};

void MakeFifo(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

bool IsValidUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();  // throws on a byte that is no UTF-8
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

TEST(HostileFiles, AFifoInPlaceOfAFileEndsPromptlyWithAClearError) {
    struct Case {
        const char* name;
        // Puts the FIFO in place under the temporary folder and returns the run's arguments after
        // --data-dir and --content.
        std::function<std::vector<std::string>(const e2e::TempDir&)> setUp;
        int exitCode;
        const char* error;  // in the log
    } cases[] = {
        {"--settings", [](const e2e::TempDir& t) { MakeFifo(t.File("fifo")); return std::vector<std::string>{"--settings", t.File("fifo")}; },
         1, "Settings file "},
        {"settings.json", [](const e2e::TempDir& t) { MakeFifo(t.File("data/settings.json")); return std::vector<std::string>{}; }, 1,
         "settings.json cannot be read"},
        {"prefs.db", [](const e2e::TempDir& t) { MakeFifo(t.File("data/prefs.db")); return std::vector<std::string>{}; }, 0,
         "prefs.db is corrupt or unreadable"},
        {"layers.json", [](const e2e::TempDir& t) { MakeFifo(t.File("content/layers.json")); return std::vector<std::string>{}; }, 1,
         "layers.json: cannot be read"},
        {"lang/en.json", [](const e2e::TempDir& t) { MakeFifo(t.File("content/lang/en.json")); return std::vector<std::string>{}; },
         0, "en.json: cannot be read"},
        {"a sound recipe", [](const e2e::TempDir& t) {
             MakeFifo(t.File("content/resources/Sound/CaseOpen.json"));
             return std::vector<std::string>{};
         },
         1, "CaseOpen.json: cannot be read"},
        {"a scene", [](const e2e::TempDir& t) { MakeFifo(t.File("content/scenes/Loading.json")); return std::vector<std::string>{}; },
         1, "Loading.json: cannot be read"},
        {"--report", [](const e2e::TempDir& t) { MakeFifo(t.File("fifo")); return std::vector<std::string>{"--report", t.File("fifo")}; },
         1, "Cannot write the run report"},
        {"remoteConfigUrl file://", [](const e2e::TempDir& t) {
             MakeFifo(t.File("fifo"));
             e2e::WriteFile(t.File("data/settings.json"), nlohmann::json{{"remoteConfigUrl", "file://" + t.File("fifo")}}.dump());
             return std::vector<std::string>{"--report", t.File("report.json")};
         },
         0, "Fetch encountered an error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir t;
        fs::create_directories(t.File("data"));
        fs::copy(gm::build::SourceContent(), t.File("content"), fs::copy_options::recursive);
        std::vector<std::string> args = {"--headless", "--frames", "300", "--data-dir", t.File("data"), "--content", t.File("content")};
        const auto more = c.setUp(t);
        args.insert(args.end(), more.begin(), more.end());
        const auto run = RunGunman(args, "", {}, kPrompt);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("not a regular file (a FIFO)"), std::string::npos) << run.err;
        if (fs::exists(t.File("report.json"))) {
            const auto report = nlohmann::json::parse(e2e::ReadFile(t.File("report.json")), nullptr, false);
            ASSERT_TRUE(report.is_object());
            EXPECT_NE(report["remoteConfig"].value("error", "").find("not a regular file"), std::string::npos) << report.dump();
        }
    }
}

TEST(HostileFiles, BytesThatAreNoUtf8StillLeaveAValidReportAndLog) {
    e2e::TempDir t;
    // A content folder whose name is no UTF-8: the run cannot start, and its report says why.
    const std::string badContent = t.File("content\xff\xfe");
    auto run = RunGunman({"--headless", "--frames", "10", "--data-dir", t.File("a"), "--content", badContent, "--report",
                          t.File("a.json")}, "", {}, kPrompt);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    auto report = nlohmann::json::parse(e2e::ReadFile(t.File("a.json")), nullptr, false);
    ASSERT_TRUE(report.is_object()) << "no report, or not JSON";
    EXPECT_NE(report.value("error", "").find("content\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos) << report.dump();
    EXPECT_NE(run.err.find("content\\xff\\xfe"), std::string::npos) << "the log escapes the bytes";
    EXPECT_TRUE(IsValidUtf8(run.err));

    // A settings file with a stray byte in a value: refused, and the report quotes it escaped.
    fs::create_directories(t.File("s"));
    e2e::WriteFile(t.File("s/settings.json"), "{\"baseAppUrl\": \"http://\xff\xfe/\"}");
    run = RunGunman({"--headless", "--frames", "10", "--data-dir", t.File("s"), "--report", t.File("s.json")}, "", {}, kPrompt);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    report = nlohmann::json::parse(e2e::ReadFile(t.File("s.json")), nullptr, false);
    ASSERT_TRUE(report.is_object()) << "no report, or not JSON";
    EXPECT_NE(report.value("error", "").find("\\xff"), std::string::npos) << report.dump();
    EXPECT_TRUE(IsValidUtf8(run.err));

    // A remote configuration answer of stray bytes: the fetch fails, and says so in the report.
    e2e::WriteFile(t.File("answer.json"), "\xff\xfe\xfd");
    fs::create_directories(t.File("b"));
    e2e::WriteFile(t.File("b/settings.json"), nlohmann::json{{"remoteConfigUrl", "file://" + t.File("answer.json")}}.dump());
    run = RunGunman({"--headless", "--frames", "300", "--data-dir", t.File("b"), "--report", t.File("b.json")}, "", {}, kPrompt);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    report = nlohmann::json::parse(e2e::ReadFile(t.File("b.json")), nullptr, false);
    ASSERT_TRUE(report.is_object()) << "no report, or not JSON";
    EXPECT_EQ(report["remoteConfig"].value("status", ""), "failed") << report.dump();
    EXPECT_NE(report["remoteConfig"].value("error", "").find("\\xff"), std::string::npos) << report.dump();
    EXPECT_TRUE(IsValidUtf8(run.err));
}

} // namespace
