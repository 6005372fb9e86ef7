/*
 * Turns gui commands into ImGui draw lists and draws those with its own OpenGL code. Init() bakes
 * the font at several sizes into one atlas texture and sets up the program and vertex layout; it
 * has to succeed before anything is drawn. Build() records the canvas commands and then the gui
 * commands through addCommand(), which hands them to the text, image, gradient and radial helpers.
 * Submit() sends a built frame to GL once, and Draw() does both. Blending changes travel inside
 * the list as marker callbacks, so they keep their place among the draws.
 */
#include "platform/gl/GlGuiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Matrix4x4.h"
#include "platform/gl/GlShaders.h"

namespace quarry {
namespace {

/// Sizes the font is baked at, in pixels; text is drawn from the nearest size above.
constexpr int kBakedSizes[] = {13, 17, 22, 28, 36, 48, 64, 84};

/// Markers in the draw list that switch blending for opaque textures.
void BlendOffMarker(const ImDrawList*, const ImDrawCmd*) {}
// The bodies stay empty: render() recognises a marker by its address and switches GL_BLEND itself.
void BlendOnMarker(const ImDrawList*, const ImDrawCmd*) {}

// v == v is false for NaN, which becomes 0. Clamping keeps a channel from spilling into its
// neighbour's byte, and adding 0.5 rounds to nearest: 0.5 becomes 128.
ImU32 toImColor(Color c) {
    auto q = [](float v) { return static_cast<int>(std::clamp(v == v ? v : 0.0f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(q(c.r), q(c.g), q(c.b), q(c.a));
}

// The GL name is carried inside ImGui's texture id; render() casts it back.
ImTextureID toTextureId(GLuint name) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(name)); }

// The first four bytes, read big-endian, tell the font kind. A file that fails here leads to the
// built-in font without reaching the atlas.
bool looksLikeTrueType(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12) return false;
    std::uint32_t tag = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    return tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */;
}

/// Skips one UTF-8 character.
const char* nextChar(const char* s, const char* end) {
    // The first step is unconditional, so s must be before end. Continuation bytes have the form
    // 10xxxxxx: a two-byte character moves s by 2.
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
    return s;
}

// Points into the caller's text without copying it, so a line is usable just as long as that text
// lives.
struct TextLine {
    const char* begin;
    const char* end;
    float width;
};

/// Breaks text into lines at newlines and, with a wrap width, between words.
std::vector<TextLine> layoutLines(const ImFont& font, float size, const char* begin, const char* end, float wrap) {
    std::vector<TextLine> lines;
    // Ratio of the drawn size to the baked size; the wrap width is given in drawn pixels.
    float scale = size / font.FontSize;
    const char* s = begin;
    while (s < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
        if (!lineEnd) lineEnd = end;
        const char* cut = lineEnd;
        if (wrap > 0.0f && s < lineEnd) {
            cut = font.CalcWordWrapPositionA(scale, s, lineEnd, wrap);
            // Forces at least one character per line; otherwise a very narrow rect would keep the
            // loop at the same place for ever.
            if (cut <= s) cut = nextChar(s, lineEnd);  // one character wider than the rect
        }
        const char* shownEnd = cut;
        while (shownEnd > s && shownEnd[-1] == ' ') --shownEnd;  // trailing spaces take no room
        lines.push_back({s, shownEnd, font.CalcTextSizeA(size, FLT_MAX, 0.0f, s, shownEnd).x});
        s = cut;
        // A newline is consumed once, so "a\n\nb" gives three lines with an empty one between, and
        // a final newline adds none. After a wrap the spaces are skipped instead, so the next line
        // starts on a word.
        if (s < end && *s == '\n') {
            ++s;
        } else {
            while (s < lineEnd && *s == ' ') ++s;
        }
    }
    return lines;
}

}  // namespace

GlGuiRenderer::GlGuiRenderer(TextureCache& textures, GLuint whiteTexture) : textures_(textures), white_(whiteTexture) {}

// Freeing the names needs the GL context current. Names still 0 belong to steps Init() did not
// reach.
GlGuiRenderer::~GlGuiRenderer() {
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (context_) ImGui::SetCurrentContext(context_.get());
}

// An unusable font is not a failure: it is logged and replaced by the built-in one. False is
// returned when the shader program does not build.
bool GlGuiRenderer::Init(const std::filesystem::path& fontFile, std::string* error) {
    context_ = {ImGui::CreateContext(), ImGui::DestroyContext};
    ImGui::SetCurrentContext(context_.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file beside the game
    io.LogFilename = nullptr;
    io.BackendRendererName = "quarry-gl";
    // Lets a list hold more vertices than a 16-bit index can reach; render() honours this by
    // passing VtxOffset to its draw call.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    ImFontAtlas& atlas = *io.Fonts;
    std::string readError;
    bool loaded = ReadWholeFile(fontFile, fontData_, &readError, std::size_t{32} << 20);
    if (loaded && !looksLikeTrueType(fontData_)) {
        loaded = false;
        readError = "not a TrueType font";
    }
    if (loaded) {
        // Latin-1, and the infinity sign of the unlimited ammunition reserve.
        static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x221E, 0x221E, 0};
        // Sizes are added in ascending order, which the search in fontFor() relies on.
        for (int size : kBakedSizes) {
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;  // the bytes live in fontData_
            // Small glyphs gain most from extra horizontal samples; large ones go without, as
            // doubling their width would swell the atlas.
            cfg.OversampleH = size < 30 ? 2 : 1;
            cfg.OversampleV = 1;
            ImFont* f = atlas.AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()),
                                                   static_cast<float>(size), &cfg, kGlyphs);
            if (f) fonts_.emplace_back(size, f);
        }
        // All sizes have to load, or the whole set is dropped; a partly filled fonts_ is not kept.
        if (fonts_.size() != std::size(kBakedSizes) || !atlas.Build()) {
            loaded = false;
            readError = "the font does not build";
        }
    }
    if (!loaded) {
        Debug::LogWarning(Concat("font ", fontFile.string(), " unusable (", readError, "): using the built-in font"));
        // The atlas goes first because its font entries point into fontData_, which is freed two
        // lines later.
        atlas.Clear();
        fonts_.clear();
        fontData_.clear();
        for (int size : kBakedSizes) {
            ImFontConfig cfg;
            cfg.SizePixels = static_cast<float>(size);
            fonts_.emplace_back(size, atlas.AddFontDefault(&cfg));
        }
        atlas.Build();
        fallbackFont_ = true;
    }

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The atlas has one byte per pixel and no row padding. With the default alignment of 4, a
    // width that is not a multiple of 4 would skew the rows; the default is put back for later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage in red, read as white with that alpha: glyphs and flat shapes share one texture.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Set before any drawing, so that text and flat shapes carry this texture in their commands.
    // The pixels in main memory can go once GL has its copy.
    atlas.SetTexID(toTextureId(fontTexture_));
    atlas.ClearTexData();

    program_ = GlProgram::Build("gui", shaders::kGuiVertex, shaders::kGuiFragment, error);
    if (!program_) return false;
    program_->Use();
    // Unit 0 matches the GL_TEXTURE0 that render() makes active.
    program_->Set("uTexture", 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes per colour, normalised, so the shader receives 0..1 values.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
    // The index buffer binding is recorded in the vertex array, so it is made while vao_ is bound,
    // and vao_ is unbound straight after.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    return true;
}

