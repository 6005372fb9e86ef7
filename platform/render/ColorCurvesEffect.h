#pragma once
// Colour correction by curves: each channel of the camera's image is mapped through its
// own curve (input 0..1 to output 0..1), then the saturation is scaled. The scope's
// thermal view is a set of these curves.
#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/render/ImageEffect.h"

namespace quarry {

class ColorCurvesEffect final : public ImageEffect {
public:
    AnimationCurve redChannel = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve greenChannel = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve blueChannel = AnimationCurve::Linear(0, 0, 1, 1);
    /// 1 keeps the colours, 0 gives grey, above 1 strengthens them.
    float saturation = 1.0f;

    /// The effect on one colour (alpha kept), as the renderer applies it to every pixel.
    Color Apply(Color c) const;
};

}  // namespace quarry
