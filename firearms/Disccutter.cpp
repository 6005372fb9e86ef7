/*
 * Drives a cutter that works for as long as the trigger is held: Update probes ahead through
 * weaponfirer, and the probe's answer decides whether sparks run. Spin and pitch are set here as
 * targets, and shared firearm helpers bring the current values towards them. didfire carries the
 * cutting state into the next frame so that the end clip follows a cut.
 */
#include "firearms/Disccutter.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<Disccutter> && !firearm::TuningOf<Disccutter>().crosshair &&
              !firearm::HasMagazine<Disccutter> && !firearm::HasAim<Disccutter> && !firearm::HasMelee<Disccutter>);

void Disccutter::Awake() {
    firearm::FindParts(*this);
    if (sparksparticle) sparks = sparksparticle->GetComponent<ParticleSystem>();
    weapon::AddClips(*myanimation, fireLoopAnim, fireEndAnim, readyAnim, hideAnim, throwAnim, ambientAnim);
}
void Disccutter::Start() {
    firearm::FirstActivation(*this);
}

void Disccutter::Update() {
    const float dt = Time::deltaTime();
    firearm::Spin(*this, disc, discrotatedirection, discrotatespeed, dt);
    firearm::InputGate(*this);
    if (weapon::HeldOrAxis("Fire1") && canfire) {
        pitchspeed = 1;
        discrotatespeed = 600;
        firearm::LoopFireSound(*this);
        bool bit = false;
        if (weaponfirer) {
            weaponfirer->damageovertime();
            // Read after damageovertime so that it reflects this frame's probe; without a
            // weaponfirer bit stays false and the sparks stop.
            bit = weaponfirer->damageovertimehit;
        }
        // The state tests keep Play and Stop from being repeated every frame of a steady cut.
        if (sparks && bit && !sparks->isPlaying()) sparks->Play();
        if (sparks && !bit && sparks->isEmitting()) sparks->Stop();
        if (fireLoopAnim) myanimation->CrossFade(fireLoopAnim->name, 0.1f);
        didfire = true;
    } else {
        if (sparks && sparks->isEmitting()) sparks->Stop();
        pitchspeed = 0.5f;
        discrotatespeed = 0;
        if (fireLoopAnim) myanimation->Stop(fireLoopAnim->name);
        // Plays once per cut, on release or when canfire drops: the line below clears didfire, so
        // the idle frames that follow skip it.
        if (didfire) weapon::Play(*myanimation, fireEndAnim);
        didfire = false;
    }
    firearm::EaseViews(*this, dt);
    firearm::Pose(*this, dt);
    if (!retract && playercontrol && playercontrol->running) discrotatespeed = 0;
    firearm::SpinDownSound(*this);
    weapon::EaseRotation(transform(), wantedrotation, dt);
}

void Disccutter::onstart() {
    firearm::OnStart(*this);
}
void Disccutter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void Disccutter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void Disccutter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, firearm::ThrowOffset<Disccutter>(), wait, throwforce));
}

}  // namespace quarry
