// A disk that fills while the game runs: the store file is real, and SQLite's own file layer is
// wrapped so that its writes fail as they do on a full disk (SQLITE_FULL) while the test says so.
#include <atomic>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/prefs/PrefsTransaction.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace gm {
namespace {

// The default file layer with one change: while full, no byte can be written.
class FullDisk {
public:
    // Starts from a copy of the default file layer and changes only what is needed to get in
    // between. Entries left alone, such as those that delete a file or test for one, still point
    // at the real functions.
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full-disk";
        // SQLite allocates this many bytes for each file it opens: room for File and, directly
        // behind it, the real layer's own file object.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        // The callbacks are static; through this pointer Open finds its way back to the object
        // that holds the full flag.
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        // As the default it is picked up by the store, which names no file layer. SQLite keeps the
        // pointer to vfs_, so the object must not move, which is why copying is deleted.
        sqlite3_vfs_register(&vfs_, /*makeDflt=*/1);
    }
    // Stores opened through this layer must be closed first, since their connections still point
    // at vfs_.
    ~FullDisk() { sqlite3_vfs_unregister(&vfs_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Takes effect at once for files already open too, because Write looks at the flag on each
    // call.
    void Fill() { full_ = true; }
    void Free() { full_ = false; }
    // The name of SQLite's standard file layer on Unix systems, for opening a file past this
    // wrapper.
    static const char* RealName() { return "unix"; }

private:
    // SQLite only knows the sqlite3_file at the start, so base must stay the first member for the
    // cast in Of to hold.
    struct File {
        sqlite3_file base;
        FullDisk* disk;
        // One File past this is where the real layer's object begins, in the extra room that
        // szOsFile asked for.
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* R(sqlite3_file* f) { return Of(f)->Real(); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* disk = static_cast<FullDisk*>(vfs->pAppData);
        File* file = Of(f);
        // SQLite calls xClose after an open, even a failed one, whenever pMethods is set. It
        // therefore starts as null and is set below only if the real layer set its own, so that
        // Close has something to forward to.
        file->base.pMethods = nullptr;
        file->disk = disk;
        // The real layer gets its own sqlite3_vfs, not the vfs passed in, whose pAppData now
        // points at a FullDisk.
        const int rc = disk->real_->xOpen(disk->real_, name, file->Real(), flags, outFlags);
        if (file->Real()->pMethods) file->base.pMethods = &kMethods;
        return rc;
    }
    // Nothing is freed here: the memory of both objects belongs to SQLite.
    static int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), p, n, at); }
    // The only call that can be refused. Reads, locks, syncs and truncation go through, so a full
    // disk still shows what was written before.
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        if (Of(f)->disk->full_) return SQLITE_FULL;
        return R(f)->pMethods->xWrite(R(f), p, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); }
    static int Sync(sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); }
    static int Lock(sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); }
    static int FileControl(sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); }
    static int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
    // Shared memory, which SQLite uses for the index of a write-ahead log, is passed on and does
    // not count as a write to the full disk.
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return R(f)->pMethods->xFetch(R(f), at, n, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return R(f)->pMethods->xUnfetch(R(f), at, p); }

    // Entries go by position in the order of sqlite3_io_methods. Version 3 tells SQLite that the
    // shared-memory calls and Fetch and Unfetch are there, so the real layer must offer them as
    // well.
    static constexpr sqlite3_io_methods kMethods = {
        3,        Close,   Read,     Write,  Truncate,   Sync,     FileSize, Lock,  Unlock, CheckReservedLock,
        FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::atomic<bool> full_{false};
};

// What another program sees in the file: an int value by key, -1 when absent.
int IntInFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    int value = -1;
    // A connection of its own through the real layer sees only what has been committed to the
    // file, not what the store holds in memory.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, FullDisk::RealName()) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        // The statement has to go before the connection, as sqlite3_close refuses to close while
        // one is left.
        sqlite3_finalize(stmt);
    }
    // Also reached when the open failed, because SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return value;
}

// One level's progress, as the game saves a win: together or not at all.
void Win(SqlitePreferenceStore& store, const std::shared_ptr<PreferenceStore>& shared, int map) {
    // The transaction needs the shared pointer, so callers pass the same store twice. Leaving the
    // scope without Commit would undo both writes.
    PrefsTransaction progress(shared);
    store.SetInt("STAGE_DATA_", map);
    store.SetString("stageData", "map " + std::to_string(map));
    progress.Commit();
}

