#pragma once
// The blood overlay on the player's view. The player controller drives its strength;
// drawing it is the overlay's own business.
#include "platform/core/Component.h"

namespace quarry {

class BloodScreen final : public Component {
public:
    /// Strength of the overlay, 0 (none) to 1 (full); rewritten by the player controller
    /// every frame and raised at once by a hit.
    float blendamount = 0;
};

}  // namespace quarry
