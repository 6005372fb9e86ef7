#include "content/menu/MenuBackdrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Noise.h"

namespace quarry {
namespace {

// Pixel rows run from the bottom (y = 0) up, as the texture stores them.
struct PixelCanvas {
    int w, h;
    std::vector<Color> px;
    Color& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    void blend(int x, int y, Color c, float coverage) {
        if (!inside(x, y) || !(coverage > 0)) return;
        Color& d = at(x, y);
        d = Color::Lerp(d, c, std::min(coverage, 1.0f));
    }
};

/// Height of a ridge above the bottom (fraction of the picture height) at column x.
float Ridge(float x, float base, float amplitude, float frequency, float seed) {
    float n = 0, weight = 1, f = frequency, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        n += (PerlinNoise(x * f + seed, seed * 0.37f + octave * 11.3f) - 0.5f) * weight;
        total += weight;
        weight *= 0.5f;
        f *= 2.1f;
    }
    return base + amplitude * n / total * 2.0f;
}

/// A filled ellipse, antialiased at its rim.
void Ellipse(PixelCanvas& c, float cx, float cy, float rx, float ry, Color color) {
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float edge = (1.0f - std::sqrt(dx * dx + dy * dy)) * std::min(rx, ry);
            c.blend(x, y, color, std::clamp(edge + 0.5f, 0.0f, 1.0f));
        }
}

/// A stroke from (x0, y0) to (x1, y1) of `width` pixels, antialiased.
void Stroke(PixelCanvas& c, float x0, float y0, float x1, float y1, float width, Color color) {
    float minX = std::min(x0, x1) - width, maxX = std::max(x0, x1) + width;
    float minY = std::min(y0, y1) - width, maxY = std::max(y0, y1) + width;
    float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (int y = static_cast<int>(minY); y <= static_cast<int>(maxY); ++y)
        for (int x = static_cast<int>(minX); x <= static_cast<int>(maxX); ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
            float ex = px - t * dx, ey = py - t * dy;
            float d = std::sqrt(ex * ex + ey * ey);
            c.blend(x, y, color, std::clamp(width * 0.5f - d + 0.5f, 0.0f, 1.0f));
        }
}

/// A pine: a trunk and three stacked triangles, `height` pixels tall, its foot at (x, y).
void Pine(PixelCanvas& c, float x, float y, float height, Color color) {
    Stroke(c, x, y, x, y + height * 0.3f, std::max(1.0f, height * 0.05f), color);
    for (int tier = 0; tier < 3; ++tier) {
        float bottom = y + height * (0.15f + tier * 0.25f), top = bottom + height * 0.45f;
        float half = height * (0.28f - tier * 0.06f);
        for (int yy = static_cast<int>(bottom); yy <= static_cast<int>(top); ++yy) {
            float k = (top - (yy + 0.5f)) / (top - bottom);
            float span = half * k;
            for (int xx = static_cast<int>(x - span - 1); xx <= static_cast<int>(x + span + 1); ++xx)
                c.blend(xx, yy, color, std::clamp(span - std::fabs(xx + 0.5f - x) + 0.5f, 0.0f, 1.0f));
        }
    }
}

/// A stag in profile facing left, `size` pixels from hoof to shoulder, hooves at (x, y).
void Stag(PixelCanvas& c, float x, float y, float size, Color color) {
    float s = size;
    Ellipse(c, x, y + s * 0.95f, s * 0.55f, s * 0.26f, color);              // body
    Ellipse(c, x - s * 0.42f, y + s * 1.0f, s * 0.22f, s * 0.26f, color);   // chest
    Stroke(c, x - s * 0.5f, y + s * 1.1f, x - s * 0.72f, y + s * 1.6f, s * 0.2f, color);  // neck
    Ellipse(c, x - s * 0.82f, y + s * 1.66f, s * 0.17f, s * 0.1f, color);   // head
    Stroke(c, x - s * 0.9f, y + s * 1.63f, x - s * 1.03f, y + s * 1.58f, s * 0.09f, color);  // muzzle
    Stroke(c, x - s * 0.7f, y + s * 1.74f, x - s * 0.6f, y + s * 1.82f, s * 0.06f, color);   // ear
    for (float side : {-1.0f, 1.0f}) {  // antlers: a beam with tines
        float bx = x - s * 0.8f + side * s * 0.04f, by = y + s * 1.74f;
        float tx = bx + side * s * 0.2f + s * 0.1f, ty = by + s * 0.6f;
        Stroke(c, bx, by, tx, ty, s * 0.045f, color);
        for (int tine = 1; tine <= 3; ++tine) {
            float k = tine / 3.5f;
            float ax = bx + (tx - bx) * k, ay = by + (ty - by) * k;
            Stroke(c, ax, ay, ax - s * 0.12f, ay + s * 0.14f, s * 0.035f, color);
        }
    }
    // Legs: fore pair and hind pair, one of each a little apart.
    for (float lx : {-0.38f, -0.28f, 0.3f, 0.42f})
        Stroke(c, x + s * lx, y + s * 0.85f, x + s * lx + s * 0.02f, y, s * 0.07f, color);
    Stroke(c, x + s * 0.52f, y + s * 1.05f, x + s * 0.62f, y + s * 0.95f, s * 0.08f, color);  // tail
}

}  // namespace

