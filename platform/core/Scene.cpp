/*
 * Keeps the list of buildable scenes and turns load calls into requests on the current Engine.
 * Names are resolved to build indexes here, while a numeric index is passed on as it is. An
 * unknown name is logged and makes no request.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace quarry {

void SceneRegistry::Register(int buildIndex, std::string name, std::function<void()> build) {
    for (auto& s : scenes_)
        if (s->buildIndex == buildIndex) {
            // Overwriting in place keeps the SceneInfo at its address, so pointers from byIndex
            // and byName stay valid.
            s->name = std::move(name);
            s->build = std::move(build);
            return;
        }
    // Each SceneInfo has its own heap block, so growing the vector moves only the owning pointers.
    scenes_.push_back(std::make_unique<SceneInfo>(SceneInfo{buildIndex, std::move(name), std::move(build)}));
}

const SceneInfo* SceneRegistry::byIndex(int buildIndex) const {
    for (auto& s : scenes_)
        if (s->buildIndex == buildIndex) return s.get();
    return nullptr;
}

// Names need not be unique; the scene registered first wins.
const SceneInfo* SceneRegistry::byName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name == name) return s.get();
    return nullptr;
}

void SceneManager::LoadScene(int buildIndex) { Engine::current().RequestSceneLoad(buildIndex); }

void SceneManager::LoadScene(std::string_view name) {
    Engine& e = Engine::current();
    if (const SceneInfo* s = e.scenes().byName(name))
        e.RequestSceneLoad(s->buildIndex);
    else
        Debug::LogError("no scene named '" + std::string(name) + "' to load");
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::current().RequestSceneLoadAsync(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    Engine& e = Engine::current();
    if (const SceneInfo* s = e.scenes().byName(name)) return e.RequestSceneLoadAsync(s->buildIndex);
    Debug::LogError("no scene named '" + std::string(name) + "' to load");
    auto op = std::make_shared<AsyncOperation>();
    return op;
}

ActiveScene SceneManager::GetActiveScene() {
    const SceneInfo* s = Engine::current().activeScene();
    // With no active scene the result has an empty name and index -1.
    return s ? ActiveScene{s->name, s->buildIndex} : ActiveScene{};
}

int SceneManager::sceneCountInBuildSettings() { return Engine::current().scenes().count(); }

}  // namespace quarry
