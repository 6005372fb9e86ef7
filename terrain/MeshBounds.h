#pragma once
// Gives the object's mesh fixed large bounds (10 x its world scale across, 4800 high), so
// a mesh whose vertices move in a shader is never culled for lying outside its box.
#include "platform/core/Component.h"

namespace quarry {

class MeshBounds final : public Component {
public:
    /// Once, when the component first becomes active. No mesh: nothing changes.
    void Start() override;
};

}  // namespace quarry
