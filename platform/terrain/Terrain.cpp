/*
 * Places terrain data in the world: a height is sampled by turning a world position into fractions
 * of the terrain's extent, and a new terrain shares its data with its collider.
 */
#include "platform/terrain/Terrain.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/terrain/TerrainCollider.h"

namespace quarry {

Vector3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(Vector3 worldPosition) const {
    if (!terrainData) return 0.0f;
    Vector3 local = worldPosition - GetPosition();
    Vector3 size = terrainData->size();
    // With a width of 2048, a local x of 512 gives u = 0.25; a width of 0 gives 0 instead of a
    // division by zero.
    float u = size.x > 0 ? local.x / size.x : 0.0f;
    float v = size.z > 0 ? local.z / size.z : 0.0f;
    return terrainData->GetInterpolatedHeight(u, v);
}

GameObject& Terrain::CreateTerrainGameObject(std::shared_ptr<TerrainData> data, std::string name) {
    GameObject* created = nullptr;
    Engine::current().Build([&] {
        GameObject& go = CreateGameObject(std::move(name));
        go.AddComponent<Terrain>().terrainData = data;
        go.AddComponent<TerrainCollider>().SetTerrainData(data);
        created = &go;
    });
    return *created;
}

}  // namespace quarry
