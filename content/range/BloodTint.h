#pragma once
// Draws the blood overlay: a red vignette over the view whose strength follows the
// player's BloodScreen.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class BloodScreen;
class Image;

class BloodTint final : public Component {
public:
    Ref<BloodScreen> source;
    Ref<Image> overlay;
    /// Opacity at full strength.
    float maxAlpha = 0.85f;

    void LateUpdate() override;
};

}  // namespace quarry
