#pragma once
// The immediate-mode GUI for OnGUI code: each call records a draw command into this
// frame's GUI draw list. Rectangles are screen pixels with the origin at the top-left
// corner. Every component's OnGUI starts from the default state (white tints, default
// skin), so what one sets does not leak into another. Calls outside the GUI pass are
// logged once and ignored.
#include <memory>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/render/GuiFrame.h"
#include "platform/render/Texture2D.h"

namespace quarry {

struct GuiStyle {
    Color textColor = Color::white();
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiSkin {
    GuiStyle label{Color::white(), 14, TextAnchor::UpperLeft};
    GuiStyle box{Color::white(), 14, TextAnchor::UpperCenter};
    GuiStyle button{Color::white(), 14, TextAnchor::MiddleCenter};
};

struct GUI {
    /// Tint of everything drawn (textures, backgrounds and text).
    static inline Color color = Color::white();
    /// Extra tint of text.
    static inline Color contentColor = Color::white();
    /// Extra tint of box and button backgrounds.
    static inline Color backgroundColor = Color::white();
    static inline GuiSkin skin;

    /// Draws `image` in `position`, tinted by `color`. `imageAspect` (width / height, 0:
    /// the texture's own) shapes ScaleToFit and ScaleAndCrop. A null image is logged once.
    static void DrawTexture(Rect position, const Texture2D* image, ScaleMode mode = ScaleMode::StretchToFill,
                            bool alphaBlend = true, float imageAspect = 0.0f);
    static void DrawTexture(Rect position, const std::shared_ptr<Texture2D>& image,
                            ScaleMode mode = ScaleMode::StretchToFill, bool alphaBlend = true, float imageAspect = 0.0f) {
        DrawTexture(position, image.get(), mode, alphaBlend, imageAspect);
    }
    static void Label(Rect position, std::string_view text);
    static void Box(Rect position, std::string_view text = {});
    /// Draws a button; true when a press and release since the last pass were both on it.
    static bool Button(Rect position, std::string_view text);

    /// Back to the default state.
    static void ResetState();
    /// The GUI draw list of the last rendered frame.
    static const GuiFrame& frame();
};

}  // namespace quarry
