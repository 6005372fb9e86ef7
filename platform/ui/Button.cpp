/*
 * Passes name() to the click event, only while active and interactable.
 */
#include "platform/ui/Button.h"

namespace quarry {

void Button::Press() {
    if (IsActive() && IsInteractable()) onClick.InvokeFrom(name());
}

}  // namespace quarry
