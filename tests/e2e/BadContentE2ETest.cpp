// Content the game cannot play is found when it starts: a missing scene or map, a map file that is a
// folder or a device, a symlink loop, a FIFO where a sound recipe should be, a template that reaches itself through the gun its fighters
// carry, a map past the content budget. Each bot run stops at once with exit 1 and "Bad content"
// naming the file, instead of spinning for ever, ending on "Stage Null" or overflowing the stack.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/BuildPaths.h"
#include "e2e/RunGunman.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunGunman;

// Puts `text` right after the first "{" of the file.
void InsertAtStart(const fs::path& file, const std::string& text) {
    std::string doc = e2e::ReadFile(file.string());
    doc.insert(doc.find('{') + 1, text);
    e2e::WriteFile(file.string(), doc);
}

// Map 1 with `copies` more of the node named `name` (its walls, its fighters) beside the first.
void CopyNode(const fs::path& map, const std::string& name, int copies) {
    std::string doc = e2e::ReadFile(map.string());
    const size_t at = doc.find("{\"name\": \"" + name + "\"");
    ASSERT_NE(at, std::string::npos) << name;
    size_t end = at;
    for (int depth = 0; end == at || depth > 0; ++end) depth += doc[end] == '{' ? 1 : doc[end] == '}' ? -1 : 0;
    const std::string node = doc.substr(at, end - at);
    // Groups of a few hundred: a content list holds at most a thousand members.
    std::string groups;
    for (int g = 0; g * 500 < copies; ++g) {
        groups += "{\"name\": \"Copies" + std::to_string(g) + "\", \"children\": [";
        for (int i = g * 500; i < std::min(copies, (g + 1) * 500); ++i) groups += (i % 500 ? ", " : "") + node;
        groups += "]}, ";
    }
    doc.insert(at, groups);
    e2e::WriteFile(map.string(), doc);
}

TEST(BadContentE2E, ContentTheGameCannotPlayIsRefusedAtStartNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        std::vector<std::string> mustMention;
    };
    const Case cases[] = {
        {"no Game scene", [](const fs::path& c) { fs::remove(c / "scenes/Game.json"); }, {"scenes/Game.json"}},
        {"no map 3", [](const fs::path& c) { fs::remove(c / "resources/Level/Stage 3.json"); }, {"Level/Stage 3.json", "missing"}},
        {"map 3 is a folder",
         [](const fs::path& c) {
             fs::remove(c / "resources/Level/Stage 3.json");
             fs::create_directory(c / "resources/Level/Stage 3.json");
         },
         {"Level/Stage 3.json", "missing"}},
        {"map 3 is /dev/null",
         [](const fs::path& c) {
             fs::remove(c / "resources/Level/Stage 3.json");
             fs::create_symlink("/dev/null", c / "resources/Level/Stage 3.json");
         },
         {"Level/Stage 3.json", "not a regular file"}},
        {"a symlink loop", [](const fs::path& c) { fs::create_symlink("Loop.json", c / "resources/Enemy/Loop.json"); },
         {"Enemy/Loop.json", "symbolic links"}},
        {"a sound recipe is a FIFO",
         [](const fs::path& c) {
             fs::remove(c / "resources/Sound/Gunshot.json");
             ASSERT_EQ(mkfifo((c / "resources/Sound/Gunshot.json").c_str(), 0600), 0);
         },
         {"Sound/Gunshot.json", "not a regular file"}},
        {"the muzzle flash is a shooter",
         [](const fs::path& c) { InsertAtStart(c / "resources/Fx/MuzzleFlash.json", R"("template": "Enemy/Shooter", )"); },
         {"the templates reach themselves", "Fx/MuzzleFlash -(template)-> Enemy/Shooter -(WeaponShooter.gunMode)-> Weapon/"}},
        {"an animation event nobody answers",
         [](const fs::path& c) {
             const fs::path file = c / "resources/Animator/Sniper.json";
             std::string doc = e2e::ReadFile(file.string());
             const size_t at = doc.find("\"function\": \"");
             ASSERT_NE(at, std::string::npos);
             doc.insert(at + 13, "Nobody");
             e2e::WriteFile(file.string(), doc);
         },
         {"Animator/Sniper.json", "which no component answers"}},
        {"3,000 more fighters on map 1", [](const fs::path& c) { CopyNode(c / "resources/Level/Stage 1.json", "Knife1", 3000); },
         {"Level/Stage 1.json builds more than", "objects"}},
        {"6,000 more walls on map 1", [](const fs::path& c) { CopyNode(c / "resources/Level/Stage 1.json", "WallLeft", 6000); },
         {"Level/Stage 1.json builds more than", "colliders"}},
    };
    for (const Case& c : cases) {
        e2e::TempDir content, data;
        fs::copy(gm::build::SourceContent(), content.Path(), fs::copy_options::recursive);
        c.spoil(content.Path());
        auto run = RunGunman({"--headless", "--bot", "--levels", "2", "--content", content.Path().string(), "--data-dir",
                              data.Path().string()},
                             "", {}, std::chrono::seconds(60));
        EXPECT_EQ(run.exitCode, 1) << c.what << (run.timedOut ? " (timed out)" : "");
        EXPECT_NE(run.err.find("Bad content"), std::string::npos) << c.what;
        for (const std::string& m : c.mustMention) EXPECT_NE(run.err.find(m), std::string::npos) << c.what << ": " << m << "\n" << run.err;
    }
}

} // namespace
