#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"

namespace quarry {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// SQLite treats a null pointer as SQL NULL; an empty view may carry one.
const char* textOf(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// The integrity report can span lines and starts with a "*** in database main ***"
// heading; the log wants one line.
std::string firstFinding(const std::string& report) {
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        if (report.compare(start, 3, "***") != 0 && end > start) return report.substr(start, end - start);
        start = end + 1;
    }
    return report;
}

bool isDamage(int rc) {
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Renames without ever replacing an existing file. Falls back to check-then-rename on
// file systems that do not offer an exclusive rename.
bool renameNoReplace(const fs::path& from, const fs::path& to, int* error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        *error = errno;
        return false;
    }
    if (pathExists(to)) {
        *error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    *error = errno;
    return false;
}

// Moves the damaged database and its journal files to the first free
// "<file>.corrupt-N" so the player's data stays on disk for a later rescue.
bool moveAside(const fs::path& file, fs::path* aside, std::string* error) {
    static const char* const kCompanions[] = {"-wal", "-shm"};
    for (int n = 1; n <= 10000; ++n) {
        fs::path target = withSuffix(file, ".corrupt-" + std::to_string(n));
        if (pathExists(target) || pathExists(withSuffix(target, "-wal")) || pathExists(withSuffix(target, "-shm"))) {
            continue;
        }
        int err = 0;
        if (!renameNoReplace(file, target, &err)) {
            if (err == EEXIST) continue;
            *error = "cannot rename " + file.string() + ": " + std::strerror(err);
            return false;
        }
        for (const char* companion : kCompanions) {
            fs::path from = withSuffix(file, companion);
            if (!pathExists(from)) continue;
            // A journal left beside the new file would be replayed into it.
            if (!renameNoReplace(from, withSuffix(target, companion), &err)) {
                *error = "cannot rename " + from.string() + ": " + std::strerror(err);
                return false;
            }
        }
        *aside = target;
        return true;
    }
    *error = "no free name for the damaged file";
    return false;
}

// Runs one statement and keeps the first column of its first row (empty if none).
int queryFirstValue(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (firstValue) *firstValue = rc == SQLITE_ROW ? std::string(columnText(statement.get(), 0)) : std::string();
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The prefs table's columns as "name:pk ...", or empty when there is no such table.
int readLayout(sqlite3* db, std::string* layout) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> columns(raw, sqlite3_finalize);
    if (rc != SQLITE_OK) return rc;
    layout->clear();
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        if (!layout->empty()) *layout += ' ';
        *layout +=
            std::string(columnText(columns.get(), 0)) + ":" + std::to_string(sqlite3_column_int(columns.get(), 1));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

void PrefsStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void PrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore());
}

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const fs::path& dataDir) {
    std::string error;
    if (!EnsureDirectory(dataDir, &error)) {
        Debug::LogError(Concat("preferences: ", error, "; settings and progress will not be saved this run"));
        return InMemory();
    }
    const fs::path file = dataDir / kFileName;
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    std::string reason;
    OpenOutcome outcome = store->open(file, &reason);
    if (outcome == OpenOutcome::Ok) return store;
    store.reset();  // the file must be closed before it can be moved

    if (outcome == OpenOutcome::Unavailable) {
        // The file may still be readable (a read-only file system, no room for the
        // shared-memory file): the player's progress is shown even if it cannot grow.
        std::unique_ptr<PrefsStore> readOnly(new PrefsStore());
        std::string readReason;
        if (readOnly->loadReadOnly(file, &readReason)) {
            Debug::LogError(Concat("preferences: cannot write ", file.string(), " (", reason,
                                   "); it was read, but progress cannot be saved this run"));
            return readOnly;
        }
        Debug::LogError(Concat("preferences: cannot open ", file.string(), " (", reason,
                               "); the file was left as it is and settings and progress will not be saved this run"));
        return InMemory();
    }
    fs::path aside;
    if (!moveAside(file, &aside, &error)) {
        Debug::LogError(Concat("preferences: ", file.string(), " is damaged (", reason,
                               ") and could not be moved aside (", error,
                               "); settings and progress will not be saved this run"));
        return InMemory();
    }
    store.reset(new PrefsStore());
    std::string retryReason;
    if (store->open(file, &retryReason) != OpenOutcome::Ok) {
        Debug::LogError(Concat("preferences: ", file.string(), " is damaged (", reason, ") and was moved to ",
                               aside.string(), ", but a new file cannot be created (", retryReason,
                               "); settings and progress will not be saved this run"));
        return InMemory();
    }
    Debug::LogError(Concat("preferences: ", file.string(), " is damaged (", reason, "); moved it to ", aside.string(),
                           " and started with empty preferences"));
    return store;
}

