#pragma once
// One run of the game: the engine with its systems, the scenes, and the frame loop.
#include <optional>
#include <string>

namespace quarry {

struct GameSettings {
    bool headless = false;
    bool autoplay = false;
    /// With autoplay: play from the menu until the last level is cleared.
    bool campaign = false;
    bool printPrefs = false;
    /// The whole engine log on standard error (otherwise its warnings and errors only).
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

/// Runs the game to its end; returns the process exit code (0 normal end, 1 internal error).
int RunGame(const GameSettings& settings);

}  // namespace quarry
