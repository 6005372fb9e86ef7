#pragma once
// An image a camera renders into and image effects read and write. Headless it is only
// an identity and a size; the GL renderer keeps a framebuffer for each id it sees.
#include <cstdint>

namespace quarry {

struct RenderImage {
    /// Stable within a frame: camera k of the frame uses ids 2k + 1 and 2k + 2.
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    bool operator==(const RenderImage&) const = default;
};

}  // namespace quarry
