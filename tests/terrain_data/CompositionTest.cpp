// The terrain-composition stand-in: areas create terrains, the generator fills them the
// same way in one go or spread over frames, and a terrain layer's items steer it.
#include <gtest/gtest.h>

#include <numeric>

#include "platform/core/Engine.h"
#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/CompositionItem.h"
#include "platform/terrain/CompositionLayer.h"
#include "platform/terrain/StandardTerrain.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainArea.h"
#include "platform/terrain/TerrainCollider.h"
#include "platform/terrain/TerrainGenerator.h"
#include "platform/terrain/TerrainSynthesis.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Covers terrain composition from scene set-up to finished data. MakeScene builds a row of small
// tiles under an area, plus a generator whose recipe comes from a seed. Most tests then run the
// generator and read the tiles back through dataOf, either after an instant run or after stepping
// frames until a spread run ends. The plausibility test skips the scene and calls the synthesis
// directly. The area and terrainArea pointers stay null until MakeScene has run, so it has to come
// before dataOf.
class CompositionTest : public testing::EngineTest {
protected:
    // An area with one terrain area of `tiles` x 1 small tiles and a generator.
    TerrainGenerator& MakeScene(int tiles, std::uint64_t seed) {
        GameObject& root = engine->CreateObject("Composition");
        area = &root.AddComponent<CompositionArea>();
        GameObject& tilesObject = engine->CreateObject("Area", &root.transform());
        terrainArea = &tilesObject.AddComponent<TerrainArea>();
        terrainArea->tilesX = tiles;
        terrainArea->tileSize = {256, 100, 256};
        // 33 samples make 32 intervals, and the last column of one tile lies on the first column
        // of the next.
        terrainArea->heightmapResolution = 33;
        terrainArea->alphamapResolution = 32;
        terrainArea->detailResolution = 32;
        area->terrainAreas.push_back(Ref<TerrainArea>(*terrainArea));
        // Called after the sizes and resolutions are set, so that the new tiles are made with
        // them.
        terrainArea->CreateTerrains();
        auto& generator = engine->CreateObject("Generator").AddComponent<TerrainGenerator>();
        // The 33 matches the tiles' heightmap resolution, and the 40 is the tree count the spread
        // test expects on a tile.
        generator.recipe = StandardTerrain::Recipe(seed, 33, 40);
        return generator;
    }
    // Gives a reference into the live tile, so a test comparing two runs must copy what it needs
    // before the second one.
    const TerrainData& dataOf(int tile) const { return *terrainArea->terrains.at(tile).terrain->terrainData; }

    CompositionArea* area = nullptr;
    TerrainArea* terrainArea = nullptr;
};

TEST_F(CompositionTest, AreaCreatesTilesWithCollidersAndReplacesThemOnRequest) {
    MakeScene(2, 1);
    ASSERT_EQ(terrainArea->terrains.size(), 2u);
    Terrain& second = *terrainArea->terrains[1].terrain;
    // The row starts at the corner (-1024, 0, -1024), which MakeScene leaves at its default. Tile
    // 1 lies one tile width further along x, at -1024 + 256 = -768.
    EXPECT_EQ(second.GetPosition(), Vector3(-1024 + 256, 0, -1024));
    EXPECT_EQ(second.terrainData->heightmapResolution(), 33);
    ASSERT_NE(second.gameObject().GetComponent<TerrainCollider>(), nullptr);
    EXPECT_EQ(second.gameObject().GetComponent<TerrainCollider>()->terrainData(), second.terrainData);

    // A Ref turns false once its object is gone, which a plain pointer could not show. The count
    // staying at 2 then proves the new tiles replaced the old ones instead of being added to them.
    Ref<Terrain> old = terrainArea->terrains[0].terrain;
    terrainArea->CreateTerrains();
    frames(1);
    EXPECT_FALSE(old) << "the old tiles are destroyed";
    EXPECT_EQ(terrainArea->terrains.size(), 2u);
}

TEST_F(CompositionTest, SpreadOverFramesMakesTheSameTerrainAsInstant) {
    TerrainGenerator& generator = MakeScene(2, 7);
    generator.Generate(true);
    const TerrainData& instant0 = dataOf(0);
    // Copies, because the second run writes to the same tiles. Without them the comparisons below
    // would check the new data against itself.
    Array2D<float> heights0 = instant0.heights();
    Array2D<float> heights1 = dataOf(1).heights();
    std::vector<TreeInstance> trees = instant0.treeInstances();
    Array2D<int> details = instant0.detailLayer(0);
    std::vector<Color32> splat(instant0.GetAlphamapTexture(0)->pixels().begin(),
                               instant0.GetAlphamapTexture(0)->pixels().end());
    EXPECT_NE(heights0, heights1) << "neighbouring tiles differ";
    // Indices are (row z, column x): column 32 is the last of tile 0 and column 0 the first of
    // tile 1. They are the same points in the world, so they must match exactly or a crack would
    // show.
    EXPECT_EQ(heights0(16, 32), heights1(16, 0)) << "and meet at their shared edge";
    EXPECT_EQ(trees.size(), 40u);

    // Small against a tile's 33 height rows, so the run is still going after the single frame
    // below.
    generator.rowsPerFrame = 8;
    generator.Generate(false);
    frames(1);
    EXPECT_TRUE(generator.isGenerating());
    // Counts the frames the run takes. The limit of 1000 makes a run that never ends fail the next
    // check instead of hanging the test.
    int n = 0;
    while (generator.isGenerating() && n++ < 1000) frames(1);
    EXPECT_FALSE(generator.isGenerating());
    EXPECT_GT(n, 10) << "the work was spread";
    EXPECT_EQ(dataOf(0).heights(), heights0);
    EXPECT_EQ(dataOf(1).heights(), heights1);
    EXPECT_EQ(dataOf(0).treeInstances(), trees);
    EXPECT_EQ(dataOf(0).detailLayer(0), details);
    auto again = dataOf(0).GetAlphamapTexture(0)->pixels();
    // The four-iterator form also compares lengths, so a texture of another size fails too.
    EXPECT_TRUE(std::equal(again.begin(), again.end(), splat.begin(), splat.end()));
    EXPECT_EQ(generator.completedRuns(), 2);

    // A run stops with its generator.
    generator.Generate(false);
    frames(1);
    // Switching the object off ends the run at once, with no frame in between. The interrupted run
    // is not counted, so the total stays at 2 even 200 frames later.
    generator.gameObject().SetActive(false);
    EXPECT_FALSE(generator.isGenerating());
    frames(200);
    EXPECT_EQ(generator.completedRuns(), 2);
}

