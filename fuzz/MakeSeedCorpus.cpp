// Writes the fuzzers' seed corpus: small terrain files from the generator (for the loader),
// field streams (for the field readers), a recording, WAV files and key-bindings text.
// fuzz-make-seeds DIR makes DIR/load, DIR/fields, DIR/replay, DIR/wav and DIR/bindings.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FileIO.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputRecorder.h"
#include "platform/terrain/StandardTerrain.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainSynthesis.h"
#include "terrain/R_SerializationHelper.h"
#include "terrain/TerrainSerialization.h"

using namespace quarry;

namespace {

// Prints the reason for a failed write to stderr and returns false, so that main can stop with
// exit code 1.
bool Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (WriteFileAtomic(file, bytes, &error)) return true;
    std::fprintf(stderr, "fuzz-make-seeds: %s\n", error.c_str());
    return false;
}

}  // namespace

// Exits with 2 on a wrong argument count, 1 at the first encode or write that fails, and 0 once
// all seeds are out. Files written before a failure stay in DIR.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-make-seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // create_directories makes missing parents and accepts folders that exist, so DIR may be new
    // or left from an earlier run.
    std::filesystem::create_directories(dir / "load");
    std::filesystem::create_directories(dir / "fields");
    for (const char* sub : {"replay", "wav", "bindings"}) std::filesystem::create_directories(dir / sub);
    Engine engine;

    struct Seed {
        int resolution, trees;
        bool details;
    };
    const Seed seeds[] = {{17, 0, false}, {17, 5, true}, {33, 20, true}};
    int n = 0;
    for (const Seed& s : seeds) {
        // n is still the index of the current terrain here, so the recipes get 1, 2 and 3; it
        // moves on only in the file name at the end of the loop body.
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
    // Built by hand, not by the encoder. The closing message counts it as a terrain file, hence n
    // + 1 there: 3 + 1 = 4.
    if (!Write(dir / "load" / "empty.dat", {0, 0, 0, 0})) return 1;

    // Field streams: reader choices (one byte each, up to a zero byte), then the fields.
    using H = R_SerializationHelper;
    // Eight choices and the ending zero, then eight serialize calls that extend the same vector:
    // the order of the calls is the order of the fields in the stream.
    std::vector<std::uint8_t> fields = {1, 2, 3, 4, 10, 17, 19, 20, 0};
    H::SerializeFloat(fields, 1.5f);
    H::SerializeBool(fields, true);
    H::SerializeString(fields, "Pine");
    H::SerializeVector2(fields, {1, 2});
    H::SerializeFloatArray(fields, std::vector<float>{1, 2, 3});
    H::SerializeAnimationCurve(fields, AnimationCurve{Keyframe(0, 1), Keyframe(2, 5)});
    H::Serialize2DFloatArray(fields, Array2D<float>(2, 3, 0.5f));
    // Neither grid is square (2 by 3, then 3 by 2), and 300 is more than one byte can hold.
    H::Serialize2DIntArrayToBytes(fields, Array2D<int>(3, 2, 300));
    if (!Write(dir / "fields" / "mixed.bin", fields)) return 1;

    // A short recording with held keys, pointer moves and injected inputs.
    InputRecorder recorder;
    recorder.SetMetadata("seed", "3");
    recorder.SetMetadata("level", "1");
    for (int i = 0; i < 6; ++i) {
        FrameInput f;
        // W is down in frames 0, 2 and 4 and up in between, so the key changes every frame; Fire1
        // is down in frame 3 only, and the axis climbs from 0 to 1.25.
        f.SetKey(KeyCode::W, i % 2 == 0);
        f.mouseDelta = {static_cast<float>(i), -1.5f};
        f.injectedButtons["Fire1"] = i == 3;
        f.injectedAxes["Mouse X"] = 0.25f * static_cast<float>(i);
        recorder.Record(f, 1.0f / 60.0f);
    }
    if (!Write(dir / "replay" / "run.qrin", recorder.ToBytes())) return 1;

    // 16-bit PCM WAV files, mono and stereo, with a chunk the reader skips.
    auto wav = [](int channels, int frames, bool extraChunk) {
        std::vector<std::uint8_t> b;
        // Copies exactly four characters and no terminating zero, so a tag needs at least four:
        // "fmt " keeps its trailing space for this.
        auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
        auto u32 = [&](std::uint32_t v) {
            // WAV numbers are little-endian; shifting puts the low byte first whatever the byte
            // order of the host.
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&](std::uint16_t v) {
            b.push_back(static_cast<std::uint8_t>(v));
            b.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        // Two bytes a sample: 32 mono frames and 16 stereo frames both come to 64 bytes.
        const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
        tag("RIFF");
        // The RIFF size counts what follows this field: the WAVE tag, the fmt chunk, the optional
        // LIST chunk and the data chunk. Mono gives 4 + 8 + 16 + 0 + 8 + 64 = 100, stereo 112. A
        // chunk added below must be added here too.
        u32(4 + 8 + 16 + (extraChunk ? 8 + 4 : 0) + 8 + dataBytes);
        tag("WAVE");
        tag("fmt ");
        u32(16);
        u16(1);
        u16(static_cast<std::uint16_t>(channels));
        u32(22050);
        // Bytes per second: 44100 for mono, 88200 for stereo. The next field is the size of one
        // frame, 2 or 4 bytes.
        u32(22050u * static_cast<std::uint32_t>(channels) * 2);
        u16(static_cast<std::uint16_t>(channels * 2));
        u16(16);
        if (extraChunk) {
            tag("LIST");
            u32(4);
            tag("INFO");
        }
        tag("data");
        u32(dataBytes);
        // Both files hold 32 samples, so the ramp ends at 31 * 977 = 30287, within the signed
        // 16-bit range; from i = 34 on it would wrap to negative samples.
        for (int i = 0; i < frames * channels; ++i) u16(static_cast<std::uint16_t>(i * 977));
        return b;
    };
    if (!Write(dir / "wav" / "mono.wav", wav(1, 32, false)) || !Write(dir / "wav" / "stereo.wav", wav(2, 16, true)))
        return 1;

    // The lambda is called on the spot and keeps the text in a local, so both iterators come from
    // the same string.
    if (!Write(dir / "bindings" / "defaults.txt", [] {
            std::string text = InputBindings::Defaults().Serialize();
            return std::vector<std::uint8_t>(text.begin(), text.end());
        }()))
        return 1;
    std::printf("fuzz-make-seeds: wrote %d terrain files, 1 field stream, 1 recording, 2 WAV files and 1 bindings "
                "text to %s\n",
                n + 1, dir.c_str());
    return 0;
}
