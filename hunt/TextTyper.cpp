/*
 * Runs the briefing as a chain of delayed calls. Messenger stores the text and schedules
 * InstructionPanelFull, which starts the typing coroutine and slides the panel down. Update
 * compares the label with the message and reveals the close button when they match. DeActive then
 * slides the panel up, restarts the rig and schedules GameplayActivation, which switches on the
 * play objects and raises chkTrue and levelsActivated. The hand-over carries on when a scene
 * object is missing.
 */
#include "hunt/TextTyper.h"

#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"

namespace quarry {

namespace {

/// Child 2 of an animal is its briefing camera.
constexpr int kBriefingCameraChild = 2;

/// The scene object of entry 0 of the rig's gun list, or null.
GameObject* firstGunObject(GameObject* rig) {
    GunHanddle* holder = rig ? rig->GetComponent<GunHanddle>() : nullptr;
    if (!holder || holder->Guns.empty()) return nullptr;
    Gun* gun = holder->Guns[0].get();
    return gun ? &gun->gameObject() : nullptr;
}

}  // namespace

void TextTyper::reportOnce(const std::string& line) {
    reported_.Error(line, "TextTyper on '" + gameObject().name + "': " + line);
}

void TextTyper::setPanel(bool down) {
    Animator* anim = Instructions ? Instructions->GetComponent<Animator>() : nullptr;
    if (!anim) {
        reportOnce("no briefing panel (Instructions) with an Animator");
        return;
    }
    // Both bools are written together and kept opposite, so the animator is not left with two
    // directions set.
    anim->SetBool("panelDown", down);
    anim->SetBool("panelUp", !down);
}

// The flag is static and outlives the scene; left raised, it would make the next briefing look
// closed already.
void TextTyper::Start() { chkTrue = false; }

void TextTyper::Update() {
    if (!once) return;
    Text* label = textComp.get();
    // The whole label must equal the message, which is why it has to start empty: a leftover "A"
    // before "Hunt" gives "AHunt" and no match.
    if (!label || label->text != message) return;
    if (GameObject* close = button.get())
        close->SetActive(true);
    else
        reportOnce("no close button (button) for the briefing");
    // Stops the comparison until the next Messenger call, so the button is not switched on again
    // after being hidden.
    once = false;
}

void TextTyper::Messenger(const std::string& text) {
    once = true;
    message = text;
    Invoke("InstructionPanelFull", kPanelDelay);
}

void TextTyper::InstructionPanelFull() {
    if (!textComp) reportOnce("no label (textComp) to type the briefing into");
    StartCoroutine(TypeText());
    setPanel(true);
}

Routine TextTyper::TypeText() {
    // A copy: a new message while this one is typed must not change the text being walked.
    const std::string text = message;
    for (char letter : text) {
        Text* label = textComp.get();
        // Fetched again for each letter, because the label may go away while the coroutine is
        // suspended.
        if (!label) co_return;
        label->text += letter;
        co_await NextFrame();
        co_await Wait(letterPause);
    }
}

void TextTyper::DeActive() {
    setPanel(false);
    // Scheduled before the rig is looked up, so play begins even without one.
    Invoke("GameplayActivation", kHandOverDelay);
    GameObject* rig = SelectedGun.get();
    if (rig) {
        // Off and on again: the rig's components restart for play.
        rig->SetActive(false);
        rig->SetActive(true);
    } else {
        reportOnce("no rifle rig (SelectedGun)");
    }
    if (GameObject* gun = firstGunObject(rig))
        gun->SetActive(true);
    else if (rig)
        reportOnce("the rifle rig has no gun in its GunHanddle list");

    GameManager* manager = managerScript.get();
    // The list is tested before front() is called, which is undefined on an empty vector; a null
    // at any link ends in the report below.
    GameObject* animal = manager && !manager->cameraObjects.empty() ? manager->cameraObjects.front().get() : nullptr;
    Transform* camera = animal ? animal->transform().GetChild(kBriefingCameraChild) : nullptr;
    if (camera)
        camera->gameObject().SetActive(false);
    else
        reportOnce("no briefing camera (child 2 of the first animal of managerScript) to switch off");
}

void TextTyper::GameplayActivation() {
    if (GameObject* gun = firstGunObject(SelectedGun.get())) gun->SetActive(true);
    GameObject* overlay = Dimg.get();
    if (overlay)
        overlay->SetActive(true);
    else
        reportOnce("no gameplay overlay (Dimg)");
    if (Canvas* controls = CF2 ? CF2->GetComponent<Canvas>() : nullptr)
        controls->SetEnabled(true);
    else
        reportOnce("no touch-control canvas (CF2) to switch on");
    chkTrue = true;
    if (GameObject* countdown = timer.get())
        countdown->SetActive(true);
    else
        reportOnce("no countdown display (timer)");
    GameManager::levelsActivated = true;
    // The overlay stays visible but must no longer catch the touches meant for the controls.
    if (GraphicRaycaster* caster = overlay ? overlay->GetComponentInParent<GraphicRaycaster>() : nullptr)
        caster->SetEnabled(false);
}

}  // namespace quarry
