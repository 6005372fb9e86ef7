#pragma once
// RGBA images read back from the GPU, and their PNG form (libspng). Rows run top to
// bottom here, as in the file; the GL read-back flips them on the way in.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace quarry {

struct RgbaImage {
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, the top row first.
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    /// Pixel (x, y) counted from the top-left; clear outside the image.
    Color32 At(int x, int y) const;
};

/// The image as a PNG file in memory (8-bit RGB: a screen has no use for alpha). Empty
/// with `error` set on failure.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image, std::string* error);

/// Reads a PNG from memory as RGBA. Hostile input gives no value and a reason: sizes are
/// limited to `maxSide` pixels a side and chunks are checked.
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error, int maxSide = 8192);

/// Writes the image as a PNG atomically (the old file stays until the new one is complete).
bool SavePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error);
/// Reads a PNG file (at most 256 MiB).
std::optional<RgbaImage> LoadPng(const std::filesystem::path& path, std::string* error);

}  // namespace quarry
