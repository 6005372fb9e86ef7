#pragma once
// Counts collisions with the head, lungs and heart zones into the HUD's zone counters.
#include "platform/core/Component.h"

namespace quarry {

class DeerPartsDetection final : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace quarry
