#pragma once
// A small scene that exercises the engine services together: an animated object whose
// clip calls an operation by name, one widget of each kind, a camera, a light, particles
// and a sound. Used by the tests and as a quick look at the services.
namespace quarry {
class Engine;
/// Registers the demo scene under kDemoSceneIndex ("Demo").
void RegisterDemoScene(Engine& engine);
inline constexpr int kDemoSceneIndex = 90;
}  // namespace quarry
