#pragma once
// On the corpse left where the player died: it tips onto its side and settles there,
// whatever way it faced.
#include "platform/core/Component.h"

namespace quarry {

class PlayerDeath final : public Component {
public:
    void Update() override;
};

}  // namespace quarry
