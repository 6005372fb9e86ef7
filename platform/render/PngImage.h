#pragma once
// RGBA images and their PNG form (libspng): the one PNG codec of the game, for screenshots
// read back from the GPU and for the splat maps of terrain files. Rows run top to bottom
// here, as in the file; callers with bottom-up rows (the GL read-back, textures) flip them
// on the way in and out. Decoding treats its input as hostile: sizes are limited before
// any pixel memory is taken, chunks are limited and checksum errors fail the decode.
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

/// How an image is written.
struct PngWriteOptions {
    /// Keep the alpha channel (8-bit RGBA); without it 8-bit RGB (a screen has no use for alpha).
    bool alpha = false;
    /// zlib level, 0 (none) to 9 (smallest); -1 keeps the library's default.
    int compressionLevel = -1;
    /// Filter every row with "sub" alone instead of the library's choice per row: for
    /// smooth images at a low level, close to the default's size in under half its time.
    bool subFilterOnly = false;
};

/// The image as a PNG file in memory. Empty with `error` set on failure.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image, std::string* error, const PngWriteOptions& how = {});

/// Reads a PNG from memory as RGBA. Hostile input gives no value and a reason: sizes are
/// limited to `maxSide` pixels a side and chunks are checked.
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error, int maxSide = 8192);

/// Reads a PNG that must be exactly `width` x `height`; the size is checked against the
/// image header before any pixel memory is taken.
std::optional<RgbaImage> DecodePngOfSize(std::span<const std::uint8_t> bytes, int width, int height,
                                         std::string* error);

/// Writes the image as a PNG atomically (the old file stays until the new one is complete).
bool SavePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error);
/// Reads a PNG file (at most 256 MiB).
std::optional<RgbaImage> LoadPng(const std::filesystem::path& path, std::string* error);

}  // namespace quarry
