// Whole-file writes and reads against the file system's awkward cases: planted links,
// special files, concurrent writers, a killed writer's leftovers, FIFOs.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileIO.h"
#include "tests/support/ScratchDir.h"

namespace quarry {
namespace {

namespace fs = std::filesystem;

// Exercises whole-file writes, reads and their pre-checks on a real file system, with a scratch
// folder for each test. File contents and sorted folder listings are compared whole, so a test
// sees both what the target holds and whether anything extra was left beside it. A failed read
// comes back as text starting with "unreadable: ", so it cannot pass for an empty file. Cases that
// might block or that lower a process limit run in a forked child, whose exit status 0 tells the
// parent that the expected refusal happened.
std::string ReadText(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, &error)) return "unreadable: " + error;
    return std::string(bytes.begin(), bytes.end());
}

// The directory iterator gives entries in no fixed order, so they are sorted to compare with a
// literal list. Dot files are included, which is what makes a leftover such as ".save.dat.….tmp"
// visible.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A pid that no process has: a child that has already been reaped.
pid_t DeadPid() {
    pid_t child = ::fork();
    // _exit skips the exit handlers and stdio buffers the child copied from the test process; a
    // plain exit could print buffered output twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Until waitpid reaped it, the ended child was a zombie and its pid still counted as existing.
    return child;
}

TEST(FileIOTest, WriteNeverFollowsALinkPlantedBesideTheTarget) {
    testing::ScratchDir dir("quarry-fileio");
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before the next step.
    std::ofstream(dir / "victim") << "keep";
    // The old fixed temporary name, planted as a link to another file.
    fs::create_symlink(dir / "victim", dir / "save.dat.tmp");
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(dir / "save.dat", std::string("new"), &error)) << error;
    // Opening the planted link for writing would have gone through it and replaced "keep".
    EXPECT_EQ(ReadText(dir / "victim"), "keep");
    EXPECT_EQ(ReadText(dir / "save.dat"), "new");
}

TEST(FileIOTest, TargetsThatAreNotRegularFilesAreRefusedAndKept) {
    testing::ScratchDir dir("quarry-fileio");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "real") << "real";
    fs::create_symlink(dir / "real", dir / "link");
    // "link" points at a regular file, so its refusal has to come from looking at the link itself
    // and not at what it leads to.
    for (const char* name : {"fifo", "folder", "link"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(dir / name, std::string("x"), &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_FALSE(CheckWritableTarget(dir / name, &error));
    }
    // symlink_status does not follow links; plain status would describe "real" when asked about
    // "link".
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link")));
    EXPECT_EQ(ReadText(dir / "real"), "real");
    std::string error;
    // (No test writes to a real device: as root, a regression would replace it.)
    EXPECT_FALSE(CheckWritableTarget(dir / "missing/file", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_TRUE(CheckWritableTarget(dir / "new-file", &error)) << error;
    EXPECT_TRUE(CheckWritableTarget(dir / "real", &error)) << error;
    // "new-file" is absent from the list: checking a target must not create it, and the refused
    // writes must leave no temporaries.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fifo", "folder", "link", "real"}));
}

TEST(FileIOTest, ConcurrentWritersOfOneTargetAllSucceed) {
    testing::ScratchDir dir("quarry-fileio");
    const fs::path target = dir / "shared.dat";
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w) {
        writers.emplace_back([&, w] {
            // Each thread fills 64 KiB with its own letter, 'a' to 'h', so a file mixed from two
            // writers would show a second letter.
            std::string payload(64 * 1024, static_cast<char>('a' + w));
            for (int i = 0; i < 10; ++i) {
                std::string error;
                if (!WriteFileAtomic(target, payload, &error)) {
                    ++failures;
                    ADD_FAILURE() << error;
                }
            }
        });
    }
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failures.load(), 0);
    std::string text = ReadText(target);
    // Fatal, because the next check reads text[0]; it also catches the short "unreadable" message
    // of a failed read.
    ASSERT_EQ(text.size(), 64u * 1024);
    EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos) << "one writer's whole file";
    // After 80 writes by eight threads of one process, no temporary may remain.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shared.dat"});
}

TEST(FileIOTest, LeftoversOfAKilledWriterAreRemovedByTheNextWrite) {
    testing::ScratchDir dir("quarry-fileio");
    const std::string dead = std::to_string(DeadPid());
    const std::string alive = std::to_string(::getpid());
    // A killed writer's temporary file, the old fixed name, and a live writer's file.
    for (const std::string& name : {".save.dat." + dead + ".a1b2c3.tmp", std::string("save.dat.tmp"),
                                    ".save.dat." + alive + ".d4e5f6.tmp", std::string(".other.dat.1.xyz.tmp")})
        std::ofstream(dir / name) << std::string(1000, 'x');
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(dir / "save.dat", std::string("new"), &error)) << error;
    // The dead pid's file and the fixed name are gone. The file carrying this process's own pid
    // stays because its writer still runs, and ".other.dat" stays because it belongs to another
    // target.
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{".other.dat.1.xyz.tmp", ".save.dat." + alive + ".d4e5f6.tmp", "save.dat"}));
}

TEST(FileIOTest, WriteFailuresNameTheRealCause) {
    testing::ScratchDir dir("quarry-fileio");
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir / "no-folder/save.dat", std::string("x"), &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // The message has to name the folder as well as the system's reason.
    EXPECT_NE(error.find((dir / "no-folder").string()), std::string::npos) << error;
}

// A full disk, as a file-size limit makes it: the write fails with the real cause, the old
// file stays whole and no temporary file is left.
TEST(FileIOTest, AFullDiskLeavesTheOldFileAndNoTemporary) {
    testing::ScratchDir dir("quarry-fileio");
    std::ofstream(dir / "save.dat") << "old";
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privilege.
    pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both 4096 bytes, so the 65536-byte payload fails part way. With
        // SIGXFSZ ignored, the write returns an error instead of the signal ending the child.
        struct rlimit limit {
            4096, 4096
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool failed = !WriteFileAtomic(dir / "save.dat", std::string(64 * 1024, 'x'), &error) &&
                      error.find("File too large") != std::string::npos;
        ::_exit(failed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadText(dir / "save.dat"), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"save.dat"});
}

TEST(FileIOTest, ReadingAFifoIsRefusedAtOnce) {
    testing::ScratchDir dir("quarry-fileio");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Run in a child so that a reader that blocks fails the test instead of hanging it.
    pid_t child = ::fork();
    if (child == 0) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool refused = !ReadWholeFile(dir / "fifo", bytes, &error) &&
                       error.find("not a regular file") != std::string::npos &&
                       !CheckReadableFile(dir / "fifo", &error);
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so this polls for up to 100 × 50 ms, about
    // five seconds, and stops early once the child is reaped.
    for (int waited = 0; waited < 100 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // If the loop has already reaped the child, this call returns -1 and leaves status as it was;
    // 0 means that it is still running.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "reading a FIFO blocked";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string error;
    EXPECT_FALSE(CheckReadableFile(dir / "missing", &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    std::ofstream(dir / "plain") << "x";
    EXPECT_TRUE(CheckReadableFile(dir / "plain", &error)) << error;
}

}  // namespace
}  // namespace quarry
