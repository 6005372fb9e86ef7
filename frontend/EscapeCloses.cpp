/*
 * Turns the Escape key into a press of the close button, so both run the same actions.
 */
#include "frontend/EscapeCloses.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace quarry {

void EscapeCloses::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    Button* close = closeButton.get();
    if (!close || !close->gameObject().activeInHierarchy()) return;
    // The panel is still active after sliding away, so the animator's bool decides.
    if (Animator* a = slide.get(); a && a->GetBool("PauseMenuOff")) return;
    close->Press();
}

}  // namespace quarry
