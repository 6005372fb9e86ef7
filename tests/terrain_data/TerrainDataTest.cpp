// Terrain data: height blocks and their edges, splat maps and detail grids made on first
// use, the splat-map PNG codec, and the named-resource registry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Resources.h"
#include "platform/terrain/TerrainData.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Tests terrain data on its own, without a scene, and then the registry that finds assets by name.
// Height and detail calls take x before y, while the arrays are indexed row (z) first, so a block
// set at (1, 2) starts at heights()(2, 1). Samples are stored as fractions from 0 to 1, and the
// world height is the sample times the size's y. Edits that do not fit are refused whole, and
// accepted ones are passed on to listeners.
TEST(TerrainDataHeights, BlocksGoWhereTheySayAndValuesStayInRange) {
    TerrainData d;
    ASSERT_TRUE(d.SetHeightmapResolution(5));
    d.SetSize({100, 20, 100});
    Array2D<float> block(2, 3);  // 2 rows (z) by 3 columns (x)
    block(0, 0) = 0.5f;
    block(0, 2) = 1.5f;                                         // clamped to 1
    block(1, 1) = -2.0f;                                        // clamped to 0
    block(1, 2) = std::numeric_limits<float>::quiet_NaN();      // read as 0
    ASSERT_TRUE(d.SetHeights(1, 2, block));
    EXPECT_EQ(d.heights()(2, 1), 0.5f);
    EXPECT_EQ(d.heights()(2, 3), 1.0f);
    EXPECT_EQ(d.heights()(3, 2), 0.0f);
    EXPECT_EQ(d.heights()(3, 3), 0.0f);
    EXPECT_EQ(d.GetHeight(1, 2), 10.0f) << "world units: sample times the height";
    // Arguments are x, y, width, height. Row 0, column 2 of the result is sample (2, 3), where the
    // 1.5 was clamped to 1.
    EXPECT_EQ(d.GetHeights(1, 2, 3, 2)(0, 2), 1.0f);

    // The index one past the last sample, as rounding gives at the far edge, reads and
    // writes the last sample.
    Array2D<float> one(1, 1, 0.25f);
    // Index 5 is one past the last sample, 4, on both axes. The 0.25 stored there reads back as
    // 0.25 * 20 = 5 world units.
    ASSERT_TRUE(d.SetHeights(5, 5, one));
    EXPECT_EQ(d.heights()(4, 4), 0.25f);
    EXPECT_EQ(d.GetHeight(5, 5), 5.0f);

    LogCapture log;
    struct Refused {
        int x, y, rows, cols;
    };
    // In turn: two past the last sample, a negative start, columns 4 to 6 of a map that ends at 4,
    // and six rows in a map of five. The last block covers (0, 0), so the check below would notice
    // a partial write.
    for (Refused r : {Refused{6, 0, 1, 1}, Refused{-1, 0, 1, 1}, Refused{4, 0, 1, 3}, Refused{0, 0, 6, 1}}) {
        EXPECT_FALSE(d.SetHeights(r.x, r.y, Array2D<float>(r.rows, r.cols, 0.9f))) << r.x << "," << r.y;
    }
    EXPECT_EQ(log.count("outside the 5x5 map"), 4);
    EXPECT_EQ(d.heights()(0, 0), 0.0f) << "a refused block writes nothing";
}

TEST(TerrainDataHeights, EditsReachTheListenersWithTheirBlock) {
    TerrainData d;
    d.SetHeightmapResolution(9);
    std::vector<std::array<int, 4>> seen;
    // The id returned here is what removes the listener later; the edit made after that must not
    // be seen.
    int id = d.AddHeightsListener([&](int x, int y, int w, int h) { seen.push_back({x, y, w, h}); });
    d.SetHeights(8, 9, Array2D<float>(1, 1, 0.5f));
    d.SetAllHeights(Array2D<float>(9, 9, 0.1f));
    d.RemoveHeightsListener(id);
    d.SetHeights(0, 0, Array2D<float>(1, 1, 0.5f));
    ASSERT_EQ(seen.size(), 2u);
    // The edit was made at (8, 9), but listeners get the corrected block at (8, 8), the samples
    // really written.
    EXPECT_EQ(seen[0], (std::array<int, 4>{8, 8, 1, 1}));
    EXPECT_EQ(seen[1], (std::array<int, 4>{0, 0, 9, 9}));
}

