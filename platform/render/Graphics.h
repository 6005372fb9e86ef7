#pragma once
// Image copies for effects that draw with their own material (the blood overlay copies the
// camera's image to the screen through a material with a "_fade" property).
#include "platform/render/Material.h"
#include "platform/render/RenderImage.h"

namespace quarry {

struct Graphics {
    /// Copies `source` into `destination`, through `material` when given.
    static void Blit(const RenderImage& source, const RenderImage& destination, const Material* material = nullptr);
};

}  // namespace quarry
