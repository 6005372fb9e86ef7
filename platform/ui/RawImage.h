#pragma once
// A widget that shows a whole texture (or a part of it) without a sprite.
#include <memory>

#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace quarry {

class RawImage final : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    /// The part of the texture shown, in texture coordinates.
    Rect uvRect{0, 0, 1, 1};

    void Draw(GuiFrame& out, Rect guiRect, float alpha) const override;
};

}  // namespace quarry
