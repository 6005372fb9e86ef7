#pragma once
// What a run of the game is asked to do: the command line's options, parsed by the app
// and read by the run.
#include <optional>
#include <string>

namespace quarry {

struct GameOptions {
    /// No window or sound; a fixed 1/60 s frame step.
    bool headless = false;
    /// The bot plays through the named inputs, as a player would.
    bool autoplay = false;
    /// With autoplay: play from the menu until the last level is cleared.
    bool campaign = false;
    /// Print every stored key as key=value at exit.
    bool printPrefs = false;
    std::optional<long long> frames;
    std::optional<unsigned> seed;
    /// A hunt started directly, as the menu would (level 1 to 12, rifle 1 to 4).
    std::optional<int> level;
    std::optional<int> rifle;
    /// Folder of the preference store and the terrain file; empty: the default folder.
    std::string dataDir;
    std::string recordFile;
    std::string replayFile;
    /// Draw through OpenGL and write the last frame here as PNG.
    std::string screenshotFile;
};

}  // namespace quarry
