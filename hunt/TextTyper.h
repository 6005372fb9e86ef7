#pragma once
// The mission briefing: types the level's text, then hands the scene over to play.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Routine.h"
#include "platform/core/Statics.h"
#include "platform/ui/Text.h"

namespace quarry {

class GameManager;

class TextTyper final : public Component {
public:
    static void DeclareOperations(Operations<TextTyper>& ops) {
        ops.add("Messenger", &TextTyper::Messenger);
        ops.add("InstructionPanelFull", &TextTyper::InstructionPanelFull);
        ops.add("DeActive", &TextTyper::DeActive);
        ops.add("GameplayActivation", &TextTyper::GameplayActivation);
    }

    /// Game-time seconds from the message to the panel sliding down.
    static constexpr float kPanelDelay = 1.0f;
    /// Game-time seconds from closing the briefing to play.
    static constexpr float kHandOverDelay = 0.5f;

    // ----- designer values -----
    /// Seconds between two typed letters (each letter also waits one frame).
    float letterPause = 0;
    /// The label the text is typed into; it must start empty.
    Ref<Text> textComp;
    /// The briefing panel; its animator has the bools "panelDown" and "panelUp".
    Ref<GameObject> Instructions;
    /// The touch-control rig's canvas object.
    Ref<GameObject> CF2;
    /// The gameplay overlay image shown when play begins.
    Ref<GameObject> Dimg;
    /// The countdown display (with its Timer); inactive until play begins.
    Ref<GameObject> timer;
    /// The briefing's close button, bound to DeActive.
    Ref<GameObject> button;

    /// Play has begun: the briefing was closed.
    static inline bool chkTrue = false;

    QUARRY_STATICS_RESET(TextTyper, [] { chkTrue = false; });

    /// The level manager.
    Ref<GameManager> managerScript;
    /// The chosen rifle rig; set by the level manager.
    Ref<GameObject> SelectedGun;
    /// The close button is still to be shown for the current message.
    bool once = false;
    /// The mission text being typed.
    std::string message;

    void Start() override;
    /// Shows the close button the frame after the last letter.
    void Update() override;

    /// Sets the message and schedules the briefing.
    void Messenger(const std::string& text);
    /// Slides the panel down and starts typing.
    void InstructionPanelFull();
    /// The typing sequence.
    Routine TypeText();
    /// Closes the briefing: the panel slides up, the rifle comes back, play begins 0.5 s later.
    void DeActive();
    /// Starts play: rifle, overlay, touch controls and countdown on.
    void GameplayActivation();

private:
    void setPanel(bool down);
    void reportOnce(const std::string& line);
    ReportOnce reported_;
};

}  // namespace quarry
