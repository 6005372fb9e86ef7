#pragma once
// The engine: owns every scene object, runs the frame loop, the delayed calls and
// the timed sequences, and loads scenes. One engine exists at a time; game code
// reaches it through free functions (Instantiate, Destroy, Time, SceneManager).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace quarry {

/// A service that hooks into the frame loop (physics, input, animation, rendering...).
/// Systems run in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of a frame, before the fixed steps (input).
    virtual void BeginFrame() {}
    /// After the FixedUpdate calls of one fixed step (the physics step and its contacts).
    virtual void FixedStep() {}
    /// After the LateUpdate calls (animation).
    virtual void AfterLateUpdate() {}
    /// Drawing: cameras, post-render hooks, GUI passes.
    virtual void Render() {}
    /// After end-of-frame waits, before deferred destruction.
    virtual void EndFrame() {}
    /// A component is about to be destroyed (drop every pointer to it).
    virtual void ComponentDestroyed(Component&) {}
    /// An object became inactive in the hierarchy or is about to be destroyed.
    virtual void ObjectDeactivated(GameObject&) {}
    /// The scene is being replaced; the objects that survive stay.
    virtual void SceneUnloading() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine; stops the program if there is none.
    static Engine& current();
    static Engine* tryCurrent();

    // ----- objects -----
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent);
    /// Marks for destruction at the end of this frame, or after `delay` seconds of game time.
    void Destroy(GameObject& go, float delay = 0);
    void Destroy(Component& c, float delay = 0);
    void DontDestroyOnLoad(GameObject& go);
    /// Every live object in creation order (including inactive ones).
    std::vector<GameObject*> AllObjects() const;
    GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if constexpr (std::is_final_v<T>) {
            for (Component* c : ofExactType(ComponentTypeOf<T>()))
                if (visible(*c, includeInactive)) return static_cast<T*>(c);
            return nullptr;
        }
        for (const auto& go : objects_) {
            if (go->destroying_ || (!includeInactive && !go->activeInHierarchy_)) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    /// The same into `out` (emptied first), so a caller asking every frame reuses its storage.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        if constexpr (std::is_final_v<T>) {
            // A final class has no subclasses: its own list answers without a scan.
            for (Component* c : ofExactType(ComponentTypeOf<T>()))
                if (visible(*c, includeInactive)) out.push_back(static_cast<T*>(c));
            return;
        }
        for (const auto& go : objects_) {
            if (go->destroying_ || (!includeInactive && !go->activeInHierarchy_)) continue;
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        }
    }

    /// Runs `fn` with awakening deferred, so everything it creates is complete (fields
    /// set, children attached) before any Awake or OnEnable runs.
    void Build(const std::function<void()>& fn);

    // ----- the frame loop -----
    /// Runs one frame that took `realSeconds` of real time.
    void RunFrame(double realSeconds);
    void AddSystem(std::shared_ptr<EngineSystem> system);
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_) {
            // Asked many times a frame: a final system is told by its exact type, which is
            // far cheaper than a cast that searches the class tree.
            if constexpr (std::is_final_v<T>) {
                const EngineSystem& system = *s;
                if (typeid(system) == typeid(T)) return static_cast<T*>(s.get());
            } else if (auto* t = dynamic_cast<T*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }
    /// Components with a GUI pass, for the GUI system (only active and enabled ones are called).
    const std::vector<Component*>& guiComponents() const { return guiList_; }
    const std::vector<Component*>& postRenderComponents() const { return postRenderList_; }

    // ----- delayed calls and timed sequences -----
    void Invoke(Component& c, std::string_view op, float delay, float repeat);
    void CancelInvoke(Component& c, std::string_view op);  // empty op: every call of c
    bool IsInvoking(const Component& c, std::string_view op) const;
    RoutineHandle StartRoutine(Component& c, Routine r);
    void StopRoutine(Component& c, RoutineHandle h);
    void StopRoutines(Component& c);
    void StopRoutinesOf(GameObject& go);
    int runningRoutineCount() const;

    // ----- scenes -----
    SceneRegistry& scenes() { return scenes_; }
    /// Loads a scene now (outside a frame: start-up and tests).
    bool LoadSceneNow(int buildIndex);
    /// Asks for a load at the end of the current frame.
    void RequestSceneLoad(int buildIndex);
    /// Asks for a load that completes at the end of a later frame, once allowed.
    std::shared_ptr<AsyncOperation> RequestSceneLoadAsync(int buildIndex);
    const SceneInfo* activeScene() const { return activeScene_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ----- called by GameObject/Component -----
    void OnComponentAttached(Component& c);
    void OnActiveChanged(GameObject& go);
    void OnComponentEnabledChanged(Component& c);

private:
    /// Every live component of exactly this class, in creation order.
    const std::vector<Component*>& ofExactType(const ComponentTypeInfo& type) const {
        static const std::vector<Component*> none;
        auto it = byType_.find(&type);
        return it == byType_.end() ? none : it->second;
    }
    static bool visible(const Component& c, bool includeInactive) {
        return !c.destroyed_ && !c.owner_->destroying() && (includeInactive || c.owner_->activeInHierarchy());
    }

    struct DelayedCall;
    struct RunningRoutine;
    struct PendingDestroy;

    static void refreshRunnable(Component& c) {
        c.runnable_ = c.started_ && c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_;
    }
    void activate(GameObject& go);
    void deactivate(GameObject& go);
    void awakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void refreshHierarchy(GameObject& go, bool parentActive);
    void flushPendingAwake();
    void runStarts();
    /// Calls `hook` on each runnable component of `list`; those added during the pass wait
    /// for the next frame.
    template <typename Hook>
    static void runHook(const std::vector<Component*>& list, Hook hook) {
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = list[i]; c->runnable_) hook(*c);
    }
    void runDelayedCalls();
    void runRoutines(bool endOfFrame);
    void resumeRoutine(RunningRoutine& r);
    bool routineReady(const RunningRoutine& r, bool endOfFrame) const;
    void runDestroyQueue();
    void destroyNow(GameObject& go);
    void destroyComponentNow(Component& c);
    void compactLists();
    void unloadScene();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    std::vector<Component*> updateList_, lateList_, fixedList_, guiList_, postRenderList_;
    std::unordered_map<const ComponentTypeInfo*, std::vector<Component*>> byType_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingAwake_;
    std::vector<std::unique_ptr<DelayedCall>> delayed_;
    std::vector<std::unique_ptr<DelayedCall>> spareCalls_;  // finished calls, reused by Invoke
    std::vector<DelayedCall*> dueCalls_;                    // reused every frame
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::vector<PendingDestroy> destroyQueue_;
    SceneRegistry scenes_;
    const SceneInfo* activeScene_ = nullptr;
    int requestedScene_ = -1;
    std::shared_ptr<AsyncOperation> asyncLoad_;
    int buildDepth_ = 0;
    bool listsDirty_ = false;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t nextCallOrder_ = 1;
};

// ----- free functions game code uses -----
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
void Destroy(GameObject& go, float delay = 0);
void Destroy(Component& c, float delay = 0);
void DontDestroyOnLoad(GameObject& go);
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace quarry
