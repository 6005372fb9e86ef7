#pragma once
// The scene table: each scene of the catalogue (catalog/Scenes.h) with the function that
// builds it. A new scene gets its entry there and its builder here.

namespace quarry {

class Engine;

/// Registers every scene of the game under its build index and name.
void RegisterScenes(Engine& engine);

}  // namespace quarry
