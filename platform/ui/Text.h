#pragma once
// A text label widget.
#include <string>

#include "platform/ui/Graphic.h"

namespace quarry {

class Text final : public Graphic {
public:
    std::string text;
    /// Pixel height of the font at the reference scale.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void Draw(GuiFrame& out, Rect guiRect, float alpha) const override;
};

}  // namespace quarry
