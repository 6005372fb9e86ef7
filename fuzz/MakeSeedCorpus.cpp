// Writes the fuzzers' seed corpus: small terrain files from the generator (for the loader)
// and field streams (for the field readers). fuzz-make-seeds DIR makes DIR/load, DIR/fields.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FileIO.h"
#include "platform/terrain/StandardTerrain.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainSynthesis.h"
#include "terrain/R_SerializationHelper.h"
#include "terrain/TerrainSerialization.h"

using namespace quarry;

namespace {

bool Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (WriteFileAtomic(file, bytes, &error)) return true;
    std::fprintf(stderr, "fuzz-make-seeds: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-make-seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "load");
    std::filesystem::create_directories(dir / "fields");
    Engine engine;

    struct Seed {
        int resolution, trees;
        bool details;
    };
    const Seed seeds[] = {{17, 0, false}, {17, 5, true}, {33, 20, true}};
    int n = 0;
    for (const Seed& s : seeds) {
        TerrainRecipe recipe = StandardTerrain::Recipe(static_cast<std::uint64_t>(n + 1), s.resolution, s.trees);
        recipe.alphamapResolution = 16;  // small images keep the seeds small
        recipe.detailResolution = s.details ? 16 : 0;
        if (!s.details) recipe.details.clear();
        auto data = TerrainSynthesis::Generate(recipe, "Seed data " + std::to_string(n));
        GameObject& go = Terrain::CreateTerrainGameObject(data, "Seed " + std::to_string(n));
        go.GetComponent<Terrain>()->materialTemplate = "TerrainMaterial";
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!TerrainSerialization::EncodeTerrains({go.GetComponent<Terrain>()}, bytes, &error)) {
            std::fprintf(stderr, "fuzz-make-seeds: %s\n", error.c_str());
            return 1;
        }
        if (!Write(dir / "load" / ("terrain-" + std::to_string(n++) + ".dat"), bytes)) return 1;
    }
    if (!Write(dir / "load" / "empty.dat", {0, 0, 0, 0})) return 1;

    // Field streams: reader choices (one byte each, up to a zero byte), then the fields.
    using H = R_SerializationHelper;
    std::vector<std::uint8_t> fields = {1, 2, 3, 4, 10, 17, 19, 20, 0};
    H::SerializeFloat(fields, 1.5f);
    H::SerializeBool(fields, true);
    H::SerializeString(fields, "Pine");
    H::SerializeVector2(fields, {1, 2});
    H::SerializeFloatArray(fields, std::vector<float>{1, 2, 3});
    H::SerializeAnimationCurve(fields, AnimationCurve{Keyframe(0, 1), Keyframe(2, 5)});
    H::Serialize2DFloatArray(fields, Array2D<float>(2, 3, 0.5f));
    H::Serialize2DIntArrayToBytes(fields, Array2D<int>(3, 2, 300));
    if (!Write(dir / "fields" / "mixed.bin", fields)) return 1;
    std::printf("fuzz-make-seeds: wrote %d terrain files and 1 field stream to %s\n", n + 1, dir.c_str());
    return 0;
}
