#pragma once
// The 2D drawing of one frame as plain data: what the canvas widgets and the
// immediate-mode GUI pass asked to draw, in order (later commands on top). The UI layer
// records it, tests read it, and the GL renderer draws it over the cameras' images.
// Rectangles are screen pixels with the origin at the top-left corner.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/render/Texture2D.h"

namespace quarry {

/// How a texture fills a rectangle whose shape differs from its own.
enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// How a filled image reveals part of itself.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

enum class GuiDrawKind {
    Texture,  ///< a texture (GUI pass or raw image widget)
    Box,      ///< GUI box: a panel with optional text
    Label,    ///< GUI text
    Button,   ///< GUI button face with its text
    Image,    ///< image widget (sprite, or a flat colour without one)
    Text,     ///< text widget
};

/// The part of a filled image that shows. Horizontal and vertical fills are already cut
/// into the command's rect and uv; radial fills are left to the renderer.
struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0f;
    int origin = 0;
    bool clockwise = true;
};

struct GuiDrawCommand {
    GuiDrawKind kind = GuiDrawKind::Texture;
    /// Screen pixels, top-left origin.
    Rect rect;
    /// The part of the texture drawn, in texture coordinates (origin bottom-left).
    Rect uv{0, 0, 1, 1};
    /// None for flat-coloured boxes and images; reads as none if freed since.
    Ref<const Texture2D> texture;
    /// Tint (texture and background), already multiplied by any group alpha.
    Color color = Color::white();
    /// Text colour of labels, boxes, buttons and text widgets.
    Color textColor = Color::white();
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool alphaBlend = true;
    std::optional<ImageFill> fill;
    /// Name of the scene object that asked for it, to find commands in tests and logs.
    std::string source;
};

class GuiFrame {
public:
    std::vector<GuiDrawCommand> commands;

    void Clear() { commands.clear(); }
    bool empty() const { return commands.empty(); }
    int Count(GuiDrawKind kind) const;
    /// First command issued by the object named `source`, or null.
    const GuiDrawCommand* FindBySource(std::string_view source) const;
    /// First command whose text is `text`, or null.
    const GuiDrawCommand* FindText(std::string_view text) const;
};

}  // namespace quarry
