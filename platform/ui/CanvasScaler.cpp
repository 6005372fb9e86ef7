#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace quarry {

float CanvasScaler::ScaleFor(float width, float height) const {
    if (uiScaleMode == ScaleModeUi::ConstantPixelSize)
        return std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1.0f;
    Vector2 ref = referenceResolution;
    if (!(ref.x > 0 && ref.y > 0 && width > 0 && height > 0) || !std::isfinite(ref.x) || !std::isfinite(ref.y)) return 1.0f;
    // Blending the logarithms keeps the mid-point fair: a screen twice as wide and half as
    // high as the reference scales by 1 at match 0.5.
    float match = Mathf::Clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f);
    float logW = std::log2(width / ref.x), logH = std::log2(height / ref.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, match));
}

}  // namespace quarry
