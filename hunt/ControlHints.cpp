/*
 * Lays the hints out at start, then only in a frame where the device or the play state differs
 * from the pair that the last apply stored. Empty references are skipped.
 */
#include "hunt/ControlHints.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace quarry {

// Applies without comparing: the stored pair starts as keyboard and in play, so Update alone would
// never lay out that case.
void ControlHints::Start() { apply(Input::system().lastDevice(), inPlay()); }

void ControlHints::Update() {
    InputDevice device = Input::system().lastDevice();
    const bool play = inPlay();
    if (device != shown_ || play != shownInPlay_) apply(device, play);
}

bool ControlHints::inPlay() const {
    const GameObject* group = playGroup.get();
    // A switched-off parent of the group also counts as out of play.
    return !group || group->activeInHierarchy();
}

void ControlHints::apply(InputDevice device, bool play) {
    shown_ = device;
    shownInPlay_ = play;
    const bool touch = device == InputDevice::Touch;
    for (const Ref<GameObject>& go : touchOnly)
        if (GameObject* g = go.get()) g->SetActive(touch);
    for (const Ref<GameObject>& go : touchInPlay)
        if (GameObject* g = go.get()) g->SetActive(touch && play);
    for (const Ref<GameObject>& go : desktopOnly)
        if (GameObject* g = go.get()) g->SetActive(!touch);
    for (const Words& w : words) {
        Text* label = w.label.get();
        if (!label) continue;
        label->text = touch ? w.touch : device == InputDevice::Gamepad ? w.pad : w.keys;
    }
}

}  // namespace quarry