PrefsStore::~PrefsStore() {
    if (!db_ || pendingWrites() == 0) return;
    // Closing may wait a little: the run is over, and this is the last chance to keep the
    // values the game showed.
    sqlite3_busy_timeout(db_.get(), static_cast<int>(closeWait.count()));
    std::size_t count = pendingWrites();
    if (FlushPendingWrites()) return;
    std::string keys;
    for (const auto& [key, value] : pending_) keys += Concat(keys.empty() ? "" : ", ", "\"", key, "\"");
    if (pendingDeleteAll_) keys += keys.empty() ? "the removal of every entry" : " and the removal of every entry";
    Debug::LogError(Concat("preferences: ", count, count == 1 ? " change" : " changes", " could not be saved to ",
                           path_.string(), " (", lastFailure_, "): ", keys, " keep their old values"));
}

PrefsStore::OpenOutcome PrefsStore::open(const fs::path& file, std::string* reason) {
    path_ = file;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // a failed open still hands back a handle to close
    auto fail = [&](int code, OpenOutcome outcome) {
        *reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
        return outcome;
    };
    if (rc != SQLITE_OK) {
        // Something in the way of the file name (a folder, say) can be moved aside.
        return fail(rc, rc == SQLITE_CANTOPEN && pathExists(file) ? OpenOutcome::Damaged : OpenOutcome::Unavailable);
    }
    // Until the file has passed the checks, closing must not fold a journal into it or
    // delete the journal: a damaged file is to be moved aside as it was found.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Opening may wait a moment for another process's lock; writes later never wait.
    sqlite3_busy_timeout(db_.get(), 2000);
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        *reason = "the file is read-only";
        return OpenOutcome::Unavailable;
    }

    auto queryFirst = [&](const char* sql, std::string* firstValue) {
        return queryFirstValue(db_.get(), sql, firstValue);
    };
    auto outcomeOf = [](int code) { return isDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Unavailable; };

    // Checks only read, so a file found damaged is moved aside exactly as it was.
    std::string text;
    if ((rc = queryFirst("PRAGMA integrity_check(1)", &text)) != SQLITE_OK) return fail(rc, outcomeOf(rc));
    if (text != "ok") {
        *reason = "integrity check failed: " + firstFinding(text);
        return OpenOutcome::Damaged;
    }

    bool needsTable = false;
    // The layout: exactly the three columns, keyed by `key`. A database with other
    // tables and no prefs table is not ours either.
    std::string layout;
    if ((rc = readLayout(db_.get(), &layout)) != SQLITE_OK) return fail(rc, outcomeOf(rc));
    if (layout.empty()) {
        if ((rc = queryFirst("SELECT count(*) FROM sqlite_schema", &text)) != SQLITE_OK) return fail(rc, outcomeOf(rc));
        if (text != "0") {
            *reason = "it holds other tables but no preferences";
            return OpenOutcome::Damaged;
        }
        needsTable = true;
    } else if (layout != "key:1 type:0 value:0") {
        *reason = "unexpected table layout";
        return OpenOutcome::Damaged;
    }

    rc = queryFirst("PRAGMA journal_mode=WAL", &text);
    if (rc == SQLITE_BUSY) {
        // Another process is writing in the old journal mode; the switch waits for a later run.
        text = "kept while another process writes to it";
    } else if (rc != SQLITE_OK) {
        return fail(rc, outcomeOf(rc));
    }
    if (text != "wal") {
        // A rollback journal still keeps every commit across a kill of the process.
        Debug::LogWarning(
            Concat("preferences: ", file.string(), " cannot use a write-ahead log (journal mode ", text, ")"));
    }
    if ((rc = queryFirst("PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) return fail(rc, outcomeOf(rc));
    if (needsTable && (rc = queryFirst(kCreateTable, nullptr)) != SQLITE_OK) return fail(rc, outcomeOf(rc));

    for (auto [sql, statement] :
         {std::pair{kUpsert, &upsert_}, std::pair{kDeleteOne, &deleteOne_}, std::pair{kDeleteAll, &deleteAll_}}) {
        sqlite3_stmt* rawStatement = nullptr;
        rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &rawStatement, nullptr);
        statement->reset(rawStatement);
        if (rc != SQLITE_OK) return fail(rc, outcomeOf(rc));
    }
    rc = loadAll();
    if (rc != SQLITE_OK) return fail(rc, outcomeOf(rc));
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // From now on the game's frames write: a lock held elsewhere keeps the write for later
    // instead of stalling a frame.
    sqlite3_busy_timeout(db_.get(), 0);
    return OpenOutcome::Ok;
}

int PrefsStore::loadAll() {
    sqlite3_stmt* rawStatement = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &rawStatement, nullptr);
    Statement rows(rawStatement);
    if (rc != SQLITE_OK) return rc;
    int unreadable = 0;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.get();
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            ++unreadable;
            continue;
        }
        std::string_view type = columnText(row, 1);
        int storage = sqlite3_column_type(row, 2);
        std::string key(columnText(row, 0));
        if (type == "int" && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                ++unreadable;
                continue;
            }
            values_.insert_or_assign(std::move(key), Value(static_cast<int>(v)));
        } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            double v =
                storage == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(row, 2);
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                ++unreadable;
                continue;
            }
            values_.insert_or_assign(std::move(key), Value(static_cast<float>(v)));
        } else if (type == "string" && storage == SQLITE_TEXT) {
            values_.insert_or_assign(std::move(key), Value(std::string(columnText(row, 2))));
        } else {
            ++unreadable;
        }
    }
    if (rc != SQLITE_DONE) return rc;
    if (unreadable > 0) {
        // Rows are left in the file; the next write of the same key replaces them.
        Debug::LogWarning(Concat("preferences: ", path_.string(), ": ignored ", unreadable, " unreadable entries"));
    }
    return SQLITE_OK;
}

