#pragma once
// Draws the frame's 2D overlays (canvas widgets, then the GUI pass) through Dear ImGui's
// draw lists and a small OpenGL backend of our own: textures, flat and radial-filled
// images, panels, buttons and text in a TrueType font baked at several sizes, so text is
// sharp from small labels to big titles. ImGui is used for drawing only; the UI layer
// handles the pointer itself.
#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/render/GuiFrame.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace quarry {

/// Debian's fonts-dejavu-core.
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GlGuiRenderer {
public:
    GlGuiRenderer(TextureCache& textures, GLuint whiteTexture);
    ~GlGuiRenderer();
    GlGuiRenderer(const GlGuiRenderer&) = delete;
    GlGuiRenderer& operator=(const GlGuiRenderer&) = delete;

    /// Builds the font atlas from `fontFile` (ImGui's embedded font when the file is
    /// missing or unreadable, with one warning) and the GL objects. False with `error` set
    /// only when GL refuses.
    bool Init(const std::filesystem::path& fontFile, std::string* error);
    /// True when the embedded font stands in for the TrueType one.
    bool usingFallbackFont() const { return fallbackFont_; }

    /// Draws `canvases` then `gui` over the bound framebuffer of `width` x `height` pixels.
    void Draw(const GuiFrame& canvases, const GuiFrame& gui, int width, int height);
    /// Draw in two halves: Build lays out the draw lists (textures may be uploaded, nothing
    /// is drawn), Submit draws them over the bound framebuffer. What runs between them (the
    /// render scale's copy, which waits for the cameras) then waits for less.
    void Build(const GuiFrame& canvases, const GuiFrame& gui, int width, int height);
    void Submit();

    /// Size in pixels of `text` at `fontSize` as it would be drawn, wrapped at `wrapWidth`
    /// (no wrapping when 0).
    Vector2 MeasureText(std::string_view text, int fontSize, float wrapWidth = 0.0f) const;

    /// Draw calls issued by the last Draw.
    int lastDrawCalls() const { return drawCalls_; }

private:
    void addCommand(ImDrawList& list, const GuiDrawCommand& c);
    void addText(ImDrawList& list, const GuiDrawCommand& c, Rect area, bool wrap);
    void addImage(ImDrawList& list, const GuiDrawCommand& c, GLuint texture);
    /// A smooth blended texture (a vignette) as vertex colours on a grid a few texels wide.
    void addGradient(ImDrawList& list, const GuiDrawCommand& c, const Texture2D& texture);
    void addRadialFill(ImDrawList& list, const GuiDrawCommand& c, GLuint texture);
    void render(int width, int height);
    const ImFont* fontFor(int pixels) const;

    TextureCache& textures_;
    GLuint white_;
    std::unique_ptr<ImGuiContext, void (*)(ImGuiContext*)> context_{nullptr, nullptr};
    std::vector<std::uint8_t> fontData_;  // the TrueType bytes the atlas reads from
    std::vector<std::pair<int, ImFont*>> fonts_;  // baked size in pixels -> font (owned by the atlas)
    bool fallbackFont_ = false;
    bool built_ = false;
    int builtWidth_ = 0, builtHeight_ = 0;
    std::unique_ptr<GlProgram> program_;
    GLuint fontTexture_ = 0;
    std::vector<std::uint32_t> corners_;  // addGradient's grid, reused
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
    int drawCalls_ = 0;
};

}  // namespace quarry
