/*
 * Cuts the requested rectangle down to the texture once, at construction, and derives texture
 * coordinates from the stored cut on request.
 */
#include "platform/render/Sprite.h"

#include <cmath>

#include "platform/core/Log.h"

namespace quarry {

Sprite::Sprite(std::shared_ptr<Texture2D> texture) : texture_(std::move(texture)) {
    if (texture_) rect_ = {0, 0, static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
}

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot) : texture_(std::move(texture)), pivot_(pivot) {
    if (!texture_) return;
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // fmax/fmin drop NaN edges in favour of the texture's own edges.
    float x0 = std::fmax(rect.xMin(), 0.0f), y0 = std::fmax(rect.yMin(), 0.0f);
    // A rect from x -10 with width 30 on a 64 wide texture keeps 0 to 20, so its width becomes 20
    // and the pivot then refers to that smaller cut.
    float x1 = std::fmin(rect.xMax(), w), y1 = std::fmin(rect.yMax(), h);
    // A rect that merely touches the texture's border has no area and is refused too; rect_ then
    // keeps its default.
    if (!(x1 > x0 && y1 > y0)) {
        Debug::LogError(Concat("sprite rect (", rect.x, ", ", rect.y, ", ", rect.width, ", ", rect.height,
                               ") lies outside its ", texture_->width(), "x", texture_->height(), " texture"));
        return;
    }
    rect_ = Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Sprite::uvRect() const {
    // An empty texture has zero sides, which the divisions below must not meet.
    if (!texture_ || texture_->empty()) return {};
    float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace quarry
