#pragma once
// Base of everything that lives in a scene (objects, transforms, components) and the
// safe handle that points at one. A handle reads as empty once its target is gone,
// so game code never holds a dangling pointer.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace quarry {

/// Shared by an object and every handle to it; cleared when the object dies.
struct Lifeline {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<Lifeline>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

private:
    std::shared_ptr<Lifeline> life_;
};

/// Reports use of an empty handle and stops the program: a configuration fault.
[[noreturn]] void FailEmptyRef(const std::type_info& type);

/// A safe, non-owning handle to a scene object or component.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target) : ptr_(&target), life_(static_cast<const Object&>(target).lifeline()) {}
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        if (U* p = other.get()) *this = Ref(static_cast<T&>(*p));
    }

    /// The target, or null once it has been destroyed (or was never set).
    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) FailEmptyRef(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }

    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    template <typename U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifeline> life_;
};

}  // namespace quarry
