#pragma once
// The game's command line.
#include <optional>
#include <string>

namespace quarry::app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool campaign = false;
    bool printPrefs = false;
    bool verbose = false;
    std::optional<long long> frames;
    std::optional<unsigned> seed;
    std::optional<int> level;
    std::optional<int> rifle;
    std::string dataDir;
    std::string recordFile;
    std::string replayFile;
    std::string screenshotFile;
};

/// What parsing decided: run with the options, or exit at once with `exitCode`.
struct ParseResult {
    Options options;
    bool exitNow = false;
    int exitCode = 0;
};

/// Parses argv; --help prints usage and exits 0, a bad argument prints one line and exits 2.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace quarry::app
