#pragma once
// On a small menu panel: Escape presses its close button while the panel is up, as the
// settings screen over it does for itself. The settings screen switches this off while it
// is open (and back on the frame after it closed), so one Escape closes one screen.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Animator;
class Button;

class EscapeCloses final : public Component {
public:
    /// The panel's close button.
    Ref<Button> closeButton;
    /// For a panel that slides away instead of going inactive: its animator, whose bool
    /// "PauseMenuOff" is false while the panel is up. Empty: up while active.
    Ref<Animator> slide;

    void Update() override;
};

}  // namespace quarry
