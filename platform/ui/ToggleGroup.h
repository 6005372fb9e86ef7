#pragma once
// Makes its toggles exclusive: switching one on switches the others off.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Toggle;

class ToggleGroup final : public Component {
public:
    /// With false, the toggle that is on cannot be switched off by itself.
    bool allowSwitchOff = false;

    /// The live toggles of this group.
    std::vector<Toggle*> toggles() const;
    bool AnyTogglesOn() const;

private:
    friend class Toggle;
    void Add(Toggle& t);
    void Remove(Toggle& t);
    /// Switches every other toggle off, with notification.
    void NotifyToggleOn(Toggle& on);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace quarry
