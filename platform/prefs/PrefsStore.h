#pragma once
// The persistent preference store: integers, floats and strings by key.
//
// Backed by one SQLite file in WAL mode with synchronous=NORMAL. Every value is loaded
// into memory when the file is opened, reads never touch the disk, and every change is
// written through at once in its own transaction, so a change that has returned true
// survives a crash or a kill of the process (only an operating-system crash can lose the
// last one). Writes never wait on another process's lock: a change that cannot be written
// now is kept and written later, and one that never could be is reported when the store
// closes.
//
// Table: prefs(key TEXT PRIMARY KEY, type TEXT, value) WITHOUT ROWID. `type` is "int",
// "float" or "string" and decides how a row is read; `value` has no declared type so
// SQLite keeps what was bound (INTEGER, REAL, TEXT) instead of converting it. SQLite
// stores a NaN as NULL, so a float row holding NULL reads back as NaN.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quarry {

class PrefsStore {
public:
    /// Opens or creates `dataDir`/prefs.sqlite3 (creating the folder if needed). A file
    /// that is not a database, fails its integrity check or has another layout is moved
    /// aside to prefs.sqlite3.corrupt-N and a fresh file is started. When no file can be
    /// used at all, the store keeps values in memory only. Either way an error is logged
    /// and a working store is returned.
    static std::unique_ptr<PrefsStore> OpenFile(const std::filesystem::path& dataDir);
    /// A store that keeps its values in memory only.
    static std::unique_ptr<PrefsStore> InMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// Absent keys, and keys holding another type, read as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = std::string()) const;

    /// Each change takes effect for later reads at once. The result says whether it also
    /// reached the file (always true for a memory-only store). A change that cannot be
    /// written now is kept and written later (see FlushPendingWrites); a store read from a
    /// file that cannot be written said so when it was opened and keeps changes in memory.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    /// Every entry sorted by key, the value as text: integers plain, floats in the
    /// shortest form that reads back to the same float, strings as they are.
    std::vector<std::pair<std::string, std::string>> Entries() const;

    /// Writes that could not be made when asked (another process held the store) are kept,
    /// newest value per key, and go out with the next write or a retry. True when nothing
    /// is kept afterwards. Never waits on a lock.
    bool FlushPendingWrites();
    /// The frame loop's call: FlushPendingWrites at most once per kRetrySpacing.
    void RetryPendingWrites();
    static constexpr std::chrono::milliseconds kRetrySpacing{250};
    /// Changes kept for a later write.
    std::size_t pendingWrites() const { return pending_.size() + (pendingDeleteAll_ ? 1 : 0); }
    /// How long closing the store may wait for a lock to write what is still kept.
    std::chrono::milliseconds closeWait{2000};

    /// True when changes are written to a file.
    bool persistent() const { return db_ != nullptr; }
    /// The database file; empty for a memory-only store.
    const std::filesystem::path& path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    enum class OpenOutcome { Ok, Damaged, Unavailable };

    PrefsStore() = default;
    OpenOutcome open(const std::filesystem::path& file, std::string* reason);
    int loadAll();
    bool loadReadOnly(const std::filesystem::path& file, std::string* reason);
    bool write(std::string_view key, const Value& value);
    /// Writes one change (a value, a delete, or with `all` the delete of every entry), or
    /// keeps it for later when it cannot be written now.
    bool change(std::string_view key, std::optional<Value> value, bool all);
    int bindAndRun(std::string_view key, const std::optional<Value>& value, std::string* message);
    int runStatement(sqlite3_stmt* statement, int bindResult, std::string* message);
    template <typename T>
    const T* find(std::string_view key) const;
    Value& remember(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> values_;
    // Kept writes: a value to store, or none for a delete; a delete of every entry comes first.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    std::chrono::steady_clock::time_point lastRetry_{};
    std::string lastFailure_;
    bool lastFailureBusy_ = false;
    bool busyReported_ = false;
    // Read from a file that cannot be written: changes stay in memory.
    bool readOnly_ = false;
    std::filesystem::path path_;
    // Declared before the statements so that they are finalized first.
    Database db_;
    Statement upsert_;
    Statement deleteOne_;
    Statement deleteAll_;
};

}  // namespace quarry