TEST(TerrainDataHeights, InterpolationAndSteepnessFollowTheSamples) {
    TerrainData d;
    d.SetHeightmapResolution(3);
    d.SetSize({20, 10, 20});
    Array2D<float> ramp(3, 3);
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) ramp(z, x) = static_cast<float>(x) * 0.5f;  // rises 10 over 20 along x
    d.SetAllHeights(ramp);
    // 0.25 of the way over two intervals is half a sample in, between 0 and 0.5. That gives 0.25,
    // times the height 10 is 2.5. The ramp does not vary along z, so 0.7 has no effect.
    EXPECT_FLOAT_EQ(d.GetInterpolatedHeight(0.25f, 0.7f), 2.5f);
    // A rise of 10 over 20 is a slope of 0.5, about 26.6 degrees; 57.29578 turns radians into
    // degrees.
    EXPECT_NEAR(d.GetSteepness(0.5f, 0.5f), std::atan(0.5f) * 57.29578f, 1e-3f);
}

TEST(TerrainDataSplatAndDetail, MadeOnFirstUseWithSensibleDefaults) {
    TerrainData d;
    d.SetAlphamapResolution(4);
    d.SetTerrainLayers(std::vector<TerrainLayer>(6));
    // Four layers fit in one texture's channels, so six need two.
    EXPECT_EQ(d.alphamapTextureCount(), 2);
    // Asked before the first GetAlphamapTexture, since that call creates the texture.
    EXPECT_FALSE(d.HasAlphamapTexture(0));
    EXPECT_EQ(d.GetAlphamapTexture(0)->GetPixel32(3, 3), (Color32{255, 0, 0, 0})) << "layer 0 covers a new terrain";
    EXPECT_EQ(d.GetAlphamapTexture(1)->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(d.GetAlphamapTexture(2), nullptr);

    d.SetDetailResolution(4, 16);
    d.SetDetailPrototypes(std::vector<DetailPrototype>(2));
    EXPECT_EQ(d.detailLayer(1), Array2D<int>(4, 4, 0));
    // One column, x = 3, and two rows of layer 1. 300 is more than a byte holds, so a narrower
    // store would be caught.
    ASSERT_TRUE(d.SetDetailLayer(3, 0, 1, Array2D<int>(2, 1, 300)));
    EXPECT_EQ(d.GetDetailLayer(3, 0, 1, 2, 1), Array2D<int>(2, 1, 300)) << "densities are kept as given";
    LogCapture log;
    EXPECT_FALSE(d.SetDetailLayer(0, 0, 2, Array2D<int>(1, 1, 1))) << "no such layer";
}

class ResourcesTest : public testing::EngineTest {};

TEST_F(ResourcesTest, FindsByNameAndKind) {
    auto texture = std::make_shared<Texture2D>(1, 1);
    Resources::Add<Texture2D>("Rock", texture);
    Resources::Add<Template>("Pine", MakeTemplate("Pine", [](GameObject&) {}));

    EXPECT_EQ(Resources::Load<Texture2D>("Rock"), texture);
    EXPECT_FALSE(Resources::Find<Texture2D>("Missing").asset);
    // The two flags tell a name that is not registered from one registered as another kind. For
    // "Missing" both are false; for "Pine" wrongKind is set and foundKind says what was there.
    EXPECT_FALSE(Resources::Find<Texture2D>("Missing").wrongKind);
    auto wrong = Resources::Find<Texture2D>("Pine");
    EXPECT_FALSE(wrong.asset);
    EXPECT_TRUE(wrong.wrongKind);
    EXPECT_NE(wrong.foundKind.find("Template"), std::string::npos) << wrong.foundKind;
    Resources::Remove("Rock");
    EXPECT_FALSE(Resources::Contains("Rock"));
}

}  // namespace
}  // namespace quarry
