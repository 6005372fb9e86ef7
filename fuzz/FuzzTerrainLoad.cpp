// libFuzzer target: the terrain file loader on arbitrary bytes. Every input must either
// load or fail with an error; nothing may crash, leak, read out of bounds or allocate
// beyond what the input justifies.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/terrain/StandardTerrain.h"
#include "terrain/TerrainSerialization.h"

namespace {

// Large enough for small images that declare huge splat maps (the decoding budget, not the
// input size, bounds the memory a file can cost).
constexpr std::size_t kMaxInput = 1024 * 1024;

bool Setup() {
    quarry::Debug::SetConsoleEcho(false);
    // Names the stock terrain uses resolve, so look-ups of the wrong kind are reachable.
    quarry::StandardTerrain::RegisterResources();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size > kMaxInput) return -1;  // not added to the corpus
    quarry::Engine engine;
    std::string error;
    auto terrains = quarry::TerrainSerialization::LoadTerrainFromBytes(std::span<const std::uint8_t>(data, size), &error);
    const bool emptyFile = size == 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0;
    if (terrains.empty() == error.empty() && !emptyFile) __builtin_trap();  // terrains or an error, not both or neither
    return 0;
}
