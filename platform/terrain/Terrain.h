#pragma once
// A terrain in the scene: draws its terrain data at the object's position. The drawing
// settings are the ones the terrain file keeps.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/terrain/TerrainData.h"

namespace quarry {

class GameObject;

/// Engine enumeration values, stored in files as integers.
enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class ReflectionProbeUsage : int { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };

/// How a terrain is drawn, apart from its data.
struct TerrainProperties {
    float basemapDistance = 1000.0f;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool collectDetailPatches = true;
    float detailObjectDensity = 1.0f;
    float detailObjectDistance = 80.0f;
    bool drawHeightmap = true;
    bool drawTreesAndFoliage = true;
    int heightmapMaximumLOD = 0;
    float heightmapPixelError = 5.0f;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    /// The material template's name, when the terrain has one (the material itself is the
    /// renderer's; a loaded terrain does not get it back).
    std::optional<std::string> materialTemplate;
    int realtimeLightmapIndex = -1;
    Vector4 realtimeLightmapScaleOffset{1, 1, 0, 0};
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
    float treeBillboardDistance = 50.0f;
    float treeCrossFadeLength = 5.0f;
    float treeDistance = 5000.0f;
    int treeMaximumFullLODCount = 50;

    bool operator==(const TerrainProperties&) const = default;
};

class Terrain final : public Component, public TerrainProperties {
public:
    /// What the terrain draws; shared with its collider.
    std::shared_ptr<TerrainData> terrainData;

    TerrainProperties& properties() { return *this; }
    const TerrainProperties& properties() const { return *this; }

    /// World position of the terrain's corner (its lowest x and z).
    Vector3 GetPosition() const;
    /// World height of the surface under `worldPosition` relative to the terrain's base,
    /// between samples; 0 without data.
    float SampleHeight(Vector3 worldPosition) const;

    /// A new scene object named `name` with a terrain and a terrain collider, both on `data`.
    static GameObject& CreateTerrainGameObject(std::shared_ptr<TerrainData> data, std::string name = "Terrain");
};

}  // namespace quarry
