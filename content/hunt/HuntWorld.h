#pragma once
// The land of the hunt: a heightfield terrain tagged "Finish" (flat open grounds inside
// rolling hills), the sun, trees (scenery, "Finish"), and rocks and logs around the grounds
// that make animals stop ("Enivorment"). Scenery keeps off every sight line from a firing
// position to its ground. The ground is coloured from its splat maps (grass, dry grass,
// dirt, rock, sand); a pond lies beside each ground, off the herd's ring and the firing
// lines, and grass tufts (drawing only, no colliders) grow round the level's firing spot.
#include <array>
#include <memory>

#include "content/hunt/HuntPlan.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;
class ModelKit;
class TerrainData;

struct HuntWorld {
    static constexpr const char* kTerrainName = "Terrain";

    /// The terrain's splat layers, in order (channel c of splat map i is layer 4 i + c).
    enum Layer { kGrass, kDryGrass, kDirt, kRock, kSand, kLayerCount };
    using Weights = std::array<float, kLayerCount>;

    /// A pond: a basin of `radius` m dug into the flat land round `centre` (ground plane);
    /// the water's edge lies at `kShoreFraction` of the radius.
    struct Pond {
        Vector3 centre;
        float radius;
    };
    static constexpr float kShoreFraction = 0.73f;
    static const std::array<Pond, 3>& Ponds();

    Ref<GameObject> terrain, scenery, water, grass;
    std::shared_ptr<TerrainData> data;
    /// World position of the terrain's corner (lowest x and z).
    Vector3 corner;

    /// World height of the ground under (x, z).
    float HeightAt(float x, float z) const;
    /// `p` moved onto the ground.
    Vector3 OnGround(Vector3 p) const { return {p.x, HeightAt(p.x, p.z), p.z}; }
    /// World height of the ponds' water.
    float WaterLevel() const;
    /// Whether the ground at (x, z) lies under a pond's water.
    bool InWater(float x, float z) const { return HeightAt(x, z) < WaterLevel(); }
    /// The splat-map weights at (x, z), bilinear between texels; they sum to 1.
    Weights SplatAt(float x, float z) const;
    /// How many grass tufts grow round the firing spot.
    int grassTufts = 0;

    /// Where level `level`'s rifle stands (on the ground plane) and its heading in degrees.
    static Vector3 FiringSpot(const hunt_plan::Level& level);
    static float FiringYaw(const hunt_plan::Level& level);
    /// Whether scenery at (x, z) keeps every firing line open and stays off the grounds.
    static bool KeepsSightClear(float x, float z);

    /// The world of every level; grass grows round level `level`'s firing spot (none for
    /// a level outside 1 to 12).
    static HuntWorld Build(const std::shared_ptr<ModelKit>& kit, int level = 0);
};

}  // namespace quarry
