#pragma once
// Scenes by build index and name. A scene is a function in content/ that creates
// its objects; loading replaces every object that was not marked to survive.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarry {

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::function<void()> build;
};

class SceneRegistry {
public:
    /// Registers (or replaces) the scene at `buildIndex`.
    void Register(int buildIndex, std::string name, std::function<void()> build);
    const SceneInfo* byIndex(int buildIndex) const;
    const SceneInfo* byName(std::string_view name) const;
    int count() const { return static_cast<int>(scenes_.size()); }
    void clear() { scenes_.clear(); }

private:
    std::vector<std::unique_ptr<SceneInfo>> scenes_;
};

/// Progress of a scene load asked for in the background.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    /// While false the load waits at 0.9 progress.
    bool allowSceneActivation = true;
    int buildIndex = -1;
};

struct ActiveScene {
    std::string name;
    int buildIndex = -1;
};

/// The scene calls game code uses.
struct SceneManager {
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static ActiveScene GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace quarry
