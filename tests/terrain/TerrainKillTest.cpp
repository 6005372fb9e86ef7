// A save that is killed at any moment leaves the old terrain file or the new one.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/terrain/TerrainKillRounds.h"
#include "tests/terrain/TerrainTestKit.h"

namespace quarry {
namespace {

class TerrainKillTest : public testing::EngineTest {};

TEST_F(TerrainKillTest, FileIsWholeAfterSigkillAtRandomMoments) {
    terraintest::ScratchDir dir;
    terraintest::RunKillRounds(dir / "MyTerrain.dat", 20, 20240601);
}

}  // namespace
}  // namespace quarry
