#include "hunt/ControlHints.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace quarry {

void ControlHints::Start() { apply(Input::system().lastDevice()); }

void ControlHints::Update() {
    InputDevice device = Input::system().lastDevice();
    if (device != shown_) apply(device);
}

void ControlHints::apply(InputDevice device) {
    shown_ = device;
    const bool touch = device == InputDevice::Touch;
    for (const Ref<GameObject>& go : touchOnly)
        if (GameObject* g = go.get()) g->SetActive(touch);
    for (const Ref<GameObject>& go : desktopOnly)
        if (GameObject* g = go.get()) g->SetActive(!touch);
    for (const Words& w : words) {
        Text* label = w.label.get();
        if (!label) continue;
        label->text = touch ? w.touch : device == InputDevice::Gamepad ? w.pad : w.keys;
    }
}

}  // namespace quarry
