/*
 * Each change of state goes through set, which applies the group's rule, updates the check mark,
 * has the group switch the others off and then fires the event.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace quarry {

void Toggle::Awake() {
    Selectable::Awake();
    showGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->Remove(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Remove(*this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Add(*this);
        // Joining a group that already has a toggle on: only one may stay on.
        if (isOn_ && group->AnyTogglesOn()) {
            for (Toggle* t : group->toggles())
                if (t != this && t->isOn()) {
                    set(false, false);
                    break;
                }
        }
    }
}

void Toggle::SetIsOn(bool on) { set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled();
    if (grouped && !on && isOn_ && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn()) otherOn = true;
        if (!otherOn) return;  // the group must keep one on
    }
    if (on == isOn_) return;
    // Stored before the group is told: each other toggle then runs set(false) itself, and with
    // allowSwitchOff false it may go off only because it finds this one already on.
    isOn_ = on;
    showGraphic();
    // The toggles switched off here fire their events before this one fires its own.
    if (on && grouped) g->NotifyToggleOn(*this);
    if (notify) onValueChanged.InvokeFrom(name(), isOn_);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->renderAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick() {
    if (IsActive() && IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace quarry
