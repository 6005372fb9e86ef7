#pragma once
// The game's command line.
#include <string>

#include "content/run/GameOptions.h"

namespace quarry::app {

/// What parsing decided: run with the options, or exit at once with `exitCode`.
struct ParseResult {
    GameOptions options;
    bool exitNow = false;
    int exitCode = 0;
    /// --icon: write the icon there instead of playing.
    std::string iconFile;
    int iconSize = 256;
};

/// Parses argv; --help and --version print and exit 0, a bad argument prints one line and exits 2.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace quarry::app
