#pragma once
// The state machine an Animator runs, built by content: parameters, states that each play
// a clip, and transitions that fire on parameter conditions. Shared between animators;
// each animator keeps its own parameter values and current state.
//
//   auto panel = std::make_shared<AnimatorController>("SlidingPanel");
//   panel->AddParameter("PauseMenuOff", AnimatorParameterType::Bool, true);
//   panel->AddState("Hidden", hiddenClip);
//   panel->AddState("Shown", slideInClip);
//   panel->AddTransition("Hidden", "Shown", {{AnimatorConditionMode::IfNot, "PauseMenuOff"}});
//   panel->AddTransition("Shown", "Hidden", {{AnimatorConditionMode::If, "PauseMenuOff"}});
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace quarry {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
/// "float", "int", "bool" or "trigger", for messages.
const char* AnimatorParameterTypeName(AnimatorParameterType t);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// Start value: the number for Float and Int, non-zero is true for Bool.
    float defaultValue = 0;
};

enum class AnimatorConditionMode {
    /// Bool true, or trigger set.
    If,
    /// Bool false.
    IfNot,
    /// Float or Int above the threshold.
    Greater,
    /// Float or Int below the threshold.
    Less,
    /// Int equal to the threshold.
    Equals,
    /// Int different from the threshold.
    NotEqual,
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    /// Destination state.
    std::string to;
    /// All must hold. Triggers among them are consumed when the transition fires.
    std::vector<AnimatorCondition> conditions;
    /// Cross-fade length in seconds; 0 switches at once.
    float duration = 0.25f;
    /// With an exit time, the transition also waits until the source state's normalised
    /// time reaches exitTime (1 = the end of its first pass).
    bool hasExitTime = false;
    float exitTime = 1;
    /// Any-state transitions only: may restart the state that is already current.
    bool canTransitionToSelf = false;
};

struct AnimatorStateDef {
    std::string name;
    /// The clip the state plays; may be null (an empty state that only waits).
    std::shared_ptr<const AnimationClip> motion;
    /// Playback speed of the state, times the animator's speed.
    float speed = 1;
    std::deque<AnimatorTransition> transitions;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "") : name(std::move(name)) {}

    std::string name;

    /// Declares a parameter; a second one of the same name is refused with one log line.
    void AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    /// Adds a state; the first state added is the default. Returns it for further set-up
    /// (the reference stays valid as more states are added).
    AnimatorStateDef& AddState(std::string name, std::shared_ptr<const AnimationClip> motion = nullptr);
    /// Adds a transition out of `from`; returns it for further set-up.
    AnimatorTransition& AddTransition(std::string_view from, std::string to,
                                      std::vector<AnimatorCondition> conditions = {}, float duration = 0.25f);
    /// Adds a transition taken from whatever state is current; checked before the current
    /// state's own transitions.
    AnimatorTransition& AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions = {},
                                              float duration = 0.25f);
    /// Makes `name` the state an animator starts in.
    void SetDefaultState(std::string_view name);

    const std::deque<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorStateDef>& states() const { return states_; }
    const std::deque<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    int defaultState() const { return defaultState_; }
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    /// Checks that every transition leads to a known state and every condition names a
    /// parameter of a type it can test. Returns false with the problems in `error`.
    bool Validate(std::string& error) const;

private:
    std::deque<AnimatorParameter> parameters_;
    std::deque<AnimatorStateDef> states_;
    std::deque<AnimatorTransition> anyState_;
    AnimatorTransition discarded_;  // handed out when a transition's source is unknown
    int defaultState_ = 0;
};

}  // namespace quarry