// Takes the smallest baked size that is large enough: 20 uses 22. Beyond the largest, 100 uses 84
// and is scaled up. fonts_ must not be empty.
const ImFont* GlGuiRenderer::fontFor(int pixels) const {
    for (const auto& [size, font] : fonts_)
        if (size >= pixels) return font;
    return fonts_.back().second;
}

// Shares layoutLines() with addText(), so text measured with the same width breaks at the same
// places when drawn. A wrapWidth of 0 breaks at newlines alone. Three lines at size 20 are 60
// high.
Vector2 GlGuiRenderer::MeasureText(std::string_view text, int fontSize, float wrapWidth) const {
    if (fonts_.empty() || text.empty()) return {};
    float size = static_cast<float>(std::clamp(fontSize, 1, 512));
    const ImFont& font = *fontFor(fontSize);
    auto lines = layoutLines(font, size, text.data(), text.data() + text.size(), wrapWidth);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, size * static_cast<float>(lines.size())};
}

void GlGuiRenderer::addText(ImDrawList& list, const GuiDrawCommand& c, Rect area, bool wrap) {
    if (c.text.empty() || fonts_.empty()) return;
    float size = static_cast<float>(std::clamp(c.fontSize, 1, 512));
    const ImFont* font = fontFor(c.fontSize);
    const char* begin = c.text.data();
    const char* end = begin + c.text.size();
    // The floor of 1 matters because layoutLines() reads a width of 0 or less as no wrapping at
    // all.
    auto lines = layoutLines(*font, size, begin, end, wrap ? std::max(1.0f, area.width) : 0.0f);
    float blockHeight = size * static_cast<float>(lines.size());
    int a = static_cast<int>(c.alignment);
    // Alignment 5 gives column 2 and row 1: right-aligned, middle.
    int column = a % 3, row = a / 3;  // TextAnchor runs left/centre/right within upper/middle/lower
    float y = area.y;
    // A block taller than its area gives a negative offset and sticks out equally above and below.
    if (row == 1) y += (area.height - blockHeight) * 0.5f;
    if (row == 2) y += area.height - blockHeight;
    ImU32 col = toImColor(c.textColor);
    for (const TextLine& l : lines) {
        float x = area.x;
        if (column == 1) x += (area.width - l.width) * 0.5f;
        if (column == 2) x += area.width - l.width;
        // Whole pixels keep the glyphs crisp.
        list.AddText(font, size, ImVec2(std::round(x), std::round(y)), col, l.begin, l.end);
        y += size;
    }
}

