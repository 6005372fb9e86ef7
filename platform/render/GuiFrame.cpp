/*
 * Linear searches over a frame's recorded commands, in drawing order.
 */
#include "platform/render/GuiFrame.h"

namespace quarry {

int GuiFrame::Count(GuiDrawKind kind) const {
    int n = 0;
    for (const auto& c : commands)
        if (c.kind == kind) ++n;
    return n;
}

// The pointer refers into `commands`, so adding to or clearing the frame can leave it dangling.
const GuiDrawCommand* GuiFrame::FindBySource(std::string_view source) const {
    for (const auto& c : commands)
        if (c.source == source) return &c;
    return nullptr;
}

const GuiDrawCommand* GuiFrame::FindText(std::string_view text) const {
    for (const auto& c : commands)
        if (c.text == text) return &c;
    return nullptr;
}

}  // namespace quarry
