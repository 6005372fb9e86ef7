// quarry: the game.
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "content/art/GameIcon.h"
#include "content/run/Game.h"

int main(int argc, char** argv) {
    quarry::app::ParseResult parsed = quarry::app::ParseCommandLine(argc, argv);
    if (parsed.exitNow) return parsed.exitCode;
    if (!parsed.iconFile.empty()) {
        std::string error;
        if (quarry::GameIcon::Write(parsed.iconFile, parsed.iconSize, &error)) return 0;
        std::cerr << "quarry: cannot write the icon to '" << parsed.iconFile << "': " << error << "\n";
        return 1;
    }
    return quarry::RunGame(parsed.options);
}
