#include "engine/prefs/SqlitePreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/PrivateFolder.h"
#include "engine/core/RegularFile.h"

namespace gm {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 5000;  // the game and `gunman prefs` may write at the same moment

// The CHECK is spelled with OR: SQLite builds a temporary index for an IN list on every write,
// which more than doubles the cost of a SetInt.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type = 'int' OR type = 'float' OR type = 'string'),"
    " value"
    ") WITHOUT ROWID";

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!text) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))};
}

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would store as NULL rather than ''.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// Errors that say the file itself is bad (or not ours), so that moving it aside is the cure.
bool IsUnusableFile(int rc, const std::string& file) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return true;
    case SQLITE_CANTOPEN: {
        std::error_code ec;
        return fs::exists(file, ec);
    }
    default:
        return false;
    }
}

std::string UtcStamp() {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Files SQLite must not be handed: on opening them it would rewrite or delete their -wal and -shm
// before reporting anything, and those may hold the latest saved values.
std::optional<std::string> BadBeforeOpen(const std::string& file) {
    // SQLite would open a FIFO in the store's place and wait on it for ever.
    if (std::string why; !RegularFile::CheckIfPresent(file, why)) return why;
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size == 0) {
        // SQLite deletes the -wal of a missing or empty database.
        auto walSize = fs::file_size(file + "-wal", ec);
        if (!ec && walSize > 0) return "a -wal file without its database";
        return std::nullopt;
    }
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: the 16-byte header string
    char header[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // unreadable: SQLite says why
    in.read(header, sizeof header);
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return "not a SQLite database";
    return std::nullopt;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames the store file and its side files to "<path>.corrupt-<time>[-n]"; they are kept, never deleted.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    std::error_code ec;
    std::string base = path + ".corrupt-" + UtcStamp();
    aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = base + "-" + std::to_string(n);

    bool moved = false;
    if (fs::exists(fs::symlink_status(path, ec))) {
        fs::rename(path, aside, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        moved = true;
    }
    for (const char* suffix : kSideFiles) {
        std::string side = path + suffix;
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::rename(side, aside + suffix, ec);
        if (ec) {
            error = fmt::format("{}: {}", side, ec.message());
            return false;
        }
        moved = true;
    }
    if (!moved) error = "no file to move";
    return moved;
}

// Saved values include the device's ids: the store is made readable by its owner only, and one made
// before keeps its owner's rights but loses everyone else's. SQLite gives its side files the
// store's own rights.
void KeepPrivate(const std::string& path) {
    std::string error;
    const int fd = RegularFile::Open(path, O_RDONLY | O_CREAT | O_NOFOLLOW, error);
    if (fd < 0) return;  // the open that follows says what is wrong
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

} // namespace

std::shared_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
    std::shared_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path));
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (std::string why; !parent.empty() && !PrivateFolder::Ensure(parent.string(), why))
        Log::Warningf("Preference store {}: its folder: {}", path, why);
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        Log::Warningf("Preference store {} is empty (0 bytes); it becomes a new store", path);
    KeepPrivate(path);

    std::string error;
    OpenResult result = store->TryOpen(path, error);
    if (result == OpenResult::Ok) return store;

    if (result == OpenResult::Unusable) {
        std::string aside, moveError;
        if (MoveAside(path, aside, moveError)) {
            Log::Errorf("Preference store {} is corrupt or unreadable ({}); moved it aside to {} and started a fresh store",
                        path, error, aside);
            result = store->TryOpen(path, error);
            if (result == OpenResult::Ok) return store;
        } else {
            Log::Errorf("Preference store {} is corrupt or unreadable ({}) and could not be moved aside ({})", path,
                        error, moveError);
        }
    }

    if (result == OpenResult::Unavailable) {
        std::string readError;
        if (store->TryOpenReadOnly(path, readError)) {
            Log::Errorf("Preference store {} cannot be written ({}); saved progress is read from it, but nothing of "
                        "this run can be saved",
                        path, error);
            return store;
        }
    }
    Log::Errorf("Cannot open preference store {} ({}); saved values are kept in memory for this run only", path, error);
    store->persistent_ = false;
    std::string memoryError;
    if (store->TryOpen(":memory:", memoryError) != OpenResult::Ok)
        Log::Errorf("Cannot open an in-memory preference store ({}); values will not be kept", memoryError);
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // A last try to save what the file refused earlier in the run (space may have come back since).
    if (refused_ && !readOnly_ && !unsaved_.empty() && depth_ == 0) {
        BeginTransaction();
        EndTransaction(true);
    }
    Close();
}

