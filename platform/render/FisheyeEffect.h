#pragma once
// A lens that bends the camera's image towards its edges (the rifle camera while zoomed).
#include "platform/core/Vector.h"
#include "platform/render/ImageEffect.h"

namespace quarry {

class FisheyeEffect final : public ImageEffect {
public:
    /// Bending along x and y; 0 leaves the image as it is.
    float strengthX = 0.05f;
    float strengthY = 0.05f;

    /// Where the pixel at `uv` (0..1) reads the source from, as the renderer computes it.
    Vector2 SourceCoordinate(Vector2 uv) const;
};

}  // namespace quarry
