/*
 * Drives a launcher that creates a free-flying rocket and swaps it for the one displayed in the
 * tube. Firing hides the displayed rocket; the refill step of a reload, or making the weapon
 * ready, shows it again. Everything else, from gating to posing and melee, runs through the shared
 * firearm steps.
 */
#include "firearms/RocketLauncher.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<RocketLauncher> && !firearm::HasSpread<RocketLauncher> &&
              !firearm::HasCasterTuning<RocketLauncher>);

void RocketLauncher::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}
void RocketLauncher::Start() {
    firearm::FirstActivation(*this);
}
void RocketLauncher::Update() {
    flash_.Tick();
    firearm::FrameUpdate(*this);
}
void RocketLauncher::OnDisable() {
    flash_.Drop();
}

void RocketLauncher::onstart() {
    if (Rocket) Rocket->SetActive(true);
    firearm::OnStart(*this);
}
// The rocket propels itself: no push, and no case to eject.
void RocketLauncher::fire() {
    firearm::Kick(*this);
    firearm::KickView(*this);
    launchprojectile();
    flashthemuzzle();
    firearm::ShotSound(fireAudioSource, fireSound);
    firearm::PlayShotClip(*myanimation, fireAnim, fireAnimSpeed);
    currentammo -= 1;
    // The launched rocket is a separate object, so the one in the tube must be hidden or both
    // would be seen.
    if (Rocket) Rocket->SetActive(false);
}
void RocketLauncher::launchprojectile() {
    // If the template or launch point is unset, nothing is launched, though fire() still spends
    // the round and hides the tube's rocket.
    if (!projectile || !projectilepos) return;
    const Transform& at = projectilepos->transform();
    Instantiate(*projectile, at.position(), at.rotation());
}
void RocketLauncher::reload() {
    if (!canreload || isreloading) return;
    // The clip's length sets the reload time, so exchanging the clip also changes the timing.
    const float length = firearm::Length(reloadAnim);
    setreload(length);
    firearm::ReloadSound(*this, reloadSound);
    weapon::Play(*myanimation, reloadAnim);
}
void RocketLauncher::setreload(float length) {
    // kRefillShare puts the refill early in the reload: with a 3 s clip, 0.28 of it is 0.84 s,
    // leaving 2.16 s of the clip to play.
    StartCoroutine(firearm::SetReload(*this, length, kRefillShare));
}
// Called at the refill rather than at the end, so the rocket is back in the tube while the reload
// clip is still running.
void RocketLauncher::refilled() {
    if (Rocket) Rocket->SetActive(true);
}
void RocketLauncher::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void RocketLauncher::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void RocketLauncher::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void RocketLauncher::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void RocketLauncher::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
void RocketLauncher::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
