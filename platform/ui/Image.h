#pragma once
// A picture widget: a sprite tinted by the colour (a flat colour without a sprite).
// Filled images show only part of themselves (health bars, radial timers).
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace quarry {

enum class ImageType { Simple, Sliced, Tiled, Filled };

class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    /// Shown instead of `sprite` while set (icon cells swap pictures without losing theirs).
    std::shared_ptr<Sprite> overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the starting edge.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keep the sprite's proportions inside the rectangle.
    bool preserveAspect = false;

    /// The sprite drawn: the override when set, else `sprite`.
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    /// Part shown by a filled image, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Clamped to 0..1; NaN is refused (logged).
    void SetFillAmount(float amount);

    void Draw(GuiFrame& out, Rect guiRect, float alpha) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace quarry
