/*
 * Runs a weapon that fires continuously: while the trigger is held, fuel drains by elapsed time
 * and the particles, sound, muzzle object and fire clip stay on; otherwise they are switched off.
 * There are no separate shots, so Update holds the firing logic itself and leaves gating, view
 * easing and posing to the shared firearm steps. canfire ties the parts together: Update clears it
 * near its end while a clip blocks firing, and the trigger test reads it on a later frame, after
 * InputGate has run.
 */
#include "firearms/FlameThrower.h"

#include "firearms/model/Variants.h"

namespace quarry {

// The class must stay without recoil and spread: a change that makes either trait true stops the
// build.
static_assert(firearm::Firearm<FlameThrower> && !firearm::TuningOf<FlameThrower>().crosshair &&
              !firearm::HasRecoil<FlameThrower> && !firearm::HasSpread<FlameThrower>);

void FlameThrower::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireLoopAnim, reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}
void FlameThrower::Start() {
    firearm::FirstActivation(*this);
}

void FlameThrower::Update() {
    const float dt = Time::deltaTime();
    firearm::InputGate(*this);
    if (weapon::HeldOrAxis("Fire1") && currentammo > 0 && canfire) {
        currentammo -= kDrainPerSecond * dt;
        emitters_.Rate(fireparticles, static_cast<float>(particleRate));
        firearm::LoopFireSound(*this);
        if (muzzle) muzzle->SetActive(true);
        if (fireLoopAnim) myanimation->CrossFade(fireLoopAnim->name, 1);
    } else {
        // Runs on every frame without fire, not just on release, so running dry or losing canfire
        // with the trigger still held also shuts the effects down.
        emitters_.Rate(fireparticles, 0);
        if (muzzle) muzzle->SetActive(false);
        if (fireAudioSource) fireAudioSource->Stop();
        if (fireLoopAnim) myanimation->Stop(fireLoopAnim->name);
    }
    firearm::EaseViews(*this, dt);
    // The ready and reload clips hold the trigger back (the pose is left as it is meanwhile).
    if (!retract && (weapon::Playing(*myanimation, readyAnim) || weapon::Playing(*myanimation, reloadAnim)))
        canfire = false;
    else
        firearm::Pose(*this, dt);
    // Stands outside the branch above, so the weapon keeps turning towards the last wantedrotation
    // even while the pose is held.
    weapon::EaseRotation(transform(), wantedrotation, dt);
}

void FlameThrower::onstart() {
    firearm::OnStart(*this);
}
void FlameThrower::reload() {
    if (!canreload || isreloading) return;
    setreload(firearm::Length(reloadAnim));
    firearm::ReloadSound(*this, reloadSound);
    weapon::Play(*myanimation, reloadAnim);
}
void FlameThrower::setreload(float length) {
    StartCoroutine(firearm::SetReload(*this, length));
}
void FlameThrower::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void FlameThrower::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void FlameThrower::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void FlameThrower::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void FlameThrower::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
