#pragma once
// A picture cut from a texture: the texture, the rectangle of it in pixels and the pivot.
// Widgets hold sprites by std::shared_ptr; several sprites may share one texture.
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"
#include "platform/render/Texture2D.h"

namespace quarry {

class Sprite {
public:
    /// The whole texture with a centred pivot.
    explicit Sprite(std::shared_ptr<Texture2D> texture);
    /// `rect` in texture pixels (origin bottom-left), cut down to the texture; `pivot`
    /// normalised within the rect. A rect that misses the texture is logged and the
    /// sprite covers nothing.
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f});

    std::string name;
    /// Scene units per pixel when a sprite is placed in the world.
    float pixelsPerUnit = 100.0f;

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    /// The cut, in texture pixels.
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    /// The cut in texture coordinates (0..1), for drawing.
    Rect uvRect() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace quarry
