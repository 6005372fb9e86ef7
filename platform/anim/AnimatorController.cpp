/*
 * Builds a state graph in deques that are only ever appended to, so returned references and found
 * indexes stay good while content adds more. Mistakes noticed while adding are logged and leave
 * the graph as it was. A transition's destination and conditions are stored as names and not
 * looked up on adding, so states and parameters may be declared after the transitions that use
 * them. Validate resolves those names, and is meant for a finished graph.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

namespace quarry {

const char* AnimatorParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

namespace {

// Exact comparison is limited to Int. A trigger can only be tested for being set, so IfNot takes
// Bool alone.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If: return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less: return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    return false;
}
}  // namespace

void AnimatorController::AddParameter(std::string n, AnimatorParameterType type, float defaultValue) {
    // The first declaration stands with its type and default, which keeps each name tied to one
    // index.
    if (FindParameter(n) >= 0) {
        Debug::LogError(Concat("animator controller '", name, "': parameter '", n, "' declared twice"));
        return;
    }
    parameters_.push_back({std::move(n), type, defaultValue});
}

AnimatorStateDef& AnimatorController::AddState(std::string n, std::shared_ptr<const AnimationClip> motion) {
    int existing = FindState(n);
    if (existing >= 0) {
        Debug::LogError(Concat("animator controller '", name, "': state '", n, "' declared twice"));
        // The caller gets the state declared first, so further set-up through the reference
        // changes that one; the clip passed this time is dropped.
        return states_[static_cast<std::size_t>(existing)];
    }
    states_.push_back({std::move(n), std::move(motion), 1.0f, {}});
    return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string to,
                                                      std::vector<AnimatorCondition> conditions, float duration) {
    // Unlike the destination, the source must already exist, because the transition is stored
    // inside it.
    int s = FindState(from);
    if (s < 0) {
        Debug::LogError(Concat("animator controller '", name, "': transition from unknown state '", from, "'"));
        // The caller still needs an object to write to. Clearing it first drops settings left by
        // an earlier failed call, and as it is in no state's list, Validate does not see it.
        discarded_ = AnimatorTransition{};
        return discarded_;
    }
    auto& list = states_[static_cast<std::size_t>(s)].transitions;
    // Exit time and the other remaining fields keep their defaults; callers change them through
    // the returned reference.
    list.push_back({std::move(to), std::move(conditions), duration});
    return list.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to, std::vector<AnimatorCondition> conditions,
                                                              float duration) {
    anyState_.push_back({std::move(to), std::move(conditions), duration});
    return anyState_.back();
}

void AnimatorController::SetDefaultState(std::string_view n) {
    int s = FindState(n);
    // An unknown name keeps the earlier choice, which is index 0 until a call succeeds.
    if (s < 0) {
        Debug::LogError(Concat("animator controller '", name, "': unknown default state '", n, "'"));
        return;
    }
    defaultState_ = s;
}

// Linear scan for an exact, case-sensitive match. Callers must test for -1 before casting the
// result to an unsigned index.
int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == n) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::Validate(std::string& error) const {
    error.clear();
    // Problems are collected instead of stopping at the first, joined as "one; two".
    auto problem = [&](const std::string& line) {
        if (!error.empty()) error += "; ";
        error += line;
    };
    auto check = [&](const std::string& from, const AnimatorTransition& t) {
        if (FindState(t.to) < 0) problem(Concat("transition ", from, " -> '", t.to, "' leads to no state"));
        for (const AnimatorCondition& c : t.conditions) {
            int p = FindParameter(c.parameter);
            // The mode can only be checked for a known parameter, since p indexes the deque.
            // Greater on a Bool, for instance, reports that it cannot test a bool parameter that
            // way.
            if (p < 0) {
                problem(Concat("transition ", from, " -> '", t.to, "' tests unknown parameter '", c.parameter, "'"));
            } else if (!ModeFits(c.mode, parameters_[static_cast<std::size_t>(p)].type)) {
                problem(Concat("transition ", from, " -> '", t.to, "' cannot test ",
                               AnimatorParameterTypeName(parameters_[static_cast<std::size_t>(p)].type), " parameter '", c.parameter,
                               "' that way"));
            }
        }
    };
    for (const AnimatorStateDef& s : states_)
        for (const AnimatorTransition& t : s.transitions) check("'" + s.name + "'", t);
    for (const AnimatorTransition& t : anyState_) check("any state", t);
    if (!error.empty()) error = Concat("animator controller '", name, "': ", error);
    return error.empty();
}

}  // namespace quarry
