/*
 * Builds the game's options from argv and decides whether the run goes ahead. CLI11 writes each
 * value straight into result.options while it parses, and checks that concern one value run in
 * that same step. Rules about pairs of options follow once parsing has succeeded, because they
 * need the values of both. Help ends with code 0 and a refused argument with code 2, each flagged
 * through exitNow.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "catalog/Campaign.h"

namespace quarry::app {

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    // The options below bind to fields of result through this reference, so cli.parse fills the
    // returned object with no copying step.
    GameOptions& o = result.options;
    CLI::App cli{"Quarry: a first-person hunting game"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    cli.add_flag("--headless", o.headless, "Run without window or sound, at a fixed 1/60 s frame step");
    cli.add_flag("--autoplay", o.autoplay, "Let the bot play through the named inputs, as a player would");
    // The help texts and the range checks use the same catalog counts, so they cannot disagree.
    const std::string levels = std::to_string(kLevelCount), rifles = std::to_string(kRifleCount);
    cli.add_flag("--campaign", o.campaign, "With --autoplay: play from the menu until level " + levels + " is cleared");
    cli.add_option("--level", o.level, "Start a hunt at this level directly, as the menu would (1 to " + levels + ")")
        ->check(CLI::Range(1, kLevelCount));
    cli.add_option("--rifle", o.rifle, "The rifle for --level (1 to " + rifles + ")")->check(CLI::Range(1, kRifleCount));
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers");
    cli.add_option("--data-dir", o.dataDir, "Folder of the preference store and the terrain file");
    cli.add_flag("--print-prefs", o.printPrefs, "Print every stored key as key=value at exit");
    cli.add_option("--record", o.recordFile, "Record the input of every frame to this file");
    cli.add_option("--replay", o.replayFile, "Replay the input recorded in this file")->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshotFile, "Render through OpenGL and write the last frame as PNG");
    try {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
        // would end with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        result.exitNow = true;
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::cerr << "quarry: " << e.what() << " (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
        return result;
    }
    // One chain, so a command line that breaks several rules gets one message: --campaign --level
    // 3 without --autoplay reports only the missing --autoplay. Accepted levels and rifles start
    // at 1, so a given one tests true.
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
    } else if (o.campaign && o.level) {
        std::cerr << "quarry: --campaign and --level cannot be used together (see --help)\n";
        result.exitNow = true;
        result.exitCode = 2;
    }
    return result;
}

}  // namespace quarry::app
