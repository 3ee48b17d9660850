// The move of an earlier version's one data folder into the config and cache folders.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/DataDir.h"
#include "engine/platform/OneFolderMove.h"
#include "engine/platform/PlatformTestUtil.h"

namespace gm {
namespace {

namespace fs = std::filesystem;

// The four variables point into one temporary folder, so the old data folder and the new homes lie
// side by side in it and the tests can name files in each by a relative path.
class OneFolderMoveTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the variables are already in place. A folder named by
    // an earlier test would make Run leave everything alone, hence the reset.
    void SetUp() override {
        DataDir::SetProductName("gunman");
        DataDir::Set("");
    }
    std::string Old(const std::string& name) const { return tmp_.File("data/gunman/" + name); }
    std::string Config(const std::string& name) const { return tmp_.File("config/gunman/" + name); }
    std::string Cache(const std::string& name) const { return tmp_.File("cache/gunman/" + name); }
    // Sets the modification time back explicitly, so which copy is newer does not hang on the
    // order of two writes or on the clock's resolution.
    static void Age(const std::string& path, int seconds) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }

    // Must stay the first member: the variables below take their values from it, and in reverse
    // order of destruction they are restored before the folder goes.
    test::TempDir tmp_;
    test::ScopedEnv data_{"XDG_DATA_HOME", tmp_.File("data")}, config_{"XDG_CONFIG_HOME", tmp_.File("config")},
        cache_{"XDG_CACHE_HOME", tmp_.File("cache")}, state_{"XDG_STATE_HOME", tmp_.File("state")};
};

TEST_F(OneFolderMoveTest, TodaysLayoutMovesToItsHomesAndTheSavedDataStays) {
    // Each file holds its own name as its contents, so reading it at the new place also proves
    // that the right file landed there.
    for (const char* name : {"prefs.db", "analytics.jsonl", "analytics.jsonl.cursor", "settings.json",
                             "remote_config.json", "image_aGk=.dat", "screenshot-1.png"})
        tmp_.Write(std::string("data/gunman/") + name, name);
    // Of the seven files three move: settings.json to the config folder, remote_config.json and
    // the image to the cache folder.
    EXPECT_EQ(OneFolderMove::Run(), 3);
    EXPECT_EQ(tmp_.Read("config/gunman/settings.json"), "settings.json");
    EXPECT_EQ(tmp_.Read("cache/gunman/remote_config.json"), "remote_config.json");
    EXPECT_EQ(tmp_.Read("cache/gunman/image_aGk=.dat"), "image_aGk=.dat");
    for (const char* stays : {"prefs.db", "analytics.jsonl", "analytics.jsonl.cursor", "screenshot-1.png"})
        EXPECT_TRUE(fs::exists(Old(stays))) << stays;
    for (const char* gone : {"settings.json", "remote_config.json", "image_aGk=.dat"}) EXPECT_FALSE(fs::exists(Old(gone))) << gone;
    // A second start finds nothing left to move.
    EXPECT_EQ(OneFolderMove::Run(), 0);
}

TEST_F(OneFolderMoveTest, AFileInBothPlacesKeepsTheNewerAndNeverLosesASetting) {
    struct Case {
        bool oldIsNewer;
        const char* kept;
        const char* aside;
    };
    // In the first case the config copy "new" stays and "old" ends up in settings.json.old; in the
    // second the two swap roles.
    for (const Case& c : {Case{false, "new", "old"}, Case{true, "old", "new"}}) {
        SCOPED_TRACE(c.oldIsNewer ? "the old folder's copy is newer" : "the new folder's copy is newer");
        // Both cases use the same folder. Without this, the settings.json.old of the first would
        // still be there in the second.
        fs::remove_all(tmp_.Path());
        tmp_.Write("data/gunman/settings.json", "old");
        tmp_.Write("config/gunman/settings.json", "new");
        tmp_.Write("data/gunman/remote_config.json", "old");
        tmp_.Write("cache/gunman/remote_config.json", "new");
        // Ages the copy that should lose by a minute: with oldIsNewer true that is the one in the
        // config folder.
        Age(c.oldIsNewer ? Config("settings.json") : Old("settings.json"), 60);
        Age(c.oldIsNewer ? Cache("remote_config.json") : Old("remote_config.json"), 60);
        OneFolderMove::Run();
        EXPECT_EQ(tmp_.Read("config/gunman/settings.json"), c.kept);
        EXPECT_EQ(tmp_.Read("config/gunman/settings.json.old"), c.aside);
        EXPECT_FALSE(fs::exists(Old("settings.json")));
        // A cached copy is only worth its newest version.
        EXPECT_EQ(tmp_.Read("cache/gunman/remote_config.json"), c.kept);
        EXPECT_FALSE(fs::exists(Old("remote_config.json")));
        // The .part name is used while a copy is under way, so none may be left once Run returns.
        EXPECT_FALSE(fs::exists(Cache("remote_config.json.part")));
    }
}

TEST_F(OneFolderMoveTest, OneNamedFolderIsLeftAsItIs) {
    tmp_.Write("one/settings.json", "x");
    DataDir::Set(tmp_.File("one"));
    EXPECT_EQ(OneFolderMove::Run(), 0);
    EXPECT_TRUE(fs::exists(tmp_.File("one/settings.json")));
    // SetUp clears this only for tests of this fixture; other suites in the process rely on it
    // being dropped here.
    DataDir::Set("");
}

TEST_F(OneFolderMoveTest, MovesAcrossFileSystemsByCopyThenRename) {
    // A plain rename cannot cross file systems, so a target on /dev/shm calls for the copy,
    // provided the temporary folder lies on another one.
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no second file system at /dev/shm";
    const std::string from = tmp_.Write("a/file", "contents");
    // The process id keeps test runs at the same time apart. The file lies outside tmp_, so the
    // test removes it itself.
    const std::string to = "/dev/shm/gunman-move-" + std::to_string(::getpid());
    std::string error;
    ASSERT_TRUE(OneFolderMove::MoveFile(from, to, error)) << error;
    EXPECT_FALSE(fs::exists(from));
    std::ifstream in(to);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "contents");
    EXPECT_FALSE(fs::exists(to + ".part"));
    fs::remove(to);
    // A move that cannot happen leaves the source where it was.
    const std::string kept = tmp_.Write("b/file", "x");
    // The target's folder does not exist, so neither a rename nor a copy can succeed, and the
    // source must not be removed before the target is complete.
    EXPECT_FALSE(OneFolderMove::MoveFile(kept, tmp_.File("no/such/folder/file"), error));
    EXPECT_TRUE(fs::exists(kept));
}

} // namespace
} // namespace gm