class SqliteFullDisk : public ::testing::Test {
protected:
    test::TempDir dir_;
    const std::string path_ = dir_.File("prefs.db");
    // Must be in place before a test opens its store. The stores are locals of the test bodies, so
    // they are closed before this is unregistered.
    FullDisk disk_;
};

TEST_F(SqliteFullDisk, RefusedCommitsAreKeptInMemoryAndReachTheFileWhenSpaceReturns) {
    auto store = SqlitePreferenceStore::Open(path_);
    Win(*store, store, 12);
    ASSERT_EQ(IntInFile(path_, "STAGE_DATA_"), 12);

    test::LogCapture log;
    disk_.Fill();
    Win(*store, store, 13);
    EXPECT_EQ(store->GetInt("STAGE_DATA_", 0), 13) << "play goes on from the refused win";
    EXPECT_EQ(store->GetString("stageData", ""), "map 13");
    store->SetInt("MONEY_DATA_", 40);  // a write of its own while the disk is full
    Win(*store, store, 14);
    {
        PrefsTransaction abandoned(store);  // undone: what it held in memory goes too
        store->SetInt("STAGE_DATA_", 99);
        store->DeleteKey("MONEY_DATA_");
    }
    EXPECT_EQ(store->GetInt("STAGE_DATA_", 0), 14);
    EXPECT_EQ(store->GetInt("MONEY_DATA_", 0), 40);
    // Two writes from win 13, one for the money and two from win 14 make 5. Writes are counted,
    // not keys, of which there are three, and the abandoned transaction adds none.
    EXPECT_EQ(store->UnsavedWrites(), 5u);
    EXPECT_EQ(IntInFile(path_, "STAGE_DATA_"), 12) << "the file keeps its last whole state";
    // Three commits were refused by now, yet the file is named in a single log line.
    EXPECT_EQ(log.CountContaining(path_), 1) << "said once";
    EXPECT_EQ(log.CountContaining("Cannot roll back"), 0);

    disk_.Free();
    // This commit carries the five held writes along with its own; 15 replaces the held 14, and
    // the money reaches the file without being set again.
    Win(*store, store, 15);
    EXPECT_EQ(IntInFile(path_, "STAGE_DATA_"), 15);
    EXPECT_EQ(IntInFile(path_, "MONEY_DATA_"), 40) << "what was held is written with the next transaction";
    EXPECT_EQ(log.CountContaining("the changes kept in memory are saved"), 1);

    disk_.Fill();
    store->SetInt("MONEY_DATA_", 45);
    // The successful save in between ends the silence, so the next refusal is reported anew, this
    // time naming the key.
    EXPECT_EQ(log.CountContaining("Cannot save preference MONEY_DATA_"), 1) << "a disk that fills again says so again";
    disk_.Free();
    // Space has to be back before the close, or the held 45 could not be written. The reopened
    // store then reads it from the file.
    store.reset();  // closing saves what is still held
    auto again = SqlitePreferenceStore::Open(path_);
    EXPECT_EQ(again->GetInt("MONEY_DATA_", 0), 45);
    EXPECT_EQ(again->GetString("stageData", ""), "map 15");
    EXPECT_EQ(again->UnsavedWrites(), 0u);
}

TEST_F(SqliteFullDisk, DeletionsHeldInMemoryAreWrittenBackAsDeletions) {
    auto store = SqlitePreferenceStore::Open(path_);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    disk_.Fill();
    {
        PrefsTransaction reset(store);
        // With the disk full the file cannot be changed, so the store must remember that a and b
        // are gone as well as that c is new.
        store->DeleteAll();
        store->SetInt("c", 3);
        reset.Commit();
    }
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->All().size(), 1u);
    // The file still has the old row while the store already answers that the key is gone.
    EXPECT_EQ(IntInFile(path_, "a"), 1);
    disk_.Free();
    Win(*store, store, 2);
    // The -1 means the row is missing. Had only c been written back, a would still read 1 here and
    // return at the next start.
    EXPECT_EQ(IntInFile(path_, "a"), -1);
    EXPECT_EQ(IntInFile(path_, "b"), -1);
    EXPECT_EQ(IntInFile(path_, "c"), 3);
}

} // namespace
} // namespace gm