// Every statement the store runs, in one table: a read-only open prepares the reads alone.
struct SqlitePreferenceStore::Statement {
    sqlite3_stmt* SqlitePreferenceStore::*stmt;
    const char* sql;
    bool writes;
};

const SqlitePreferenceStore::Statement SqlitePreferenceStore::kStatements[] = {
    {&SqlitePreferenceStore::select_, "SELECT type, value FROM prefs WHERE key = ?1", false},
    {&SqlitePreferenceStore::dataVersion_, "PRAGMA data_version", false},
    {&SqlitePreferenceStore::upsert_,
     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
     " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
     true},
    {&SqlitePreferenceStore::delete_, "DELETE FROM prefs WHERE key = ?1", true},
    {&SqlitePreferenceStore::deleteAll_, "DELETE FROM prefs", true},
    {&SqlitePreferenceStore::all_, "SELECT key, type, value FROM prefs ORDER BY key", false},
};

int SqlitePreferenceStore::PrepareStatements(bool writable) {
    for (const Statement& s : kStatements) {
        if (s.writes && !writable) continue;
        const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &(this->*s.stmt), nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

void SqlitePreferenceStore::Close() {
    for (const Statement& s : kStatements) {
        sqlite3_finalize(this->*s.stmt);
        this->*s.stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    rows_.clear();
    fileVersion_ = -1;
    checkedAt_ = {};
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(const std::string& file, std::string& error) {
    Close();
    if (persistent_) {
        if (auto why = BadBeforeOpen(file)) {
            error = *why;
            return OpenResult::Unusable;
        }
    }
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code, std::string_view step, bool schemaStep = false) {
        error = fmt::format("{}: {}", step, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        bool unusable = IsUnusableFile(code, file) || (schemaStep && (code & 0xff) == SQLITE_ERROR);
        Close();
        return unusable ? OpenResult::Unusable : OpenResult::Unavailable;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed the checks below nothing may write to it: a checkpoint on close
    // would fold the -wal into a file about to be moved aside and delete it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only from here until the checks pass, so a file that is not ours is moved aside as it was.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!check.empty()) check += "; ";
            check += ColumnText(stmt, 0);
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return fail(rc, "quick_check");
    if (check != "ok") {
        error = "quick_check: " + check;
        Close();
        return OpenResult::Unusable;
    }

    stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", -1, &stmt,
                            nullptr);
    bool hasTable = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        hasTable = rc == SQLITE_ROW;
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(rc, "schema");

    // A prefs table of some other shape (or a view or index of that name): not a store this game can use.
    if (hasTable && (rc = PrepareStatements(true)) != SQLITE_OK) return fail(rc, "prepare", true);

    stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    std::string mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            mode = ColumnText(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK && rc != SQLITE_DONE) return fail(rc, "journal_mode");
    if (mode != "wal" && persistent_)
        Log::Warningf("Preference store {} runs in journal mode '{}' instead of WAL", file, mode);

    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "synchronous");

    if (!hasTable) {
        rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table", true);
        if ((rc = PrepareStatements(true)) != SQLITE_OK) return fail(rc, "prepare", true);
    }
    // The file is ours: a clean close may fold the -wal back in again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    readErrorLogged_ = false;
    return OpenResult::Ok;
}

namespace {

// A path as a file: URI (SQLite reads "?" and "#" as the query and the fragment).
std::string UriPath(const std::string& file) {
    std::string out;
    for (char c : file) {
        if (c == '%' || c == '?' || c == '#') out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else out += c;
    }
    return out;
}

} // namespace

bool SqlitePreferenceStore::TryOpenReadOnly(const std::string& file, std::string& error) {
    // A read-only WAL database needs its -shm; where that cannot be made, the file is read as it
    // stands (immutable), which still shows everything a clean close left in it.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        Close();
        const std::string uri = fmt::format("file:{}?{}", UriPath(file), mode);
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            rc = PrepareStatements(false);
            // A first read proves the file can be read at all.
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(all_);
                if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
                sqlite3_reset(all_);
            }
            if (rc == SQLITE_OK) {
                readOnly_ = true;
                readErrorLogged_ = false;
                return true;
            }
        }
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    Close();
    return false;
}

void SqlitePreferenceStore::KeepUnsaved(std::string_view key, std::optional<PrefEntry> entry) {
    unsaved_.insert_or_assign(std::string(key), std::move(entry));
    ++unsavedWrites_;
}

void SqlitePreferenceStore::Refused(std::string_view what, std::string_view why) {
    refused_ = true;
    if (depth_ > 0 && !inMemory_) {
        inMemory_ = true;
        HoldPending();
    }
    // The read-only open said it already; a disk that fills says it once, until the file takes a commit again.
    if (readOnly_ || refusalLogged_) return;
    refusalLogged_ = true;
    Log::Errorf("Cannot {} in preference store {} ({}); the run's changes are kept in memory and saved when the file "
                "can be written again",
                what, path_, why);
}

void SqlitePreferenceStore::HoldPending() {
    for (auto& [key, entry] : pending_) unsaved_.insert_or_assign(key, std::move(entry));
    pending_.clear();
    unsavedWrites_ += pendingWrites_;
    pendingWrites_ = 0;
}

void SqlitePreferenceStore::WriteBackHeld() {
    // A copy: each value the file takes leaves unsaved_.
    const Held held = unsaved_;
    for (const auto& [key, entry] : held) {
        if (!WriteEntry(key, entry)) return;  // refused again: Refused() holds what went in so far
        pending_.insert_or_assign(key, entry);
    }
}

const std::optional<PrefEntry>* SqlitePreferenceStore::FindUnsaved(std::string_view key) const {
    if (unsaved_.empty()) return nullptr;
    auto it = unsaved_.find(key);
    return it == unsaved_.end() ? nullptr : &it->second;
}

void SqlitePreferenceStore::LogReadError(int rc) {
    // Reads happen every frame; one line is enough to say the store is failing.
    if (readErrorLogged_) return;
    readErrorLogged_ = true;
    Log::Errorf("Cannot read preference store {} ({}); values read as their defaults", path_,
                db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
}

SqlitePreferenceStore::Row SqlitePreferenceStore::RowAt(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    Row row;
    row.found = true;
    row.type = ColumnText(stmt, typeColumn);
    row.storage = sqlite3_column_type(stmt, valueColumn);
    switch (row.storage) {
    case SQLITE_INTEGER:
        row.intValue = sqlite3_column_int64(stmt, valueColumn);
        row.floatValue = sqlite3_column_double(stmt, valueColumn);
        break;
    case SQLITE_FLOAT: row.floatValue = sqlite3_column_double(stmt, valueColumn); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: row.text = ColumnText(stmt, valueColumn); break;
    default: break;
    }
    return row;
}

void SqlitePreferenceStore::CheckOutsideWrites(bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - checkedAt_ < kOutsideWritesSeenWithin) return;
    checkedAt_ = now;
    long long version = -1;
    if (dataVersion_) {
        if (sqlite3_step(dataVersion_) == SQLITE_ROW) version = sqlite3_column_int64(dataVersion_, 0);
        sqlite3_reset(dataVersion_);
    }
    // The version moves with every commit of another connection (this one's own writes are known).
    if (version < 0 || version != fileVersion_) rows_.clear();
    fileVersion_ = version;
}

const SqlitePreferenceStore::Row* SqlitePreferenceStore::Find(std::string_view key) {
    if (!writeLocked_) CheckOutsideWrites(false);
    if (auto it = rows_.find(key); it != rows_.end()) return &it->second;
    if (!select_) return nullptr;
    BindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    std::optional<Row> row;
    if (rc == SQLITE_ROW) row = RowAt(select_, 0, 1);
    else if (rc == SQLITE_DONE) row = Row{};
    else LogReadError(rc);
    // Resetting ends the read transaction, so that a checkpoint is never held up by this connection.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (!row) return nullptr;  // read again next time
    return &rows_.insert_or_assign(std::string(key), std::move(*row)).first->second;
}

template <class Bind>
bool SqlitePreferenceStore::Write(sqlite3_stmt* stmt, std::string_view what, std::string_view key, Bind&& bind) {
    // Held in memory: said when it began.
    if (readOnly_ || (depth_ > 0 ? inMemory_ : refused_)) return false;
    if (!stmt) {
        Log::Errorf("Cannot {} preference {} in {}: the store is not open", what, key, path_);
        return false;
    }
    bind(stmt);
    const int rc = sqlite3_step(stmt);
    // The message before the reset, which clears it.
    std::string why = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
        Refused(fmt::format("{} preference {}", what, key), why);
        return false;
    }
    // Read back from the file when next asked for, as it holds it now.
    if (auto it = rows_.find(key); it != rows_.end()) rows_.erase(it);
    if (depth_ == 0) Committed();
    if (!persistent_) ++unsavedWrites_;  // kept, but in memory only
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    return true;
}

