// quarry-terrain: a generated file describes itself with the counts it was written with,
// and a damaged file is one line naming the field and byte, with exit code 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/terrain_tool/TerrainTool.h"
#include "platform/core/FileIO.h"
#include "platform/core/Statics.h"
#include "tests/terrain/TerrainTestKit.h"

namespace quarry {
namespace {

// What one run of the tool left behind. The tests expect code 0 for success, 1 for trouble with a
// file and 2 for bad arguments.
struct ToolRun {
    int code;
    std::string out, err;
};

// Runs the tool inside the test process, with string streams in place of the console. The
// arguments start at the subcommand, without a program name.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = app::RunTerrainTool(args, out, err);
    // A real process would drop its statics on exit. Here they would live on into the next run, so
    // they are reset after each one.
    SharedStatics::ResetAll();
    return {code, out.str(), err.str()};
}

// The lines that describe terrains ("terrain 0 ..."), as both commands print them.
std::vector<std::string> TerrainLines(const std::string& text) {
    // Drops the lines the two commands need not share. rfind with position 0 looks at the start of
    // the line alone, so "terrain " further in does not count.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("terrain ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(TerrainToolCli, InfoReportsWhatGenerateWrote) {
    terraintest::ScratchDir dir;
    const std::string file = dir / "t.dat";
    ToolRun made = Tool({"generate", file, "--resolution", "65", "--trees", "500", "--seed", "9"});
    ASSERT_EQ(made.code, 0) << made.err;
    ToolRun info = Tool({"info", file});
    ASSERT_EQ(info.code, 0) << info.err;
    // Checked first because two empty lists would also be equal and the comparison below would
    // pass without proving anything.
    ASSERT_EQ(TerrainLines(made.out).size(), 1u) << made.out;
    EXPECT_EQ(TerrainLines(info.out), TerrainLines(made.out));
    EXPECT_NE(info.out.find("height map 65"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("trees 500, splat images 2, detail layers 2"), std::string::npos) << info.out;

    // A truncated file: exit 1, one line with the field and the byte.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes, nullptr));
    // The cut falls inside detail layer 1, as the message below expects. Data added to the format
    // after that layer could move the cut to another field.
    bytes.resize(bytes.size() - 100);
    ASSERT_TRUE(WriteFileAtomic(file, bytes, nullptr));
    ToolRun truncated = Tool({"info", file});
    EXPECT_EQ(truncated.code, 1);
    // Nothing may be printed for the intact part, so the tool has to read the whole file before it
    // describes any of it.
    EXPECT_TRUE(truncated.out.empty());
    EXPECT_EQ(std::count(truncated.err.begin(), truncated.err.end(), '\n'), 1) << truncated.err;
    EXPECT_NE(truncated.err.find("detail layer 1 at byte "), std::string::npos) << truncated.err;
}

TEST(TerrainToolCli, BadArgumentsAndMissingFiles) {
    terraintest::ScratchDir dir;
    EXPECT_EQ(Tool({}).code, 2);
    EXPECT_EQ(Tool({"generate"}).code, 2);
    EXPECT_EQ(Tool({"generate", dir / "x.dat", "--resolution", "5"}).code, 2);
    EXPECT_EQ(Tool({"generate", dir / "x.dat", "--trees", "-1"}).code, 2);
    EXPECT_EQ(Tool({"--help"}).code, 0);
    // The command line is well formed here, so the code is 1 and not 2.
    ToolRun missing = Tool({"info", dir / "absent.dat"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("absent.dat"), std::string::npos);
    ToolRun unwritable = Tool({"generate", dir / "no/such/folder/t.dat", "--resolution", "17", "--trees", "1"});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos) << unwritable.err;
}

// Each bad argument gets one short line that says what is wrong with it.
TEST(TerrainToolCli, BadArgumentsAreNamedForWhatTheyAre) {
    terraintest::ScratchDir dir;
    const std::string file = dir / "x.dat";
    // message is a fragment to look for in the error text, not the whole line.
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "a subcommand is required: generate or info"},
        {{"frobnicate", file}, "unknown subcommand 'frobnicate' (generate or info)"},
        {{"--bogus", "info", file}, "unknown option '--bogus' before the subcommand"},
        {{"info", file, "--bogus"}, "--bogus"},
        {{"generate", file, "--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        {{"generate", file, "--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is not a whole number"},
        {{"generate", file, "--seed", "1.5"}, "--seed: '1.5' is not a whole number"},
    };
    for (const auto& c : cases) {
        ToolRun run = Tool(c.args);
        SCOPED_TRACE(run.err);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        // The limit includes the newline and leaves no room for a usage text after the message.
        EXPECT_LT(run.err.size(), 160u);
        // Arguments must be rejected before the output file is created.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // The largest seed itself, 2^64 - 1, must be accepted, and so must a count of zero trees.
    ToolRun largest = Tool({"generate", file, "--seed", "18446744073709551615", "--resolution", "17", "--trees", "0"});
    EXPECT_EQ(largest.code, 0) << largest.err;
}

// Opening a FIFO for reading normally blocks until a writer appears, so the tool must refuse it by
// its type without waiting.
TEST(TerrainToolCli, InfoRefusesAFifoAtOnce) {
    terraintest::ScratchDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Something must open the other end if the tool wrongly waits for a writer, or the test would hang.
    std::atomic<bool> done{false};
    std::thread unblock([&] {
        // Waits up to 40 x 50 ms = 2 s. That is beyond the 1 s limit checked at the end, so a run
        // that had to be rescued still fails.
        for (int i = 0; i < 40 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done) return;
        // With O_NONBLOCK this open fails at once if nobody is reading, so the helper thread
        // cannot hang itself. If the tool is waiting, the open releases it and the close gives it
        // end of file.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    auto start = std::chrono::steady_clock::now();
    ToolRun run = Tool({"info", fifo});
    auto took = std::chrono::steady_clock::now() - start;
    // Set before the join, which would otherwise last the rest of the 2 s.
    done = true;
    unblock.join();
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    EXPECT_LT(took, std::chrono::seconds(1));
}

}  // namespace
}  // namespace quarry
