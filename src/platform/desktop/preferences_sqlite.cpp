/*
 * Answers reads from an in-memory map and writes changes to SQLite only when Commit runs. The
 * constructor opens and inspects the file, then loads its rows into values_; after that, the
 * getters look at values_ alone. Each setter changes values_ and notes the same change in
 * pending_, which Commit replays in one transaction and clears only once that has succeeded. One
 * mutex guards the maps and the commit state; Open and Load run without it because they are called
 * from the constructor.
 */
#include "platform/desktop/preferences_sqlite.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

#include "platform/core/error.h"

namespace lark::desktop {
namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr auto kRetryInterval = std::chrono::seconds(1);
// The levels are compared by address, not by text: SyncFor returns one of these pointers and
// Commit checks it against synchronous_. A level spelled out elsewhere as a literal could look
// like a change when it is none.
constexpr const char* kSyncFull = "PRAGMA synchronous = FULL";
constexpr const char* kSyncNormal = "PRAGMA synchronous = NORMAL";
constexpr const char* kSyncOff = "PRAGMA synchronous = OFF";
constexpr const char* kAutoCheckpoint = "PRAGMA wal_autocheckpoint = 1000";  // SQLite's default

// Owns one prepared statement. A failed prepare leaves a null pointer, which callers test for and
// sqlite3_finalize accepts; copying is barred because two owners would finalize the same statement
// twice.
struct Statement {
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* statement = nullptr;
};

// SQLite leaves the handle null when it cannot allocate a connection, so there is no connection to
// ask for a message.
std::string ErrorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The file is ours when it is empty of tables, or holds the prefs table and passes a quick check.
enum class FileState { Usable, Fresh, Damaged };

// A file with no tables, such as one just created, is Fresh. One holding only a table "notes" is
// Damaged, since it belongs to something else, while "notes" beside "prefs" is Usable. Both
// statements are finalized on return, before Open may close the connection.
FileState Inspect(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    // quick_check gives the single row "ok" for a sound file and descriptions of the problems
    // otherwise.
    if (!check.statement || sqlite3_step(check.statement) != SQLITE_ROW ||
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.statement, 0))) != "ok") {
        return FileState::Damaged;
    }
    Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables.statement) {
        return FileState::Damaged;
    }
    bool any = false;
    while (sqlite3_step(tables.statement) == SQLITE_ROW) {
        any = true;
        if (std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(tables.statement, 0))) ==
            "prefs") {
            return FileState::Usable;
        }
    }
    return any ? FileState::Damaged : FileState::Fresh;
}

}  // namespace

// sqlite3_close refuses while a statement is still open, so every Statement must go out of scope
// before the connection does.
void SqlitePreferences::Closer::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

SqlitePreferences::SqlitePreferences(std::filesystem::path file, MustSurvivePowerLoss mustSurvive)
    : file_(std::move(file)), mustSurvive_(std::move(mustSurvive)) {
    Open();
    Load();
}

// Closes the connection and writes nothing: changes still in pending_ are lost unless Commit was
// called first.
SqlitePreferences::~SqlitePreferences() = default;

void SqlitePreferences::Open() {
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    // The second attempt runs only after a damaged file was moved away, and normally finds no file
    // and creates one. If that fails too, the loop ends in the throw below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* raw = nullptr;
        int opened =
            sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // SQLite usually hands out a handle even when opening fails, and it must be closed all the
        // same, so db_ takes it before the result is looked at.
        db_.reset(raw);
        FileState state = FileState::Damaged;
        if (opened == SQLITE_OK) {
            sqlite3_busy_timeout(raw, kBusyTimeoutMs);
            state = Inspect(raw);
        }
        // The value column has no declared type, so SQLite keeps each value in the class it was
        // bound with. Load relies on that to tell integers, reals and texts apart.
        if (state == FileState::Fresh && !Execute(raw, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)")) {
            throw NativeError("Preferences: cannot create " + file_.string() + ": " + ErrorOf(raw));
        }
        if (state != FileState::Damaged) {
            // A kill loses nothing that was committed; the journal makes each commit all or nothing.
            auto log = file_;
            log += "-wal";
            std::error_code noLog;
            freshLog_ = std::filesystem::file_size(log, noLog) == 0 || noLog;
            Execute(raw, "PRAGMA journal_mode = WAL");
            return;
        }
        // The connection is closed before the files under it are renamed.
        db_.reset();
        if (attempt > 0) {
            break;
        }
        auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
        auto aside = file_;
        aside += ".damaged-" + std::to_string(stamp);
        std::filesystem::rename(file_, aside, ignored);
        // The log and its index follow the database under matching names: with a stamp of 5000,
        // prefs.db-wal becomes prefs.db.damaged-5000-wal. Left behind, an old log would lie beside
        // the new database.
        for (const char* suffix : {"-wal", "-shm"}) {
            auto companion = file_;
            companion += suffix;
            auto companionAside = aside;
            companionAside += suffix;
            std::filesystem::rename(companion, companionAside, ignored);
        }
        setAside_ = aside;
        std::fprintf(stderr,
                     "lark: the preferences file %s is damaged or not Lark's; it was moved to %s and Lark "
                     "starts with fresh settings\n",
                     file_.c_str(), aside.c_str());
    }
    throw NativeError("Preferences: cannot open " + file_.string());
}

