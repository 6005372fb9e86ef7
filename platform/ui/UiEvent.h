#pragma once
// What a widget does when it fires: calls of operations by name, as the scenes bind them
// ("MenuManager.PlayLevel" with the argument 3, "GUIManager.ChangeZoom"), and plain
// functions added by code. Calls by name run first, in the order added, then the
// functions. A call whose target is gone or lacks the operation is logged, never fatal.
//
//   button.onClick.AddCall(menu, "PlayLevel", 3);
//   toggle.onValueChanged.AddDynamicCall(menu, "ToggleLowGraphics");  // passes isOn
//   slider.onValueChanged.AddListener([&](float v) { ... });
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Operations.h"

namespace quarry {

/// One call by name.
struct UiCall {
    /// The component whose own operation is called; when empty, `object` is used.
    Ref<Component> component;
    /// Every component of this object that has the operation gets it (one at least must).
    Ref<GameObject> object;
    std::string operation;
    /// The fixed argument, unless `passValue`.
    Arg argument;
    /// Pass the widget's new value (a toggle's state, a slider's value) as the argument.
    bool passValue = false;
};

/// Runs one call; `who` names the widget in log lines.
void InvokeUiCall(const UiCall& call, const Arg& value, std::string_view who);

/// The event of a widget; V is empty (a button) or the widget's value type.
template <typename... V>
class UiEvent {
    static_assert(sizeof...(V) <= 1, "a widget event carries at most one value");

public:
    void AddCall(Component& target, std::string operation, Arg argument = {}) {
        calls_.push_back({Ref<Component>(target), {}, std::move(operation), std::move(argument), false});
    }
    void AddCall(GameObject& target, std::string operation, Arg argument = {}) {
        calls_.push_back({{}, Ref<GameObject>(target), std::move(operation), std::move(argument), false});
    }
    /// A call that receives the widget's value.
    void AddDynamicCall(Component& target, std::string operation)
        requires(sizeof...(V) == 1)
    {
        calls_.push_back({Ref<Component>(target), {}, std::move(operation), {}, true});
    }
    /// Adds a function; returns an id for RemoveListener.
    int AddListener(std::function<void(V...)> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    /// Removes the functions added by code; the calls by name stay.
    void RemoveAllListeners() { listeners_.clear(); }
    void RemoveAllCalls() { calls_.clear(); }
    const std::vector<UiCall>& calls() const { return calls_; }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(V... value) { InvokeFrom({}, value...); }
    /// As Invoke; `who` names the widget in log lines.
    void InvokeFrom(std::string_view who, V... value) {
        // Copies: a receiver may add or remove bindings while this runs.
        std::vector<UiCall> calls = calls_;
        Arg passed = ToArg(value...);
        for (const UiCall& c : calls) InvokeUiCall(c, c.passValue ? passed : c.argument, who);
        std::vector<Listener> listeners = listeners_;
        for (const Listener& l : listeners)
            if (l.fn) l.fn(value...);
    }

private:
    struct Listener {
        int id;
        std::function<void(V...)> fn;
    };
    static Arg ToArg() { return {}; }
    template <typename T>
    static Arg ToArg(const T& v) {
        return Arg(v);
    }

    std::vector<UiCall> calls_;
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace quarry
