// The hunt's land: ponds beside the grounds but off every herd and firing spot, ground
// colours taken from the splat maps, and grass that only draws.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "content/art/ModelKit.h"
#include "content/hunt/HuntPlan.h"
#include "content/hunt/HuntWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/terrain/TerrainData.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {
namespace {

// Builds the hunt's land for a level and reads it back through its queries and scene objects:
// height, water, splat weights, the drawn mesh's vertex colours and the grass tufts. Each test
// makes its own world with build(), then holds it against the positions and radii in hunt_plan, so
// a change to the plan moves the expectations with it. Level numbers start at 1, while the plan's
// list starts at 0; level 0 gives a world without grass.
class HuntWorldTest : public EngineTest {
protected:
    HuntWorld build(int level) {
        HuntWorld world;
        engine->Build([&] { world = HuntWorld::Build(std::make_shared<ModelKit>(), level); });
        return world;
    }
    // The plan keeps the flat height as a fraction of the terrain's vertical size, so it is scaled
    // by size.y before it can be compared with HeightAt.
    static float Flat() { return hunt_plan::WorldPlan().flatHeight * hunt_plan::WorldPlan().size.y; }
};

TEST_F(HuntWorldTest, ThePondsHoldWaterButKeepOffTheHerdsTheRiflesAndTheObstacles) {
    HuntWorld world = build(1);
    for (const HuntWorld::Pond& p : HuntWorld::Ponds()) {
        EXPECT_TRUE(world.InWater(p.centre.x, p.centre.z)) << "a pond's middle is under water";
        // The rim itself counts as dry: a point exactly one radius from the centre must already be
        // out of the water.
        EXPECT_FALSE(world.InWater(p.centre.x + p.radius, p.centre.z)) << "its rim is dry";
    }
    // The herd's ring, its spawn area and every firing spot stand on untouched flat land.
    for (const hunt_plan::Ground& g : hunt_plan::Grounds())
        for (int i = 0; i < 16; ++i) {
            // Sixteen directions 22.5 degrees apart. For i = 4 the angle is 1.5708, whose sine is
            // 1 and cosine about 0, so the probe lies due +x of the centre.
            float a = 6.2832f * static_cast<float>(i) / 16.0f;
            // Probes the centre, halfway out and 4 past the ring: a radius of 20 gives 0, 10 and
            // 24. A pond that cuts into the margin outside the ring fails too.
            for (float r : {0.0f, g.radius * 0.5f, g.radius + 4})
                EXPECT_NEAR(world.HeightAt(g.centre.x + std::sin(a) * r, g.centre.z + std::cos(a) * r), Flat(), 1e-3f)
                    << g.name << " at " << r << " m";
        }
    for (const hunt_plan::Level& level : hunt_plan::Levels()) {
        Vector3 spot = HuntWorld::FiringSpot(level);
        EXPECT_NEAR(world.HeightAt(spot.x, spot.z), Flat(), 1e-3f);
    }
    // Rocks, logs and trees keep their place on dry land; the water itself never collides.
    for (Collider* c : world.scenery->GetComponentsInChildren<Collider>(true)) {
        // The test point is the collider's own transform position, not the extent of its shape.
        Vector3 at = c->transform().position();
        EXPECT_FALSE(world.InWater(at.x, at.z)) << c->gameObject().name << " stands in a pond";
    }
    EXPECT_EQ(world.water->GetComponentInChildren<Collider>(true), nullptr);
}

TEST_F(HuntWorldTest, TheGroundIsColouredFromItsSplatMaps) {
    HuntWorld world = build(0);
    const auto& layers = world.data->terrainLayers();
    // Fatal on mismatch, because the blend loop below indexes this list with every layer number up
    // to kLayerCount.
    ASSERT_EQ(static_cast<int>(layers.size()), HuntWorld::kLayerCount);
    ASSERT_EQ(world.data->alphamapTextureCount(), 2);

    const HuntWorld::Pond& pond = HuntWorld::Ponds()[0];
    const hunt_plan::Ground& meadow = hunt_plan::Grounds()[0];
    const hunt_plan::Ground& savanna = hunt_plan::Grounds()[1];
    // One place on the map and the layer that must dominate there. Places are offsets from a pond
    // or ground centre, so they follow the plan.
    struct Case {
        const char* where;
        float x, z;
        int layer;
    } cases[] = {
        {"pond shore", pond.centre.x + pond.radius * HuntWorld::kShoreFraction, pond.centre.z, HuntWorld::kSand},
        {"meadow beside the herd", meadow.centre.x - 60, meadow.centre.z - 20, HuntWorld::kGrass},
        {"savanna beside the herd", savanna.centre.x, savanna.centre.z + 60, HuntWorld::kDryGrass},
    };
    for (const Case& c : cases) {
        HuntWorld::Weights w = world.SplatAt(c.x, c.z);
        float sum = 0;
        for (float v : w) sum += v;
        EXPECT_NEAR(sum, 1.0f, 1e-4f) << c.where;
        // The weights sum to 1, so a layer above 0.5 outweighs all the others together: 0.6 leaves
        // them 0.4 to share.
        EXPECT_GT(w[static_cast<std::size_t>(c.layer)], 0.5f) << c.where;
    }

    // Each dry vertex of the drawn ground has the hue of its splat blend (noise only
    // brightens or darkens it), so the mesh shows what the maps say.
    Transform* ground = world.terrain->transform().Find("Ground");
    ASSERT_NE(ground, nullptr);
    const Mesh& mesh = *ground->gameObject().GetComponent<MeshFilter>()->mesh;
    const int n = world.data->heightmapResolution();
    const Vector3 size = world.data->size();
    int checked = 0;
    // Samples every sixteenth vertex, starting 8 in from the edge. A side of 65 vertices would
    // give 8, 24, 40 and 56.
    for (int row = 8; row < n; row += 16)
        for (int col = 8; col < n; col += 16) {
            // n vertices span n - 1 gaps, so the last column lands exactly on the far edge. With
            // 65 vertices over 640, column 8 is 80 from the corner.
            float x = world.corner.x + size.x * static_cast<float>(col) / static_cast<float>(n - 1);
            float z = world.corner.z + size.z * static_cast<float>(row) / static_cast<float>(n - 1);
            const hunt_plan::Ground& jungle = hunt_plan::Grounds()[2];
            // The hue comparison leaves out vertices under water and those within 260 of the third
            // ground's centre.
            if (world.InWater(x, z) || std::hypot(x - jungle.centre.x, z - jungle.centre.z) < 260) continue;
            HuntWorld::Weights w = world.SplatAt(x, z);
            // Sums each layer's colour, read from its texture's first pixel, in proportion to its
            // splat weight.
            Color blend = Color::black();
            for (int i = 0; i < HuntWorld::kLayerCount; ++i)
                blend = blend + layers[static_cast<std::size_t>(i)].diffuseTexture->GetPixel(0, 0) * w[static_cast<std::size_t>(i)];
            // Vertex colours are stored row by row, n to a row, in the same order as the heightmap
            // samples.
            Color drawn = mesh.colors()[static_cast<std::size_t>(row * n + col)];
            // Dividing by green cancels a brightness factor: 0.4 / 0.5 and, brightened by 1.2,
            // 0.48 / 0.6 are both 0.8. Only a shift in hue moves the ratio.
            EXPECT_NEAR(drawn.r / drawn.g, blend.r / blend.g, 0.03f) << "vertex " << col << ", " << row;
            EXPECT_NEAR(drawn.b / drawn.g, blend.b / blend.g, 0.03f) << "vertex " << col << ", " << row;
            ++checked;
        }
    // Keeps the loop from passing with nearly every vertex skipped.
    EXPECT_GT(checked, 20);
}

TEST_F(HuntWorldTest, GrassGrowsRoundTheFiringSpotAndOnlyDraws) {
    for (int level : {1, 7, 10}) {
        HuntWorld world = build(level);
        const hunt_plan::Level& plan = hunt_plan::Levels()[static_cast<std::size_t>(level - 1)];
        const Vector3 spot = HuntWorld::FiringSpot(plan);
        Transform& grass = world.grass->transform();
        // Tufts hang directly under the grass object, which lets the loop below reach each one by
        // child index.
        EXPECT_EQ(grass.childCount(), world.grassTufts);
        EXPECT_GT(world.grassTufts, 300) << "level " << level;
        EXPECT_LE(world.grassTufts, 3000) << "level " << level;
        EXPECT_EQ(world.grass->GetComponentInChildren<Collider>(true), nullptr);

        // Collects mesh addresses, so two tufts count as one entry only when they share the same
        // mesh object, not merely equal shapes.
        std::set<const Mesh*> meshes;
        int near = 0;
        for (int i = 0; i < grass.childCount(); ++i) {
            GameObject& tuft = grass.GetChild(i)->gameObject();
            meshes.insert(tuft.GetComponent<MeshFilter>()->mesh.get());
            EXPECT_FALSE(tuft.GetComponent<MeshRenderer>()->castShadows);
            Vector3 at = tuft.transform().position();
            float fromSpot = std::hypot(at.x - spot.x, at.z - spot.z);
            EXPECT_GE(fromSpot, 2.9f) << "the rifle's own spot stays bare";
            if (fromSpot < 30) ++near;
            for (const hunt_plan::Ground& g : hunt_plan::Grounds())
                EXPECT_GT(std::hypot(at.x - g.centre.x, at.z - g.centre.z), g.radius + 7.9f) << "on a herd's ring";
            // The difference is the water's depth over the tuft's foot. It is negative where the
            // ground is above the water level, so dry tufts pass; 0.3 deep passes and 0.5 does
            // not.
            EXPECT_LT(world.WaterLevel() - world.HeightAt(at.x, at.z), 0.5f) << "only reeds, and only in the shallows";
        }
        EXPECT_LE(meshes.size(), 4u) << "tufts share their meshes, so they draw instanced";
        EXPECT_GT(near, 150) << "level " << level << ": the field round the rifle is grassed";
    }
    EXPECT_EQ(build(0).grassTufts, 0);
}

}  // namespace
}  // namespace quarry::testing
