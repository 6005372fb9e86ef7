/*
 * When the trigger is set, takes the first terrain of the first area, hides the tree instance at
 * `index` and places a copy of the template where it stood. A failed check logs a warning and
 * leaves the terrain and `index` as they were. Success moves `index` on, so repeated triggers work
 * through the trees in order.
 */
#include "terrain/RemoveTree.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainArea.h"

namespace quarry {
namespace {

// The terrain this tool works on sits with its corner here.
constexpr Vector3 kTerrainCorner{-1024, 0, -1024};

}  // namespace

void RemoveTree::Update() {
    if (!removeTree) return;
    // Cleared before the checks, so a failed attempt warns once and not every frame.
    removeTree = false;

    CompositionArea* area = CompositionArea::Instance();
    TerrainArea* terrains = area && !area->terrainAreas.empty() ? area->terrainAreas.front().get() : nullptr;
    Terrain* terrain = terrains && !terrains->terrains.empty() ? terrains->terrains.front().terrain.get() : nullptr;
    if (terrain == nullptr || !terrain->terrainData) {
        Debug::LogWarning("RemoveTree: no first terrain with data to remove a tree from");
        return;
    }
    TerrainData& data = *terrain->terrainData;
    if (data.treePrototypes().empty() || !data.treePrototypes().front().prefab) {
        Debug::LogWarning("RemoveTree: the terrain's first tree prototype has no template");
        return;
    }
    if (index < 0 || index >= data.treeInstanceCount()) {
        Debug::LogWarning(Concat("RemoveTree: no tree instance ", index, " (the terrain has ",
                                 data.treeInstanceCount(), ")"));
        return;
    }
    // Always the first prototype, whatever the tree's own: the tool is made for
    // single-species forests.
    prefab = data.treePrototypes().front().prefab;
    TreeInstance tree = data.GetTreeInstance(index);
    // Tree positions are fractions of the terrain's size: x 0.5 on a terrain 2048 wide gives 1024
    // - 1024 = 0.
    Vector3 world = Vector3::Scale(tree.position, data.size()) + kTerrainCorner;

    // Zero scale hides the tree but keeps its entry, so the indices of later trees do not shift.
    TreeInstance hidden = tree;
    hidden.widthScale = 0.0f;
    hidden.heightScale = 0.0f;
    data.SetTreeInstance(index, hidden);

    // The tree's rotation is in radians: 1.5708 * 57.29578 is about 90 degrees.
    GameObject& copy = Instantiate(*prefab, world, Quaternion::Euler(0.0f, tree.rotation * 57.29578f, 0.0f));
    copy.transform().SetLocalScale(Vector3(tree.widthScale, tree.heightScale, tree.widthScale));
    ++index;
}

}  // namespace quarry
