/*
 * Builds the single draw command of a picture widget. Draw first fits the rectangle to the
 * sprite's proportions when asked, then applies the fill to that result, so a fill is measured on
 * the fitted picture and not on the whole widget. Horizontal and vertical fills are cut here; the
 * other methods travel in the command as fill data with the rectangle left whole. A filled image
 * at zero appends nothing.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Log.h"

namespace quarry {

void Image::SetFillAmount(float amount) {
    // Refusing NaN before the clamp leaves the last valid amount in place.
    if (std::isnan(amount)) {
        Debug::LogError(Concat("image '", name(), "': fill amount NaN refused"));
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::Draw(GuiFrame& out, Rect guiRect, float alpha) const {
    GuiDrawCommand cmd;
    cmd.kind = GuiDrawKind::Image;
    cmd.color = DrawColor(alpha);
    cmd.source = name();
    Rect rect = guiRect;
    Rect uv{0, 0, 1, 1};
    if (const Sprite* s = activeSprite().get()) {
        if (s->texture()) cmd.texture = Ref<const Texture2D>(*s->texture());
        uv = s->uvRect();
        Rect px = s->rect();
        if (preserveAspect && px.width > 0 && px.height > 0 && rect.width > 0 && rect.height > 0) {
            float aspect = px.width / px.height;
            if (rect.width / rect.height > aspect) {
                // A square sprite in a 200x100 rectangle shrinks to 100x100 and moves 50 pixels
                // right.
                float w = rect.height * aspect;
                rect = {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
            } else {
                float h = rect.width / aspect;
                rect = {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
            }
        }
    }
    if (type == ImageType::Filled) {
        float f = fillAmount_;
        if (fillMethod == FillMethod::Horizontal) {
            // Cut the rectangle and the picture alike, from the origin side.
            float w = rect.width * f, uw = uv.width * f;
            if (fillOrigin == 1) {
                rect = {rect.xMax() - w, rect.y, w, rect.height};
                uv = {uv.xMax() - uw, uv.y, uw, uv.height};
            } else {
                rect = {rect.x, rect.y, w, rect.height};
                uv = {uv.x, uv.y, uw, uv.height};
            }
        } else if (fillMethod == FillMethod::Vertical) {
            // Screen rows run down, texture rows up: origin 0 (bottom) keeps the lower part.
            float h = rect.height * f, uh = uv.height * f;
            if (fillOrigin == 1) {
                // The top edge is y in screen rows, so y stays; in texture rows the top is yMax,
                // so the kept part starts uh below it.
                rect = {rect.x, rect.y, rect.width, h};
                uv = {uv.x, uv.yMax() - uh, uv.width, uh};
            } else {
                rect = {rect.x, rect.yMax() - h, rect.width, h};
                uv = {uv.x, uv.y, uv.width, uh};
            }
        } else {
            cmd.fill = ImageFill{fillMethod, f, fillOrigin, fillClockwise};
        }
        if (f <= 0) return;  // nothing shows
    }
    cmd.rect = rect;
    cmd.uv = uv;
    out.commands.push_back(std::move(cmd));
}

}  // namespace quarry