bool PrefsStore::loadReadOnly(const fs::path& file, std::string* reason) {
    path_ = file;
    readOnly_ = true;
    // First as a reader that sees a write-ahead log; where even that cannot make its
    // shared-memory file (a read-only folder), the file as it stands.
    const std::string uri = "file:" + file.string() + "?immutable=1";
    for (auto [name, flags] :
         {std::pair{file.string(), SQLITE_OPEN_READONLY}, std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        db_.reset(raw);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_.get(), 2000);
            std::string layout;
            rc = readLayout(db_.get(), &layout);
            if (rc == SQLITE_OK && layout != "key:1 type:0 value:0") rc = SQLITE_NOTADB;
            if (rc == SQLITE_OK) rc = loadAll();
        }
        if (rc == SQLITE_OK) {
            db_.reset();  // everything is in memory; nothing will be written
            return true;
        }
        *reason = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
        db_.reset();
        values_.clear();
    }
    return false;
}

int PrefsStore::runStatement(sqlite3_stmt* statement, int bindResult, std::string* message) {
    int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    if (rc != SQLITE_DONE) *message = bindResult == SQLITE_OK ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
    sqlite3_reset(statement);
    // The bound text points into the caller's memory; drop it before it can dangle.
    sqlite3_clear_bindings(statement);
    return rc;
}

