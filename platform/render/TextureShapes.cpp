/*
 * Draws small textures pixel by pixel from formulas in a square running from -1 to 1 on both axes,
 * with y pointing up. The crosshair and the icons describe their shape as an inside test, which
 * Paint samples to get smooth edges. The scope mask and the gradient work from the distance of
 * each pixel's centre to the middle instead. A refused size comes back as an empty texture, not as
 * null, so callers can still use the pointer.
 */
#include "platform/render/TextureShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Mathf.h"

namespace quarry {

namespace {

/// Coverage of a shape given in coordinates where the texture spans [-1, 1] on both axes.
using Coverage = std::function<bool(float x, float y)>;

// Tests four points per pixel and turns the number inside into alpha: three hits with an opaque
// colour give 0.75. The colour channels are not scaled, so the result is straight, not
// premultiplied, alpha.
std::shared_ptr<Texture2D> Paint(int width, int height, Color color, const Coverage& inside) {
    auto tex = std::make_shared<Texture2D>(width, height, Color::clear());
    if (tex->empty()) return tex;
    // Keeps filtering at the border from blending in pixels of the opposite side.
    tex->wrapMode = TextureWrapMode::Clamp;
    static constexpr float kOffsets[2] = {0.25f, 0.75f};
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            int hits = 0;
            for (float oy : kOffsets)
                for (float ox : kOffsets) {
                    // Maps a pixel position to -1..1: in a 4 wide texture the first sample of
                    // pixel 0 is 0.25 / 4 * 2 - 1 = -0.875.
                    float x = (px + ox) / width * 2.0f - 1.0f, y = (py + oy) / height * 2.0f - 1.0f;
                    if (inside(x, y)) ++hits;
                }
            if (hits) tex->SetPixel(px, py, {color.r, color.g, color.b, color.a * hits / 4.0f});
        }
    tex->Apply();
    return tex;
}

/// True when (x, y) is on the left of the directed edge a -> b (counter-clockwise inside).
bool LeftOf(float ax, float ay, float bx, float by, float x, float y) {
    return (bx - ax) * (y - ay) - (by - ay) * (x - ax) >= 0.0f;
}

// The corners must be given counter-clockwise; in clockwise order the three tests fail for points
// inside the triangle. Points on an edge count as inside.
bool InTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    return LeftOf(ax, ay, bx, by, x, y) && LeftOf(bx, by, cx, cy, x, y) && LeftOf(cx, cy, ax, ay, x, y);
}

}  // namespace

std::shared_ptr<Texture2D> TextureShapes::Solid(int width, int height, Color color) {
    // No Apply() is needed, as the constructor does the filling, and Repeat wrapping can't show on
    // a single colour.
    auto tex = std::make_shared<Texture2D>(width, height, color);
    tex->name = "Solid";
    return tex;
}

std::shared_ptr<Texture2D> TextureShapes::Crosshair(int size, int thickness, int gap, Color color) {
    // The fallback of 1 avoids a division by zero for sizes that the texture then refuses.
    float half = size > 0 ? size / 2.0f : 1.0f;
    // With size 64, thickness 2 and gap 6, half is 32, t is 0.03125 and g is 0.1875. The gap is
    // thus measured from the centre outwards to either side.
    float t = std::max(1, thickness) / 2.0f / half;  // half the bar width, in [-1, 1] units
    float g = std::max(0, gap) / half;
    auto tex = Paint(size, size, color, [t, g](float x, float y) {
        bool vertical = std::fabs(x) <= t && std::fabs(y) >= g;
        bool horizontal = std::fabs(y) <= t && std::fabs(x) >= g;
        return vertical || horizontal;
    });
    tex->name = "Crosshair";
    return tex;
}

