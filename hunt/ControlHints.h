#pragma once
// Shows the controls of the device the player is using: the touch rig and its hints while
// the last input came from the touch screen, the key and mouse (or pad button) hints
// otherwise, switching as soon as the device changes. Hint labels carry their words for
// each device. Touch controls that only mean something in play (the rig's stick and
// buttons) also go while the play group is down: over the pause menu and the end panels.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/InputSystem.h"

namespace quarry {

class GameObject;
class Text;

class ControlHints final : public Component {
public:
    /// Shown only while the player uses the touch screen (the touch controls and their hints).
    std::vector<Ref<GameObject>> touchOnly;
    /// Shown only while the player uses the touch screen and `playGroup` is up.
    std::vector<Ref<GameObject>> touchInPlay;
    /// Up only while the game is in play (the HUD's control group); none counts as always.
    Ref<GameObject> playGroup;
    /// Shown only while the player uses the keyboard and mouse or a pad.
    std::vector<Ref<GameObject>> desktopOnly;
    /// A label whose words follow the device.
    struct Words {
        Ref<Text> label;
        std::string touch, keys, pad;
    };
    std::vector<Words> words;

    void Start() override;
    void Update() override;

    /// The device the hints were last laid out for.
    InputDevice shownFor() const { return shown_; }

private:
    void apply(InputDevice device, bool inPlay);
    bool inPlay() const;

    InputDevice shown_ = InputDevice::KeyboardMouse;
    bool shownInPlay_ = true;
};

}  // namespace quarry
