// quarry: the game.
#include "app/CommandLine.h"
#include "content/Game.h"

int main(int argc, char** argv) {
    quarry::app::ParseResult parsed = quarry::app::ParseCommandLine(argc, argv);
    if (parsed.exitNow) return parsed.exitCode;
    const quarry::app::Options& o = parsed.options;

    quarry::GameSettings settings;
    settings.headless = o.headless;
    settings.autoplay = o.autoplay;
    settings.campaign = o.campaign;
    settings.printPrefs = o.printPrefs;
    settings.verbose = o.verbose;
    settings.frames = o.frames;
    settings.seed = o.seed;
    settings.level = o.level;
    settings.rifle = o.rifle;
    settings.dataDir = o.dataDir;
    settings.recordFile = o.recordFile;
    settings.replayFile = o.replayFile;
    settings.screenshotFile = o.screenshotFile;
    return quarry::RunGame(settings);
}
