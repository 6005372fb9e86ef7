#pragma once
// Holds the mesh that the object's mesh renderer draws.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace quarry {

class MeshFilter final : public Component {
public:
    /// Shared with every other filter that shows the same mesh.
    std::shared_ptr<Mesh> mesh;
};

}  // namespace quarry
