// quarry: the game.
#include "app/CommandLine.h"
#include "content/run/Game.h"

int main(int argc, char** argv) {
    quarry::app::ParseResult parsed = quarry::app::ParseCommandLine(argc, argv);
    // Help and refused arguments leave here, before any part of the game starts.
    if (parsed.exitNow) return parsed.exitCode;
    return quarry::RunGame(parsed.options);
}
