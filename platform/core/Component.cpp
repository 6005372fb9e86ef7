/*
 * Forwards a component's calls to its owning object and, for enabling, delayed calls and routines,
 * to the engine reached through that object. The owner and type pointers start null and the
 * constructor does not set them, so a derived constructor must not use these methods.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

// The engine is told only of real changes, and after the flag is set, so it sees the new state.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    owner_->engine().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyed_; }

// True means the name was found, not that the call worked: a failed operation is logged and still
// returns true.
bool Component::CallOperation(std::string_view op, const Arg& arg) {
    const Operation* o = type_->ops->find(op);
    if (!o) return false;
    std::string error;
    if (!o->call(*this, arg, error)) Debug::LogError(std::string(type_->name) + "." + error);
    return true;
}

void Component::SendMessage(std::string_view op, const Arg& arg, SendMessageOptions o) const {
    owner_->SendMessage(op, arg, o);
}
void Component::SendMessageUpwards(std::string_view op, const Arg& arg, SendMessageOptions o) const {
    owner_->SendMessageUpwards(op, arg, o);
}
void Component::BroadcastMessage(std::string_view op, const Arg& arg, SendMessageOptions o) const {
    owner_->BroadcastMessage(op, arg, o);
}

// The repeat time of -1 marks a single call.
void Component::Invoke(std::string_view op, float delaySeconds) { owner_->engine().Invoke(*this, op, delaySeconds, -1); }
void Component::InvokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds) {
    owner_->engine().Invoke(*this, op, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke() { owner_->engine().CancelInvoke(*this, {}); }
void Component::CancelInvoke(std::string_view op) {
    // The engine receives an empty name from the overload that cancels everything, so an empty
    // name here must not get through.
    if (!op.empty()) owner_->engine().CancelInvoke(*this, op);
}
bool Component::IsInvoking(std::string_view op) const { return owner_->engine().IsInvoking(*this, op); }
bool Component::IsInvoking() const { return owner_->engine().IsInvoking(*this, {}); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return owner_->engine().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { owner_->engine().StopRoutine(*this, handle); }
void Component::StopAllCoroutines() { owner_->engine().StopRoutines(*this); }

}  // namespace quarry
