// The engine log's sinks: captures see every line, the console only warnings and errors
// (everything when verbose), the log file every line within its size. Outside text (names
// from a replay file, paths, messages quoting a file) reaches the log only with its control
// characters escaped, so a file can neither forge log lines nor send escape sequences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/core/Log.h"

namespace quarry {
namespace {

// Checks where Debug sends a line and in what form: to a capture, to the console streams, to a
// size-limited file with an older one beside it, and through the escaping of control characters.
// Verbose mode, console echo and the open log file are set by static calls and outlast a test, so
// a test that changes one sets it back. Log files are read back whole, and one that cannot be
// opened reads as an empty string.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogTest, PlainLinesStayOffTheConsoleUnlessVerboseAndWarningsGoToStandardError) {
    LogCapture capture;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Debug::Log("GAME MANAGER DEER : 3");
    Debug::LogWarning("a warning");
    // Switched on for one line only, so "said aloud" reaches standard error while the earlier
    // plain line does not.
    Debug::SetVerbose(true);
    Debug::Log("said aloud");
    Debug::SetVerbose(false);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "") << "standard output is left to what callers parse";
    // The exact match also proves that the first plain line was left out and that a plain line
    // gets no prefix.
    EXPECT_EQ(err, "warning: a warning\nsaid aloud\n");
    EXPECT_EQ(capture.count("GAME MANAGER DEER : 3"), 1) << "captures see every line, spelled as logged";
    EXPECT_TRUE(capture.contains("warning: a warning"));
}

TEST(LogTest, TheLogFileTakesEveryLineAndStaysWithinItsSize) {
    // The pid keeps test processes running at the same time apart; the removal below clears what
    // an earlier process with the same pid may have left.
    auto dir = std::filesystem::temp_directory_path() / ("quarry-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "quarry.log";
    ASSERT_TRUE(Debug::OpenLogFile(path, 200));
    Debug::SetConsoleEcho(false);
    // The text alone comes to 1790 bytes, so a 200-byte limit forces the file to be rolled over
    // several times.
    for (int i = 0; i < 100; ++i) Debug::Log("line " + std::to_string(i) + " of the log");
    Debug::LogError("the last word");
    Debug::SetConsoleEcho(true);
    Debug::CloseLogFile();
    std::string now = Slurp(path), before = Slurp(path.string() + ".1");
    EXPECT_LE(std::filesystem::file_size(path), 200u);
    EXPECT_LE(std::filesystem::file_size(path.string() + ".1"), 200u);
    EXPECT_NE(now.find("error: the last word\n"), std::string::npos);
    EXPECT_NE(before.find("line 9"), std::string::npos) << "the lines before it are kept in the older file";
    EXPECT_EQ(before.find("line 0 "), std::string::npos) << "older ones are dropped";

    // Reopened, it goes on where it was.
    ASSERT_TRUE(Debug::OpenLogFile(path, 200));
    Debug::SetConsoleEcho(false);
    Debug::Log("again");
    Debug::SetConsoleEcho(true);
    Debug::CloseLogFile();
    EXPECT_NE(Slurp(path).find("again\n"), std::string::npos);
    // The parent folders do not exist, and opening the log is expected to fail rather than create
    // them.
    EXPECT_FALSE(Debug::OpenLogFile(dir / "no" / "such" / "folder.log"));
    std::filesystem::remove_all(dir);
}

TEST(LogTest, ControlCharactersAreEscaped) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text, \"quoted\" and caf\xC3\xA9", "plain text, \"quoted\" and caf\xC3\xA9"},
        {"name\nerror: forged line", "name\\x0aerror: forged line"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"cr\rtab\tdel\x7f", "cr\\x0dtab\\x09del\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"C1 CSI \xC2\x9B"
         "31m",
         "C1 CSI \\u009b31m"},
        {"lone high bytes \x9b\xff", "lone high bytes \x9b\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(EscapeControl(c.in), c.out);
    }
}

TEST(LogTest, EveryLogLineIsEscaped) {
    LogCapture log;
    Debug::Log("replay name \"a\nwarning: forged\"");
    Debug::LogWarning("bad \x1b[31mred");
    Debug::LogError("tab\there");
    // Three calls must give three lines, even though the first message holds a newline. It is
    // fatal because the lines are indexed next.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "replay name \"a\\x0awarning: forged\"");
    // The prefix is added by LogWarning, while the escape byte inside the message is spelled out.
    EXPECT_EQ(log.lines()[1], "warning: bad \\x1b[31mred");
    EXPECT_EQ(log.lines()[2], "error: tab\\x09here");
}

}  // namespace
}  // namespace quarry