// Draws the filled part as a fan of triangles from a pivot to the rect's border, across the swept
// angle.
void GlGuiRenderer::addRadialFill(ImDrawList& list, const GuiDrawCommand& c, GLuint texture) {
    const ImageFill& fill = *c.fill;
    // NaN counts as 0 and draws nothing.
    float amount = std::clamp(fill.amount == fill.amount ? fill.amount : 0.0f, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // In the rect's own 0..1 space, y up: the pivot, the start direction and the sweep.
    int o = ((fill.origin % 4) + 4) % 4;
    Vector2 pivot;
    float start = 0, sweep = 0;  // degrees, counter-clockwise positive
    switch (fill.method) {
        // low[] is the lower edge of the quarter turn that faces into the rect from each corner.
        // For the top left corner it is -90: a clockwise half fill starts at 0 degrees and ends at
        // -45.
        case FillMethod::Radial90: {
            static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float low[4] = {0, -90, 180, 90};
            pivot = corners[o];
            sweep = 90.0f * amount;
            start = fill.clockwise ? low[o] + 90.0f : low[o];
            break;
        }
        // The pivot is the middle of an edge and inward[] points into the rect from it, so the
        // half turn starts 90 degrees to one side. From the bottom edge, clockwise runs from 180
        // down to 0.
        case FillMethod::Radial180: {
            static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float inward[4] = {90, 0, -90, 180};
            pivot = edges[o];
            sweep = 180.0f * amount;
            start = fill.clockwise ? inward[o] + 90.0f : inward[o] - 90.0f;
            break;
        }
        // Full turn round the centre. Origins 0 to 3 start downwards, right, up and left,
        // whichever way the sweep goes. addCommand() keeps horizontal and vertical fills out of
        // this function.
        default: {
            static const float towards[4] = {-90, 0, 90, 180};
            pivot = {0.5f, 0.5f};
            sweep = 360.0f * amount;
            start = towards[o];
            break;
        }
    }
    float dir = fill.clockwise ? -1.0f : 1.0f;
    // Follows a ray from the pivot to the nearest side it faces. From the centre, 0 degrees gives
    // t = 0.5 and the point (1, 0.5). The 1e-6 limits leave out sides the ray runs almost parallel
    // to.
    auto boundary = [&](float degrees) {
        float r = degrees * Mathf::Deg2Rad;
        Vector2 d{std::cos(r), std::sin(r)};
        float t = FLT_MAX;
        if (d.x > 1e-6f) t = std::min(t, (1 - pivot.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -pivot.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - pivot.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -pivot.y / d.y);
        if (t == FLT_MAX) t = 0;
        return Vector2{pivot.x + d.x * t, pivot.y + d.y * t};
    };
    // Sample the sweep finely enough that each rect corner falls on a sample edge.
    std::vector<float> angles;
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) angles.push_back(start + dir * sweep * static_cast<float>(i) / steps);
    static const Vector2 rectCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& k : rectCorners) {
        // There is no angle from the pivot to itself.
        if (k == pivot) continue;
        float a = std::atan2(k.y - pivot.y, k.x - pivot.x) * Mathf::Rad2Deg;
        // Distance from the start along the sweep, in 0..360; adding 720 keeps the value given to
        // fmod positive. Clockwise from 90, a corner at 45 degrees lies at 45. Without these extra
        // angles a triangle would cut straight across a corner.
        float rel = std::fmod((a - start) * dir + 720.0f, 360.0f);
        if (rel > 0.0f && rel < sweep) angles.push_back(start + dir * rel);
    }
    // Ordered along the sweep, so that neighbouring angles bound one triangle.
    std::sort(angles.begin(), angles.end(), [&](float x, float y) { return (x - start) * dir < (y - start) * dir; });

    // Screen y runs down and the fill's y runs up, hence the flip; texture v also runs up, so toUV
    // needs none.
    auto toScreen = [&](Vector2 p) { return ImVec2(c.rect.x + p.x * c.rect.width, c.rect.y + (1 - p.y) * c.rect.height); };
    auto toUV = [&](Vector2 p) { return ImVec2(c.uv.x + p.x * c.uv.width, c.uv.y + p.y * c.uv.height); };
    ImU32 col = toImColor(c.color);
    list.PushTextureID(toTextureId(texture));
    int tris = static_cast<int>(angles.size()) - 1;
    // The reserved counts have to equal what the loop writes: three vertices of its own for each
    // triangle, with an index apiece.
    list.PrimReserve(tris * 3, tris * 3);
    for (int i = 0; i < tris; ++i) {
        Vector2 p1 = boundary(angles[static_cast<std::size_t>(i)]);
        Vector2 p2 = boundary(angles[static_cast<std::size_t>(i) + 1]);
        for (Vector2 p : {pivot, p1, p2}) list.PrimVtx(toScreen(p), toUV(p), col);
    }
    list.PopTextureID();
}

