/*
 * Passes each player command to the gun held in CurrentGun and does nothing while that is empty.
 * Start gathers the guns, gives them the rig's camera and switches to the first one. Switching
 * turns the whole list off before turning one gun on, so two guns of the list are not left active
 * together.
 */
#include "hunt/GunHanddle.h"

#include "hunt/Gun.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/render/Camera.h"

namespace quarry {

bool GunHanddle::cameraEnabled() const { return FPScamera && FPScamera->isActiveAndEnabled(); }

void GunHanddle::Start() {
    if (Guns.empty())
        for (Gun* gun : gameObject().GetComponentsInChildren<Gun>(true)) Guns.emplace_back(*gun);
    if (!FPScamera) {
        Debug::LogError("GunHanddle on '" + gameObject().name + "': no camera (FPScamera) for its guns");
        return;
    }
    for (const Ref<Gun>& gun : Guns) {
        if (!gun) continue;
        gun->NormalCamera = FPScamera;
        // Read before the switch below, because SetActive returns the zoom to this resting value.
        gun->fovTemp = FPScamera->fieldOfView();
    }
    if (cameraEnabled()) SwitchGun(0);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zoom();
}
void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(Vector2 adj) {
    if (CurrentGun) CurrentGun->OffsetAdjust(adj);
}

void GunHanddle::HoldBreath(int value) {
    if (CurrentGun && CurrentGun->FPSmotor) CurrentGun->FPSmotor->breathHoldTarget = static_cast<float>(value);
}

void GunHanddle::SwitchGun() {
    if (Guns.empty()) return;
    int next = GunIndex + 1;
    // With three guns, index 2 gives 3, which is out of range and wraps to 0.
    SwitchGun(next >= 0 && next < static_cast<int>(Guns.size()) ? next : 0);
}

void GunHanddle::SwitchGun(int index) {
    if (!cameraEnabled()) return;
    for (const Ref<Gun>& gun : Guns)
        if (gun) gun->SetActive(false);
    // An unusable index leaves GunIndex and CurrentGun as they were, with the guns already
    // switched off.
    if (index < 0 || index >= static_cast<int>(Guns.size()) || !Guns[static_cast<std::size_t>(index)]) return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<std::size_t>(index)];
    CurrentGun->SetActive(true);
}

}  // namespace quarry
