#pragma once
// Keeps the particles of its object moving in slow motion and while paused: whenever the
// time scale is below 1 it adds the unscaled frame time on top of their own advance.
#include "platform/core/Component.h"

namespace quarry {

class UnscaledTimeParticle final : public Component {
public:
    void Update() override;
};

}  // namespace quarry
