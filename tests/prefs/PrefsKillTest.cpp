// A write that has returned must survive a SIGKILL of the process at any moment.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/prefs/PrefsTestFiles.h"
#include "tests/prefs/ScratchDir.h"

namespace quarry {
namespace {

std::string keyOf(int round, int i) {
    return "round" + std::to_string(round) + "-" + std::to_string(i);
}

// The child writes round<r>-1, -2, ... and reports each number once its write returned.
// It never returns into the test framework.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& dir, int round, int reportFd) {
    auto store = PrefsStore::OpenFile(dir);
    if (!store->persistent()) ::_exit(3);
    for (int i = 1; i < 1'000'000; ++i) {
        if (!store->SetInt(keyOf(round, i), i)) ::_exit(4);
        if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(5);
    }
    ::_exit(6);
}

TEST(PrefsKillTest, ReturnedWritesSurviveSigkill) {
    prefstest::ScratchDir dir;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(dir.path(), round, fds[1]);
        }
        ::close(fds[1]);

        // Kill at a different point each round; keep reading what was reported until
        // the pipe closes, so `lastReported` is the child's final report.
        const int killAfter = 100 + 250 * round;  // the later rounds cross a WAL checkpoint
        int lastReported = 0;
        bool killed = false;
        int buffer[64];
        for (;;) {
            pollfd watch{fds[0], POLLIN, 0};
            ASSERT_EQ(::poll(&watch, 1, 10000), 1) << "the writer stopped reporting";
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            ASSERT_EQ(n % static_cast<ssize_t>(sizeof(int)), 0);
            for (ssize_t k = 0; k < n / static_cast<ssize_t>(sizeof(int)); ++k) {
                ASSERT_EQ(buffer[k], lastReported + 1);
                lastReported = buffer[k];
            }
            if (!killed && lastReported >= killAfter) {
                ::kill(child, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        EXPECT_EQ(prefstest::QueryOne(dir / "prefs.sqlite3", "PRAGMA integrity_check"), "ok");
        LogCapture log;
        auto store = PrefsStore::OpenFile(dir.path());
        EXPECT_TRUE(log.lines().empty());
        for (int i = 1; i <= lastReported; ++i) {
            ASSERT_EQ(store->GetInt(keyOf(round, i), -1), i) << "reported write " << i << " was lost";
        }
        // At most the one write in flight when the kill came may be there unreported.
        EXPECT_FALSE(store->HasKey(keyOf(round, lastReported + 2)));
    }
}

}  // namespace
}  // namespace quarry
