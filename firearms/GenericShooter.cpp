/*
 * Binds the plain ray-cast weapon to the shared firearm steps, adding no firing rules of its own.
 * Update first advances the muzzle flash and the pending cases, then hands the frame to
 * FrameUpdate. Operations with a delay start coroutines on this component, except case ejection,
 * which is queued in cases_ and carried out by Update.
 */
#include "firearms/GenericShooter.h"

#include "firearms/model/Steps.h"

namespace quarry {

static_assert(firearm::Firearm<GenericShooter>);
static_assert(firearm::HasMagazine<GenericShooter> && firearm::HasAim<GenericShooter> &&
              firearm::HasCasterTuning<GenericShooter> && firearm::HasClipShell<GenericShooter>);

void GenericShooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}

void GenericShooter::Start() {
    firearm::FirstActivation(*this);
}

void GenericShooter::Update() {
    // Both ticks come before FrameUpdate, so a flash or case started during it gets its first tick
    // on the next frame.
    flash_.Tick();
    // Eject receives only the delay; the template, place and rotation are supplied here, as they
    // stand on the current frame.
    cases_.Tick(shell, shellPos, transform().localRotation());
    firearm::FrameUpdate(*this);
}

// Flash and cases advance only through Update, so whatever is pending is dropped here instead of
// being left half done.
void GenericShooter::OnDisable() {
    flash_.Drop();
    cases_.Drop();
}

void GenericShooter::onstart() {
    firearm::OnStart(*this);
}
void GenericShooter::fire() {
    firearm::Fire(*this);
}
void GenericShooter::reload() {
    firearm::Reload(*this);
}
void GenericShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void GenericShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void GenericShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void GenericShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void GenericShooter::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
void GenericShooter::ejectshell(float wait) {
    cases_.Eject(wait);
}
void GenericShooter::setreload(float length) {
    StartCoroutine(firearm::SetReload(*this, length));
}
void GenericShooter::deactivateShell(float wait) {
    StartCoroutine(firearm::DeactivateShell(*this, wait));
}
void GenericShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