// Picks the cheapest form that shows the same picture: a coloured mesh for a smooth gradient, four
// strips round a clear middle, or one textured quad.
void GlGuiRenderer::addImage(ImDrawList& list, const GuiDrawCommand& c, GLuint texture) {
    const Rect& r = c.rect;
    ImVec2 p0(r.x, r.y), p1(r.x + r.width, r.y + r.height);
    ImVec2 uv0(c.uv.x, c.uv.y + c.uv.height), uv1(c.uv.x + c.uv.width, c.uv.y);
    ImTextureID id = toTextureId(texture);
    ImU32 col = toImColor(c.color);
    // A blended image with a fully transparent middle (a vignette, the scope mask) is drawn
    // as the four strips round that middle: the same pixels, without a software rasteriser
    // reading and blending texels that change nothing. Only when magnified, so filtering
    // reads the full-size texels the hole was measured on.
    const Texture2D* t = c.texture.get();
    Rect core = t && c.alphaBlend ? textures_.ClearCore(*t) : Rect{};
    // A whole texture 256 texels wide counts as magnified from 256 pixels of rect width upwards;
    // both axes have to pass.
    bool magnified = t && r.width >= c.uv.width * static_cast<float>(t->width()) &&
                     r.height >= c.uv.height * static_cast<float>(t->height());
    // A smooth gradient needs no texture at all: sampling one over the whole screen is
    // what a software rasteriser pays most for in the overlays.
    if (t && c.alphaBlend && magnified && t->wrapMode == TextureWrapMode::Clamp && textures_.Smooth(*t) &&
        c.uv.width > 0 && c.uv.height > 0 && c.uv.x >= 0 && c.uv.y >= 0 && c.uv.xMax() <= 1 && c.uv.yMax() <= 1) {
        addGradient(list, c, *t);
        return;
    }
    // Written as !(x > 0) so that NaN and mirrored cuts take the plain quad too; sx and sy divide
    // by these sizes.
    if (core.width <= 0 || !magnified || !(c.uv.width > 0) || !(c.uv.height > 0)) {
        list.AddImage(id, p0, p1, uv0, uv1, col);
        return;
    }
    // The hole on screen (texture v runs up, screen y down), within the drawn part.
    auto sx = [&](float u) { return r.x + (u - c.uv.x) / c.uv.width * r.width; };
    auto sy = [&](float v) { return r.y + (1.0f - (v - c.uv.y) / c.uv.height) * r.height; };
    // Clipped to the rect, since the cut may show part of the hole. In a rect from 0 to 1000
    // showing the full texture, a core from 0.25 to 0.75 gives 250 to 750.
    float hx0 = std::max(sx(core.x), r.x), hx1 = std::min(sx(core.x + core.width), r.x + r.width);
    float hy0 = std::max(sy(core.y + core.height), r.y), hy1 = std::min(sy(core.y), r.y + r.height);
    // The cut shows nothing of the hole, so there is nothing to save.
    if (!(hx1 > hx0) || !(hy1 > hy0)) {
        list.AddImage(id, p0, p1, uv0, uv1, col);
        return;
    }
    // u and v are the inverses of sx and sy, so every strip samples the texels the single quad
    // would have shown there.
    auto u = [&](float x) { return c.uv.x + (x - r.x) / r.width * c.uv.width; };
    auto v = [&](float y) { return c.uv.y + (1.0f - (y - r.y) / r.height) * c.uv.height; };
    auto strip = [&](float x0, float y0, float x1, float y1) {
        if (x1 > x0 && y1 > y0) list.AddImage(id, {x0, y0}, {x1, y1}, {u(x0), v(y0)}, {u(x1), v(y1)}, col);
    };
    // The upper and lower strips take the full width and the side strips just the hole's height.
    // They do not overlap, so no pixel is blended twice.
    strip(p0.x, p0.y, p1.x, hy0);  // above
    strip(p0.x, hy1, p1.x, p1.y);  // below
    strip(p0.x, hy0, hx0, hy1);    // left
    strip(hx1, hy0, p1.x, hy1);    // right
}

