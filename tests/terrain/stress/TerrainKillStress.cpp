// The kill test at length: 100 writers killed at random moments (seed from the first
// argument). Not part of the test suite; run it by hand after touching the save path.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/EngineFixture.h"
#include "tests/terrain/TerrainKillRounds.h"
#include "tests/terrain/TerrainTestKit.h"

namespace quarry {
namespace {

std::uint64_t g_seed = 77;

class TerrainKillStress : public testing::EngineTest {};

TEST_F(TerrainKillStress, HundredKills) {
    terraintest::ScratchDir dir;
    terraintest::RunKillRounds(dir / "MyTerrain.dat", 100, g_seed);
}

}  // namespace
}  // namespace quarry

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) quarry::g_seed = std::strtoull(argv[1], nullptr, 10);
    return RUN_ALL_TESTS();
}
