// The SQLite file: persistence, sharing with another process's connection, and bad files.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "support/TempDir.h"
#include "engine/prefs/PrefsTransaction.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/LogCapture.h"

namespace gm {
namespace {

// Tests the SQLite store on real files: reopening, a second connection, rows and schemas made by
// others, corrupt or read-only files, permissions, an unusable path and copies. The helpers plant
// raw bytes or run SQL on a separate connection; a test then calls Open and checks the store's
// answers, the captured log and the files in the folder. The two parameterized suites build a bad
// file, remember its bytes and compare them with the copy moved aside. Close a store before
// reading or replacing its file as bytes, because recent writes may still be only in the -wal.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, not an error.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs SQL on the file through a connection of its own, as another program would.
void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only, which is why it must be void; the calling
    // test carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    // On success msg is still null, which sqlite3_free accepts.
    sqlite3_free(msg);
    sqlite3_close(db);
}

// The moved-aside copies of the store itself, without their -wal/-shm files.
std::vector<std::string> AsideStores(const test::TempDir& dir) {
    std::vector<std::string> out;
    for (auto& name : dir.Matching("prefs.db.corrupt-"))
        if (!name.ends_with("-wal") && !name.ends_with("-shm") && !name.ends_with("-journal")) out.push_back(name);
    return out;
}

std::string Garbage(size_t n) {
    std::string s;
    unsigned x = 12345;
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. Unsigned
    // overflow wraps by definition, and the shift takes the higher bits because the low bits of
    // such a generator repeat quickly.
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return s;
}

TEST(SqlitePreferenceStore, ValuesSurviveAReopen) {
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    {
        // The inner scope releases this store before the path is opened again, so the values below
        // have to come from the file.
        auto store = SqlitePreferenceStore::Open(path);
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("coin", 420);
        store->SetFloat("volume", 0.7f);
        store->SetString("stage", R"({"stage":2,"level":3})");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(store->GetInt("coin", 0), 420);
    EXPECT_EQ(store->GetFloat("volume", 0), 0.7f);
    EXPECT_EQ(store->GetString("stage", ""), R"({"stage":2,"level":3})");
    EXPECT_FALSE(store->HasKey("gone"));
    // Four keys were set and one deleted; the deletion has to persist too.
    EXPECT_EQ(store->All().size(), 3u);
}

TEST(SqlitePreferenceStore, CreatesItsFolderAndUsesWal) {
    test::TempDir dir;
    std::string path = dir.File("a/b/prefs.db");
    auto store = SqlitePreferenceStore::Open(path);
    store->SetInt("k", 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    // Must be checked while the store is open, since SQLite normally removes the -wal when the
    // last connection closes.
    EXPECT_TRUE(std::filesystem::exists(path + "-wal"));
    EXPECT_EQ(store->Path(), path);
}

TEST(SqlitePreferenceStore, ReadsSeeWritesOfAnotherConnection) {
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    auto game = SqlitePreferenceStore::Open(path);
    auto command = SqlitePreferenceStore::Open(path);
    // A store may answer from what it already knows for a while, so a change made elsewhere is
    // only required to show after this interval.
    auto later = [] { std::this_thread::sleep_for(SqlitePreferenceStore::kOutsideWritesSeenWithin); };
    game->SetInt("coin", 1);
    EXPECT_EQ(command->GetInt("coin", 0), 1);
    EXPECT_EQ(game->GetInt("coin", 0), 1);  // known to the game from here on
    command->SetInt("coin", 2);
    later();
    EXPECT_EQ(game->GetInt("coin", 0), 2);
    // Plain SQL bypasses the store class, so the game's store can learn of this change only from
    // the file.
    Exec(path, "UPDATE prefs SET value = 3 WHERE key = 'coin'");
    later();
    EXPECT_EQ(game->GetInt("coin", 0), 3);
    command->DeleteAll();
    later();
    EXPECT_FALSE(game->HasKey("coin"));
}

TEST(SqlitePreferenceStore, ATransactionSeesAnotherConnectionsWriteAtOnce) {
    // A change made on top of a value must not undo what another program wrote a moment before.
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    auto game = SqlitePreferenceStore::Open(path);
    game->SetInt("coin", 10);
    // Makes the value known to this store first, so that a remembered 10 could get in the way
    // below.
    EXPECT_EQ(game->GetInt("coin", 0), 10);
    Exec(path, "UPDATE prefs SET value = 50 WHERE key = 'coin'");
    {
        PrefsTransaction add(game);
        // The read inside the transaction must return 50 with no waiting, giving 55. A remembered
        // 10 would give 15 and wipe out the other program's write.
        game->SetInt("coin", game->GetInt("coin", 0) + 5);
        add.Commit();
    }
    EXPECT_EQ(game->GetInt("coin", 0), 55);
    // A new store reads the file afresh, which proves that 55 was saved and is not just this
    // store's own view.
    EXPECT_EQ(SqlitePreferenceStore::Open(path)->GetInt("coin", 0), 55);
}

TEST(SqlitePreferenceStore, OddRowsWrittenByOthersReadAsDefaults) {
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    // Opened first because this creates the prefs table that the INSERT needs.
    auto store = SqlitePreferenceStore::Open(path);
    Exec(path, "INSERT INTO prefs VALUES ('huge', 'int', 5000000000), ('textint', 'int', 'abc'),"
               " ('intfloat', 'float', 3)");
    // 5000000000 is above the int maximum of 2147483647, so the default comes back; cutting it to
    // 32 bits would give 705032704.
    EXPECT_EQ(store->GetInt("huge", -1), -1);
    EXPECT_EQ(store->GetInt("textint", -1), -1);
    EXPECT_EQ(store->GetFloat("intfloat", 0), 3.f);
    EXPECT_TRUE(store->HasKey("textint"));
    // Capturing starts only here, so the line naming "textint" has to come from All and not from
    // the reads above.
    test::LogCapture log;
    auto all = store->All();
    ASSERT_EQ(all.size(), 2u);  // the text under an int type is left out
    EXPECT_EQ(all[0].key, "huge");
    // All reports the full 64-bit number even though GetInt refuses it.
    EXPECT_EQ(all[0].intValue, 5000000000LL);
    EXPECT_EQ(all[1].key, "intfloat");
    EXPECT_TRUE(log.Contains("textint"));
}

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class SqliteBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SqliteBadFile, IsMovedAsideAndAFreshStoreStarts) {
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    GetParam().make(path);
    // Taken before Open, which replaces the file at this path.
    std::string before = ReadFile(path);

    test::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    bool logged = false;
    // The level and all three texts must occur in the same line; spread over several lines they do
    // not count.
    for (auto& [level, line] : log.Lines())
        if (level == LogLevel::Error && line.find(path) != std::string::npos &&
            line.find("corrupt or unreadable") != std::string::npos && line.find("moved it aside") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged) << "no clear error line naming " << path;

    auto aside = AsideStores(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir.File(aside[0])), before);

    EXPECT_TRUE(store->All().empty());
    store->SetInt("coin", 5);
    // Closes the new store so that the next Open reads the 5 from the file. That Open must log
    // nothing and move nothing aside, or the replacement store was itself unsound.
    store.reset();
    test::LogCapture again;
    auto reopened = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(reopened->GetInt("coin", 0), 5);
    EXPECT_EQ(again.Lines().size(), 0u);
    EXPECT_EQ(AsideStores(dir).size(), 1u);
}

// The first two cases are not databases at all, and the third is one with ruined pages. The last
// two are valid SQLite files with the wrong schema; SQLite ignores case in names, so a view called
// Prefs occupies the name prefs.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteBadFile,
    ::testing::Values(
        BadFile{"Garbage", [](const std::string& p) { WriteFile(p, Garbage(8192)); }},
        BadFile{"Text", [](const std::string& p) { WriteFile(p, "coin=5\nvolume=0.5\n"); }},
        BadFile{"DamagedPages",
                [](const std::string& p) {
                    {
                        auto store = SqlitePreferenceStore::Open(p);
                        // 2000 values of 100 bytes make at least 200000 bytes, so the range
                        // overwritten below lies well inside the file.
                        for (int i = 0; i < 2000; ++i) store->SetString(fmt::format("key{:05}", i), std::string(100, 'v'));
                    }
                    // Keep the header, wreck the b-tree pages after it.
                    std::string bytes = ReadFile(p);
                    ASSERT_GT(bytes.size(), 20000u);
                    // The first 4096 bytes stay intact, so the file still looks like a database
                    // and the damage shows only when later pages are read.
                    for (size_t i = 4096; i < 20000; ++i) bytes[i] = static_cast<char>(i * 7);
                    WriteFile(p, bytes);
                }},
        BadFile{"ForeignSchema", [](const std::string& p) { Exec(p, "CREATE TABLE prefs (name TEXT, data BLOB)"); }},
        BadFile{"ForeignView",
                [](const std::string& p) { Exec(p, "CREATE TABLE t (x); CREATE VIEW Prefs AS SELECT x FROM t"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A store whose newest writes are still in its -wal (as after a crash), with b-tree pages wrecked
// that the -wal does not cover.
void DamagedStoreWithLiveWal(const std::string& path) {
    {
        // Closing this store normally moves its rows into the main file, so the -wal made below
        // holds only the later update.
        auto store = SqlitePreferenceStore::Open(path);
        for (int i = 0; i < 2000; ++i) store->SetString(fmt::format("key{:05}", i), std::string(100, 'v'));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Without this setting, closing the last connection would copy the -wal into the main file and
    // delete it. No journal mode is set here because WAL mode is recorded in the file itself.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 'latest' WHERE key = 'key01999'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Confirms that the setup worked; with no live -wal the case would only repeat DamagedPages.
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
    std::string bytes = ReadFile(path);
    for (size_t i = 4096; i < 20000; ++i) bytes[i] = static_cast<char>(i * 7);
    WriteFile(path, bytes);
}

struct SideFilesCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class SqliteSideFiles : public ::testing::TestWithParam<SideFilesCase> {};

TEST_P(SqliteSideFiles, MoveAsideWithTheCorruptFile) {
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    GetParam().make(path);
    std::string store = ReadFile(path), wal = ReadFile(path + "-wal");
    // Every case has to supply a -shm, or the check that it travels along would mean nothing.
    ASSERT_TRUE(std::filesystem::exists(path + "-shm"));

    test::LogCapture log;
    auto fresh = SqlitePreferenceStore::Open(path);
    auto aside = AsideStores(dir);
    ASSERT_EQ(aside.size(), 1u);
    std::string base = dir.File(aside[0]);
    EXPECT_EQ(ReadFile(base), store);
    // The -wal can hold the only copy of the newest writes, such as the 'latest' update, so it
    // must be kept byte for byte.
    EXPECT_EQ(ReadFile(base + "-wal"), wal);
    // The -shm is only an index of the -wal, which SQLite may rebuild; it must still travel with it.
    EXPECT_TRUE(std::filesystem::exists(base + "-shm"));

    EXPECT_TRUE(fresh->IsPersistent());
    // Nothing from the old -wal may turn up in the new store at the same path.
    EXPECT_TRUE(fresh->All().empty());
    fresh->SetInt("k", 1);
    EXPECT_EQ(fresh->GetInt("k", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteSideFiles,
    ::testing::Values(SideFilesCase{"GarbageWithJunkSideFiles",
                                    [](const std::string& p) {
                                        WriteFile(p, Garbage(4096));
                                        WriteFile(p + "-wal", "wal bytes");
                                        WriteFile(p + "-shm", "shm bytes");
                                    }},
                      SideFilesCase{"DamagedStoreWithLiveWal", DamagedStoreWithLiveWal},
                      SideFilesCase{"WalWithoutItsStore",
                                    [](const std::string& p) {
                                        // SQLite would delete a -wal whose database is empty.
                                        WriteFile(p, "");
                                        // The -wal is what makes this case bad: an empty file on
                                        // its own simply becomes a new store, as a later test
                                        // shows.
                                        WriteFile(p + "-wal", Garbage(8192));
                                        WriteFile(p + "-shm", "shm bytes");
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStore, ASecondCorruptionKeepsTheFirstCopy) {
    test::TempDir dir;
    std::string path = dir.File("prefs.db");
    test::LogCapture log;
    WriteFile(path, "first");
    // The returned store is dropped at once, so the file is closed before the next line overwrites
    // it.
    SqlitePreferenceStore::Open(path).reset();
    WriteFile(path, Garbage(4096));  // same second, same timestamp
    SqlitePreferenceStore::Open(path).reset();
    auto aside = dir.Matching("prefs.db.corrupt-");
    // Two names are needed even when both moves share a timestamp; reusing the name would destroy
    // the first copy.
    ASSERT_EQ(aside.size(), 2u);
    // Directory order is unspecified, so either entry may be the first copy.
    EXPECT_TRUE(ReadFile(dir.File(aside[0])) == "first" || ReadFile(dir.File(aside[1])) == "first");
}

// A store SQLite can read but not write (its header asks for a newer writer, which is how a read-only
// file looks even to root): the saved values are shown, the run's writes hold until it ends, one
// line says so, and the file keeps what it had.
TEST(SqlitePreferenceStore, AStoreThatCannotBeWrittenIsReadAndSaysSoOnce) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetString("stageData", R"({"stage":3,"level":2})");
        store->SetInt("coin", 40);
    }
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 20u);
    const char writeVersion = bytes[18];
    // Byte 18 of the header is the format version a writer must support. SQLite knows 1 and 2, so
    // with 3 it opens the file for reading only.
    bytes[18] = 3;
    WriteFile(path, bytes);

    test::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coin", 0), 40);
    EXPECT_EQ(store->GetString("stageData", ""), R"({"stage":3,"level":2})");
    for (int i = 1; i <= 49; ++i) store->SetInt("coin", 40 + i);
    store->DeleteKey("stageData");
    store->SetFloat("volume", 0.5f);
    // 40 + 49 = 89: reads show the run's own values although the file still holds 40.
    EXPECT_EQ(store->GetInt("coin", 0), 89);
    EXPECT_FALSE(store->HasKey("stageData"));
    EXPECT_FLOAT_EQ(store->GetFloat("volume", 0), 0.5f);
    ASSERT_EQ(store->All().size(), 2u);
    // Counts refused calls, not keys: 49 sets of "coin", one delete and one set of "volume" make
    // 51.
    EXPECT_EQ(store->UnsavedWrites(), 51u);
    EXPECT_EQ(log.CountContaining(path), 1) << "one line for the whole run";
    store.reset();

    bytes = ReadFile(path);
    // Makes the file writable again, so the next Open shows what it really holds: the original 40
    // and the key that was deleted only for that run.
    bytes[18] = writeVersion;
    WriteFile(path, bytes);
    auto again = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(again->GetInt("coin", 0), 40);
    EXPECT_TRUE(again->HasKey("stageData"));
    EXPECT_EQ(again->UnsavedWrites(), 0u);
}

TEST(SqlitePreferenceStore, AnEmptyFileIsANewStoreAndTheFileIsTheOwnersAlone) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    WriteFile(path, "");
    // Starts readable by everyone, so the 0600 expected below shows that opening tightens an
    // existing file as well as a new one.
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    test::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_TRUE(log.HasLine("Preference store " + path + " is empty (0 bytes); it becomes a new store"));
    store->SetInt("coin", 1);
    EXPECT_EQ(store->GetInt("coin", 0), 1);
    // An empty file counts as new, not corrupt, so no copy is set aside.
    EXPECT_TRUE(AsideStores(dir).empty());
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));

    const std::string fresh = dir.File("new/prefs.db");
    auto made = SqlitePreferenceStore::Open(fresh);
    made->SetInt("coin", 2);
    EXPECT_EQ(std::filesystem::status(fresh).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
    // The -wal contains the same values as the store, so it needs the same mode; the store is
    // still open, so the file exists.
    EXPECT_EQ(std::filesystem::status(fresh + "-wal").permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
}

TEST(SqlitePreferenceStore, AnUnusableLocationFallsBackToMemory) {
    test::TempDir dir;
    WriteFile(dir.File("file"), "not a folder");
    // A plain file stands where a folder is needed, so the path cannot be created whatever the
    // user's rights.
    std::string path = dir.File("file/prefs.db");
    test::LogCapture log;
    auto store = SqlitePreferenceStore::Open(path);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("Cannot open preference store " + path));
    store->SetInt("coin", 3);
    // The fallback store still works for the run, and the file in the way is left untouched.
    EXPECT_EQ(store->GetInt("coin", 0), 3);
    EXPECT_EQ(ReadFile(dir.File("file")), "not a folder");
}

// A copy is a store of its own with everything saved at the moment it was taken: writes still in the
// -wal, and none made after. The path is a value, never SQL, and the file is the owner's alone.
TEST(SqlitePreferenceStore, ACopyHoldsEverySavedValueAndNothingLater) {
    test::TempDir dir;
    auto store = SqlitePreferenceStore::Open(dir.File("prefs.db"));
    store->SetInt("coin", 420);
    store->SetFloat("HLEATH_VALUE_DATA_", 3.5f);
    store->SetString("stageData", R"({"stage":2,"level":3})");
    // Pasted into an SQL string, the apostrophe would end the literal and the rest would be read
    // as SQL.
    const std::string path = dir.File("it's a copy; DROP TABLE prefs.db");
    // An existing file at the target must be replaced, not reported as an error.
    WriteFile(path, "an older copy");
    std::string error;
    ASSERT_TRUE(store->CopyTo(path, error)) << error;
    store->SetInt("coin", 1);

    auto copy = SqlitePreferenceStore::Open(path);
    EXPECT_EQ(copy->GetInt("coin", 0), 420);
    EXPECT_EQ(copy->GetFloat("HLEATH_VALUE_DATA_", 0), 3.5f);
    EXPECT_EQ(copy->GetString("stageData", ""), R"({"stage":2,"level":3})");
    EXPECT_EQ(copy->All().size(), 3u);
    EXPECT_EQ(store->GetInt("coin", 0), 1);
    // No file with the .part suffix may remain beside the finished copy.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0600));
}

// Values the file refused this run are still the player's: the copy has them. A copy that cannot be
// made says why and leaves nothing behind.
TEST(SqlitePreferenceStore, ACopyKeepsWhatTheFileRefusedAndAFailedOneLeavesNothing) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetInt("coin", 40);
        store->SetInt("gone", 1);
    }
    std::string bytes = ReadFile(path);
    bytes[18] = 3;  // readable, not writable
    WriteFile(path, bytes);
    auto store = SqlitePreferenceStore::Open(path);
    // The file refuses both this set and the delete after it, so from here on they exist only in
    // the running store.
    store->SetInt("coin", 41);
    store->DeleteKey("gone");
    std::string error;
    ASSERT_TRUE(store->CopyTo(dir.File("copy.db"), error)) << error;
    auto copy = SqlitePreferenceStore::Open(dir.File("copy.db"));
    // The copy combines the file with the refused changes: "coin" is 41, not the saved 40, and
    // "gone" is absent although the file still has it.
    EXPECT_EQ(copy->GetInt("coin", 0), 41);
    EXPECT_FALSE(copy->HasKey("gone"));

    // Unlike Open, CopyTo does not create missing folders, so not even the outermost one may
    // appear.
    EXPECT_FALSE(store->CopyTo(dir.File("no/such/folder/copy.db"), error));
    EXPECT_NE(error.find("no/such/folder"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.File("no")));
    auto other = SqlitePreferenceStore::Open(dir.File("other.db"));
    // A copy asked for during an open transaction is refused, and no file may be left at the
    // target.
    other->BeginTransaction();
    EXPECT_FALSE(other->CopyTo(dir.File("during.db"), error));
    other->EndTransaction(true);
    EXPECT_FALSE(std::filesystem::exists(dir.File("during.db")));
}

} // namespace
} // namespace gm
