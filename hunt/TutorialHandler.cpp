/*
 * Puts the tutorial's flags and buttons into their starting state and, on request, switches on the
 * panel's animator; a missing object is logged and the remaining buttons are still set.
 */
#include "hunt/TutorialHandler.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"

namespace quarry {

namespace {

void show(const Ref<GameObject>& target, bool shown, const TutorialHandler& owner, const char* field) {
    if (GameObject* go = target.get())
        go->SetActive(shown);
    else
        Debug::LogError(Concat("TutorialHandler on '", owner.gameObject().name, "': no ", field, " object"));
}

}  // namespace

void TutorialHandler::Start() {
    // Being static, this flag would otherwise carry over from an earlier scene, unlike the step
    // flags.
    deerInfront = false;
    oneBool = twoBool = threeBool = fourBool = fiveBool = false;
    show(firebutton, true, *this, "firebutton");
    show(aimButton, true, *this, "aimButton");
    show(left, false, *this, "left");
    show(right, false, *this, "right");
}

void TutorialHandler::PanelShow() {
    Animator* anim = panel ? panel->GetComponent<Animator>() : nullptr;
    if (!anim) {
        Debug::LogError(Concat("TutorialHandler on '", gameObject().name, "': no panel with an Animator to show"));
        return;
    }
    anim->SetEnabled(true);
}

}  // namespace quarry
