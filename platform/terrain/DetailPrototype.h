#pragma once
// Small plants and grass scattered by density grids: one prototype per detail layer.
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Template.h"
#include "platform/render/Texture2D.h"

namespace quarry {

/// How a detail is drawn (the values are stored in files).
enum class DetailRenderMode : int { GrassBillboard = 0, VertexLit = 1, Grass = 2 };

struct DetailPrototype {
    float bendFactor = 0.1f;
    Color dryColor{0.804f, 0.737f, 0.102f, 1.0f};
    Color healthyColor{0.263f, 0.976f, 0.165f, 1.0f};
    float maxHeight = 2.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float minWidth = 1.0f;
    float noiseSpread = 0.1f;
    /// A mesh detail's template (not restored by the terrain file, which keeps its name only).
    TemplateRef prototype;
    /// A grass detail's texture.
    std::shared_ptr<const Texture2D> prototypeTexture;
    DetailRenderMode renderMode = DetailRenderMode::Grass;
};

}  // namespace quarry
