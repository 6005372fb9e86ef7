/*
 * Runs a held-trigger weapon frame by frame: Update turns the trigger into targets for drum spin,
 * sound pitch and barrel position, and the visible values follow those targets gradually.
 * Ammunition drains with time instead of per shot. Reloading runs as a coroutine beside Update and
 * blocks weapon switching until it ends.
 */
#include "firearms/CoilgunShooter.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<CoilgunShooter> && !firearm::TuningOf<CoilgunShooter>().crosshair &&
              !firearm::HasRecoil<CoilgunShooter> && !firearm::HasSpread<CoilgunShooter>);

void CoilgunShooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireLoopAnim, reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}
void CoilgunShooter::Start() {
    firearm::FirstActivation(*this);
}

// Spin and barrel first, then the gate (no trigger in it), the trigger, the views, the
// pose and the spin-down of the firing sound.
void CoilgunShooter::Update() {
    const float dt = Time::deltaTime();
    // Uses the target left by the previous frame, since the trigger is read further down; a press
    // therefore reaches the drum one frame later.
    firearm::Spin(*this, clip, cliprotatedirection, cliprotatespeed, dt);
    // Covers a share of the remaining way each frame: at dt 0.02 that is 4 percent, so the barrel
    // slows as it nears its target.
    if (barrel)
        barrel->transform().SetLocalPosition(
            Vector3::Lerp(barrel->transform().localPosition(), barrelwantedposition, 2 * dt));
    firearm::InputGate(*this);
    const bool firing = weapon::HeldOrAxis("Fire1") && currentammo > 0 && canfire;
    if (firing) {
        pitchspeed = 1;
        cliprotatespeed = 600;
        barrelwantedposition = barrelnormalposition - Vector3{0, 0, barrelretractz};
        // At dt 0.02 a frame takes 0.1 of a round, so a magazine of 40 lasts 8 seconds of firing.
        currentammo -= kDrainPerSecond * dt;
        emitters_.Rate(coilparticles, kEmission);
        firearm::LoopFireSound(*this);
        if (muzzle) muzzle->SetActive(true);
        weapon::Play(*myanimation, fireLoopAnim);
    } else {
        cliprotatespeed = 0;
        pitchspeed = 0.5f;
        barrelwantedposition = barrelnormalposition;
        emitters_.Rate(coilparticles, 0);
        if (muzzle) muzzle->SetActive(false);
        if (fireLoopAnim) myanimation->Stop(fireLoopAnim->name);
    }
    firearm::EaseViews(*this, dt);
    firearm::Pose(*this, dt);
    // Comes after the firing branch so that running overrides its 600 before the next frame's
    // Spin.
    if (!retract && playercontrol && playercontrol->running) cliprotatespeed = 0;
    firearm::SpinDownSound(*this);
    weapon::EaseRotation(transform(), wantedrotation, dt);
}

void CoilgunShooter::onstart() {
    if (muzzle) muzzle->SetActive(false);
    if (barrel) barrelnormalposition = barrel->transform().localPosition();
    firearm::OnStart(*this);
}
void CoilgunShooter::reload() {
    if (!canreload || isreloading) return;
    setreload(firearm::Length(reloadAnim));
    firearm::ReloadSound(*this, reloadSound);
    weapon::Play(*myanimation, reloadAnim);
}
void CoilgunShooter::setreload(float length) {
    StartCoroutine(reloading(length));
}
// The model's reload in float arithmetic; no weapon switch meanwhile.
Routine CoilgunShooter::reloading(float length) {
    if (inventory) inventory->canswitch = false;
    // Awaited rather than started on its own, so the lock above is lifted only once the timed
    // reload is over.
    co_await firearm::SetReload(*this, length);
    if (inventory) inventory->canswitch = true;
}
void CoilgunShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void CoilgunShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void CoilgunShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void CoilgunShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void CoilgunShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