// Samples the texture on the CPU at grid corners and lets GL blend the colours across each cell.
void GlGuiRenderer::addGradient(ImDrawList& list, const GuiDrawCommand& c, const Texture2D& t) {
    // Vertices every few texels; a cell whose four corners are clear draws nothing, so it
    // is left out, and what is left covers only the visible ring.
    constexpr float kTexelsPerCell = 4.0f;
    const int w = t.width(), h = t.height();
    const Rect& r = c.rect;
    // A cut 128 texels wide gives 32 cells; 512 texels would give 128 and is held to 64.
    const int nx = std::clamp(static_cast<int>(std::ceil(c.uv.width * w / kTexelsPerCell)), 1, 64);
    const int ny = std::clamp(static_cast<int>(std::ceil(c.uv.height * h / kTexelsPerCell)), 1, 64);
    std::span<const Color32> px = t.pixels();
    auto texel = [&](int x, int y) {
        return px[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)].toColor();
    };
    // Bilinear, with texel centres at half-texel offsets and clamped edges, as GL samples.
    auto sample = [&](float u, float v) {
        // With w = 4, u = 0.5 gives fx = 1.5: halfway between texels 1 and 2.
        float fx = u * static_cast<float>(w) - 0.5f, fy = v * static_cast<float>(h) - 0.5f;
        int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        float ax = fx - static_cast<float>(x), ay = fy - static_cast<float>(y);
        Color lo = Color::Lerp(texel(x, y), texel(x + 1, y), ax);
        Color hi = Color::Lerp(texel(x, y + 1), texel(x + 1, y + 1), ax);
        return Color::Lerp(lo, hi, ay) * c.color;
    };
    // Neighbouring cells share corners, so n cells need n + 1 of them per axis. Each corner is
    // sampled once, with row 0 at the bottom of the cut.
    corners_.resize(static_cast<std::size_t>(nx + 1) * static_cast<std::size_t>(ny + 1));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            float fu = static_cast<float>(i) / nx, fv = static_cast<float>(j) / ny;
            corners_[static_cast<std::size_t>(j) * (nx + 1) + i] = toImColor(sample(c.uv.x + fu * c.uv.width, c.uv.y + fv * c.uv.height));
        }
    // The white pixel of the font atlas leaves the vertex colour as it is, so the mesh needs no
    // texture of its own.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    auto pos = [&](int i, int j) {  // texture v runs up, screen y down
        return ImVec2(r.x + static_cast<float>(i) / nx * r.width, r.y + (1.0f - static_cast<float>(j) / ny) * r.height);
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // Corners in order round the cell: lower left, lower right, upper right, upper left.
            // The two triangles 0-1-2 and 0-2-3 depend on it.
            ImU32 k[4] = {corners_[static_cast<std::size_t>(j) * (nx + 1) + i], corners_[static_cast<std::size_t>(j) * (nx + 1) + i + 1],
                          corners_[static_cast<std::size_t>(j + 1) * (nx + 1) + i + 1], corners_[static_cast<std::size_t>(j + 1) * (nx + 1) + i]};
            // The OR of the four alphas is 0 just when all of them are.
            if (((k[0] | k[1] | k[2] | k[3]) & IM_COL32_A_MASK) == 0) continue;
            list.PrimReserve(6, 4);
            // Read after PrimReserve(), which may start a new vertex offset and set the running
            // index back to 0.
            auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
            for (int q : {0, 1, 2, 0, 2, 3}) list.PrimWriteIdx(static_cast<ImDrawIdx>(base + q));
            list.PrimWriteVtx(pos(i, j), white, k[0]);
            list.PrimWriteVtx(pos(i + 1, j), white, k[1]);
            list.PrimWriteVtx(pos(i + 1, j + 1), white, k[2]);
            list.PrimWriteVtx(pos(i, j + 1), white, k[3]);
        }
}

