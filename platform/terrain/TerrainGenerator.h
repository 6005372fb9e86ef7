#pragma once
// The terrain-composition generator: fills the terrains of the area's first terrain area
// from its recipe, refined by the area's current terrain layer. It runs in one go or a
// slice per frame; both give the same terrain.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/terrain/TerrainRecipe.h"

namespace quarry {

class Terrain;

class TerrainGenerator final : public Component {
public:
    /// The live generator, or null when there is none.
    static TerrainGenerator* Instance();

    /// Base settings (the terrains keep their own resolutions and size).
    TerrainRecipe recipe;
    /// The default output selection.
    GenerateOutputs outputs;
    /// Rows of one map made per frame when spread over frames.
    int rowsPerFrame = 64;

    /// Generates the default output selection, `instant`ly or spread over frames. A run
    /// still going is stopped and begun again.
    void Generate(bool instant);
    bool isGenerating() const { return generating_; }
    /// Runs finished so far.
    int completedRuns() const { return completedRuns_; }

    void Awake() override;
    /// Disabling the generator (or deactivating its object) stops a run spread over frames.
    void OnDisable() override;

private:
    std::vector<Ref<Terrain>> Targets() const;
    TerrainRecipe RecipeNow() const;
    Routine GenerateOverFrames(std::vector<Ref<Terrain>> targets, TerrainRecipe recipe, GenerateOutputs outputs);

    static inline Ref<TerrainGenerator> instance_;
    RoutineHandle running_;
    bool generating_ = false;
    int completedRuns_ = 0;
};

}  // namespace quarry
