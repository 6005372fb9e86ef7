/*
 * Stores pixels row by row in one array and guards access to it. Reads pass through index(), which
 * wraps or clamps stray coordinates, while writes drop them. Writing leaves the version alone, so
 * the caller finishes a batch of changes with Apply().
 */
#include "platform/render/Texture2D.h"

#include "platform/core/Log.h"

namespace quarry {

namespace {
/// Colour to bytes with NaN channels read as 0 (the cast of a NaN is undefined).
Color32 ToBytes(Color c) {
    auto fix = [](float v) { return v == v ? v : 0.0f; };
    return Color32::From({fix(c.r), fix(c.g), fix(c.b), fix(c.a)});
}
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError(Concat("texture size ", width, "x", height, " refused: each side must be 1 to ", kMaxSide));
        // Width and height stay 0, which is what empty() reports.
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ToBytes(fill));
}

// Needs a non-empty texture: with zero sides Repeat would divide by zero and Clamp would give -1.
// GetPixel32 checks this first.
int Texture2D::index(int x, int y) const {
    if (wrapMode == TextureWrapMode::Clamp) {
        x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
        y = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
    } else {
        x %= width_;
        y %= height_;
        // The C++ remainder takes the sign of the dividend: on a width of 4, x = -1 gives -1 and
        // becomes 3.
        if (x < 0) x += width_;
        if (y < 0) y += height_;
    }
    return y * width_ + x;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (empty()) return Color32{0, 0, 0, 0};
    return pixels_[static_cast<std::size_t>(index(x, y))];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).toColor(); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    // On an empty texture this test turns away every coordinate.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, ToBytes(c)); }

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
    // Checked before anything is written, so the array's size stays equal to width times height.
    if (pixels.size() != pixels_.size()) {
        Debug::LogError(Concat("texture '", name, "': ", pixels.size(), " pixels given for a ", width_, "x",
                               height_, " texture"));
        return false;
    }
    pixels_.assign(pixels.begin(), pixels.end());
    return true;
}

}  // namespace quarry
