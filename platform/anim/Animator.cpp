/*
 * Runs a controller's state machine: game code sets parameters, transitions test them, and Advance
 * moves the playing states on, blends their poses and sends their events. Parameter access, Play
 * and Advance first go through bind(), which starts afresh when another controller has been
 * assigned. Values are stored in the order of the controller's parameters, so one index serves
 * both lists. An index of -1 in next_ means no transition is running.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace quarry {

void Animator::Awake() {
    // Registering twice would advance this animator twice per frame.
    if (!registered_) {
        registered_ = true;
        AnimationSystem::Get().Register(*this);
    }
}

void Animator::OnEnable() {
    // The first enable is not a restart, so only an earlier OnDisable leads here. Parameter values
    // survive the restart unless bind() finds a new controller.
    if (wasDisabled_ && !keepAnimatorStateOnDisable && bind()) enter(bound_->defaultState(), 0);
    wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

// Parameter problems mostly use the bare name as key. A missing controller, a refused value and an
// unknown state put a control character in front, so a state and a parameter of the same name do
// not silence each other.
void Animator::reportOnce(const std::string& key, const std::string& message) {
    reported_.Error(key, Concat("animator on '", gameObject().name, "': ", message));
}

bool Animator::bind() {
    // Unchanged controllers end here, which keeps the call cheap enough to make on each parameter
    // access.
    if (controller == bound_) return bound_ != nullptr;
    bound_ = controller;
    values_.clear();
    // Both are indices into the old controller's states, so they are dropped even when the new
    // controller is null.
    current_ = next_ = -1;
    if (!bound_) return false;
    for (const AnimatorParameter& p : bound_->parameters()) {
        Value v;
        // Int values share the float field, so a fractional default is rounded first; 1.7 becomes
        // 2.
        if (p.type == AnimatorParameterType::Int) {
            // Kept inside the int range so GetInteger's conversion is always defined.
            v.number = std::clamp(std::nearbyint(p.defaultValue), -2147483520.0f, 2147483520.0f);
        } else if (p.type == AnimatorParameterType::Float) {
            v.number = p.defaultValue;
        } else {
            // A Trigger starts unset whatever its default says; a Bool starts set for any default
            // other than 0.
            v.flag = p.type == AnimatorParameterType::Bool && p.defaultValue != 0;
        }
        values_.push_back(v);
    }
    // A controller without states still binds, so its parameters can be used, but Advance has
    // nothing to play.
    if (!bound_->states().empty()) enter(bound_->defaultState(), 0);
    return true;
}

// Returns null for -1 and for indices out of range, which the name and time getters turn into an
// empty name or 0.
const AnimatorStateDef* Animator::stateDef(int i) const {
    if (!bound_ || i < 0 || i >= static_cast<int>(bound_->states().size())) return nullptr;
    return &bound_->states()[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------- parameters

Animator::Value* Animator::param(std::string_view name, AnimatorParameterType type, const char* use) {
    // Binding comes first because it may rebuild values_. The returned pointer holds only until
    // the next rebuild, so callers use it at once.
    if (!bind()) {
        reportOnce("\x01no controller", Concat(use, "('", name, "') without a controller"));
        return nullptr;
    }
    int i = bound_->FindParameter(name);
    if (i < 0) {
        reportOnce(std::string(name), Concat("no parameter named '", name, "'"));
        return nullptr;
    }
    AnimatorParameterType actual = bound_->parameters()[static_cast<std::size_t>(i)].type;
    // Types must match exactly; there is no conversion, so SetFloat on an Int parameter changes
    // nothing.
    if (actual != type) {
        reportOnce(std::string(name), Concat(use, ": parameter '", name, "' is a ", AnimatorParameterTypeName(actual), ", not a ",
                                             AnimatorParameterTypeName(type)));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = param(name, AnimatorParameterType::Bool, "SetBool")) v->flag = value;
}
bool Animator::GetBool(std::string_view name) {
    Value* v = param(name, AnimatorParameterType::Bool, "GetBool");
    return v && v->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
    Value* v = param(name, AnimatorParameterType::Float, "SetFloat");
    if (!v) return;
    if (!std::isfinite(value)) {
        reportOnce("\x02" + std::string(name), Concat("SetFloat('", name, "'): value ", value, " refused"));
        return;
    }
    v->number = value;
    // The velocity belongs to the damped overload and lasts between its calls; clearing it makes
    // later damping start from rest at the new value.
    v->velocity = 0;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Value* v = param(name, AnimatorParameterType::Float, "SetFloat");
    if (!v) return;
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime)) {
        reportOnce("\x02" + std::string(name), Concat("SetFloat('", name, "'): value ", value, ", damp time ",
                                                      dampTime, ", step ", deltaTime, " refused"));
        return;
    }
    // With no time elapsed the value stays as it is, and a negative step never reaches the
    // smoothing.
    if (deltaTime <= 0) return;
    v->number = Mathf::SmoothDamp(v->number, value, v->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) {
    Value* v = param(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = param(name, AnimatorParameterType::Int, "SetInteger")) v->number = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) {
    Value* v = param(name, AnimatorParameterType::Int, "GetInteger");
    return v ? static_cast<int>(v->number) : 0;
}

void Animator::SetTrigger(std::string_view name) {
    // The flag stays set across frames until a transition that tests it fires, ResetTrigger clears
    // it or a new controller is bound.
    if (Value* v = param(name, AnimatorParameterType::Trigger, "SetTrigger")) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = param(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->flag = false;
}

bool Animator::HasParameter(std::string_view name) const {
    // A const method cannot bind, so before the first binding it asks the assigned controller. An
    // unknown name is not logged here.
    const auto& c = bound_ ? bound_ : controller;
    return c && c->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

void Animator::enter(int state, double time) {
    current_ = state;
    currentTime_ = time;
    // Makes the next advance include an event lying exactly at the start time.
    currentFresh_ = true;
    // Entering a state directly cancels a transition in progress.
    next_ = -1;
    transitionElapsed_ = transitionDuration_ = 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!bind()) {
        reportOnce("\x01no controller", Concat("Play('", state, "') without a controller"));
        return;
    }
    int s = bound_->FindState(state);
    if (s < 0) {
        reportOnce("\x03" + std::string(state), Concat("no state named '", state, "'"));
        return;
    }
    const AnimatorStateDef* def = stateDef(s);
    float len = def->motion ? def->motion->length() : 0.0f;
    // A normalized time of 0.5 in a 4 second clip starts at 2 seconds. A state without a motion
    // starts at 0.
    enter(s, std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) * len : 0.0);
}

std::string_view Animator::currentStateName() const {
    const AnimatorStateDef* s = stateDef(current_);
    return s ? std::string_view(s->name) : std::string_view();
}

std::string_view Animator::nextStateName() const {
    const AnimatorStateDef* s = stateDef(next_);
    return s ? std::string_view(s->name) : std::string_view();
}

float Animator::currentNormalizedTime() const {
    const AnimatorStateDef* s = stateDef(current_);
    if (!s || !s->motion || s->motion->length() <= 0) return 0;
    // Not wrapped: 3 seconds into a 2 second clip gives 1.5, so exit times above 1 can wait for
    // later loops.
    return static_cast<float>(currentTime_ / s->motion->length());
}

// All conditions must hold, and an empty list holds at once, which lets a transition depend on its
// exit time alone. An unknown parameter counts as failed.
bool Animator::conditionsHold(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        int i = bound_->FindParameter(c.parameter);
        if (i < 0) {
            reportOnce(c.parameter, Concat("a transition tests unknown parameter '", c.parameter, "'"));
            return false;
        }
        const Value& v = values_[static_cast<std::size_t>(i)];
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.flag; break;
            case AnimatorConditionMode::IfNot: holds = !v.flag; break;
            case AnimatorConditionMode::Greater: holds = v.number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = v.number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = v.number == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = v.number != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Runs only for the transition that fires, so triggers tested by the others stay set.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        int i = bound_->FindParameter(c.parameter);
        if (i >= 0 && bound_->parameters()[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(i)].flag = false;
    }
}

// Any-state transitions are tried before the current state's own, each list in order, and the
// first that holds and has a known target wins. Advance calls this only while no transition is
// running, so a blend is not interrupted from here.
bool Animator::evaluateTransitions() {
    auto fire = [&](const AnimatorTransition& t) {
        int to = bound_->FindState(t.to);
        // Checked before the triggers are consumed, so a bad target neither uses them up nor stops
        // the search.
        if (to < 0) {
            reportOnce("\x03" + t.to, Concat("a transition leads to unknown state '", t.to, "'"));
            return false;
        }
        consumeTriggers(t);
        // A zero, negative or non-finite duration switches at once instead of blending.
        if (t.duration > 0 && std::isfinite(t.duration)) {
            next_ = to;
            nextTime_ = 0;
            nextFresh_ = true;
            transitionElapsed_ = 0;
            transitionDuration_ = t.duration;
        } else {
            enter(to, 0);
        }
        return true;
    };
    for (const AnimatorTransition& t : bound_->anyStateTransitions()) {
        // Without this, a condition that stays true would restart the current state again and
        // again.
        if (!t.canTransitionToSelf && bound_->FindState(t.to) == current_) continue;
        if (conditionsHold(t) && fire(t)) return true;
    }
    for (const AnimatorTransition& t : stateDef(current_)->transitions) {
        // With an exit time of 0.9, a 2 second clip must have reached 1.8 seconds. The time tested
        // is from before this frame's step.
        if (t.hasExitTime && currentNormalizedTime() < t.exitTime) continue;
        if (conditionsHold(t) && fire(t)) return true;
    }
    return false;
}

void Animator::advanceState(int state, double& time, bool& fresh, double step,
                            std::vector<const AnimationEvent*>& passed,
                            std::vector<std::shared_ptr<const AnimationClip>>& keep) {
    const AnimatorStateDef* def = stateDef(state);
    double t1 = time + step * (std::isfinite(def->speed) ? def->speed : 0.0f);
    // Holds the state where it is rather than storing a time too large to work with.
    if (!std::isfinite(t1) || std::fabs(t1) > 1e30) t1 = time;
    if (def->motion) {
        std::size_t before = passed.size();
        def->motion->CollectEvents(time, t1, ResolveWrapMode(def->motion->wrapMode, WrapMode::Once), fresh, passed);
        // The passed events are raw pointers into the clip, so the clip must be held until they
        // have been sent.
        if (passed.size() != before) keep.push_back(def->motion);
    }
    // Cleared only after the events are collected; otherwise the start event would fire again on
    // the next step.
    fresh = false;
    time = t1;
}

void Animator::Advance(float dt) {
    if (!bind() || bound_->states().empty()) return;
    if (current_ < 0) enter(bound_->defaultState(), 0);
    // A bad step counts as 0, so transitions are still tested and the pose is still written.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    double step = static_cast<double>(dt) * (std::isfinite(speed) ? speed : 0.0f);

    if (next_ < 0) evaluateTransitions();

    // The controller stays alive for this step even if a receiver swaps it.
    std::shared_ptr<const AnimatorController> hold = bound_;
    std::vector<const AnimationEvent*> passed;
    std::vector<std::shared_ptr<const AnimationClip>> keep;
    advanceState(current_, currentTime_, currentFresh_, step, passed, keep);
    float nextWeight = 0;
    if (next_ >= 0) {
        advanceState(next_, nextTime_, nextFresh_, step, passed, keep);
        // The absolute value lets a blend finish when the animator plays backwards. State speeds
        // do not affect it, only the animator's own.
        transitionElapsed_ += std::fabs(step);
        // For a 0.25 second blend in steps of 0.1, the next state's weight is 0.4, then 0.8, and
        // the third step completes the switch.
        if (transitionElapsed_ >= transitionDuration_) {
            current_ = next_;
            // The new state carries on from the time it reached during the blend, and its start
            // events have already been collected.
            currentTime_ = nextTime_;
            currentFresh_ = false;
            next_ = -1;
        } else {
            nextWeight = static_cast<float>(transitionElapsed_ / transitionDuration_);
        }
    }

    auto addPose = [&](int state, double time, float weight) {
        const AnimatorStateDef* def = stateDef(state);
        if (!def || !def->motion) return;
        // The same resolution as in advanceState, so the pose shown matches the events passed.
        WrapMode mode = ResolveWrapMode(def->motion->wrapMode, WrapMode::Once);
        pose_.Add(def->motion, def->motion->WrapTime(time, mode), weight, gameObject());
    };
    // The two weights add up to 1, so the old state fades out as the new one comes in.
    addPose(current_, currentTime_, 1.0f - nextWeight);
    if (next_ >= 0) addPose(next_, nextTime_, nextWeight);
    pose_.Apply();
    // Sent last because receivers run game code that may change the controller or state; the step
    // reads none of it afterwards.
    events_.Send(*this, passed);
}

}  // namespace quarry