void SqlitePreferenceStore::Committed() {
    ++commits_;
#ifdef __EMSCRIPTEN__
    // The page keeps the file in the browser's storage: each committed write is copied there at once.
    EM_ASM({
        if (Module.gunmanSaved) Module.gunmanSaved();
    });
#endif
    if (stopAfter_ <= 0 || commits_ < stopAfter_) return;
    Log::Warningf("Stopping after committed store write {}, as asked", commits_);
    std::_Exit(kStoppedExitCode);
}

bool SqlitePreferenceStore::Exec(const char* sql, std::string& why) {
    if (!db_) {
        why = "the store is not open";
        return false;
    }
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db_);
    return false;
}

void SqlitePreferenceStore::RollBackOpen() {
    // SQLite ends a transaction itself on some errors (a full disk among them).
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    std::string why;
    if (!Exec("ROLLBACK", why)) Log::Errorf("Cannot roll back a transaction in preference store {} ({})", path_, why);
}

void SqlitePreferenceStore::BeginTransaction() {
    mutex_.lock();  // held until the matching End
    if (depth_++ > 0) return;
    failed_ = false;
    pending_.clear();
    pendingWrites_ = 0;
    unsavedAtBegin_ = unsaved_;
    // A store opened read-only has nothing to commit: its writes are kept in memory for the run.
    inMemory_ = readOnly_ || !db_;
    // Taking the write lock now means the commit cannot meet another writer's lock half way through.
    std::string why;
    if (!inMemory_ && !Exec("BEGIN IMMEDIATE", why)) Refused("begin a transaction", why);
    writeLocked_ = !inMemory_;
    CheckOutsideWrites(true);
    if (refused_ && !inMemory_) WriteBackHeld();
}

