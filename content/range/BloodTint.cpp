/*
 * Copies the player's blood strength, clamped to 0..1, into the overlay's alpha, and disables the
 * image when nearly clear.
 */
#include "content/range/BloodTint.h"

#include <algorithm>

#include "infantry/BloodScreen.h"
#include "platform/ui/Image.h"

namespace quarry {

void BloodTint::LateUpdate() {
    if (!overlay) return;
    const float strength = source ? std::clamp(source->blendamount, 0.0f, 1.0f) : 0.0f;
    overlay->color.a = strength * maxAlpha;
    overlay->SetEnabled(strength > 0.003f);
}

}  // namespace quarry
