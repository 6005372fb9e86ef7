/*
 * Paints a picture into an RGBA buffer from plain geometry. Draw samples each pixel at four
 * points, picks a colour for each through layered tests in which the later ones win, and hands the
 * average to Canvas, which blends it into the buffer. Stag is the shape test for the animal, and
 * Write passes the finished picture to the PNG writer. Positions run from 0 to 1, so the layout
 * holds at every size.
 */
#include "content/art/GameIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Color.h"
#include "platform/core/Mathf.h"

namespace quarry {

namespace {

struct Canvas {
    RgbaImage& img;
    void Put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
        std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
        // Over what is there already.
        const float a = std::clamp(c.a, 0.0f, 1.0f), keep = 1 - a;
        const float under = p[3] / 255.0f;
        const float outA = a + under * keep;
        auto mix = [&](int i, float v) {
            // Colour is stored unmultiplied, so the weighted sum is divided by the new alpha; a
            // zero alpha gives black and avoids the division. On an empty pixel the result is the
            // new colour unchanged.
            float o = outA > 0 ? (v * a + p[i] / 255.0f * under * keep) / outA : 0;
            p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(o, 0.0f, 1.0f) * 255));
        };
        mix(0, c.r), mix(1, c.g), mix(2, c.b);
        p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255));
    }
};

/// Inside the stag's silhouette, in unit coordinates (x right, y down, 0..1).
bool Stag(float x, float y) {
    auto ellipse = [&](float cx, float cy, float rx, float ry) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    // Measures to the nearest point of the segment; clamping s rounds the ends. w is the full
    // width, hence the quarter of its square. The two ends must differ, or len2 is zero.
    auto bar = [&](float x0, float y0, float x1, float y1, float w) {
        float ax = x1 - x0, ay = y1 - y0, len2 = ax * ax + ay * ay;
        float s = std::clamp(((x - x0) * ax + (y - y0) * ay) / len2, 0.0f, 1.0f);
        float dx = x - (x0 + ax * s), dy = y - (y0 + ay * s);
        return dx * dx + dy * dy <= w * w * 0.25f;
    };
    return ellipse(0.5f, 0.63f, 0.17f, 0.075f)                                     // body
           || bar(0.62f, 0.6f, 0.69f, 0.46f, 0.06f)                                 // neck
           || ellipse(0.71f, 0.44f, 0.045f, 0.032f)                                 // head
           || bar(0.37f, 0.66f, 0.36f, 0.8f, 0.03f) || bar(0.43f, 0.67f, 0.43f, 0.8f, 0.03f)  // hind legs
           || bar(0.58f, 0.67f, 0.59f, 0.8f, 0.03f) || bar(0.63f, 0.66f, 0.65f, 0.8f, 0.03f)  // fore legs
           || bar(0.7f, 0.42f, 0.66f, 0.3f, 0.015f) || bar(0.68f, 0.36f, 0.62f, 0.32f, 0.012f)  // antlers
           || bar(0.72f, 0.42f, 0.76f, 0.29f, 0.015f) || bar(0.745f, 0.34f, 0.8f, 0.31f, 0.012f);
}

}  // namespace

RgbaImage GameIcon::Draw(int size) {
    // Keeps n above zero and the buffer at 4 MiB or less (1024 x 1024 x 4 bytes).
    size = std::clamp(size, 16, 1024);
    RgbaImage img;
    img.width = img.height = size;
    img.pixels.assign(static_cast<std::size_t>(size) * size * 4, 0);
    Canvas c{img};
    const float n = static_cast<float>(size);
    // Four samples a pixel, so the edges come out smooth at small sizes.
    const float offsets[] = {0.25f, 0.75f};
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (float oy : offsets)
                for (float ox : offsets) {
                    const float x = (static_cast<float>(px) + ox) / n, y = (static_cast<float>(py) + oy) / n;
                    const float d = std::hypot(x - 0.5f, y - 0.5f);
                    Color col = Color::clear();
                    if (d <= 0.48f) {
                        // Dusk: deep blue above, warm at the horizon, dark ground.
                        const float t = Mathf::Clamp01((y - 0.1f) / 0.7f);
                        col = Color::Lerp(Color(0.16f, 0.2f, 0.38f, 1), Color(0.95f, 0.6f, 0.32f, 1), t);
                        // The stag's legs run down to y 0.8, just past this edge, so it stands in
                        // the ground.
                        if (y > 0.78f) col = Color(0.12f, 0.1f, 0.1f, 1);
                        if (Stag(x, y)) col = Color(0.08f, 0.06f, 0.06f, 1);
                        // The reticle: fine lines through the centre, thicker towards the rim.
                        const float off = std::max(std::fabs(x - 0.5f), std::fabs(y - 0.5f));
                        // Half widths: at 256 pixels the lines are about 2 pixels wide near the
                        // centre and 6 further out.
                        const float half = off > 0.25f ? 0.012f : 0.004f;
                        if ((std::fabs(x - 0.5f) < half || std::fabs(y - 0.5f) < half) && off > 0.04f)
                            col = Color(0.05f, 0.05f, 0.05f, 1);
                    }
                    if (d > 0.42f && d <= 0.48f) col = Color(0.1f, 0.1f, 0.11f, 1);  // the scope's ring
                    if (d > 0.455f && d <= 0.465f) col = Color(0.82f, 0.62f, 0.22f, 1);  // a brass line on it
                    // Weighted by alpha so clear samples don't darken the rim: with two of four
                    // samples in the disc, a is 2, the colour is the mean of those two and the
                    // alpha 0.5.
                    r += col.r * col.a, g += col.g * col.a, b += col.b * col.a, a += col.a;
                }
            if (a <= 0) continue;
            c.Put(px, py, Color(r / a, g / a, b / a, a / 4));
        }
    return img;
}

bool GameIcon::Write(const std::filesystem::path& file, int size, std::string* error) {
    return SavePng(file, Draw(size), error);
}

}  // namespace quarry