std::shared_ptr<Texture2D> MenuBackdrop(int width, int height) {
    auto tex = std::make_shared<Texture2D>(std::max(width, 16), std::max(height, 16));
    tex->name = "MenuBackdrop";
    tex->wrapMode = TextureWrapMode::Clamp;
    PixelCanvas c{tex->width(), tex->height(), {}};
    c.px.resize(static_cast<std::size_t>(c.w) * c.h);
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);

    // Sky: amber at the horizon through rose to deep blue overhead, and the sun's glow.
    const Color horizon{0.98f, 0.62f, 0.3f}, middle{0.55f, 0.32f, 0.38f}, zenith{0.08f, 0.1f, 0.22f};
    const float sunX = w * 0.7f, sunY = h * 0.47f, sunR = h * 0.045f;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float t = std::clamp((y / h - 0.3f) / 0.7f, 0.0f, 1.0f);
            Color sky = t < 0.35f ? Color::Lerp(horizon, middle, t / 0.35f) : Color::Lerp(middle, zenith, (t - 0.35f) / 0.65f);
            float dx = (x - sunX) / w, dy = (y - sunY) / h;
            float glow = std::exp(-(dx * dx + dy * dy) * 18.0f) * 0.6f;
            c.at(x, y) = Color::Lerp(sky, Color{1.0f, 0.85f, 0.55f}, glow);
        }
    Ellipse(c, sunX, sunY, sunR, sunR, Color{1.0f, 0.93f, 0.72f});

    // Ridges, far to near: each darker and less hazy than the one behind it.
    struct Layer {
        float base, amplitude, frequency, seed;
        Color color;
    };
    const Layer layers[] = {{0.42f, 0.08f, 2.0f, 3.1f, {0.55f, 0.36f, 0.4f}},
                            {0.33f, 0.07f, 3.0f, 7.7f, {0.3f, 0.2f, 0.26f}},
                            {0.22f, 0.05f, 2.4f, 12.9f, {0.09f, 0.07f, 0.09f}}};
    std::vector<float> nearRidge(static_cast<std::size_t>(c.w));
    for (const Layer& l : layers)
        for (int x = 0; x < c.w; ++x) {
            float top = Ridge(x / w, l.base, l.amplitude, l.frequency, l.seed) * h;
            nearRidge[static_cast<std::size_t>(x)] = top;
            for (int y = 0; y < c.h && y < static_cast<int>(top) + 1; ++y)
                c.blend(x, y, l.color, std::clamp(top - y, 0.0f, 1.0f));
        }

    // Pines along the near ridge, thicker towards the left edge; the crest on the right is
    // left open for the stag.
    const Color dark{0.06f, 0.05f, 0.06f};
    for (int i = 0; i < 40; ++i) {
        float fx = (i + 0.5f) / 40.0f;
        if (fx > 0.68f && fx < 0.92f) continue;
        float jitter = (PerlinNoise(i * 1.7f, 4.2f) - 0.5f) * 0.03f;
        float x = (fx + jitter) * w;
        int column = std::clamp(static_cast<int>(x), 0, c.w - 1);
        float tall = h * (0.1f + 0.1f * PerlinNoise(i * 0.9f, 9.1f)) * (fx < 0.3f ? 1.3f : 1.0f);
        Pine(c, x, nearRidge[static_cast<std::size_t>(column)] - 2, tall, dark);
    }
    int stagColumn = static_cast<int>(w * 0.8f);
    Stag(c, w * 0.8f, nearRidge[static_cast<std::size_t>(stagColumn)] - 1, h * 0.07f, dark);

    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) tex->SetPixel(x, y, c.at(x, y));
    tex->Apply();
    return tex;
}

}  // namespace quarry
