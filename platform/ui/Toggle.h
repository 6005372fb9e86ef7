#pragma once
// An on/off switch: a click flips it and onValueChanged receives the new state. In a
// group, switching one on switches the others off.
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace quarry {

class Graphic;
class ToggleGroup;

class Toggle final : public Selectable {
public:
    void Awake() override;
    void OnDestroy() override;

    UiEvent<bool> onValueChanged;
    /// The check mark: shown while on, hidden while off.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    /// Sets the state and notifies when it changed. In a group that does not allow
    /// switching off, the toggle that is on stays on.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick() override;

private:
    void set(bool on, bool notify);
    void showGraphic();

    Ref<ToggleGroup> group_;
    bool isOn_ = true;
};

}  // namespace quarry
