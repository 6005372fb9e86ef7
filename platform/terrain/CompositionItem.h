#pragma once
// One item of a terrain layer: a rule for the heights, a texture layer, a tree kind or
// a detail kind. Items sit on objects under the layer's object.
#include <variant>

#include "platform/core/Component.h"
#include "platform/terrain/TerrainRecipe.h"

namespace quarry {

class CompositionItem final : public Component {
public:
    std::variant<HeightNoiseSettings, SplatRule, TreeRule, DetailRule> rule;
};

}  // namespace quarry
