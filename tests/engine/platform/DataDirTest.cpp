// Where the data folder is and that it is made when first needed.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/DataDir.h"
#include "engine/platform/PlatformTestUtil.h"

namespace gm {
namespace {

// The two-string form of Resolve works on its arguments alone: the variable's value, then the home
// folder. An absolute value wins and gets the product name appended; a relative, empty or null one
// gives way to .local/share under the home.
TEST(DataDir, FollowsTheBaseDirectoryRules) {
    EXPECT_EQ(DataDir::Resolve("gunman", "/x/data", "/home/p"), "/x/data/gunman");
    EXPECT_EQ(DataDir::Resolve("gunman", "relative/data", "/home/p"), "/home/p/.local/share/gunman");
    EXPECT_EQ(DataDir::Resolve("gunman", "", "/home/p"), "/home/p/.local/share/gunman");
    EXPECT_EQ(DataDir::Resolve("gunman", nullptr, "/home/p"), "/home/p/.local/share/gunman");
    // No HOME: the account's home folder.
    EXPECT_TRUE(DataDir::Resolve("gunman", nullptr, nullptr).ends_with("/.local/share/gunman"));
    // Each home has its own variable and fallback; a relative value is ignored for each.
    for (auto [kind, fallback] : {std::pair{DataKind::Config, "/home/p/.config/gunman"},
                                  {DataKind::Cache, "/home/p/.cache/gunman"},
                                  {DataKind::State, "/home/p/.local/state/gunman"}}) {
        EXPECT_EQ(DataDir::Resolve(kind, "gunman", "/x/home", "/home/p"), "/x/home/gunman");
        EXPECT_EQ(DataDir::Resolve(kind, "gunman", "rel", "/home/p"), fallback);
        EXPECT_EQ(DataDir::Resolve(kind, "gunman", nullptr, "/home/p"), fallback);
    }
}

TEST(DataDir, EachKindFollowsItsVariableUnlessOneFolderIsNamed) {
    test::TempDir tmp;
    DataDir::SetProductName("gunman");
    // These are declared after tmp and so destroyed before it: the four variables have their old
    // values back before the folder they point into is removed.
    test::ScopedEnv data("XDG_DATA_HOME", tmp.File("d")), config("XDG_CONFIG_HOME", tmp.File("c")),
        cache("XDG_CACHE_HOME", tmp.File("k")), state("XDG_STATE_HOME", tmp.File("s"));
    EXPECT_EQ(DataDir::Path(DataKind::Config), tmp.File("c") + "/gunman");
    // File has to have made the folder by the time it returns, since the next check reads that
    // folder's permissions.
    EXPECT_EQ(DataDir::File(DataKind::State, "gunman.log"), tmp.File("s") + "/gunman/gunman.log");
    EXPECT_EQ(std::filesystem::status(tmp.File("s") + "/gunman").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0700));
    EXPECT_FALSE(DataDir::IsOneFolder());
    // The four variables are still set here, so this shows that a named folder beats each of them,
    // with no product name appended.
    DataDir::Set(tmp.File("one"));
    for (DataKind kind : {DataKind::Data, DataKind::Config, DataKind::Cache, DataKind::State})
        EXPECT_EQ(DataDir::Path(kind), tmp.File("one"));
    EXPECT_TRUE(DataDir::IsOneFolder());
    // The override is static state that outlives the test; left in place, it would decide the
    // paths of later tests in the same process.
    DataDir::Set("");
}

TEST(DataDir, OverrideIsCreatedOnDemandAndCanBeDropped) {
    test::TempDir tmp;
    test::ScopedEnv xdg("XDG_DATA_HOME", tmp.File("xdg"));
    DataDir::SetProductName("gunman");
    EXPECT_EQ(DataDir::Path(), tmp.File("xdg") + "/gunman");

    // None of a, b and data exists yet, so making the folder has to make its parents too.
    const std::string dir = tmp.File("a/b/data");
    DataDir::Set(dir);
    EXPECT_EQ(DataDir::Path(), dir);
    // Path only names the folder. It is File, on the next line, that creates it.
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(DataDir::File("analytics.jsonl"), dir + "/analytics.jsonl");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // It holds the device's ids: the player's alone.
    EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all, std::filesystem::perms(0700));
    // One opened to everyone since is narrowed again at the next start.
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    // Ensure does more than create: on a folder that exists it resets the mode, here from 0777
    // back to 0700.
    EXPECT_TRUE(DataDir::Ensure());
    EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all, std::filesystem::perms(0700));

    DataDir::Set("");
    EXPECT_EQ(DataDir::Path(), tmp.File("xdg") + "/gunman");
}

TEST(DataDir, EnsureReportsAFolderThatCannotBeMade) {
    test::TempDir tmp;
    // A regular file stands where a parent folder is needed. That fails for every user, whereas a
    // folder without write permission would not stop root.
    const std::string blocker = tmp.File("file");
    std::ofstream(blocker) << "x";
    DataDir::Set(blocker + "/data");
    std::string error;
    EXPECT_FALSE(DataDir::Ensure(&error));
    EXPECT_FALSE(error.empty());
    DataDir::Set("");
}

} // namespace
} // namespace gm
