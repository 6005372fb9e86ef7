/*
 * Reads the player's input each frame and turns it into calls on the player controller and the gun
 * holder. Start looks up whichever of the two is not already set. Movement is handled first and
 * works without a gun holder.
 */
#include "hunt/RigInputController.h"

#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"

namespace quarry {

void RigInputController::Start() {
    Time::SetTargetFrameRate(kTargetFrameRate);
    GameObject& rig = transform().root().gameObject();
    if (!gunHanddle) gunHanddle = rig.GetComponentInChildren<GunHanddle>(true);
    if (!motor) motor = rig.GetComponentInChildren<SniperRigController>(true);
}

void RigInputController::Update() {
    bool running = Input::GetKey(KeyCode::LeftShift);
    if (SniperRigController* m = motor.get()) {
        m->Look({Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")});
        m->Walk({Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")});
        if (Input::GetButton("Jump")) m->Jump();
        // Set every frame, so releasing the key brings the boost back to 1.
        m->SetRunBoost(running ? kRunBoost : 1.0f);
    }
    GunHanddle* guns = gunHanddle.get();
    if (!guns) return;
    // Running leaves no breath to hold.
    guns->HoldBreath(running ? 0 : 1);
    // True for as long as the button is held, so Shoot is asked every frame and the gun decides
    // whether it is ready.
    if (Input::GetButton("Fire1")) guns->Shoot();
    if (!holdToZoom) {
        if (Input::GetButtonDown("Fire2")) guns->Zoom();
    } else if (Input::GetButtonDown("Fire2") || Input::GetButtonUp("Fire2")) {
        // Only on the press and the release, so a bolt or reload that ends the zoom is not fought.
        Gun* gun = guns->CurrentGun.get();
        // Zoom is a toggle, so it is called only when the state differs from the button. If a
        // reload ended the zoom, the release finds both false and does nothing.
        if (gun && gun->Zooming != Input::GetButton("Fire2")) guns->Zoom();
    }
    float wheel = Input::GetAxis("Mouse ScrollWheel");
    // Only the sign counts, so a fast scroll still moves one step per frame.
    if (wheel < 0) guns->ZoomAdjust(-1);
    if (wheel > 0) guns->ZoomAdjust(+1);
    if (Input::GetKeyDown(KeyCode::R)) guns->Reload();
    if (Input::GetKeyDown(KeyCode::Q)) guns->SwitchGun();
    // Each key press shifts the aim offset by one unit, and the shifts add up.
    if (Input::GetKeyDown(KeyCode::Z)) guns->OffsetAdjust({0, -1});
    if (Input::GetKeyDown(KeyCode::X)) guns->OffsetAdjust({0, +1});
    if (Input::GetKeyDown(KeyCode::C)) guns->OffsetAdjust({-1, 0});
    if (Input::GetKeyDown(KeyCode::V)) guns->OffsetAdjust({+1, 0});
}

}  // namespace quarry
