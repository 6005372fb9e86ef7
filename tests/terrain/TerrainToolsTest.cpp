// The run-time terrain tools: height probe and editor, tree remover, the two trigger
// components and the fixed-placement marker.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/CompositionItem.h"
#include "platform/terrain/CompositionLayer.h"
#include "platform/terrain/StandardTerrain.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainArea.h"
#include "platform/terrain/TerrainGenerator.h"
#include "terrain/CreateTerrain.h"
#include "terrain/EditTerrain.h"
#include "terrain/LoadTerrainLayer.h"
#include "terrain/MeshBounds.h"
#include "terrain/NotEditable.h"
#include "terrain/RemoveTree.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Each test builds its own scene. Without a call to MakeArea there is no composition area, and
// some tests depend on that to check what the tools do then.
class TerrainToolsTest : public testing::EngineTest {
protected:
    // A composition area whose first terrain area lists the given terrains.
    TerrainArea& MakeArea() {
        // The terrain area sits on a child object and is also listed in terrainAreas. The
        // composition area itself is kept in the member, for tests that go on to set its terrain
        // layer.
        GameObject& root = engine->CreateObject("Composition");
        area = &root.AddComponent<CompositionArea>();
        auto& terrains = engine->CreateObject("Area", &root.transform()).AddComponent<TerrainArea>();
        area->terrainAreas.push_back(Ref<TerrainArea>(terrains));
        return terrains;
    }
    // corner is the terrain's lowest x and z, not its centre, and size is width, height and
    // length. The entry added to the list is what ties the new terrain to the area.
    Terrain& AddTerrain(TerrainArea& terrains, Vector3 corner, Vector3 size, int resolution) {
        auto data = std::make_shared<TerrainData>();
        data->SetSize(size);
        data->SetHeightmapResolution(resolution);
        GameObject& go = Terrain::CreateTerrainGameObject(data);
        go.transform().SetPosition(corner);
        Terrain& t = *go.GetComponent<Terrain>();
        terrains.terrains.push_back(TerrainEntry{Ref<Terrain>(t)});
        return t;
    }

    // Null until MakeArea is called. GoogleTest makes a fresh fixture object for each test, so
    // nothing carries over.
    CompositionArea* area = nullptr;
};

