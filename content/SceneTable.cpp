/*
 * Pairs each catalogue scene with the function that builds it and registers the pairs with the
 * engine, while a compile-time check keeps the table in step with the catalogue.
 */
#include "content/SceneTable.h"

#include <array>

#include "catalog/Scenes.h"
#include "content/hunt/HuntScene.h"
#include "content/menu/BootScene.h"
#include "content/menu/MenuScene.h"
#include "platform/core/Engine.h"

namespace quarry {
namespace {

struct SceneBuilder {
    SceneEntry scene;
    void (*build)();
};

constexpr std::array<SceneBuilder, 3> kBuilders = {{
    {scenes::kBoot, BuildBootScene},
    {scenes::kMenu, [] { BuildMenuScene(); }},
    {scenes::kHunt, BuildAndCheckHuntScene},
}};

// Sizes are compared first, so the loop can't index past the catalogue. Indices are then matched
// position by position: swapping two rows fails the build.
constexpr bool EveryScenePaired() {
    if (kBuilders.size() != scenes::kAll.size()) return false;
    for (std::size_t i = 0; i < kBuilders.size(); ++i)
        if (kBuilders[i].scene.buildIndex != scenes::kAll[i].buildIndex) return false;
    return true;
}
static_assert(EveryScenePaired(), "every scene of the catalogue has its builder, in build-index order");

}  // namespace

void RegisterScenes(Engine& engine) {
    for (const SceneBuilder& b : kBuilders) engine.scenes().Register(b.scene.buildIndex, b.scene.name, b.build);
}

}  // namespace quarry
