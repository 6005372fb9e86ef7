#pragma once
// Scales a canvas laid out for a reference resolution to the real screen: by its width,
// by its height, or in between (geometric blend), so a HUD made for 1280x720 keeps its
// proportions on any screen.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace quarry {

enum class ScaleModeUi { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
public:
    ScaleModeUi uiScaleMode = ScaleModeUi::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    /// 0 follows the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1.0f;

    /// Pixels per canvas unit for a screen of `width` x `height` (bad settings give 1).
    float ScaleFor(float width, float height) const;
};

}  // namespace quarry
