/*
 * Parses a subcommand and runs it, writing results to one stream and errors to the other.
 * Generating builds a small scene in an engine of its own, lets the terrain area create its
 * terrains and the generator work on them, then saves them to the file. Inspecting reads the
 * file's bytes and decodes them into records without setting up an engine here. Both paths end in
 * the same one-line description, so a file just written and a file read back are reported in the
 * same form.
 */
#include "app/terrain_tool/TerrainTool.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/StandardTerrain.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainArea.h"
#include "platform/terrain/TerrainGenerator.h"
#include "terrain/TerrainSerialization.h"

namespace quarry::app {
namespace {

// One line per terrain: what `info` prints and what `generate` reports having written.
std::string Describe(int index, const std::string& name, const TerrainData& d, int splatImages) {
    // The splat image count is passed in because the callers get it from different places:
    // Generate asks the terrain data, Info takes it from the file's record.
    Vector3 s = d.size();
    return Concat("terrain ", index, " \"", name, "\": data \"", d.name, "\", height map ", d.heightmapResolution(),
                  ", base map ", d.baseMapResolution(), ", splat map ", d.alphamapResolution(), ", detail ",
                  d.detailResolution(), " (", d.detailResolutionPerPatch(), " per patch), size ", s.x, " x ", s.y,
                  " x ", s.z, ", layers ", d.terrainLayers().size(), ", tree prototypes ", d.treePrototypes().size(),
                  ", detail prototypes ", d.detailPrototypes().size(), ", trees ", d.treeInstanceCount(),
                  ", splat images ", splatImages, ", detail layers ", d.detailPrototypes().size());
}

// Returns 0 after the file is saved and described, or 1 if the target is refused or the save
// fails.
int Generate(const std::string& file, int resolution, std::uint64_t seed, int trees, std::ostream& out,
             std::ostream& err) {
    // A file that cannot be written is reported before the generator runs.
    if (std::string why; !CheckWritableTarget(file, &why)) {
        err << "quarry-terrain: " << EscapeControl(file) << ": " << EscapeControl(why) << "\n";
        return 1;
    }
    // Lives until the function returns, so saving and describing run while the scene built here
    // still exists.
    Engine engine;
    std::vector<Ref<Terrain>> made;
    engine.Build([&] {
        GameObject& root = engine.CreateObject("Composition");
        auto& area = root.AddComponent<CompositionArea>();
        auto& tiles = engine.CreateObject("Terrain area", &root.transform()).AddComponent<TerrainArea>();
        area.terrainAreas.push_back(Ref<TerrainArea>(tiles));
        // The tiles take their resolutions and size from the same recipe the generator receives.
        // Changing one side alone would make the generator work from figures that differ from the
        // terrains it is given.
        TerrainRecipe recipe = StandardTerrain::Recipe(seed, resolution, trees);
        tiles.heightmapResolution = recipe.heightmapResolution;
        tiles.alphamapResolution = recipe.alphamapResolution;
        tiles.baseMapResolution = recipe.baseMapResolution;
        tiles.detailResolution = recipe.detailResolution;
        tiles.tileSize = recipe.size;
        auto& generator = engine.CreateObject("Generator").AddComponent<TerrainGenerator>();
        generator.recipe = recipe;
    });
    // The order matters: CreateTerrains makes the terrains from the settings above, the generator
    // runs next, and only then are the entries collected for saving. front() is valid because the
    // build step added one area.
    TerrainArea& tiles = *CompositionArea::Instance()->terrainAreas.front();
    tiles.CreateTerrains();
    TerrainGenerator::Instance()->Generate(true);
    for (const TerrainEntry& e : tiles.terrains) made.push_back(e.terrain);

    std::string why;
    // Nothing goes to out before this succeeds, so a "wrote" line means the save reported success.
    if (!TerrainSerialization::SaveTerrains(file, made, &why)) {
        err << "quarry-terrain: " << EscapeControl(file) << ": " << EscapeControl(why) << "\n";
        return 1;
    }
    out << "wrote " << file << "\n";
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Terrain& t = *made[i];
        out << Describe(static_cast<int>(i), t.gameObject().name, *t.terrainData, t.terrainData->alphamapTextureCount())
            << "\n";
    }
    return 0;
}

// Reads and decodes the whole file before printing, so a file that fails either step gives an
// error and no partial description.
int Info(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    // The size limit comes from the serialization code, which keeps an oversized file from being
    // loaded whole.
    if (!ReadWholeFile(file, bytes, &why, TerrainSerialization::kMaxFileBytes)) {
        err << "quarry-terrain: " << EscapeControl(why) << "\n";
        return 1;
    }
    std::vector<TerrainRecord> records;
    ReadError error;
    if (!TerrainSerialization::ReadTerrainFile(bytes, records, &error)) {
        err << "quarry-terrain: " << EscapeControl(file) << ": " << EscapeControl(error.text()) << "\n";
        return 1;
    }
    out << file << ": " << records.size() << (records.size() == 1 ? " terrain, " : " terrains, ") << bytes.size()
        << " bytes\n";
    for (std::size_t i = 0; i < records.size(); ++i)
        out << Describe(static_cast<int>(i), records[i].name, *records[i].data, records[i].splatImages) << "\n";
    return 0;
}

// What is wrong with the subcommand word, checked before parsing: the parser's own
// answer to an unknown word or a leading option is "A subcommand is required".
std::string SubcommandProblem(const std::vector<std::string>& args) {
    if (args.empty()) return "a subcommand is required: generate or info";
    const std::string& first = args.front();
    // Help and version pass although they are not subcommands; the parser answers them by
    // throwing, and RunTerrainTool turns that into exit code 0.
    if (first == "generate" || first == "info" || first == "-h" || first == "--help" || first == "--version") return {};
    // Catches options put too early: "--seed 5 generate FILE" is reported as unknown option
    // '--seed' before the subcommand.
    if (!first.empty() && first[0] == '-')
        return "unknown option '" + first + "' before the subcommand (generate or info)";
    return "unknown subcommand '" + first + "' (generate or info)";
}

// Accepts the text only if all of it is one unsigned 64-bit number. from_chars takes no minus sign
// for an unsigned type, so "-1" is refused instead of wrapping to a huge seed; "7x" fails because
// parsing stops at the x, and 18446744073709551616 fails as out of range.
std::string SeedProblem(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return "'" + text + "' is not a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max());
    return {};
}

}  // namespace

int RunTerrainTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App cli{"quarry-terrain: make and inspect terrain files"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    cli.set_version_flag("--version", std::string("quarry-terrain ") + QUARRY_VERSION,
                         "Print the tool's version and exit");
    // Exactly one subcommand must be given, which the choice after parsing relies on.
    cli.require_subcommand(1);

    std::string generateFile, infoFile;
    // CLI11 writes to these variables through references and leaves them alone when an option is
    // absent, so a plain "generate FILE" uses resolution 513, 1000 trees and seed 1.
    int resolution = 513, trees = 1000;
    std::uint64_t seed = 1;
    CLI::App* generate = cli.add_subcommand("generate", "Write a terrain file made by the generator");
    generate->add_option("FILE", generateFile, "The terrain file to write")->required();
    generate->add_option("--resolution", resolution, "Height-map samples a side (17 to 4097)")
        ->check(CLI::Range(17, 4097));
    generate->add_option("--seed", seed, "Seed of the generator (0 to 18446744073709551615)")
        ->check(CLI::Validator([](std::string& text) { return SeedProblem(text); }, "SEED"));
    generate->add_option("--trees", trees, "Trees to scatter (0 to 5000000)")->check(CLI::Range(0, 5'000'000));
    CLI::App* info = cli.add_subcommand("info", "Describe the terrains of a terrain file");
    info->add_option("FILE", infoFile, "The terrain file to read")->required();

    // Has to run before the parse, or the parser's less helpful answer would be printed first.
    if (std::string problem = SubcommandProblem(args); !problem.empty()) {
        err << "quarry-terrain: " << EscapeControl(problem) << " (see --help)\n";
        return 2;
    }
    // For example, generate, a.bin, --trees, 5 is passed as 5, --trees, a.bin, generate.
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        // The version and help exceptions both derive from ParseError, so they are caught ahead of
        // it; in the other order they would print as errors and return 2.
        cli.parse(reversed);
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "quarry-terrain: " << EscapeControl(e.what()) << " (see --help)\n";
        return 2;
    }
    // A successful parse has seen one of the two subcommands, so if it was not generate it was
    // info.
    if (generate->parsed()) return Generate(generateFile, resolution, seed, trees, out, err);
    return Info(infoFile, out, err);
}

}  // namespace quarry::app