std::shared_ptr<Texture2D> TextureShapes::ScopeMask(int size, float clearRadius, int ringWidth, Color color) {
    // A radius that is NaN or infinite becomes 1, which still masks the corners, since they lie
    // further out than 1.
    float r = Mathf::Clamp01(std::isfinite(clearRadius) ? clearRadius : 1.0f);
    // Pixels to -1..1 units: 6 pixels of 256 make 0.046875.
    float ring = size > 0 ? std::max(0, ringWidth) * 2.0f / size : 0.0f;
    // A ring wider than the radius fills the whole disc.
    float ringStart = std::max(0.0f, r - ring);
    auto tex = std::make_shared<Texture2D>(size, size, Color::clear());
    tex->name = "ScopeMask";
    if (tex->empty()) return tex;
    tex->wrapMode = TextureWrapMode::Clamp;
    Color ringColor = Color::Lerp(color, Color::black(), 0.6f);
    // Mixing towards black must not change how opaque the ring is compared with the mask around
    // it.
    ringColor.a = color.a;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float x = (px + 0.5f) / size * 2.0f - 1.0f, y = (py + 0.5f) / size * 2.0f - 1.0f;
            float d = std::sqrt(x * x + y * y);
            // One pixel of soft edge on the inner side of the ring.
            float edge = 2.0f / size;
            if (d >= r)
                tex->SetPixel(px, py, color);
            else if (d >= ringStart)
                tex->SetPixel(px, py, ringColor);
            else if (d >= ringStart - edge) {
                // Rises from 0 at the inner limit to 1 at the ring, so a pixel halfway gets half
                // the ring's alpha.
                float a = (d - (ringStart - edge)) / edge;
                tex->SetPixel(px, py, {ringColor.r, ringColor.g, ringColor.b, ringColor.a * a});
            }
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> TextureShapes::RadialGradient(int size, Color centre, Color edge, float solidCentre) {
    // The cap at 0.99 keeps the divisor 1 - solidCentre above zero.
    solidCentre = std::isfinite(solidCentre) ? std::clamp(solidCentre, 0.0f, 0.99f) : 0.0f;
    auto tex = std::make_shared<Texture2D>(size, size, edge);
    tex->name = "RadialGradient";
    if (tex->empty()) return tex;
    tex->wrapMode = TextureWrapMode::Clamp;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float x = (px + 0.5f) / size * 2.0f - 1.0f, y = (py + 0.5f) / size * 2.0f - 1.0f;
            float r = std::sqrt(x * x + y * y);
            // With solidCentre 0.5, a pixel at r 0.75 is blended 0.25 / 0.5 = 0.5 of the way. In
            // the corners the factor passes 1, so Lerp has to clamp it for them to stay `edge`.
            tex->SetPixel(px, py, Color::Lerp(centre, edge, std::max(0.0f, r - solidCentre) / (1.0f - solidCentre)));
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> TextureShapes::Icon(IconShape shape, int size, Color color) {
    // Each shape needs a case that sets this: calling an empty std::function throws
    // std::bad_function_call.
    Coverage inside;
    switch (shape) {
        case IconShape::Circle:
            // Compares squares to spare the root: 0.81 is a radius of 0.9, and the 0.49 of the
            // ring below is 0.7.
            inside = [](float x, float y) { return x * x + y * y <= 0.81f; };
            break;
        case IconShape::Ring:
            inside = [](float x, float y) {
                float d = x * x + y * y;
                return d <= 0.81f && d >= 0.49f;
            };
            break;
        case IconShape::Square:
            inside = [](float x, float y) { return std::fabs(x) <= 0.8f && std::fabs(y) <= 0.8f; };
            break;
        case IconShape::TriangleUp:
            inside = [](float x, float y) { return InTriangle(x, y, -0.85f, -0.75f, 0.85f, -0.75f, 0.0f, 0.85f); };
            break;
        case IconShape::Play:
            inside = [](float x, float y) { return InTriangle(x, y, -0.6f, -0.8f, 0.8f, 0.0f, -0.6f, 0.8f); };
            break;
        case IconShape::Pause:
            inside = [](float x, float y) {
                // Taking |x| mirrors one bar, 0.15 to 0.6, to the other side.
                return std::fabs(y) <= 0.8f && std::fabs(x) >= 0.15f && std::fabs(x) <= 0.6f;
            };
            break;
        case IconShape::Plus:
            inside = [](float x, float y) {
                return (std::fabs(x) <= 0.2f && std::fabs(y) <= 0.85f) || (std::fabs(y) <= 0.2f && std::fabs(x) <= 0.85f);
            };
            break;
        case IconShape::Cross:
            inside = [](float x, float y) {
                // The box cuts off the ends of the two diagonal bands. A limit of 0.28 on |x - y|
                // is about 0.2 measured across the band (0.28 / 1.414), close to the arms of Plus.
                bool inBox = std::fabs(x) <= 0.85f && std::fabs(y) <= 0.85f;
                return inBox && (std::fabs(x - y) <= 0.28f || std::fabs(x + y) <= 0.28f);
            };
            break;
        case IconShape::ArrowLeft:
            inside = [](float x, float y) {
                return InTriangle(x, y, -0.85f, 0.0f, 0.0f, -0.8f, 0.0f, 0.8f) ||
                       (x >= 0.0f && x <= 0.85f && std::fabs(y) <= 0.3f);
            };
            break;
        case IconShape::ArrowRight:
            inside = [](float x, float y) {
                // Mirrors ArrowLeft; the two base corners swap places as well, to stay
                // counter-clockwise.
                return InTriangle(x, y, 0.85f, 0.0f, 0.0f, 0.8f, 0.0f, -0.8f) ||
                       (x <= 0.0f && x >= -0.85f && std::fabs(y) <= 0.3f);
            };
            break;
    }
    auto tex = Paint(size, size, color, inside);
    tex->name = "Icon";
    return tex;
}

}  // namespace quarry
