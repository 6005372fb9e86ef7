// quarry-terrain: a generated file describes itself with the counts it was written with,
// and a damaged file is one line naming the field and byte, with exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/terrain_tool/TerrainTool.h"
#include "platform/core/FileIO.h"
#include "platform/core/Statics.h"
#include "tests/terrain/TerrainTestKit.h"

namespace quarry {
namespace {

struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = app::RunTerrainTool(args, out, err);
    SharedStatics::ResetAll();
    return {code, out.str(), err.str()};
}

// The lines that describe terrains ("terrain 0 ..."), as both commands print them.
std::vector<std::string> TerrainLines(const std::string& text) {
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
    ASSERT_EQ(TerrainLines(made.out).size(), 1u) << made.out;
    EXPECT_EQ(TerrainLines(info.out), TerrainLines(made.out));
    EXPECT_NE(info.out.find("height map 65"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("trees 500, splat images 2, detail layers 2"), std::string::npos) << info.out;

    // A truncated file: exit 1, one line with the field and the byte.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes, nullptr));
    bytes.resize(bytes.size() - 100);
    ASSERT_TRUE(WriteFileAtomic(file, bytes, nullptr));
    ToolRun truncated = Tool({"info", file});
    EXPECT_EQ(truncated.code, 1);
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
    ToolRun missing = Tool({"info", dir / "absent.dat"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("absent.dat"), std::string::npos);
    ToolRun unwritable = Tool({"generate", dir / "no/such/folder/t.dat", "--resolution", "17", "--trees", "1"});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("cannot create"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace quarry
