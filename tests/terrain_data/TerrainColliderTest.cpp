// The terrain collider keeps its heightfield in step with the terrain data.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainCollider.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

class TerrainColliderTest : public testing::EngineTest {};

TEST_F(TerrainColliderTest, HeightfieldFollowsTheDataAndItsEdits) {
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(9);
    data->SetSize({80, 40, 80});
    GameObject& go = Terrain::CreateTerrainGameObject(data);
    go.transform().SetPosition({100, 5, 100});
    auto& collider = *go.GetComponent<TerrainCollider>();
    HeightfieldCollider* field = collider.heightfield();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->enabled());
    EXPECT_EQ(field->resolution(), 9);

    // A block edit reaches the shape: sample (3, 4) at half height is 20 above the base.
    data->SetHeights(3, 4, Array2D<float>(1, 1, 0.5f));
    EXPECT_EQ(field->GetHeight(3, 4), 0.5f);
    EXPECT_NEAR(field->SampleHeight({100 + 30, 0, 100 + 40}), 5 + 20, 1e-3f);
    EXPECT_NEAR(go.GetComponent<Terrain>()->SampleHeight({130, 0, 140}), 20, 1e-3f);

    // A new size and a new resolution rebuild it.
    data->SetSize({80, 80, 80});
    EXPECT_EQ(field->size(), Vector3(80, 80, 80));
    data->SetAllHeights(Array2D<float>(17, 17, 0.25f));
    EXPECT_EQ(field->resolution(), 17);
    EXPECT_NEAR(field->SampleHeight({150, 0, 150}), 5 + 20, 1e-3f);

    // A map nothing can stand on turns the shape off; new data turns it on again.
    data->SetSize({80, 0, 80});
    EXPECT_FALSE(field->enabled());
    collider.SetTerrainData(nullptr);
    data->SetSize({80, 10, 80});  // no longer listened to
    EXPECT_FALSE(field->enabled());
    auto other = std::make_shared<TerrainData>();
    collider.SetTerrainData(other);
    EXPECT_TRUE(field->enabled());
    EXPECT_EQ(field->resolution(), other->heightmapResolution());
}

TEST_F(TerrainColliderTest, DataOutlivingTheColliderStaysSafeToEdit) {
    auto data = std::make_shared<TerrainData>();
    GameObject& go = Terrain::CreateTerrainGameObject(data);
    engine->Destroy(go);
    frames(1);
    EXPECT_TRUE(data->SetHeights(0, 0, Array2D<float>(2, 2, 0.5f)));
}

}  // namespace
}  // namespace quarry