// Turns one command into draw list entries. Later commands cover earlier ones, so the order of the
// calls is the order on screen.
void GlGuiRenderer::addCommand(ImDrawList& list, const GuiDrawCommand& c) {
    // A blended draw too faint to move an 8-bit pixel leaves every pixel as it was; a
    // faded-out full-screen overlay would still cost a full pass of blending on a software
    // rasteriser.
    if (c.alphaBlend && !(c.color.a >= 0.5f / 255.0f)) return;
    const Rect& r = c.rect;
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) {
        // Text can hang on a point: with zero width it is drawn unwrapped from the rect's
        // position.
        if (c.kind != GuiDrawKind::Label && c.kind != GuiDrawKind::Text) return;
    }
    ImVec2 p0(r.x, r.y), p1(r.x + r.width, r.y + r.height);
    GLuint texture = 0;
    if (const Texture2D* t = c.texture.get()) texture = textures_.Get(*t);
    // GL puts texture row 0 at the bottom; the top of the rect shows the top of the cut.
    ImVec2 uv0(c.uv.x, c.uv.y + c.uv.height), uv1(c.uv.x + c.uv.width, c.uv.y);
    // Without a texture the shape is blended even when alphaBlend is off.
    bool opaque = !c.alphaBlend && texture;
    if (opaque) list.AddCallback(BlendOffMarker, nullptr);
    switch (c.kind) {
        case GuiDrawKind::Texture:
            if (texture) addImage(list, c, texture);
            break;
        case GuiDrawKind::Image:
            if (c.fill && c.fill->method != FillMethod::Horizontal && c.fill->method != FillMethod::Vertical) {
                // Without a texture the fill uses the plain white one, so c.color shows unchanged.
                addRadialFill(list, c, texture ? texture : white_);
            } else if (texture) {
                addImage(list, c, texture);
            } else {
                list.AddRectFilled(p0, p1, toImColor(c.color));
            }
            break;
        case GuiDrawKind::Box: {
            // A texture replaces the dark default face; either way c.color tints it.
            Color face = texture ? c.color : Color{0.08f, 0.08f, 0.08f, 0.72f} * c.color;
            if (texture)
                list.AddImage(toTextureId(texture), p0, p1, uv0, uv1, toImColor(face));
            else
                list.AddRectFilled(p0, p1, toImColor(face), 4.0f);
            // The text is inset: a box of 100 x 30 leaves 92 x 24 for it.
            Rect inner{r.x + 4, r.y + 3, r.width - 8, r.height - 6};
            list.PushClipRect(p0, p1, true);
            addText(list, c, inner, true);
            list.PopClipRect();
            break;
        }
        case GuiDrawKind::Button: {
            Color face = Color{0.28f, 0.28f, 0.30f, 0.92f} * c.color;
            if (texture)
                list.AddImage(toTextureId(texture), p0, p1, uv0, uv1, toImColor(c.color));
            else
                list.AddRectFilled(p0, p1, toImColor(face), 5.0f);
            // The outline's alpha follows the command's, so a fading button fades as a whole.
            list.AddRect(p0, p1, toImColor(Color{0.75f, 0.75f, 0.78f, 0.8f * c.color.a}), 5.0f, 0, 1.5f);
            Rect inner{r.x + 6, r.y + 3, r.width - 12, r.height - 6};
            list.PushClipRect(p0, p1, true);
            addText(list, c, inner, true);
            list.PopClipRect();
            break;
        }
        case GuiDrawKind::Label:
            list.PushClipRect(p0, p1, true);
            addText(list, c, r, true);
            list.PopClipRect();
            break;
        case GuiDrawKind::Text:
            // Unlike a label, this text is not clipped to its rect, and it wraps just when the
            // rect has a width.
            addText(list, c, r, r.width > 0.0f);
            break;
    }
    // Pairs with the marker above; without it everything later in the list would be drawn
    // unblended.
    if (opaque) list.AddCallback(BlendOnMarker, nullptr);
}

