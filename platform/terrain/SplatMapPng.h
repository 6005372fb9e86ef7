#pragma once
// Splat maps travel in the terrain file as PNG images (RGBA, 8 bits a channel). The
// decoder treats its input as hostile: the image must be exactly the size the caller
// expects, chunk sizes are limited and any checksum error fails the decode.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace quarry {

struct SplatMapPng {
    /// The texture as a PNG, top row first as images are stored. False (with the cause)
    /// when the encoder fails.
    static bool Encode(const Texture2D& texture, std::vector<std::uint8_t>& png, std::string* error);
    /// Decodes `png`, which must be an image of exactly `width` x `height`, into texture
    /// order (bottom row first). The size is checked against the image header before any
    /// pixel memory is taken. On failure `pixels` is empty and `error` says why.
    static bool Decode(std::span<const std::uint8_t> png, int width, int height, std::vector<Color32>& pixels,
                       std::string* error);
};

}  // namespace quarry
