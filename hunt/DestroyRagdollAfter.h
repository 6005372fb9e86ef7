#pragma once
// On a carcass: removes it 3 seconds after its first frame while animals remain; the
// carcass of the last animal stays until the scene ends.
#include "platform/core/Component.h"

namespace quarry {

class DestroyRagdollAfter final : public Component {
public:
    /// Seconds from the first frame with animals alive to the carcass's removal.
    static constexpr float kDelay = 3.0f;

    void Update() override;

private:
    // The first scheduling decides; asking again every frame would only pile up removals.
    bool scheduled_ = false;
};

}  // namespace quarry