TEST_F(CompositionTest, GeneratedTerrainIsPlausible) {
    TerrainRecipe recipe = StandardTerrain::Recipe(3, 65, 500);
    auto data = TerrainSynthesis::Generate(recipe, "Hills");
    auto other = TerrainSynthesis::Generate(StandardTerrain::Recipe(4, 65, 500), "Hills");
    EXPECT_NE(data->heights(), other->heights()) << "the seed matters";
    auto again = TerrainSynthesis::Generate(recipe, "Hills");
    EXPECT_EQ(data->heights(), again->heights()) << "and decides everything";
    EXPECT_EQ(data->treeInstances(), again->treeInstances());

    // Started at the opposite ends of the 0 to 1 range, so the first sample already pulls both
    // into place.
    float lo = 1, hi = 0;
    for (float h : data->heights().elements()) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    EXPECT_GT(hi - lo, 0.2f) << "hills, not a plain";
    EXPECT_GE(lo, recipe.height.minHeight);
    EXPECT_LE(hi, recipe.height.maxHeight);

    // Every splat texel's weights add up to one.
    ASSERT_EQ(data->alphamapTextureCount(), 2);
    // A step of 97 is one row of 64 plus 33 columns, so the 43 texels looked at are scattered over
    // the map instead of lining up in one column.
    for (int i = 0; i < 64 * 64; i += 97) {
        Color32 a = data->GetAlphamapTexture(0)->pixels()[static_cast<std::size_t>(i)];
        Color32 b = data->GetAlphamapTexture(1)->pixels()[static_cast<std::size_t>(i)];
        // Up to eight layers share two textures, four channels each. The sum must be exactly 255,
        // which rounding each weight on its own would not guarantee.
        EXPECT_EQ(a.r + a.g + a.b + a.a + b.r + b.g + b.b + b.a, 255) << "texel " << i;
    }
    ASSERT_EQ(data->treeInstanceCount(), 500);
    int suited = 0;
    for (const TreeInstance& t : data->treeInstances()) {
        // These two stop the test on failure because the index is used on recipe.trees just below.
        ASSERT_GE(t.prototypeIndex, 0);
        ASSERT_LT(t.prototypeIndex, 2);
        EXPECT_GE(t.position.x, 0.0f);
        EXPECT_LE(t.position.z, 1.0f);
        const TreeRule& rule = recipe.trees[static_cast<std::size_t>(t.prototypeIndex)];
        if (t.position.y >= rule.minHeight && t.position.y <= rule.maxHeight) ++suited;
    }
    // At most 49 of the 500 trees may stand outside their kind's height range.
    EXPECT_GT(suited, 450) << "trees grow where their kind suits";
    int covered = 0;
    for (int v : data->detailLayer(0).elements()) covered += v > 0;
    EXPECT_GT(covered, 0);
}

TEST_F(CompositionTest, TerrainLayerItemsSteerTheGenerator) {
    TerrainGenerator& generator = MakeScene(1, 5);
    GameObject& layerObject = engine->CreateObject("Layer");
    auto& layer = layerObject.AddComponent<CompositionLayer>();
    HeightNoiseSettings flat;
    // Equal limits leave the noise no room, so each sample must come out at 0.25 whatever the
    // seed.
    flat.minHeight = flat.maxHeight = 0.25f;
    engine->CreateObject("Height", &layerObject.transform()).AddComponent<CompositionItem>().rule = flat;
    // Taken from the recipe's second tree rule, so a generator that ignored the items would show
    // up by its prototypes.
    TreeRule onlyBirch = generator.recipe.trees[1];
    engine->CreateObject("Birch", &layerObject.transform()).AddComponent<CompositionItem>().rule = onlyBirch;
    layer.GetItems(false);
    EXPECT_EQ(layer.items().size(), 2u);
    area->terrainLayer = Ref<CompositionLayer>(layer);

    generator.Generate(true);
    const TerrainData& d = dataOf(0);
    for (float h : d.heights().elements()) ASSERT_FLOAT_EQ(h, 0.25f);
    ASSERT_EQ(d.treePrototypes().size(), 1u);
    EXPECT_EQ(d.treePrototypes()[0].prefab->name, "Birch");
    // Each kind of item replaces just its own part of the recipe: heights and trees come from the
    // layer, splats still from the recipe.
    EXPECT_EQ(d.terrainLayers().size(), generator.recipe.splats.size()) << "no splat items: the recipe's layers";

    // Without refresh an earlier gathering is kept.
    engine->CreateObject("More", &layerObject.transform()).AddComponent<CompositionItem>().rule = onlyBirch;
    layer.GetItems(false);
    EXPECT_EQ(layer.items().size(), 2u);
    // A refresh gathers the children again. The two birch items carry the same rule and still
    // count separately, giving 3.
    layer.GetItems(true);
    EXPECT_EQ(layer.items().size(), 3u);
}

}  // namespace
}  // namespace quarry
