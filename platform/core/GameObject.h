#pragma once
// A scene object: name, tag, physics layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace quarry {

class Engine;

const char* DemangledTypeName(const std::type_info& type);

template <typename T>
const ComponentTypeInfo& ComponentTypeOf() {
    static const ComponentTypeInfo info = [] {
        std::uint32_t h = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) h |= kHookOnGUI;
        if constexpr (!std::is_same_v<decltype(&T::OnPostRender), void (Component::*)()>) h |= kHookOnPostRender;
        return ComponentTypeInfo{DemangledTypeName(typeid(T)), &OperationsOf<T>(), h};
    }();
    return info;
}

class GameObject final : public Object {
public:
    /// `c` as a T, or null. A final class is told by its type record, without a dynamic cast.
    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return c->type_ == &ComponentTypeOf<T>() ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    /// Physics layer, 0 to 31.
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    /// True once Destroy has been asked for (the object goes at the end of the frame).
    bool destroying() const { return destroying_; }

    // ----- components -----
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned), ComponentTypeOf<T>());
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// The same into `out` (emptied first), for callers that ask every frame.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        out.clear();
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    /// Calls `fn` with each of this object's T components, without building a list.
    template <typename T, typename Fn>
    void ForEachComponent(Fn&& fn) const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) fn(*t);
    }
    /// This object's component, else the first found depth-first among its descendants.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    /// This object's component, else the nearest parent's.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy_) continue;
            if (T* c = go.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // ----- named messages -----
    /// Calls `op` on every component of this object that has it.
    void SendMessage(std::string_view op, const Arg& arg = {},
                     SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    /// Calls `op` on this object and on each of its parents.
    void SendMessageUpwards(std::string_view op, const Arg& arg = {},
                            SendMessageOptions o = SendMessageOptions::DontRequireReceiver);
    /// Calls `op` on this object and all its descendants.
    void BroadcastMessage(std::string_view op, const Arg& arg = {},
                          SendMessageOptions o = SendMessageOptions::DontRequireReceiver);

    // ----- lookup across the loaded scenes (active objects only) -----
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    void attach(std::unique_ptr<Component> c, const ComponentTypeInfo& info);
    int deliver(std::string_view op, const Arg& arg);
    int broadcast(std::string_view op, const Arg& arg);
    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().collectInChildren<T>(out, includeInactive);
    }

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;  // asked for; the object still runs until the end of the frame
    bool destroyed_ = false;   // torn down; freed once no list points at it
    bool keepOnLoad_ = false;
    std::uint64_t serial_ = 0;  // creation order, for stable iteration
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace quarry
