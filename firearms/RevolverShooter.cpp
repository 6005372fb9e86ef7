/*
 * Drives a ray-cast revolver that keeps its spent cases until the cylinder is emptied. A shot goes
 * through weaponfirer and takes one round; reloading is handed to a shared coroutine that works on
 * the cylinder, and afterPose refreshes the visible cartridges. Only the muzzle flash needs
 * ticking, since no case is queued per shot.
 */
#include "firearms/RevolverShooter.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<RevolverShooter> && !firearm::HasClipShell<RevolverShooter>);

void RevolverShooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, toreloadAnim, reloadB1Anim, reloadB2Anim, reloadB3Anim, reloadB4Anim,
                     reloadB5Anim, reloadB6Anim, reloadlastAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}
void RevolverShooter::Start() {
    firearm::FirstCylinderActivation(*this, "RevolverShooter");
}
void RevolverShooter::Update() {
    flash_.Tick();
    firearm::FrameUpdate(*this);
}
void RevolverShooter::OnDisable() {
    // The flash is timed by Update alone, so it is ended here when the component is disabled.
    flash_.Drop();
}
void RevolverShooter::afterPose() {
    firearm::ShowCylinder(*this);
}

void RevolverShooter::onstart() {
    firearm::OnStart(*this);
}
// The model's shot; the spent case stays in the cylinder until the reload.
void RevolverShooter::fire() {
    firearm::Kick(*this);
    firearm::KickView(*this);
    flashthemuzzle();
    // Without a caster no ray is cast, yet the flash, sound, clip and round count go on as for a
    // normal shot.
    if (weaponfirer) weaponfirer->fire();
    firearm::ShotSound(fireAudioSource, fireSound);
    firearm::PlayShotClip(*myanimation, fireAnim, fireAnimSpeed);
    // Taken without a test for zero, so fire() relies on its caller to have found a round.
    currentammo -= 1;
}
void RevolverShooter::reload() {
    // The reload routine starts only if BeginReload accepts, which keeps a refused request from
    // launching a second coroutine.
    if (firearm::BeginReload(*this)) setreload();
}
void RevolverShooter::setreload() {
    StartCoroutine(firearm::CylinderReload(*this, kOpenShare));
}
void RevolverShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void RevolverShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void RevolverShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void RevolverShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void RevolverShooter::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
void RevolverShooter::ejectshell(float wait) {
    StartCoroutine(firearm::EjectChambers(*this, wait));
}
void RevolverShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
