// The store when another process holds it, or when it cannot be written: the game never
// waits on it, keeps what it could not write and writes it later, reads what is there, and
// says once when progress cannot be saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/prefs/PrefsTestFiles.h"
#include "tests/prefs/ScratchDir.h"

namespace quarry {
namespace {

namespace fs = std::filesystem;
using prefstest::QueryOne;
using Clock = std::chrono::steady_clock;

// Another process's connection that holds the write lock while it lives.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLockHolder() { Release(); }
    WriteLockHolder(const WriteLockHolder&) = delete;
    WriteLockHolder& operator=(const WriteLockHolder&) = delete;
    bool held() const { return held_; }
    void Release() {
        if (db_ && held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = false;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

std::string Stored(const fs::path& file, const std::string& key) {
    return QueryOne(file, "SELECT value FROM prefs WHERE key = '" + key + "'");
}

TEST(PrefsContentionTest, ABusyStoreNeverMakesTheGameWaitAndLosesNothing) {
    prefstest::ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenFile(dir.path());
    ASSERT_TRUE(store->SetInt("Coins", 100));
    ASSERT_TRUE(store->SetInt("Gone", 1));
    {
        WriteLockHolder other(file);
        ASSERT_TRUE(other.held());
        LogCapture log;
        auto start = Clock::now();
        EXPECT_FALSE(store->SetInt("Coins", 600));
        EXPECT_FALSE(store->SetInt("Coins", 1100));
        EXPECT_FALSE(store->SetString("2", "Unlocked"));
        EXPECT_FALSE(store->DeleteKey("Gone"));
        store->FlushPendingWrites();
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200)) << "no write waits on the lock";
        EXPECT_EQ(store->GetInt("Coins"), 1100) << "the game goes on with what it shows";
        EXPECT_EQ(store->pendingWrites(), 3u);
        EXPECT_EQ(log.count("is busy"), 1) << "said once, not for every write";
    }
    LogCapture log;
    EXPECT_TRUE(store->FlushPendingWrites());
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(Stored(file, "Coins"), "1100");
    EXPECT_EQ(Stored(file, "2"), "Unlocked");
    EXPECT_EQ(Stored(file, "Gone"), "") << "the kept delete was made too";
    EXPECT_TRUE(log.contains("saved 3 kept changes"));
}

TEST(PrefsContentionTest, KeptWritesGoOutWithTheNextWriteOrAtClose) {
    prefstest::ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    auto store = PrefsStore::OpenFile(dir.path());
    {
        WriteLockHolder other(file);
        store->SetInt("Coins", 500);
        store->DeleteAll();
        store->SetInt("TotalScore", 70);
    }
    // The next write carries the kept ones in the same transaction, also one of a kept key.
    EXPECT_TRUE(store->SetInt("TotalScore", 70));
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_TRUE(store->SetInt("Sniper", 2));
    EXPECT_EQ(Stored(file, "TotalScore"), "70");
    EXPECT_EQ(Stored(file, "Sniper"), "2");
    EXPECT_EQ(Stored(file, "Coins"), "") << "the delete of every entry came after it";

    {
        WriteLockHolder other(file);
        store->SetInt("Coins", 900);
    }
    store.reset();  // closing writes what is still kept
    EXPECT_EQ(Stored(file, "Coins"), "900");
}

TEST(PrefsContentionTest, WritesThatNeverGetThroughAreReportedAtClose) {
    prefstest::ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    auto store = PrefsStore::OpenFile(dir.path());
    WriteLockHolder other(file);
    store->SetInt("Coins", 500);
    LogCapture log;
    store->closeWait = std::chrono::milliseconds(50);
    store.reset();
    EXPECT_TRUE(log.contains("1 change could not be saved")) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(log.contains("\"Coins\""));
}

TEST(PrefsContentionTest, RetriesFromTheFrameLoopAreSpacedOut) {
    prefstest::ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    auto store = PrefsStore::OpenFile(dir.path());
    {
        WriteLockHolder other(file);
        store->SetInt("Coins", 500);
    }
    store->RetryPendingWrites();
    if (store->pendingWrites() != 0) {
        std::this_thread::sleep_for(PrefsStore::kRetrySpacing + std::chrono::milliseconds(20));
        store->RetryPendingWrites();
    }
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(Stored(file, "Coins"), "500");
}

// A full disk (a file-size limit here) is kept and retried like a lock: the value is written
// once there is room. Run in a child, whose limit cannot reach the rest of the suite.
TEST(PrefsContentionTest, AFullDiskKeepsTheWriteUntilThereIsRoom) {
    prefstest::ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        Debug::SetConsoleEcho(false);
        auto store = PrefsStore::OpenFile(dir.path());
        bool ok = store->SetInt("Coins", 100);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &tight);
        LogCapture log;
        ok = ok && !store->SetString("big", std::string(256 * 1024, 'x')) && store->pendingWrites() == 1 &&
             log.contains("cannot be written now") && store->GetString("big").size() == 256 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &old);
        ok = ok && store->FlushPendingWrites();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(QueryOne(file, "SELECT length(value) FROM prefs WHERE key = 'big'"), std::to_string(256 * 1024));
}

