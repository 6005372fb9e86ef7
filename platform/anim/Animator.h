#pragma once
// The animation controller component: runs an AnimatorController state machine on its
// object. Game code sets parameters (bools, floats, ints, triggers) and the controller's
// transitions pick the state, whose clip plays on the object. It advances after the late
// updates by the frame's game time, or by real time with UnscaledTime (menus shown while
// the game is paused at time scale 0).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEventSender.h"
#include "platform/anim/AnimationPose.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/ReportOnce.h"

namespace quarry {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component {
public:
    /// The state machine; set by content. Parameters start at the controller's defaults.
    std::shared_ptr<const AnimatorController> controller;
    /// Playback speed of every state.
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    /// Without it, an animator that is disabled (or whose object is deactivated) starts
    /// again in the default state when it comes back; parameter values are kept either way.
    bool keepAnimatorStateOnDisable = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ----- parameters -----
    // An unknown name, or a parameter of another type, is logged once per name and
    // otherwise ignored (reads give false / 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetFloat(std::string_view name, float value);
    /// Moves the parameter towards `value` as a critically damped spring that would take
    /// about `dampTime` seconds to settle, by one step of `deltaTime` seconds. The spring's
    /// velocity is kept per parameter between calls.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    /// Sets a trigger: it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // ----- states -----
    /// Switches to `state` at once at `normalizedTime` (0 = its start), ending any
    /// transition; a state already current starts over. Unknown names are logged once.
    void Play(std::string_view state, float normalizedTime = 0);
    /// The current state (the source while a transition runs); empty without a controller.
    std::string_view currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    /// Time in the current state divided by its clip's length (0 for a state without a clip);
    /// the integer part counts completed passes.
    float currentNormalizedTime() const;
    bool IsInTransition() const { return next_ >= 0; }
    /// The destination of the running transition, else empty.
    std::string_view nextStateName() const;

    /// Advances by `dt` seconds (game or real time as the update mode says). Called by the
    /// animation system once per frame.
    void Advance(float dt);

private:
    struct Value {
        float number = 0;  // Float and Int
        bool flag = false;  // Bool and Trigger
        float velocity = 0;  // damped updates
    };
    bool bind();
    Value* param(std::string_view name, AnimatorParameterType type, const char* use);
    void reportOnce(const std::string& key, const std::string& message);
    bool conditionsHold(const AnimatorTransition& t);
    void consumeTriggers(const AnimatorTransition& t);
    void enter(int state, double time);
    bool evaluateTransitions();
    void advanceState(int state, double& time, bool& fresh, double step,
                      std::vector<const AnimationEvent*>& passed,
                      std::vector<std::shared_ptr<const AnimationClip>>& keep);
    const AnimatorStateDef* stateDef(int i) const;

    std::shared_ptr<const AnimatorController> bound_;
    std::vector<Value> values_;
    int current_ = -1, next_ = -1;
    double currentTime_ = 0, nextTime_ = 0;
    bool currentFresh_ = false, nextFresh_ = false;
    double transitionElapsed_ = 0, transitionDuration_ = 0;
    bool wasDisabled_ = false;
    bool registered_ = false;
    ReportOnce reported_;
    AnimationPose pose_;
    AnimationEventSender events_;
};

}  // namespace quarry
