#pragma once
// A texture in CPU memory: RGBA, one byte per channel, rows bottom to top. The GL
// renderer uploads it when `version()` has moved since its last upload. Textures are
// shared (std::shared_ptr) and reached by safe handles (Ref<const Texture2D>) from
// per-frame draw lists, so a texture freed mid-frame reads as none instead of dangling.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Object.h"

namespace quarry {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D final : public Object {
public:
    /// Largest side accepted.
    static constexpr int kMaxSide = 8192;

    /// A texture of the given size, every pixel `fill`. A size outside 1..kMaxSide is
    /// refused with one log line and gives an empty (0x0) texture.
    Texture2D(int width, int height, Color fill = Color::clear());

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    /// Pixel (x, y), origin bottom-left. Coordinates outside the texture wrap or clamp
    /// by `wrapMode`; an empty texture reads clear.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    /// Writes pixel (x, y); coordinates outside the texture are ignored.
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    /// Every pixel, row by row from the bottom.
    std::span<const Color32> pixels() const { return pixels_; }
    /// Replaces every pixel; false (nothing changed) when the count does not match.
    bool SetPixels32(std::span<const Color32> pixels);
    /// Marks the pixels as changed, for the renderer's next upload.
    void Apply() { ++version_; }
    std::uint32_t version() const { return version_; }

private:
    int index(int x, int y) const;

    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    std::uint32_t version_ = 1;
};

}  // namespace quarry