int PrefsStore::bindAndRun(std::string_view key, const std::optional<Value>& value, std::string* message) {
    if (!value) {
        sqlite3_stmt* d = deleteOne_.get();
        return runStatement(d, sqlite3_bind_text64(d, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8), message);
    }
    sqlite3_stmt* s = upsert_.get();
    int rc = sqlite3_bind_text64(s, 1, textOf(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&*value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "float", 5, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(*value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, "string", 6, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(s, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return runStatement(s, rc, message);
}

bool PrefsStore::change(std::string_view key, std::optional<Value> value, bool all) {
    if (!db_) return !readOnly_;
    const bool direct = pendingWrites() == 0;
    if (direct) {
        std::string message;
        int rc = all ? runStatement(deleteAll_.get(), SQLITE_OK, &message) : bindAndRun(key, value, &message);
        if (rc == SQLITE_DONE) return true;
        lastFailure_ = message;
        lastFailureBusy_ = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    }
    // Kept for later, after whatever is kept already; the newest change of a key wins.
    if (all) {
        pending_.clear();
        pendingDeleteAll_ = true;
    } else {
        auto it = pending_.find(key);
        if (it == pending_.end())
            pending_.emplace(std::string(key), std::move(value));
        else
            it->second = std::move(value);
    }
    // Behind kept changes, this one goes out with them, in order, in one transaction.
    if (!direct && FlushPendingWrites()) return true;
    if (!busyReported_) {
        busyReported_ = true;
        // A full disk or a failing device may clear as well as a lock; all are retried.
        Debug::LogWarning(Concat("preferences: ", path_.string(),
                                 lastFailureBusy_ ? " is busy (" : " cannot be written now (", lastFailure_,
                                 "); changes are kept and saved once it can be"));
    }
    return false;
}

bool PrefsStore::FlushPendingWrites() {
    if (!db_ || pendingWrites() == 0) return true;
    std::size_t count = pendingWrites();
    char* raw = nullptr;
    int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, &raw);
    std::string message = raw ? raw : "";
    sqlite3_free(raw);
    if (rc == SQLITE_OK && pendingDeleteAll_) {
        if (runStatement(deleteAll_.get(), SQLITE_OK, &message) != SQLITE_DONE) rc = SQLITE_ERROR;
    }
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        if (bindAndRun(it->first, it->second, &message) != SQLITE_DONE) rc = SQLITE_ERROR;
    }
    if (rc == SQLITE_OK && sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        message = sqlite3_errmsg(db_.get());
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        if (sqlite3_get_autocommit(db_.get()) == 0) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        lastFailure_ = message;
        return false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    busyReported_ = false;
    Debug::Log(Concat("preferences: saved ", count, " kept change", count == 1 ? "" : "s", " to ", path_.string()));
    return true;
}

void PrefsStore::RetryPendingWrites() {
    if (pendingWrites() == 0) return;
    auto now = std::chrono::steady_clock::now();
    if (now - lastRetry_ < kRetrySpacing) return;
    lastRetry_ = now;
    FlushPendingWrites();
}

bool PrefsStore::write(std::string_view key, const Value& value) {
    return change(key, value, false);
}

PrefsStore::Value& PrefsStore::remember(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) return values_.emplace(std::string(key), std::move(value)).first->second;
    it->second = std::move(value);
    return it->second;
}

template <typename T>
const T* PrefsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = find<int>(key);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = find<float>(key);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, const std::string& defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : defaultValue;
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    return write(key, remember(key, Value(value)));
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    return write(key, remember(key, Value(value)));
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    return write(key, remember(key, Value(std::in_place_type<std::string>, value)));
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return change(key, std::nullopt, false);
}

bool PrefsStore::DeleteAll() {
    values_.clear();
    return change({}, std::nullopt, true);
}

std::vector<std::pair<std::string, std::string>> PrefsStore::Entries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        std::string text;
        if (const int* i = std::get_if<int>(&value)) {
            text = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
            text.assign(buffer, result.ptr);
        } else {
            text = std::get<std::string>(value);
        }
        entries.emplace_back(key, std::move(text));
    }
    return entries;
}

}  // namespace quarry