TEST_F(TerrainToolsTest, FindsTheTerrainUnderAPointByItsFootprint) {
    EXPECT_EQ(EditTerrain::GetTerrain({0, 0, 0}), nullptr) << "no area";
    // -1 is the answer when there is no terrain under the point.
    EXPECT_EQ(EditTerrain::GetHeight({0, 0, 0}), -1.0f);
    EditTerrain::SetHeight({0, 0, 0}, 5);  // nothing to do, nothing breaks

    TerrainArea& terrains = MakeArea();
    terrains.terrains.push_back(TerrainEntry{});  // an entry without a terrain is skipped
    // The two terrains share the edge x = 0, and their bases differ in height. West covers x from
    // -100 up to but not including 0, east from 0 up to but not including 100, and both cover z
    // from 0 to 100.
    Terrain& west = AddTerrain(terrains, {-100, 0, 0}, {100, 50, 100}, 9);
    Terrain& east = AddTerrain(terrains, {0, 10, 0}, {100, 50, 100}, 9);
    struct Case {
        Vector3 point;
        Terrain* expected;
    };
    const Case cases[] = {
        {{-100, 0, 0}, &west},         // the corner belongs to the terrain
        {{0, 0, 50}, &east},           // x + width is the next terrain's
        {{-50, 9999, 99.9f}, &west},   // any height above it
        {{-50, -500, 50}, &west},      // or below it
        {{100, 0, 50}, nullptr},       // past the last upper edge
        {{-50, 0, 100}, nullptr},      // z + length is outside
        {{-50, 0, -0.01f}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditTerrain::GetTerrain(c.point), c.expected) << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

// Reading and writing both pick one sample: the local position divided by the size, times the
// resolution, rounded and held within the map. There is no blending between samples.
TEST_F(TerrainToolsTest, ReadsAndWritesTheNearestSample) {
    TerrainArea& terrains = MakeArea();
    Terrain& t = AddTerrain(terrains, {0, 20, 0}, {1000, 100, 1000}, 512);
    TerrainData& d = *t.terrainData;
    Array2D<float> marked(1, 1, 0.5f);
    d.SetHeights(128, 256, marked);  // column 128, row 256
    // local (250, 500): 250 / 1000 * 512 = 128, 500 / 1000 * 512 = 256.
    EXPECT_EQ(EditTerrain::GetHeight({250, 0, 500}), 50.0f);

    // The surface goes to the asked-for world height: (70 - 20) / 100 of the range.
    EditTerrain::SetHeight({250, 0, 500}, 70);
    // heights() is indexed row first, so column 128 of row 256 is (256, 128), the reverse of the
    // order SetHeights takes.
    EXPECT_FLOAT_EQ(d.heights()(256, 128), 0.5f);
    EditTerrain::SetHeight({250, 0, 500}, 45);
    EXPECT_FLOAT_EQ(d.heights()(256, 128), 0.25f);
    // Writing takes a world height but reading gives the height above the terrain's base: 45
    // written with the base at 20 is stored as 0.25 and reads back as 25.
    EXPECT_FLOAT_EQ(EditTerrain::GetHeight({250, 0, 500}), 25.0f);

    // In the last half sample the index rounds to 512: the last sample, 511.
    EditTerrain::SetHeight({999.5f, 0, 999.5f}, 120);
    // (120 - 20) / 100 is the top of the range. 999.5 / 1000 * 512 = 511.7 rounds to 512, one past
    // the end, and has to be brought back to 511.
    EXPECT_FLOAT_EQ(d.heights()(511, 511), 1.0f);
    EXPECT_FLOAT_EQ(EditTerrain::GetHeight({999.9f, 0, 999.9f}), 100.0f);
    // Halves round to the even neighbour: 0.5 sample -> 0, 1.5 -> 2.
    d.SetHeights(0, 0, Array2D<float>(1, 3, 0.0f));
    // Of the first three samples only number 2 is raised, so reading 75 at position 1.5 shows that
    // the index went up to 2 and not down to 1.
    d.SetHeights(2, 0, Array2D<float>(1, 1, 0.75f));
    EXPECT_FLOAT_EQ(EditTerrain::GetHeight({1.5f * 1000 / 512, 0, 0}), 75.0f);
    EXPECT_FLOAT_EQ(EditTerrain::GetHeight({0.5f * 1000 / 512, 0, 0}), 0.0f);
}

// The remover works through the tree list one tree for each trigger: it spawns a copy, scales the
// painted tree to nothing and moves its index on.
TEST_F(TerrainToolsTest, RemovingATreeSpawnsItsCopyAndHidesThePaintedOne) {
    TerrainArea& terrains = MakeArea();
    Terrain& t = AddTerrain(terrains, {-1024, 0, -1024}, {2048, 600, 2048}, 33);
    auto pine = MakeTemplate("Pine", [](GameObject&) {});
    auto birch = MakeTemplate("Birch", [](GameObject&) {});
    t.terrainData->SetTreePrototypes({TreePrototype{pine}, TreePrototype{birch}});
    // Each field set here can be traced to the copy's transform or to the check that the painted
    // tree is otherwise untouched.
    TreeInstance first;
    first.position = {0.5f, 0.1f, 0.25f};
    first.rotation = Mathf::PI / 2;
    first.widthScale = 1.5f;
    first.heightScale = 2.0f;
    first.color = Color32{1, 2, 3, 4};
    TreeInstance second = first;
    second.position = {0.75f, 0, 0.75f};
    second.prototypeIndex = 1;  // a birch, but the tool always spawns the first prototype
    t.terrainData->SetTreeInstances({first, second});

    auto& remover = engine->CreateObject("Remover").AddComponent<RemoveTree>();
    // The flag acts as a button: it is set by hand, acted on in the next frame and cleared by the
    // component.
    remover.removeTree = true;
    frames(1);
    EXPECT_FALSE(remover.removeTree);
    EXPECT_EQ(remover.index, 1);
    // Nobody assigned prefab here; the tool filled it in from the first tree prototype.
    EXPECT_EQ(remover.prefab, pine);
    GameObject* copy = engine->FindObject("Pine(Clone)");
    ASSERT_NE(copy, nullptr);
    // Tree positions are fractions of the terrain: 0.5 * 2048 - 1024 = 0, 0.1 * 600 = 60 and 0.25
    // * 2048 - 1024 = -512.
    EXPECT_NEAR((copy->transform().position() - Vector3(0, 60, -512)).magnitude(), 0.0f, 1e-3f);
    // The instance stores radians, PI / 2, while the transform reports degrees.
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3f);
    // widthScale serves for both x and z, heightScale for y.
    EXPECT_EQ(copy->transform().localScale(), Vector3(1.5f, 2.0f, 1.5f));
    // The painted tree stays in the list at scale zero and is not erased, so the indices of the
    // trees after it do not shift.
    TreeInstance hidden = t.terrainData->GetTreeInstance(0);
    EXPECT_EQ(hidden.widthScale, 0.0f);
    EXPECT_EQ(hidden.heightScale, 0.0f);
    // With the two scales put back, one comparison of the whole instance covers the remaining
    // fields.
    hidden.widthScale = first.widthScale;
    hidden.heightScale = first.heightScale;
    EXPECT_EQ(hidden, first) << "everything else is unchanged";

    remover.removeTree = true;
    frames(1);
    EXPECT_EQ(remover.index, 2);
    EXPECT_EQ(t.terrainData->GetTreeInstance(1).widthScale, 0.0f);
    EXPECT_NE(engine->FindObject("Pine(Clone)"), nullptr);

    // Past the last tree the trigger only clears itself.
    LogCapture log;
    // The index now equals the number of trees. The flag must still fall, and the index must stay
    // where it is.
    remover.removeTree = true;
    frames(1);
    EXPECT_FALSE(remover.removeTree);
    EXPECT_EQ(remover.index, 2);
    EXPECT_TRUE(log.contains("no tree instance 2"));
}

TEST_F(TerrainToolsTest, TriggersAskTheAreaAndDoNothingWithoutOne) {
    auto& creator = engine->CreateObject("Creator").AddComponent<CreateTerrain>();
    creator.createTerrain = true;
    frames(1);
    EXPECT_FALSE(creator.createTerrain);

    TerrainArea& terrains = MakeArea();
    terrains.heightmapResolution = 17;
    terrains.tilesX = 2;
    // The same component is triggered again after the area has appeared, so it has to look for the
    // area at each trigger and not once at its start.
    creator.createTerrain = true;
    frames(1);
    EXPECT_FALSE(creator.createTerrain);
    EXPECT_EQ(terrains.terrains.size(), 2u);
}

TEST_F(TerrainToolsTest, LoadingATerrainLayerReplacesTheOldOneAndGenerates) {
    TerrainArea& terrains = MakeArea();
    terrains.heightmapResolution = 17;
    terrains.alphamapResolution = 16;
    terrains.detailResolution = 16;
    // The terrains must exist before the loader starts, since the generation it triggers writes
    // into them.
    terrains.CreateTerrains();
    auto& generator = engine->CreateObject("Generator").AddComponent<TerrainGenerator>();
    generator.recipe = StandardTerrain::Recipe(1, 17, 10);

    HeightNoiseSettings plateau;
    // With equal limits the noise has no room to vary, so the ground is flat at 0.4 and checking
    // one sample is enough.
    plateau.minHeight = plateau.maxHeight = 0.4f;
    // The settings are captured by value, so the builder does not depend on the local variable
    // when the template is instantiated.
    auto layerTemplate = MakeTemplate("Plateau", [plateau](GameObject& root) {
        root.AddComponent<CompositionLayer>();
        GameObject& item = CreateGameObject("Height", &root.transform());
        item.AddComponent<CompositionItem>().rule = plateau;
    });
    GameObject& oldLayer = engine->CreateObject("Old layer");
    area->terrainLayer = Ref<CompositionLayer>(oldLayer.AddComponent<CompositionLayer>());
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, when the
    // plain reference oldLayer must no longer be used.
    Ref<GameObject> oldRef(oldLayer);

    // The loader's fields are filled inside Build because the template and generateOnStart have to
    // be in place by the time the component starts.
    engine->Build([&] {
        auto& loader = engine->CreateObject("Loader").AddComponent<LoadTerrainLayer>();
        loader.terrainLayerPrefab = layerTemplate;
        loader.generateOnStart = true;
        loader.instantGenerate = true;
    });
    frames(1);
    EXPECT_FALSE(oldRef) << "the old layer's object is destroyed";
    ASSERT_TRUE(area->terrainLayer);
    EXPECT_EQ(area->terrainLayer->gameObject().name, "Plateau(Clone)");
    EXPECT_TRUE(area->terrainLayer->itemsGathered());
    // Exactly one run, and it finished within the single frame above.
    EXPECT_EQ(generator.completedRuns(), 1);
    EXPECT_FLOAT_EQ(terrains.terrains[0].terrain->terrainData->heights()(3, 3), 0.4f);

    // A template without a terrain layer changes nothing.
    LogCapture log;
    auto& second = engine->CreateObject("Loader 2").AddComponent<LoadTerrainLayer>();
    second.terrainLayerPrefab = MakeTemplate("Nothing", [](GameObject&) {});
    second.InstantiateTerrainLayer();
    frames(1);
    // The current layer must survive a failed load, so it may go only once the new object is known
    // to have a layer.
    EXPECT_EQ(area->terrainLayer->gameObject().name, "Plateau(Clone)");
    // The object made from the unsuitable template must not stay in the scene either.
    EXPECT_EQ(engine->FindObject("Nothing(Clone)"), nullptr);
}

TEST_F(TerrainToolsTest, MeshBoundsSpanTheObjectsScaleAndTheFullHeight) {
    GameObject& parent = engine->CreateObject("Parent");
    parent.transform().SetLocalScale({2, 1, 1});
    LogCapture log;
    engine->Build([&] {
        GameObject& go = engine->CreateObject("Water", &parent.transform());
        go.transform().SetLocalScale({1, 5, 3});  // world scale (2, 5, 3)
        // The mesh is empty, so its bounds cannot come from vertices and must be the component's
        // work.
        go.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>();
        go.AddComponent<MeshBounds>();
        // An object without a mesh filter must be passed over without a log line, which is checked
        // below.
        engine->CreateObject("No mesh").AddComponent<MeshBounds>();
    });
    frames(1);
    Mesh& mesh = *engine->FindObject("Water")->GetComponent<MeshFilter>()->mesh;
    EXPECT_EQ(mesh.bounds().center, Vector3::zero());
    // x and z are the world scale times 10. The parent's factor counts: the local x scale of 1
    // alone would give 10, not 20.
    EXPECT_EQ(mesh.bounds().size(), Vector3(20, 4800, 30));
    EXPECT_TRUE(log.contains("Water new bounds (20.0, 4800.0, 30.0)"));
    EXPECT_FALSE(log.contains("No mesh"));
    // The renderer culls by these bounds: a vertex far outside the box the vertices make
    // is still inside the fixed one.
    EXPECT_TRUE(mesh.bounds().Contains({0, 2000, 0}));
}

// Putting back means to the origin, unrotated and at scale one, not to where the object stood when
// the marker was added.
TEST_F(TerrainToolsTest, NotEditableHidesAndPutsTheObjectBack) {
    GameObject& go = engine->CreateObject("Fixed");
    // Position, scale and rotation all start away from their resting values, so a part that is not
    // reset fails its check.
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetLocalScale({2, 2, 2});
    go.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    auto& marker = go.AddComponent<NotEditable>();
    EXPECT_TRUE(marker.hiddenFromEditor());
    // Called directly, as no editor is there to draw a selection.
    marker.OnDrawSelected();
    EXPECT_EQ(go.transform().position(), Vector3::zero());
    EXPECT_EQ(go.transform().rotation(), Quaternion::identity());
    EXPECT_EQ(go.transform().localScale(), Vector3::one());
}

}  // namespace
}  // namespace quarry
