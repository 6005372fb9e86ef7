/*
 * Drives a launcher with a six-chamber cylinder that fires a physical slug instead of rays. Each
 * shot kicks the weapon and view, starts the slug coroutine and takes one round, while the shared
 * steps handle gating, posing and the chamber-by-chamber reload. After the pose, the afterPose
 * hook brings the visible cartridges up to date. Spent cases leave through EjectChambers, not with
 * the shot.
 */
#include "firearms/GrenadierShooter.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<GrenadierShooter> && !firearm::HasCasterTuning<GrenadierShooter> &&
              !firearm::HasSpread<GrenadierShooter>);

void GrenadierShooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, toreloadAnim, reloadB1Anim, reloadB2Anim, reloadB3Anim, reloadB4Anim,
                     reloadB5Anim, reloadB6Anim, reloadlastAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}
void GrenadierShooter::Start() {
    firearm::FirstCylinderActivation(*this, "GrenadierShooter");
}
void GrenadierShooter::Update() {
    flash_.Tick();
    firearm::FrameUpdate(*this);
}
void GrenadierShooter::OnDisable() {
    flash_.Drop();
}
void GrenadierShooter::afterPose() {
    firearm::ShowCylinder(*this);
}

void GrenadierShooter::onstart() {
    firearm::OnStart(*this);
}
// The model's shot with a launched slug in place of the rays; the case stays in the cylinder.
void GrenadierShooter::fire() {
    // Nothing here checks for a loaded round, so the caller must make sure that currentammo is
    // above zero.
    firearm::Kick(*this);
    firearm::KickView(*this);
    flashthemuzzle();
    launchSlug();
    firearm::ShotSound(fireAudioSource, fireSound);
    firearm::PlayShotClip(*myanimation, fireAnim, fireAnimSpeed);
    currentammo -= 1;
}
void GrenadierShooter::launchSlug() {
    StartCoroutine(slug());
}
// Created at the launch point, pushed forward in its own axes at the end of the frame.
Routine GrenadierShooter::slug() {
    // Without a template or launch point no slug appears, but the shot still flashes, sounds and
    // costs a round, because fire() does not wait for this routine.
    if (!projectile || !projectilepos) co_return;
    const Transform& at = projectilepos->transform();
    // The launch point is read only before the wait, so the slug keeps the position and rotation
    // of the moment of firing, even if the weapon moves later in the frame.
    Ref<GameObject> clone(Instantiate(*projectile, at.position(), at.rotation()));
    co_await EndOfFrame();
    // The slug may have been destroyed during the wait, so it is tested again before use.
    if (!clone) co_return;
    if (auto* body = clone->GetComponent<Rigidbody>()) body->AddRelativeForce({0, 0, projectileForce}, ForceMode::Force);
}
void GrenadierShooter::reload() {
    // BeginReload decides whether a reload may start; the cylinder routine runs only if it agrees.
    if (firearm::BeginReload(*this)) setreload();
}
void GrenadierShooter::setreload() {
    StartCoroutine(firearm::CylinderReload(*this, kOpenShare));
}
void GrenadierShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void GrenadierShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void GrenadierShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void GrenadierShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void GrenadierShooter::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
void GrenadierShooter::ejectshell(float wait) {
    StartCoroutine(firearm::EjectChambers(*this, wait));
}
void GrenadierShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
