#pragma once
// A behaviour attached to a scene object. The engine calls the lifecycle hooks it
// overrides; a disabled component or an inactive object gets no per-frame calls.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Operations.h"
#include "platform/core/Routine.h"
#include "platform/core/SlabAllocator.h"

namespace quarry {

class GameObject;
class Transform;
class Collision;
class Collider;
struct ControllerColliderHit;

/// Who must answer a named message.
enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

/// Per-frame hooks a component class overrides; the engine lists it only for those.
enum HookBits : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookOnGUI = 1u << 3,
    kHookOnPostRender = 1u << 4,
};

/// What the engine needs to know about a component class (one per class, static).
struct ComponentTypeInfo {
    const char* name;
    const OperationTable* ops;
    std::uint32_t hooks;
};

class Component : public Object {
public:
    ~Component() override;

    // Components of one class are allocated side by side (see SlabAllocator.h).
    static void* operator new(std::size_t size) { return detail::SlabAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::SlabFree(p, size); }

    // ----- lifecycle, overridden by behaviours (keep overrides public) -----
    /// Once, when the component is created (or its object first becomes active).
    virtual void Awake() {}
    /// Each time the component becomes enabled and its object active.
    virtual void OnEnable() {}
    /// Once, before the first Update.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    /// Immediate-mode GUI pass, after the cameras have rendered.
    virtual void OnGUI() {}
    /// After a camera on this object has rendered.
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts (called by the physics layer on both objects involved).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    virtual void OnParticleCollision(GameObject&) {}

    // ----- state -----
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    /// The class name, for log lines ("GameManager").
    const char* typeName() const { return type_->name; }
    const OperationTable& operations() const { return *type_->ops; }
    std::uint32_t hooks() const { return type_->hooks; }

    // ----- lookups on the owning object -----
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // ----- calls by name -----
    /// Calls one of this component's own operations by name (false if it has none such).
    bool CallOperation(std::string_view op, const Arg& arg = {});
    void SendMessage(std::string_view op, const Arg& arg = {},
                     SendMessageOptions o = SendMessageOptions::DontRequireReceiver) const;
    void SendMessageUpwards(std::string_view op, const Arg& arg = {},
                            SendMessageOptions o = SendMessageOptions::DontRequireReceiver) const;
    void BroadcastMessage(std::string_view op, const Arg& arg = {},
                          SendMessageOptions o = SendMessageOptions::DontRequireReceiver) const;

    // ----- delayed calls, in game time -----
    void Invoke(std::string_view op, float delaySeconds);
    void InvokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking(std::string_view op) const;
    bool IsInvoking() const;

    // ----- timed sequences -----
    /// Runs the routine at once up to its first wait; it stops when this object is
    /// deactivated or destroyed. Refused (logged) on an inactive object.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    // Hot state first: the per-frame walk reads runnable_ beside the vtable pointer.
    bool runnable_ = false;  // started, enabled, not destroyed, object active: gets per-frame calls
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    GameObject* owner_ = nullptr;  // the owner outlives its components
    const ComponentTypeInfo* type_ = nullptr;
};

}  // namespace quarry
