#pragma once
// Draws a mesh deformed by a skeleton of bone transforms (animals, soldiers). The
// skinning itself is the renderer's job; this holds what it needs.
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace quarry {

class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    /// One transform per bone of the mesh's skin.
    std::vector<Ref<Transform>> bones;
    /// The bone the bounds follow; this object when empty.
    Ref<Transform> rootBone;
    /// Box around the posed mesh in the root bone's space; the mesh's own bounds when empty.
    Bounds localBounds;

    Bounds bounds() const override;
};

}  // namespace quarry
