#include "hunt/RigInputController.h"

#include <algorithm>

#include "hunt/GUIManager.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/touch/TouchLookArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace quarry {

void RigInputController::Start() {
    Time::SetTargetFrameRate(kTargetFrameRate);
    GameObject& rig = transform().root().gameObject();
    if (!gunHanddle) gunHanddle = rig.GetComponentInChildren<GunHanddle>(true);
    if (!motor) motor = rig.GetComponentInChildren<SniperRigController>(true);
    briefing_ = FindObjectOfType<TextTyper>(true);
}

bool RigInputController::RifleInPlay(const GunHanddle& guns, bool sceneHasBriefing) {
    if (sceneHasBriefing && !TextTyper::chkTrue) return false;
    const Gun* gun = guns.CurrentGun.get();
    if (!gun || !gun->Active || !gun->gameObject().activeInHierarchy()) return false;
    if (Timer::ranOut) return false;
    return !GUIManager::ClockHeld();
}

bool RigInputController::PressLandsOnWidget(Vector2 screenPos) {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return false;
    UiHit hit = ui->Raycast(screenPos);
    if (!hit.graphic) return false;
    return !(hit.handler && dynamic_cast<TouchLookArea*>(hit.handler));
}

void RigInputController::Update() {
    // A left-button press that lands on a widget (the briefing's close button, pause,
    // RESUME, ...) is that widget's for as long as it is held, never a shot.
    if (Input::GetMouseButtonDown(0)) pressOnWidget_ = PressLandsOnWidget(Input::system().mousePosition());
    if (!Input::GetMouseButton(0)) pressOnWidget_ = false;

    GunHanddle* guns = gunHanddle.get();
    if (!guns || !RifleInPlay(*guns, static_cast<bool>(briefing_))) {
        if (SniperRigController* m = motor.get()) m->SetRunBoost(1.0f);
        return;
    }

    bool running = Input::GetButton("HoldBreath");
    if (SniperRigController* m = motor.get()) {
        // The pointer's movement turns the view only while the pointer is held; sticks,
        // the touch rig and injected look always count.
        InputSystem& in = Input::system();
        bool pointerLooks = heldFrames_ >= 2;
        Vector2 look = pointerLooks ? Vector2{in.GetAxis("Mouse X"), in.GetAxis("Mouse Y")}
                                    : Vector2{in.GetAxisWithoutPointer("Mouse X"), in.GetAxisWithoutPointer("Mouse Y")};
        m->Look(look);
        m->Walk({Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")});
        if (Input::GetButton("Jump")) m->Jump();
        m->SetRunBoost(running ? kRunBoost : 1.0f);
    }
    // Running leaves no breath to hold.
    guns->HoldBreath(running ? 0 : 1);
    bool fire = pressOnWidget_ ? Input::system().GetButtonWithout("Fire1", KeyCode::Mouse0) : Input::GetButton("Fire1");
    if (fire) guns->Shoot();
    if (!holdToZoom) {
        if (Input::GetButtonDown("Fire2")) guns->Zoom();
    } else if (Input::GetButtonDown("Fire2") || Input::GetButtonUp("Fire2")) {
        // Only on the press and the release, so a bolt or reload that ends the zoom is not fought.
        Gun* gun = guns->CurrentGun.get();
        if (gun && gun->Zooming != Input::GetButton("Fire2")) guns->Zoom();
    }
    float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel < 0) guns->ZoomAdjust(-1);
    if (wheel > 0) guns->ZoomAdjust(+1);
    if (Input::GetButtonDown("ZoomStep")) {
        // One step per press, either way ("ZoomStep" is held by its positive or negative keys).
        if (Input::GetAxisRaw("ZoomStep") > 0) guns->ZoomAdjust(+1);
        if (Input::GetAxisRaw("ZoomStep") < 0) guns->ZoomAdjust(-1);
    }
    if (Input::GetButtonDown("Reload")) guns->Reload();
    if (Input::GetButtonDown("NextRifle")) guns->SwitchGun();
    if (Input::GetButtonDown("Thermal")) {
        if (Toggle* thermal = thermalToggle.get()) thermal->SetIsOn(!thermal->isOn());
    }
    if (Input::GetKeyDown(KeyCode::Z)) guns->OffsetAdjust({0, -1});
    if (Input::GetKeyDown(KeyCode::X)) guns->OffsetAdjust({0, +1});
    if (Input::GetKeyDown(KeyCode::C)) guns->OffsetAdjust({-1, 0});
    if (Input::GetKeyDown(KeyCode::V)) guns->OffsetAdjust({+1, 0});
}

void RigInputController::LateUpdate() {
    GunHanddle* guns = gunHanddle.get();
    bool hold = guns && RifleInPlay(*guns, static_cast<bool>(briefing_));
    heldFrames_ = hold ? std::min(heldFrames_ + 1, 2) : 0;
    Cursor::lockState = hold ? CursorLockMode::Locked : CursorLockMode::None;
    Cursor::visible = !hold;
}

void RigInputController::OnDisable() {
    // The menu (or whatever comes next) gets a free pointer.
    heldFrames_ = 0;
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

}  // namespace quarry
