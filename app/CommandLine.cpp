#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "catalog/Campaign.h"

#include "app/OptionChecks.h"
#include "platform/core/Log.h"

namespace quarry::app {

namespace {

CLI::Validator Checked(std::string (*problem)(const std::string&), const char* what) {
    return CLI::Validator([problem](std::string& text) { return problem(text); }, what);
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    GameOptions& o = result.options;
    CLI::App cli{"Quarry: a first-person hunting game"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    cli.set_version_flag("--version", std::string("quarry ") + QUARRY_VERSION, "Print the game's version and exit");
    cli.add_option("--icon", result.iconFile, "Write the game's icon to this PNG file and exit");
    cli.add_option("--icon-size", result.iconSize, "Pixels a side of the --icon picture (16 to 1024)")
        ->check(CLI::Range(16, 1024));
    cli.add_flag("--headless", o.headless, "Run without window or sound, at a fixed 1/60 s frame step");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play through the named inputs, as a player would");
    const std::string levels = std::to_string(kLevelCount), rifles = std::to_string(kRifleCount);
    cli.add_flag("--campaign", o.campaign, "With --autoplay: play from the menu until level " + levels + " is cleared");
    cli.add_option("--level", o.level, "Start a hunt at this level directly, as the menu would (1 to " + levels + ")")
        ->check(CLI::Range(1, kLevelCount));
    cli.add_option("--rifle", o.rifle, "The rifle for --level (1 to " + rifles + ")")->check(CLI::Range(1, kRifleCount));
    cli.add_flag("--range", o.range, "Start in the training range (with --autoplay: the bot runs the course)");
    cli.add_flag("--fight", o.fight, "With --range: fight waves of soldiers (with --autoplay: the bot fights them)");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(Checked(FramesProblem, "FRAMES"));
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers");
    cli.add_option("--data-dir", o.dataDir, "Folder of the preference store and the terrain file")
        ->check(Checked(FolderNameProblem, "FOLDER"));
    cli.add_flag("--print-prefs", o.printPrefs, "Print every stored key as key=value at exit");
    cli.add_flag("--verbose", o.verbose, "Show the whole engine log on standard error, not only its warnings and errors");
    cli.add_option("--record", o.recordFile, "Record the input of every frame to this file")
        ->check(Checked(OutputFileProblem, "FILE"));
    cli.add_option("--replay", o.replayFile, "Replay the input recorded in this file")
        ->check(Checked(InputFileProblem, "FILE"));
    cli.add_option("--screenshot", o.screenshotFile, "Render through OpenGL and write the last frame as PNG")
        ->check(Checked(OutputFileProblem, "FILE"));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        result.exitNow = true;
        result.exitCode = 0;
        return result;
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        result.exitNow = true;
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::cerr << "quarry: " << EscapeControl(e.what()) << " (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
        return result;
    }
    if (!o.recordFile.empty() && !o.replayFile.empty()) {
        std::cerr << "quarry: --record and --replay cannot be used together (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
    } else if (o.rifle && !o.level) {
        std::cerr << "quarry: --rifle needs --level (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
    } else if (o.campaign && !o.autoplay) {
        std::cerr << "quarry: --campaign needs --autoplay (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
    } else if (o.range && (o.level || o.campaign)) {
        std::cerr << "quarry: --range cannot be used with --level or --campaign (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
    } else if (o.fight && !o.range) {
        std::cerr << "quarry: --fight needs --range (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
    } else if (o.campaign && o.level) {
        std::cerr << "quarry: --campaign and --level cannot be used together (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
    }
    return result;
}

}  // namespace quarry::app
