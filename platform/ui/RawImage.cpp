/*
 * Appends one command that maps uvRect over the whole widget rectangle; without a texture the
 * command still goes out, carrying none.
 */
#include "platform/ui/RawImage.h"

namespace quarry {

void RawImage::Draw(GuiFrame& out, Rect guiRect, float alpha) const {
    GuiDrawCommand cmd;
    cmd.kind = GuiDrawKind::Texture;
    cmd.rect = guiRect;
    cmd.uv = uvRect;
    if (texture) cmd.texture = Ref<const Texture2D>(*texture);
    cmd.color = DrawColor(alpha);
    cmd.source = name();
    out.commands.push_back(std::move(cmd));
}

}  // namespace quarry