// A file held by a writer in the old rollback-journal mode cannot switch to a write-ahead
// log at start: the store still reads it and keeps its writes for later.
TEST(PrefsContentionTest, AStoreLockedAtStartIsReadAndWrittenLater) {
    prefstest::ScratchDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    ASSERT_TRUE(prefstest::ExecSql(file,
                                   "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                                   "WITHOUT ROWID; INSERT INTO prefs VALUES ('Coins', 'int', 4200)"));
    auto other = std::make_unique<WriteLockHolder>(file);
    ASSERT_TRUE(other->held());
    LogCapture log;
    auto store = PrefsStore::OpenFile(dir.path());
    EXPECT_EQ(store->GetInt("Coins"), 4200) << "the player's progress is there";
    store->SetInt("Coins", 4700);
    other.reset();
    EXPECT_TRUE(store->FlushPendingWrites());
    EXPECT_EQ(Stored(file, "Coins"), "4700");
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.corrupt-1"));
}

// Sets the immutable attribute on a file or folder while it lives (even root cannot write
// then), the way a read-only file system behaves. Not every file system or user can.
class Immutable {
public:
    explicit Immutable(const fs::path& path) : path_(path) { ok_ = set(true); }
    ~Immutable() {
        if (ok_) set(false);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool ok() const { return ok_; }

private:
    bool set(bool on) {
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    fs::path path_;
    bool ok_ = false;
};

TEST(PrefsContentionTest, AnUnwritableStoreIsReadAndSaysOnceThatNothingIsSaved) {
    prefstest::ScratchDir dir;
    const fs::path data = dir / "data";
    {
        auto store = PrefsStore::OpenFile(data);
        store->SetInt("Coins", 4200);
        store->SetString("2", "Unlocked");
    }
    Immutable lockedFile(data / "prefs.sqlite3");
    Immutable lockedFolder(data);
    if (!lockedFile.ok() || !lockedFolder.ok()) GTEST_SKIP() << "cannot make files immutable here";
    LogCapture log;
    auto store = PrefsStore::OpenFile(data);
    EXPECT_EQ(store->GetInt("Coins"), 4200) << "the intact file is read, not replaced by an empty profile";
    EXPECT_EQ(store->GetString("2"), "Unlocked");
    EXPECT_FALSE(store->SetInt("Coins", 4700));
    EXPECT_EQ(store->GetInt("Coins"), 4700) << "the run plays on";
    store->SetInt("TotalScore", 10);
    EXPECT_EQ(log.count("progress cannot be saved"), 1) << "said once";
    store.reset();
    EXPECT_EQ(log.count("could not be saved"), 0) << "nothing more to say at close";
}

}  // namespace
}  // namespace quarry
