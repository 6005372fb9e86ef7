/*
 * Gathers rule items from the object hierarchy and folds them into a terrain recipe. ApplyTo reads
 * only what GetItems last stored, so without an earlier gathering the base recipe comes back
 * unchanged.
 */
#include "platform/terrain/CompositionLayer.h"

#include "platform/core/GameObject.h"

namespace quarry {

void CompositionLayer::GetItems(bool refresh) {
    if (gathered_ && !refresh) return;
    items_.clear();
    for (CompositionItem* item : gameObject().GetComponentsInChildren<CompositionItem>())
        items_.push_back(Ref<CompositionItem>(item));
    gathered_ = true;
}

TerrainRecipe CompositionLayer::ApplyTo(TerrainRecipe base) const {
    std::vector<SplatRule> splats;
    std::vector<TreeRule> trees;
    std::vector<DetailRule> details;
    for (const Ref<CompositionItem>& ref : items_) {
        const CompositionItem* item = ref.get();
        if (item == nullptr) continue;
        if (auto* h = std::get_if<HeightNoiseSettings>(&item->rule)) base.height = *h;
        if (auto* s = std::get_if<SplatRule>(&item->rule)) splats.push_back(*s);
        if (auto* t = std::get_if<TreeRule>(&item->rule)) trees.push_back(*t);
        if (auto* d = std::get_if<DetailRule>(&item->rule)) details.push_back(*d);
    }
    // Lists are replaced whole, not merged: two splat items over a base with five leave two, while
    // a layer without tree items keeps the base's trees.
    if (!splats.empty()) base.splats = std::move(splats);
    if (!trees.empty()) base.trees = std::move(trees);
    if (!details.empty()) base.details = std::move(details);
    return base;
}

}  // namespace quarry