void SqlitePreferences::Load() {
    Statement all(db_.get(), "SELECT key, value FROM prefs");
    if (!all.statement) {
        throw NativeError("Preferences: cannot read " + file_.string() + ": " + ErrorOf(db_.get()));
    }
    while (sqlite3_step(all.statement) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all.statement, 0)));
        switch (sqlite3_column_type(all.statement, 1)) {
            case SQLITE_INTEGER:
                values_[key] = static_cast<int>(sqlite3_column_int64(all.statement, 1));
                break;
            case SQLITE_FLOAT:
                values_[key] = static_cast<float>(sqlite3_column_double(all.statement, 1));
                break;
            case SQLITE_TEXT:
                values_[key] =
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(all.statement, 1)),
                                static_cast<std::size_t>(sqlite3_column_bytes(all.statement, 1)));
                break;
            default:
                break;  // a blob or a null is no preference
        }
    }
}

bool SqlitePreferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

// A value of another type counts as absent and is not converted: after SetFloat("x", 2),
// GetInt("x", 7) returns 7, although HasKey("x") is true.
int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                          : defaultValue;
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                            : defaultValue;
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : std::string(defaultValue);
}

// Only the last change to a key is kept: SetInt("a", 1) and then DeleteKey("a") leave one pending
// deletion. A deletion is noted even when values_ lacks the key.
void SqlitePreferences::Put(std::string_view key, std::optional<Value> value) {
    std::lock_guard lock(mutex_);
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
    Put(key, Value(value));
}
void SqlitePreferences::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}
void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}
void SqlitePreferences::DeleteKey(std::string_view key) {
    Put(key, std::nullopt);
}

// Earlier pending changes are dropped because the deletion covers them. Later ones gather in
// pending_ and are written after it, so SetInt("a", 1), DeleteAll, SetInt("b", 2) leaves only b in
// the table.
void SqlitePreferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

// Called with mutex_ held, so mustSurvive_ must not call back into this object.
const char* SqlitePreferences::SyncFor() const {
    if (mustSurvive_) {
        // The deleted keys are no longer listed, and a marked one may be among them, so a full
        // deletion gets the strongest level.
        if (pendingDeleteAll_) {
            return kSyncFull;
        }
        for (const auto& entry : pending_) {
            if (mustSurvive_(entry.first)) {
                return kSyncFull;
            }
        }
    }
    // A new log has no older frames that its header, torn by a power loss, could make valid
    // again: its first commit needs no sync. Later ones sync when the log is reused.
    return freshLog_ ? kSyncOff : kSyncNormal;
}

void SqlitePreferences::Commit() {
    std::lock_guard lock(mutex_);
    if (pending_.empty() && !pendingDeleteAll_) {
        return;
    }
    auto now = std::chrono::steady_clock::now();
    // After a failure at 10.0 s, a call at 10.5 s returns at once and one at 11.0 s tries again.
    if (failing_ && now < nextTry_) {
        return;
    }
    sqlite3* db = db_.get();
    // The message is built before the rollback, which would replace SQLite's last error. Only the
    // first failure in a row throws; later ones return quietly, with pending_ untouched, until a
    // commit succeeds.
    auto fail = [&](const char* what) {
        std::string message = "Preferences: could not save to " + file_.string() + " (" + what +
                              "): " + ErrorOf(db) + "; the changes are kept and tried again";
        Execute(db, "ROLLBACK");
        bool first = !failing_;
        failing_ = true;
        nextTry_ = now + kRetryInterval;
        if (first) {
            throw NativeError(message);
        }
    };
    const char* sync = SyncFor();
    if (sync != synchronous_) {
        if (!Execute(db, sync)) {
            return fail("sync level");
        }
        synchronous_ = sync;
    }
    // Unsynced for one commit only: no checkpoint may copy it into the database meanwhile, and the
    // level is back to normal for every later checkpoint, the one at the end included.
    const bool unsynced = sync == kSyncOff;
    if (unsynced && !Execute(db, "PRAGMA wal_autocheckpoint = 0")) {
        return fail("sync level");
    }
    // Runs on every way out from here, a throw included. Being declared before the statements, it
    // is destroyed after them and after the COMMIT or ROLLBACK, which matters because SQLite does
    // not change the sync level inside a transaction. Through level it also updates synchronous_,
    // so the next ordinary commit finds kSyncNormal already set.
    const struct Resync {
        ~Resync() {
            if (active) {
                Execute(db, kSyncNormal);
                Execute(db, kAutoCheckpoint);
                level = kSyncNormal;
            }
        }
        bool active;
        sqlite3* db;
        const char*& level;
    } resync{unsynced, db, synchronous_};
    // IMMEDIATE takes the write lock now, so another writer is met here, after at most the busy
    // timeout, and not halfway through the changes.
    if (!Execute(db, "BEGIN IMMEDIATE")) {
        return fail("begin");
    }
    if (pendingDeleteAll_ && !Execute(db, "DELETE FROM prefs")) {
        return fail("delete all");
    }
    Statement upsert(db,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.statement || !remove.statement) {
        return fail("prepare");
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? upsert.statement : remove.statement;
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(statement);
        // SQLITE_STATIC makes SQLite read the bytes in place. They stay valid because pending_ is
        // not changed while the lock is held.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const int* number = std::get_if<int>(&*value)) {
                sqlite3_bind_int64(statement, 2, *number);
            } else if (const float* real = std::get_if<float>(&*value)) {
                sqlite3_bind_double(statement, 2, *real);
            } else {
                const auto& text = std::get<std::string>(*value);
                sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            return fail("write");
        }
    }
    if (!Execute(db, "COMMIT")) {
        return fail("commit");
    }
    // Reached only after a successful COMMIT. Any earlier exit keeps the changes, and also
    // freshLog_, so a retry picks its sync level by the same rule.
    pending_.clear();
    pendingDeleteAll_ = false;
    failing_ = false;
    freshLog_ = false;
}

}  // namespace lark::desktop
