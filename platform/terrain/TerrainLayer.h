#pragma once
// One texture layer of a terrain: the surface painted where its splat-map weight is high.
#include <memory>

#include "platform/core/Vector.h"
#include "platform/render/Texture2D.h"

namespace quarry {

struct TerrainLayer {
    /// Required for saving: the file keeps the texture's name only.
    std::shared_ptr<const Texture2D> diffuseTexture;
    /// Optional.
    std::shared_ptr<const Texture2D> normalMapTexture;
    float normalScale = 1.0f;
    float metallic = 0.0f;
    float smoothness = 0.0f;
    /// World size of one repeat of the texture, and its offset.
    Vector2 tileSize{1, 1};
    Vector2 tileOffset{0, 0};
};

}  // namespace quarry
