/*
 * Fills the terrains of the composition area's first terrain area, either at once or in a
 * coroutine that waits a frame after each slice. Each terrain is set up first, then gets heights,
 * splats, trees and details in that order, because the later stages read the heights. A spread run
 * works on copies of the target list, recipe and output selection, so editing those settings
 * affects only the next run. generating_ marks a spread run in progress, and completedRuns_ grows
 * only when a run reaches its end.
 */
#include "platform/terrain/TerrainGenerator.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/terrain/CompositionArea.h"
#include "platform/terrain/CompositionLayer.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainArea.h"
#include "platform/terrain/TerrainSynthesis.h"

namespace quarry {
namespace {

Vector2 CornerOf(const Terrain& t) {
    Vector3 p = t.GetPosition();
    return {p.x, p.z};
}

// The terrain keeps its resolutions and size; the recipe brings everything else.
TerrainRecipe ForTerrain(TerrainRecipe r, const TerrainData& data) {
    // `r` is a copy, so the base recipe stays unchanged for the next terrain. ApplySetup writes
    // these values back to the same data, which is how the terrain keeps them.
    r.heightmapResolution = data.heightmapResolution();
    r.alphamapResolution = data.alphamapResolution();
    r.baseMapResolution = data.baseMapResolution();
    r.detailResolution = data.detailResolution();
    r.detailResolutionPerPatch = data.detailResolutionPerPatch();
    r.size = data.size();
    return r;
}

}  // namespace

TerrainGenerator* TerrainGenerator::Instance() { return instance_.get(); }

void TerrainGenerator::Awake() {
    // The first generator to wake holds the place; waking that same one again passes this test.
    if (instance_ && instance_.get() != this) {
        Debug::LogWarning(Concat("a second terrain generator '", gameObject().name, "' is ignored"));
        return;
    }
    instance_ = Ref<TerrainGenerator>(*this);
}

void TerrainGenerator::OnDisable() {
    // A stopped run does not count as completed, and the terrain keeps the rows made so far.
    if (generating_) StopCoroutine(running_);
    generating_ = false;
}

std::vector<Ref<Terrain>> TerrainGenerator::Targets() const {
    std::vector<Ref<Terrain>> out;
    CompositionArea* area = CompositionArea::Instance();
    // With no area or no first terrain area the list is empty; such a run changes nothing but
    // still counts as completed.
    if (area == nullptr || area->terrainAreas.empty() || !area->terrainAreas.front()) return out;
    for (const TerrainEntry& e : area->terrainAreas.front()->terrains)
        if (e.terrain && e.terrain->terrainData) out.push_back(e.terrain);
    return out;
}

TerrainRecipe TerrainGenerator::RecipeNow() const {
    CompositionArea* area = CompositionArea::Instance();
    if (area != nullptr && area->terrainLayer) return area->terrainLayer->ApplyTo(recipe);
    return recipe;
}

void TerrainGenerator::Generate(bool instant) {
    if (generating_) {
        StopCoroutine(running_);
        generating_ = false;
    }
    std::vector<Ref<Terrain>> targets = Targets();
    TerrainRecipe base = RecipeNow();
    if (instant) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            TerrainData& data = *targets[i]->terrainData;
            TerrainRecipe r = ForTerrain(base, data);
            TerrainSynthesis::ApplySetup(data, r);
            // The index serves as the salt for the trees, so terrains sharing a seed get different
            // forests. GenerateOverFrames passes the same index, which keeps both ways of running
            // equal.
            TerrainSynthesis::GenerateAll(data, r, CornerOf(*targets[i]), i, outputs);
        }
        ++completedRuns_;
        return;
    }
    // Set before the start, because the coroutine clears the flag at its end; setting it
    // afterwards could leave it true for a run already over.
    generating_ = true;
    running_ = StartCoroutine(GenerateOverFrames(std::move(targets), std::move(base), outputs));
    if (!running_) generating_ = false;  // refused: the generator's object is inactive
}

Routine TerrainGenerator::GenerateOverFrames(std::vector<Ref<Terrain>> targets, TerrainRecipe base,
                                             GenerateOutputs selected) {
    // At least one row per slice, or the row loops below would not advance.
    const int step = std::max(1, rowsPerFrame);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // A terrain destroyed mid-run is skipped; the data stays alive while it is worked on.
        if (!targets[i] || !targets[i]->terrainData) continue;
        std::shared_ptr<TerrainData> data = targets[i]->terrainData;
        const Vector2 corner = CornerOf(*targets[i]);
        const TerrainRecipe r = ForTerrain(base, *data);
        TerrainSynthesis::ApplySetup(*data, r);
        if (selected.heights) {
            for (int row = 0; row < data->heightmapResolution(); row += step) {
                // The end may lie past the map, as the synthesis clamps it: with 513 rows and a
                // step of 64 the ninth slice asks for 512 to 576 and makes just row 512.
                TerrainSynthesis::GenerateHeightRows(*data, r, corner, row, row + step);
                co_await NextFrame();
            }
        }
        if (selected.splats) {
            for (int row = 0; row < data->alphamapResolution(); row += step) {
                TerrainSynthesis::GenerateSplatRows(*data, r, row, row + step);
                co_await NextFrame();
            }
        }
        if (selected.trees) {
            TerrainSynthesis::ScatterTrees(*data, r, i);
            co_await NextFrame();
        }
        if (selected.details) {
            for (int layer = 0; layer < static_cast<int>(data->detailPrototypes().size()); ++layer) {
                for (int row = 0; row < data->detailResolution(); row += step) {
                    TerrainSynthesis::GenerateDetailRows(*data, r, corner, layer, row, row + step);
                    co_await NextFrame();
                }
            }
        }
    }
    generating_ = false;
    ++completedRuns_;
}

}  // namespace quarry
