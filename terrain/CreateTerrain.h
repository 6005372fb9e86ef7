#pragma once
// Trigger: asks the composition area's first terrain area to create its terrains.
#include "platform/core/Component.h"

namespace quarry {

class CreateTerrain final : public Component {
public:
    /// Trigger: the next frame creates the terrains and clears the flag.
    bool createTerrain = false;

    void Update() override;
};

}  // namespace quarry
