#pragma once
// The land of the hunt: a heightfield terrain tagged "Finish" (flat open grounds inside
// rolling hills), the sun, trees (scenery, "Finish"), and rocks and logs around the grounds
// that make animals stop ("Enivorment"). Scenery keeps off every sight line from a firing
// position to its ground.
#include <memory>

#include "content/HuntPlan.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;
class ModelKit;
class TerrainData;

struct HuntWorld {
    static constexpr const char* kTerrainName = "Terrain";

    Ref<GameObject> terrain, scenery;
    std::shared_ptr<TerrainData> data;
    /// World position of the terrain's corner (lowest x and z).
    Vector3 corner;

    /// World height of the ground under (x, z).
    float HeightAt(float x, float z) const;
    /// `p` moved onto the ground.
    Vector3 OnGround(Vector3 p) const { return {p.x, HeightAt(p.x, p.z), p.z}; }

    /// Where level `level`'s rifle stands (on the ground plane) and its heading in degrees.
    static Vector3 FiringSpot(const hunt_plan::Level& level);
    static float FiringYaw(const hunt_plan::Level& level);
    /// Whether scenery at (x, z) keeps every firing line open and stays off the grounds.
    static bool KeepsSightClear(float x, float z);

    static HuntWorld Build(const std::shared_ptr<ModelKit>& kit);
};

}  // namespace quarry
