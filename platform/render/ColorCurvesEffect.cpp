/*
 * Maps one colour through the three channel curves, then scales its distance from its own
 * luminance.
 */
#include "platform/render/ColorCurvesEffect.h"

#include <cmath>

namespace quarry {

Color ColorCurvesEffect::Apply(Color c) const {
    float r = Mathf::Clamp01(redChannel.Evaluate(Mathf::Clamp01(c.r)));
    float g = Mathf::Clamp01(greenChannel.Evaluate(Mathf::Clamp01(c.g)));
    float b = Mathf::Clamp01(blueChannel.Evaluate(Mathf::Clamp01(c.b)));
    // Saturation about the pixel's luminance (Rec. 709 weights).
    float lum = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float s = std::isfinite(saturation) ? saturation : 1.0f;
    // The weights add up to 1, so a grey pixel equals its luminance and keeps its value at any
    // saturation.
    return {Mathf::Clamp01(lum + (r - lum) * s), Mathf::Clamp01(lum + (g - lum) * s),
            Mathf::Clamp01(lum + (b - lum) * s), c.a};
}

}  // namespace quarry
