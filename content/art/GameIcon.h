#pragma once
// The game's icon, drawn in code like the rest of its pictures: a stag's silhouette against
// a dusk disc, seen through a scope's ring and reticle. The desktop entry's icon is written
// from it at build time (`quarry --icon FILE`).
#include <filesystem>
#include <string>

#include "platform/render/PngImage.h"

namespace quarry {

struct GameIcon {
    /// The icon, `size` pixels a side (16 to 1024).
    static RgbaImage Draw(int size);
    /// Writes it as PNG; false with the reason in `error`.
    static bool Write(const std::filesystem::path& file, int size, std::string* error);
};

}  // namespace quarry
