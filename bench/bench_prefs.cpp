// One preference write through the store against a bare SQLite upsert with the same
// settings (WAL, synchronous=NORMAL, prepared statement, one transaction per write,
// same table), timed in the same run. ratio_vs_sqlite = store time / bare time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/prefs/PrefsStore.h"

namespace quarry {
namespace {

// Times the same integer write through the preference store and through a hand-prepared SQLite
// statement, each on its own database in a per-process temporary directory. Every benchmark
// iteration performs one write on each side with the same key and value, so both totals cover the
// same number of writes. Only the store's time is reported as the iteration time; the bare time
// shows up in the counters alone.
class BareUpsert {
public:
    explicit BareUpsert(const std::filesystem::path& file) {
        // The && chain stops at the first failure, and its order matters: the upsert can only be
        // prepared once the table exists.
        ok_ = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db_,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
                           " value) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db_,
                                 "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                                 "DO UPDATE SET type = excluded.type, value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
    }
    ~BareUpsert() {
        // The statement must go first, because sqlite3_close refuses to close a connection that
        // still has unfinalized statements. Both calls accept null, so a failed open or prepare
        // needs no special case.
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    BareUpsert(const BareUpsert&) = delete;
    BareUpsert& operator=(const BareUpsert&) = delete;

    bool ok() const { return ok_; }
    bool write(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so key must outlive the
        // step below.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, value);
        int rc = sqlite3_step(upsert_);
        // Resetting makes the statement ready for the next bind and step. The step's result is
        // saved beforehand, and SQLITE_DONE means success because an upsert returns no rows.
        sqlite3_reset(upsert_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool ok_ = false;
};

void BM_PrefsWrite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("quarry-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        auto store = PrefsStore::OpenFile(dir / "store");
        BareUpsert bare(dir / "bare.sqlite3");
        if (!store->persistent() || !bare.ok()) {
            state.SkipWithError("cannot open the benchmark databases");
            return;
        }
        using Clock = std::chrono::steady_clock;
        const std::string key = "Coins";
        Clock::duration ours{}, baseline{};
        int value = 0;
        bool failed = false;
        for (auto _ : state) {
            ++value;
            // Alternate the order so neither side always runs right after the other's write.
            Clock::duration oursNow, bareNow;
            // The value starts at 1, so the first iteration runs the bare write first, the second
            // the store, and so on. The middle timestamp ends one measurement and starts the
            // other.
            if (value % 2 == 0) {
                auto t0 = Clock::now();
                // Unlike ||, |= still evaluates the write after an earlier failure.
                failed |= !store->SetInt(key, value);
                auto t1 = Clock::now();
                failed |= !bare.write(key, value);
                auto t2 = Clock::now();
                oursNow = t1 - t0;
                bareNow = t2 - t1;
            } else {
                auto t0 = Clock::now();
                failed |= !bare.write(key, value);
                auto t1 = Clock::now();
                failed |= !store->SetInt(key, value);
                auto t2 = Clock::now();
                bareNow = t1 - t0;
                oursNow = t2 - t1;
            }
            ours += oursNow;
            baseline += bareNow;
            state.SetIterationTime(std::chrono::duration<double>(oursNow).count());
        }
        if (failed) state.SkipWithError("a write failed");
        const double writes = static_cast<double>(state.iterations());
        const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / writes;
        const double bareUs = std::chrono::duration<double, std::micro>(baseline).count() / writes;
        state.counters["prefs_us"] = oursUs;
        state.counters["sqlite_us"] = bareUs;
        state.counters["ratio_vs_sqlite"] = bareUs > 0 ? oursUs / bareUs : 0.0;
    }
    // Both databases were closed by the end of the scope above; the error code overload keeps a
    // failed cleanup from throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PrefsWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarry
