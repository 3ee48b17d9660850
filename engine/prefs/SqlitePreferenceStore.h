#pragma once
// The saved data of the game: one SQLite file, one row per key, every write its own committed
// transaction unless it is made in a PrefsTransaction (WAL journal, synchronous=NORMAL). A killed process loses nothing it was told was
// written; a power cut may lose the last moments, never the file. A read answers from what the store
// last read or wrote of the key; values that another process (`gunman prefs set`) wrote are seen
// within kOutsideWritesSeenWithin, and at once by a transaction (which holds the file's write lock,
// so its reads and writes never miss another's).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/prefs/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gm {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens the store at path, creating it (and its folder) when missing. A file that is not a
    // SQLite database, is corrupt or cannot be opened is logged, renamed to
    // "<path>.corrupt-<UTC time>" (with its -wal/-shm files) and replaced by a fresh store. A file
    // that can be read but not written (read-only, a full disk) is opened read-only: the saved values
    // are read from it, writes are kept in memory for this run, and one line says so. A write or a
    // commit the file refuses later (a disk that fills) is kept in memory the same way, said once;
    // the next transaction, and the store's close, write what is held back to the file, all in one
    // commit, so the file only ever moves from one whole state to a later one. When no file
    // can be used at all the values live in memory for this run and the reason is logged. Never
    // throws and never returns null.
    static std::shared_ptr<SqlitePreferenceStore> Open(const std::string& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::string& Path() const { return path_; }
    // False when the store fell back to memory because its file could not be used.
    bool IsPersistent() const { return persistent_; }
    std::uint64_t UnsavedWrites() const override { return unsavedWrites_.load(); }

    int GetInt(std::string_view key, int defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::optional<PrefEntry> Get(std::string_view key) override;
    std::vector<PrefEntry> All() override;
    void BeginTransaction() override;
    void EndTransaction(bool commit) override;

    // Writes a consistent copy of every saved value (those this run could keep in memory only
    // included) to a new store file at path, replacing one there only once the copy is whole. False,
    // with the reason in error, when it cannot; nothing half-written is left at path.
    bool CopyTo(const std::string& path, std::string& error);

    // A diagnostic: the process ends at once (exit code kStoppedExitCode, nothing else runs) right after
    // the store's k-th committed write, counting a transaction as one write. 0 turns it off.
    void StopAfterCommits(long k) { stopAfter_ = k; }
    static constexpr int kStoppedExitCode = 86;

    // How often the store asks the file whether another connection has written to it since.
    static constexpr std::chrono::milliseconds kOutsideWritesSeenWithin{1};

private:
    enum class OpenResult { Ok, Unusable, Unavailable };

    explicit SqlitePreferenceStore(std::string path) : path_(std::move(path)) {}
    OpenResult TryOpen(const std::string& file, std::string& error);
    bool TryOpenReadOnly(const std::string& file, std::string& error);
    // Writes the value (no value: deletes the key); one the file refuses is held in memory.
    void Put(std::string_view key, std::optional<PrefEntry> entry);
    // The upsert or delete of one key; false when the file refused it or writes are held in memory.
    bool WriteEntry(std::string_view key, const std::optional<PrefEntry>& entry);
    // A write the file refused: the value (or, with no value, the deletion) holds in memory.
    void KeepUnsaved(std::string_view key, std::optional<PrefEntry> entry);
    // The file refused a write, a begin or a commit: writes are held in memory from here (those the
    // open transaction already made too) until a transaction manages to save them. Said once.
    void Refused(std::string_view what, std::string_view why);
    // The open transaction's writes that the file took are held in memory instead: the file's
    // transaction is about to be undone.
    void HoldPending();
    // At the start of a transaction after a refusal: the values held in memory go into it.
    void WriteBackHeld();
    void RollBackOpen();
    const std::optional<PrefEntry>* FindUnsaved(std::string_view key) const;
    void Close();
    // Prepares every statement the store runs (with writable false, the reads alone); an SQLite code.
    int PrepareStatements(bool writable);
    struct Statement;
    static const Statement kStatements[];
    template <class Bind> bool Write(sqlite3_stmt* stmt, std::string_view what, std::string_view key, Bind&& bind);
    void LogReadError(int rc);
    // A key's row as the file holds it (found false: no such key).
    struct Row {
        bool found = false;
        std::string type;
        int storage = 0;  // the value's SQLite storage class
        long long intValue = 0;
        double floatValue = 0;  // of an integer or a float
        std::string text;
    };
    static Row RowAt(sqlite3_stmt* stmt, int typeColumn, int valueColumn);
    // The key's row, read from the file unless it is known; null when the file could not be read.
    const Row* Find(std::string_view key);
    // Forgets every known row when another connection has committed since the last look; with
    // force, looks now rather than once per kOutsideWritesSeenWithin.
    void CheckOutsideWrites(bool force);
    std::optional<PrefEntry> Decode(const Row& row, std::string key);
    std::vector<PrefEntry> AllInFile();

    std::string path_;
    bool persistent_ = true;
    void Committed();
    // False with SQLite's reason in why.
    bool Exec(const char* sql, std::string& why);

    std::recursive_mutex mutex_;  // held by a transaction from its Begin to its End
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    bool readErrorLogged_ = false;
    int depth_ = 0;
    bool failed_ = false;  // an inner scope rolled back: the transaction will not commit
    long commits_ = 0;
    long stopAfter_ = 0;
    bool readOnly_ = false;
    bool refused_ = false;          // the file refused a write: writes are held until a transaction saves them
    bool refusalLogged_ = false;    // said since the file last took a commit
    bool inMemory_ = false;         // the open transaction's writes are held in memory
    using Held = std::map<std::string, std::optional<PrefEntry>, std::less<>>;  // nullopt: deleted
    Held unsaved_;                  // values the file does not hold
    Held unsavedAtBegin_;           // unsaved_ when the open transaction began
    Held pending_;                  // the open transaction's writes that the file took
    std::uint64_t pendingWrites_ = 0;  // how many writes made pending_
    std::atomic<std::uint64_t> unsavedWrites_{0};

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> rows_;  // known rows
    long long fileVersion_ = -1;  // the file's data version when rows_ was last known to match it
    std::chrono::steady_clock::time_point checkedAt_{};
    bool writeLocked_ = false;  // a transaction holds the file's write lock: nobody else can write
};

} // namespace gm