void GlGuiRenderer::Draw(const GuiFrame& canvases, const GuiFrame& gui, int width, int height) {
    Build(canvases, gui, width, height);
    Submit();
}

// Clearing built_ first means a second call without a new Build() draws nothing.
void GlGuiRenderer::Submit() {
    if (!built_) return;
    built_ = false;
    ImGui::SetCurrentContext(context_.get());
    render(builtWidth_, builtHeight_);
}

// A missing context, an empty size or two empty frames leave built_ false, so the following
// Submit() does nothing.
void GlGuiRenderer::Build(const GuiFrame& canvases, const GuiFrame& gui, int width, int height) {
    drawCalls_ = 0;
    built_ = false;
    if (!context_ || width < 1 || height < 1) return;
    if (canvases.empty() && gui.empty()) return;
    ImGui::SetCurrentContext(context_.get());
    ImGuiIO& io = ImGui::GetIO();
    // ImGui wants the size and a positive time step before NewFrame().
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = 1.0f / 60.0f;  // ImGui's own animations are not used
    ImGui::NewFrame();
    // The background list needs no ImGui window. Canvases go in first, so the gui lies on top of
    // them.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const auto& c : canvases.commands) addCommand(list, c);
    for (const auto& c : gui.commands) addCommand(list, c);
    // Closes the frame; the draw data stays usable until the next NewFrame(), which is why
    // Submit() can come later.
    ImGui::Render();
    built_ = true;
    builtWidth_ = width;
    builtHeight_ = height;
}

void GlGuiRenderer::render(int width, int height) {
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->CmdListsCount == 0) return;
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses its own factors so that coverage adds up in the target: 0.5 drawn over 0 leaves
    // 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    program_->Use();
    // Pixels with the origin top-left, as the draw lists are.
    program_->Set("uProjection", Matrix4x4::Ortho(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* cl = data->CmdLists[n];
        // Both buffers are overwritten for each list, so a list's draws are issued before the next
        // upload.
        UploadStream(GL_ARRAY_BUFFER, vertexBuffer_, vertexCapacity_, cl->VtxBuffer.Data,
                     static_cast<std::size_t>(cl->VtxBuffer.Size) * sizeof(ImDrawVert));
        UploadStream(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, indexCapacity_, cl->IdxBuffer.Data,
                     static_cast<std::size_t>(cl->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (int i = 0; i < cl->CmdBuffer.Size; ++i) {
            const ImDrawCmd& cmd = cl->CmdBuffer[i];
            // Callback entries carry no triangles. Those other than the two markers are passed
            // over without being called.
            if (cmd.UserCallback) {
                if (cmd.UserCallback == BlendOffMarker) glDisable(GL_BLEND);
                if (cmd.UserCallback == BlendOnMarker) glEnable(GL_BLEND);
                continue;
            }
            // Cut to the target, so the scissor box cannot get a negative size; empty boxes are
            // skipped.
            float x0 = std::max(cmd.ClipRect.x, 0.0f), y0 = std::max(cmd.ClipRect.y, 0.0f);
            float x1 = std::min(cmd.ClipRect.z, static_cast<float>(width));
            float y1 = std::min(cmd.ClipRect.w, static_cast<float>(height));
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            // The scissor origin is at the bottom left: with height 600, a clip from y 100 to 150
            // starts at 450 and is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
            ++drawCalls_;
        }
    }
    // Scissoring and blending are switched off again for whoever draws next; face culling and the
    // depth test stay disabled.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace quarry
