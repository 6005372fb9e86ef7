// Opening a link: nothing for an empty address, a record in tests and headless runs, and
// in launch mode the platform's opener started with the address as its one argument,
// with no shell in between.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/services/UrlOpener.h"

namespace quarry {
namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    // Resetting on both sides matters because the launch test leaves the mode at Launch; without
    // it, the other test's expectation of Record and an empty request list would depend on the
    // order of the run.
    UrlOpenerTest() { SharedStatics::ResetAll(); }
    ~UrlOpenerTest() override { SharedStatics::ResetAll(); }
};

TEST_F(UrlOpenerTest, RecordsWhatItWouldOpenAndRefusesWhatAnOpenerWouldMisread) {
    EXPECT_EQ(UrlOpener::mode(), UrlOpenMode::Record) << "nothing is launched unless asked for";
    LogCapture log;
    EXPECT_FALSE(UrlOpener::Open(""));
    EXPECT_TRUE(UrlOpener::requests().empty());
    EXPECT_TRUE(log.lines().empty()) << "an empty address is not an error";

    EXPECT_TRUE(UrlOpener::Open("https://example.org/a b?c=1;d"));
    // The first two begin with a dash, which an opener could take for an option. The other two
    // each hold a control character, a newline and DEL (0x7f).
    for (const char* bad : {"--help", "-", "https://example.org/\nrm", "x\x7f"}) {
        EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
    }
    // One line per bad address makes four, and the empty address adds none. The one accepted
    // address is kept unchanged, with its space and semicolon.
    EXPECT_EQ(log.count("refused to open the address"), 4);
    ASSERT_EQ(UrlOpener::requests().size(), 1u);
    EXPECT_EQ(UrlOpener::requests()[0], "https://example.org/a b?c=1;d");
}

TEST_F(UrlOpenerTest, LaunchHandsTheAddressOverAsOneArgumentWithoutAShell) {
    // The process id keeps parallel runs apart, and clearing the directory first drops what an
    // earlier process with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("quarry-opener-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto seen = dir / "seen.txt";
    const auto marker = dir / "ran-a-shell";
    {
        // A stand-in opener that writes down how many arguments it got and the first one.
        std::ofstream opener(dir / UrlOpener::kOpener);
        // The script writes to a .tmp file and then renames it, so seen.txt appears only once it
        // is complete. The wait below tests only for existence and could otherwise read half a
        // record.
        opener << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << seen.string() << ".tmp'\nmv '"
               << seen.string() << ".tmp' '" << seen.string() << "'\n";
    }
    // The stream's block has ended, so the script is flushed and closed before it can be run;
    // owner_all includes the execute bit it needs.
    std::filesystem::permissions(dir / UrlOpener::kOpener, std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    UrlOpener::SetMode(UrlOpenMode::Launch);
    // A shell would act on the semicolon or the $(...) and create the marker file, while splitting
    // at spaces would raise the argument count above 1.
    const std::string address = "https://example.org/?q=1;touch " + marker.string() + " $(touch " +
                                marker.string() + ")&x='y'";
    EXPECT_TRUE(UrlOpener::Open(address));
    // Waits up to 500 × 10 ms = 5 s, so the test does not depend on Open waiting for the started
    // script.
    for (int i = 0; i < 500 && !std::filesystem::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(seen);
    std::stringstream got;
    got << in.rdbuf();
    // The script's printf puts the count and the first argument on separate lines and adds no
    // final newline, hence this exact text.
    EXPECT_EQ(got.str(), "1\n" + address);
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing in the address ran";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quarry
