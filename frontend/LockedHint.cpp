#include "frontend/LockedHint.h"

#include "platform/ui/Button.h"

namespace quarry {

void LockedHint::Update() {
    GameObject* over = hint.get();
    const Button* button = select.get();
    if (!over || !button) return;
    const bool locked = !button->interactable;
    if (over->activeSelf() != locked) over->SetActive(locked);
}

}  // namespace quarry
