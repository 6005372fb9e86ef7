#pragma once
// The tutorial overlay's buttons and step flags. The sequencing of the steps lives in the
// scene's controls and animations; this only records which steps were reached.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace quarry {

class TutorialHandler final : public Component {
public:
    static void DeclareOperations(Operations<TutorialHandler>& ops) {
        ops.add("PanelShow", &TutorialHandler::PanelShow);
        ops.add("OneBoolFunc", &TutorialHandler::OneBoolFunc);
        ops.add("TwoBoolFunc", &TutorialHandler::TwoBoolFunc);
        ops.add("ThreeBoolFunc", &TutorialHandler::ThreeBoolFunc);
        ops.add("FourBoolFunc", &TutorialHandler::FourBoolFunc);
        ops.add("FiveBoolFunc", &TutorialHandler::FiveBoolFunc);
    }

    // ----- designer values -----
    /// The five tutorial steps.
    Ref<GameObject> one, two, three, four, five;
    /// Carries the animator that PanelShow switches on.
    Ref<GameObject> panel;
    Ref<GameObject> firebutton, aimButton, left, right, TouchPad, dummy3, dummy4, dummy5;

    /// Steps reached.
    bool oneBool = false, twoBool = false, threeBool = false, fourBool = false, fiveBool = false;

    /// An animal is in front of the rifle (a tutorial aid); only ever cleared by code.
    static inline bool deerInfront = false;

    QUARRY_STATICS_RESET(TutorialHandler, [] { deerInfront = false; });

    /// Clears the flags; fire and aim buttons shown, left and right hidden.
    void Start() override;

    /// Switches on the animator of `panel`.
    void PanelShow();
    void OneBoolFunc() { oneBool = true; }
    void TwoBoolFunc() { twoBool = true; }
    void ThreeBoolFunc() { threeBool = true; }
    void FourBoolFunc() { fourBool = true; }
    /// Also called by the HUD's zoom slider.
    void FiveBoolFunc() { fiveBool = true; }
};

}  // namespace quarry
