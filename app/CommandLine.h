#pragma once
// The game's command line.
#include "content/run/GameOptions.h"

namespace quarry::app {

/// What parsing decided: run with the options, or exit at once with `exitCode`.
struct ParseResult {
    GameOptions options;
    bool exitNow = false;
    int exitCode = 0;
};

/// Parses argv; --help prints usage and exits 0, a bad argument prints one line and exits 2.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace quarry::app
