// quarry-terrain: the terrain file tool.
#include <iostream>
#include <string>
#include <vector>

#include "app/terrain_tool/TerrainTool.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    // The tool says what went wrong itself, in one line; the engine's log would repeat it.
    quarry::Debug::SetConsoleEcho(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return quarry::app::RunTerrainTool(args, std::cout, std::cerr);
}
