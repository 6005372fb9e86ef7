#pragma once
// The player shoves loose physics bodies it walks into.
#include "platform/core/Component.h"

namespace quarry {

class pushbodies final : public Component {
public:
    /// Speed given to a pushed body per unit of the player's horizontal move direction.
    float pushPower = 2;

    void OnControllerColliderHit(const ControllerColliderHit& hit) override;
};

}  // namespace quarry
