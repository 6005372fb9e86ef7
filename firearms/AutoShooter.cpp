/*
 * Ties a magazine-fed weapon to the shared firearm model: engine callbacks and named operations
 * mostly forward to firearm:: templates that work on this object's own fields. Timed steps run as
 * coroutines, while the muzzle flash and spent cases are started by one call and carried on by
 * Update. Reloading branches off from the model when rounds remain.
 */
#include "firearms/AutoShooter.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<AutoShooter> && firearm::HasClipShell<AutoShooter>);

void AutoShooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, reloadAnim, reloadClipAnim, readyAnim, hideAnim, meleeAnim, throwAnim,
                     ambientAnim);
}
void AutoShooter::Start() {
    firearm::FirstActivation(*this);
}
void AutoShooter::Update() {
    flash_.Tick();
    // Eject passes just a delay; the shell, its position and the weapon's current rotation are
    // supplied here each frame.
    cases_.Tick(shell, shellPos, transform().localRotation());
    firearm::FrameUpdate(*this);
}
void AutoShooter::OnDisable() {
    flash_.Drop();
    cases_.Drop();
}

void AutoShooter::onstart() {
    firearm::OnStart(*this);
}
void AutoShooter::fire() {
    firearm::Fire(*this);
}
// A magazine with rounds left is changed with the shorter clip and stays in the hand; an
// empty one as the model's.
void AutoShooter::reload() {
    // Tested before the gate below, so an empty magazine leaves any gating to the model; with 1
    // round left the shorter clip is used.
    if (currentammo < 1) return firearm::Reload(*this);
    if (!canreload || isreloading) return;
    setreload(firearm::Length(reloadClipAnim));
    firearm::ReloadSound(*this, reloadClipSound);
    weapon::Play(*myanimation, reloadClipAnim);
}
void AutoShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void AutoShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void AutoShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void AutoShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void AutoShooter::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
void AutoShooter::ejectshell(float wait) {
    cases_.Eject(wait);
}
void AutoShooter::setreload(float length) {
    StartCoroutine(firearm::SetReload(*this, length));
}
void AutoShooter::deactivateShell(float wait) {
    StartCoroutine(firearm::DeactivateShell(*this, wait));
}
void AutoShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
