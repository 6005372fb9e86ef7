#pragma once
// Height probe and height editor: find the terrain under a world position (of the first
// terrain area of the composition area) and read or write the height sample there.
#include "platform/core/Vector.h"

namespace quarry {

class Terrain;

class EditTerrain {
public:
    /// The first terrain whose footprint (x from its corner over its width, z over its
    /// length; lower edges in, upper edges out) holds the point; null when none does.
    static Terrain* GetTerrain(Vector3 worldPos);
    /// The height sample under the point in world units above the terrain's base; -1 when
    /// no terrain is there.
    static float GetHeight(Vector3 worldPos);
    /// Sets the sample under the point so that the surface is at world height `height`
    /// (clamped to the terrain's height range); nothing when no terrain is there.
    static void SetHeight(Vector3 worldPos, float height);

    EditTerrain() = delete;
};

}  // namespace quarry
