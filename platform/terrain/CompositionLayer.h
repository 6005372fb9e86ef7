#pragma once
// A terrain layer of the composition package: a set of items (height shape, texture
// layers, trees, details) gathered from its hierarchy and handed to the generator.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/terrain/CompositionItem.h"
#include "platform/terrain/TerrainRecipe.h"

namespace quarry {

class CompositionLayer final : public Component {
public:
    /// Collects the items of the active objects of this hierarchy, depth first. Without
    /// `refresh` a gathering already made is kept.
    void GetItems(bool refresh);
    bool itemsGathered() const { return gathered_; }
    const std::vector<Ref<CompositionItem>>& items() const { return items_; }

    /// `base` refined by the gathered items: the last height item replaces the height
    /// settings; the splat, tree and detail items, where there are any, replace those lists.
    TerrainRecipe ApplyTo(TerrainRecipe base) const;

private:
    std::vector<Ref<CompositionItem>> items_;
    bool gathered_ = false;
};

}  // namespace quarry
