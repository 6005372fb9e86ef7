#pragma once
// Draws the mesh of the object's MeshFilter with its materials.
#include "platform/render/Renderer.h"

namespace quarry {

class MeshRenderer final : public Renderer {
public:
    /// The filter's mesh bounds in world space; a point at the object without a mesh.
    Bounds bounds() const override;
};

}  // namespace quarry