void SqlitePreferenceStore::EndTransaction(bool commit) {
    if (depth_ <= 0) return;
    failed_ = failed_ || !commit;
    if (--depth_ == 0) {
        bool committed = false;
        if (failed_) {
            RollBackOpen();
            unsaved_ = std::move(unsavedAtBegin_);  // what it held in memory is undone too
        } else if (!inMemory_) {
            std::string why = "the file ended the transaction";
            committed = db_ && !sqlite3_get_autocommit(db_) && Exec("COMMIT", why);
            if (!committed) {
                // Held in memory instead, and the next transaction tries them again.
                HoldPending();
                Refused("commit a transaction", why);
            }
            RollBackOpen();
        } else {
            RollBackOpen();
        }
        if (!committed) rows_.clear();  // what it read of its own writes may be gone with them
        if (committed && refused_) {
            refused_ = false;
            refusalLogged_ = false;
            Log::Infof("Preference store {} can be written again; the changes kept in memory are saved", path_);
        }
        pending_.clear();
        pendingWrites_ = 0;
        unsavedAtBegin_.clear();
        inMemory_ = false;
        writeLocked_ = false;
        if (committed) Committed();
    }
    mutex_.unlock();
}

namespace {

PrefEntry Entry(std::string_view key, PrefType type) {
    PrefEntry e;
    e.key = std::string(key);
    e.type = type;
    return e;
}

} // namespace

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    if (const auto* u = FindUnsaved(key))
        return *u && (*u)->type == PrefType::Int ? static_cast<int>((*u)->intValue) : defaultValue;
    const Row* row = Find(key);
    if (!row || !row->found || row->type != kInt || row->storage != SQLITE_INTEGER) return defaultValue;
    return row->intValue >= INT_MIN && row->intValue <= INT_MAX ? static_cast<int>(row->intValue) : defaultValue;
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex_);
    if (const auto* u = FindUnsaved(key))
        return *u && (*u)->type == PrefType::Float ? static_cast<float>((*u)->floatValue) : defaultValue;
    const Row* row = Find(key);
    if (!row || !row->found || row->type != kFloat) return defaultValue;
    switch (row->storage) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: return static_cast<float>(row->floatValue);
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
    default: return defaultValue;
    }
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    if (const auto* u = FindUnsaved(key))
        return *u && (*u)->type == PrefType::String ? (*u)->stringValue : std::string(defaultValue);
    const Row* row = Find(key);
    if (row && row->found && row->type == kString && (row->storage == SQLITE_TEXT || row->storage == SQLITE_BLOB))
        return row->text;
    return std::string(defaultValue);
}

