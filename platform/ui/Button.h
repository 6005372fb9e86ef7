#pragma once
// A push button: a press and release on it, while it can take input, fires onClick.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace quarry {

class Button final : public Selectable {
public:
    UiEvent<> onClick;

    /// Fires onClick as a click would (nothing when the button cannot take input).
    void Press();
    void OnPointerClick() override { Press(); }
};

}  // namespace quarry
