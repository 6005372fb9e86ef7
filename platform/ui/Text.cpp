#include "platform/ui/Text.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace quarry {

void Text::Draw(GuiFrame& out, Rect guiRect, float alpha) const {
    GuiDrawCommand cmd;
    cmd.kind = GuiDrawKind::Text;
    cmd.rect = guiRect;
    cmd.color = cmd.textColor = DrawColor(alpha);
    cmd.text = text;
    // The font grows with the canvas so text keeps its place in the layout.
    const Canvas* c = canvas();
    cmd.fontSize = static_cast<int>(std::lround(fontSize * (c ? c->scaleFactor() : 1.0f)));
    cmd.alignment = alignment;
    cmd.source = name();
    out.commands.push_back(std::move(cmd));
}

}  // namespace quarry