bool SqlitePreferenceStore::WriteEntry(std::string_view key, const std::optional<PrefEntry>& entry) {
    if (!entry) return Write(delete_, "delete", key, [&](sqlite3_stmt* s) { BindText(s, 1, key); });
    const PrefEntry& e = *entry;
    return Write(upsert_, "save", key, [&](sqlite3_stmt* s) {
        BindText(s, 1, key);
        BindText(s, 2, PrefTypeName(e.type));
        switch (e.type) {
        case PrefType::Int: sqlite3_bind_int64(s, 3, e.intValue); break;
        case PrefType::Float: sqlite3_bind_double(s, 3, e.floatValue); break;
        case PrefType::String: BindText(s, 3, e.stringValue); break;
        }
    });
}

void SqlitePreferenceStore::Put(std::string_view key, std::optional<PrefEntry> entry) {
    std::lock_guard lock(mutex_);
    if (!WriteEntry(key, entry)) {
        KeepUnsaved(key, std::move(entry));
        return;
    }
    if (depth_ == 0) return;
    // Kept until the commit, which may yet be refused.
    pending_.insert_or_assign(std::string(key), std::move(entry));
    ++pendingWrites_;
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    PrefEntry e = Entry(key, PrefType::Int);
    e.intValue = value;
    Put(key, std::move(e));
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    PrefEntry e = Entry(key, PrefType::Float);
    e.floatValue = value;
    Put(key, std::move(e));
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    PrefEntry e = Entry(key, PrefType::String);
    e.stringValue = std::string(value);
    Put(key, std::move(e));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (const auto* u = FindUnsaved(key)) return u->has_value();
    const Row* row = Find(key);
    return row && row->found;
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) { Put(key, std::nullopt); }

void SqlitePreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    std::vector<PrefEntry> inFile = AllInFile();
    if (Write(deleteAll_, "delete", "(all)", [](sqlite3_stmt*) {})) {
        if (depth_ > 0) {
            // Should the commit be refused, every key is held as deleted.
            for (const PrefEntry& e : inFile) pending_.insert_or_assign(e.key, std::nullopt);
            for (const auto& [key, entry] : unsaved_) pending_.insert_or_assign(key, std::nullopt);
            ++pendingWrites_;
        }
        unsaved_.clear();
        rows_.clear();
        return;
    }
    for (const PrefEntry& e : inFile) KeepUnsaved(e.key, std::nullopt);
    for (auto& [key, entry] : unsaved_) entry.reset();
}

std::optional<PrefEntry> SqlitePreferenceStore::Decode(const Row& row, std::string key) {
    const std::string_view type = row.type;
    const int storage = row.storage;
    PrefEntry e;
    e.key = std::move(key);
    if (type == kInt && storage == SQLITE_INTEGER) {
        e.type = PrefType::Int;
        e.intValue = row.intValue;
    } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
        e.type = PrefType::Float;
        e.floatValue = storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                              : static_cast<double>(static_cast<float>(row.floatValue));
    } else if (type == kString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        e.type = PrefType::String;
        e.stringValue = row.text;
    } else {
        // Only an outside edit of the file makes such a row; the game reads it as the default.
        Log::Warningf("Preference {} in {} holds a value that does not fit its type ('{}'); it reads as the default", e.key,
                      path_, type);
        return std::nullopt;
    }
    return e;
}

std::optional<PrefEntry> SqlitePreferenceStore::Get(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (const auto* u = FindUnsaved(key)) return *u;
    const Row* row = Find(key);
    if (!row || !row->found) return std::nullopt;
    return Decode(*row, std::string(key));
}

std::vector<PrefEntry> SqlitePreferenceStore::All() {
    std::lock_guard lock(mutex_);
    std::vector<PrefEntry> out = AllInFile();
    if (unsaved_.empty()) return out;
    std::map<std::string, PrefEntry, std::less<>> merged;
    for (PrefEntry& e : out) merged.emplace(e.key, std::move(e));
    for (const auto& [key, entry] : unsaved_) {
        if (entry) merged.insert_or_assign(key, *entry);
        else merged.erase(key);
    }
    out.clear();
    for (auto& [key, e] : merged) out.push_back(std::move(e));
    return out;
}

std::vector<PrefEntry> SqlitePreferenceStore::AllInFile() {
    std::vector<PrefEntry> out;
    if (!all_) return out;
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        if (auto e = Decode(RowAt(all_, 1, 2), std::string(ColumnText(all_, 0)))) out.push_back(std::move(*e));
    }
    if (rc != SQLITE_DONE) LogReadError(rc);
    sqlite3_reset(all_);
    return out;
}

bool SqlitePreferenceStore::CopyTo(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex_);
    if (!db_) {
        error = "the store is not open";
        return false;
    }
    if (depth_ > 0) {
        error = "a transaction is open";
        return false;
    }
    // SQLite refuses to write over a file, and a copy cut short must never stand at path.
    const std::string part = path + ".part";
    std::error_code ec;
    fs::remove(part, ec);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        BindText(stmt, 1, part);
        rc = sqlite3_step(stmt);
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) error = fmt::format("copy into {}: {}", part, sqlite3_errmsg(db_));
    sqlite3_finalize(stmt);
    if (ok && !unsaved_.empty()) {
        // What the file refused this run is part of the player's state all the same.
        auto copy = SqlitePreferenceStore::Open(part);
        for (const auto& [key, entry] : unsaved_) copy->Put(key, entry);
        ok = copy->IsPersistent() && copy->UnsavedWrites() == 0;
        if (!ok) error = fmt::format("copy into {}: the values kept in memory could not be written", part);
    }
    if (ok) {
        KeepPrivate(part);
        fs::rename(part, path, ec);
        if (!ec) return true;
        error = fmt::format("rename {} to {}: {}", part, path, ec.message());
    }
    fs::remove(part, ec);
    return false;
}

} // namespace gm
