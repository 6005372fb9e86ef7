/*
 * Turns immediate-mode calls into commands appended to the draw list of the current GUI pass. Each
 * drawing call asks PassFrame for that list and gives up on null, so nothing is recorded outside a
 * pass. The static tints and skin are read at the moment of the call, so changing them affects
 * later commands only. Button also reads input: it records its command, then asks the UI system
 * whether a click landed on the same rectangle.
 */
#include "platform/ui/GUI.h"

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/ui/UiSystem.h"

namespace quarry {

QUARRY_SHARED_STATICS(GUI, [] { GUI::ResetState(); });

namespace {

/// The pass's draw list, or null (logged once) outside it.
GuiFrame* PassFrame(const char* call) {
    UiSystem& ui = UiSystem::Get();
    if (!ui.inGuiPass()) {
        ui.ReportOnce(Concat("GUI::", call, " called outside OnGUI: ignored"));
        return nullptr;
    }
    return &ui.guiFrameInPass();
}

GuiDrawCommand Command(GuiDrawKind kind, Rect r) {
    GuiDrawCommand c;
    c.kind = kind;
    c.rect = r;
    c.source = UiSystem::Get().guiSource();
    return c;
}

// Box and Button multiply the background tint into the command's colour; a label has no background
// and takes the general tint alone.
void AddText(GuiDrawKind kind, Rect r, std::string_view text, const GuiStyle& style, bool background) {
    GuiFrame* f = PassFrame(kind == GuiDrawKind::Label ? "Label" : (kind == GuiDrawKind::Box ? "Box" : "Button"));
    if (!f) return;
    GuiDrawCommand c = Command(kind, r);
    c.color = background ? GUI::backgroundColor * GUI::color : GUI::color;
    c.textColor = style.textColor * GUI::contentColor * GUI::color;
    // The command outlives the call while the view may not, so the text is copied.
    c.text = std::string(text);
    c.fontSize = style.fontSize;
    c.alignment = style.alignment;
    f->commands.push_back(std::move(c));
}

}  // namespace

void GUI::DrawTexture(Rect position, const Texture2D* image, ScaleMode mode, bool alphaBlend, float imageAspect) {
    GuiFrame* f = PassFrame("DrawTexture");
    if (!f) return;
    if (!image) {
        UiSystem::Get().ReportOnce(Concat("GUI::DrawTexture from '", UiSystem::Get().guiSource(),
                                          "' was given no texture: nothing drawn"));
        return;
    }
    GuiDrawCommand c = Command(GuiDrawKind::Texture, position);
    c.texture = Ref<const Texture2D>(*image);
    c.color = color;
    c.alphaBlend = alphaBlend;
    float aspect = imageAspect > 0 ? imageAspect
                                   : (image->height() > 0 ? static_cast<float>(image->width()) / image->height() : 1.0f);
    // A rectangle of zero height takes the picture's own aspect, which avoids dividing by zero.
    float rectAspect = position.height != 0 ? position.width / position.height : aspect;
    if (mode == ScaleMode::ScaleToFit && position.width > 0 && position.height > 0) {
        // The whole picture, as large as fits, centred.
        if (rectAspect > aspect) {
            // A square picture in a 200x100 rectangle: 2 > 1, so w is 100 and the picture starts
            // 50 pixels from the left.
            float w = position.height * aspect;
            c.rect = {position.x + (position.width - w) / 2, position.y, w, position.height};
        } else {
            // The aspect is at least rectAspect here, and that is positive, so the divisor cannot
            // be zero.
            float h = position.width / aspect;
            c.rect = {position.x, position.y + (position.height - h) / 2, position.width, h};
        }
    } else if (mode == ScaleMode::ScaleAndCrop && position.width > 0 && position.height > 0) {
        // The rectangle filled, the picture's overflow cut evenly from both sides.
        if (rectAspect > aspect) {
            // A square picture in a 200x100 rectangle: v is 0.5, so the texture's rows from 0.25
            // to 0.75 fill it at full width.
            float v = aspect / rectAspect;
            c.uv = {0, (1 - v) / 2, 1, v};
        } else {
            float u = rectAspect / aspect;
            c.uv = {(1 - u) / 2, 0, u, 1};
        }
    }
    f->commands.push_back(std::move(c));
}

void GUI::Label(Rect position, std::string_view text) { AddText(GuiDrawKind::Label, position, text, skin.label, false); }

void GUI::Box(Rect position, std::string_view text) { AddText(GuiDrawKind::Box, position, text, skin.box, true); }

bool GUI::Button(Rect position, std::string_view text) {
    if (!UiSystem::Get().inGuiPass()) {
        // Called for its report alone; returning here keeps TakeGuiClick from being asked outside
        // a pass.
        PassFrame("Button");
        return false;
    }
    AddText(GuiDrawKind::Button, position, text, skin.button, true);
    return UiSystem::Get().TakeGuiClick(position);
}

void GUI::ResetState() {
    color = contentColor = backgroundColor = Color::white();
    skin = GuiSkin{};
}

const GuiFrame& GUI::frame() { return UiSystem::Get().guiFrame(); }

}  // namespace quarry
