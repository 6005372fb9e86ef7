/*
 * Runs a rifle with a magazine reload and a bolt that is worked as a timed stroke after the shot.
 * Firing spends a round and arms flash_ and stroke_, which Update advances frame by frame together
 * with the cases queued by ejectshell. Reloading is a coroutine that refills at the middle of the
 * clip and, when begun empty, also hides the magazine and works the bolt before it gives aiming
 * and climbing back.
 */
#include "firearms/SniperShooter.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<SniperShooter> && firearm::HasClipShell<SniperShooter>);

namespace {

/// The sniper's reload: the magazine swap at half time; from empty, with the magazine
/// hidden for the first half and the bolt worked at the end.
Routine SniperReload(SniperShooter& w) {
    if (w.playercontrol) w.playercontrol->canclimb = false;
    w.canaim = false;
    w.isreloading = true;
    // Splits the clip around the refill: a 3 s clip fills the magazine at 1.5 s and ends at 3 s.
    // From empty, a 1 s bolt clip extends the reload to 4 s.
    const float half = firearm::Length(w.reloadAnim) * 0.5f;
    // Must be read before Refill changes the count, because the bolt step after both waits still
    // depends on it.
    const bool empty = w.currentammo <= 0;
    // Starts a coroutine of its own, so the hiding runs alongside the first wait instead of adding
    // to it.
    if (empty) w.deactivateShell(half);
    firearm::PlayOwn(w, w.reloadSound);
    weapon::Play(*w.myanimation, w.reloadAnim);
    co_await Wait(half);
    firearm::Refill(w);
    co_await Wait(half);
    if (empty) {
        w.ejectshell(w.shellejectdelay);
        firearm::PlayOwn(w, w.boltSound);
        weapon::Play(*w.myanimation, w.boltAnim);
        co_await Wait(firearm::Length(w.boltAnim));
    }
    w.canaim = true;
    w.isreloading = false;
    if (w.playercontrol) w.playercontrol->canclimb = true;
}

}  // namespace

void SniperShooter::Awake() {
    // Comes first because the next line dereferences myanimation, which has to be set by then.
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, reloadAnim, boltAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}
void SniperShooter::Start() {
    firearm::FirstActivation(*this);
}
void SniperShooter::Update() {
    flash_.Tick();
    cases_.Tick(shell, shellPos, transform().localRotation());
    stroke_.Tick(*this, boltAnim, boltSound);
    firearm::FrameUpdate(*this);
}
void SniperShooter::OnDisable() {
    flash_.Drop();
    cases_.Drop();
    stroke_.Drop();
}

void SniperShooter::onstart() {
    firearm::OnStart(*this);
}
void SniperShooter::fire() {
    firearm::Kick(*this);
    setfire();
}
// The shot at the clip's own speed; the bolt follows it unless the magazine is now empty.
void SniperShooter::setfire() {
    // Judged on the count before this shot: 2 gives true and leaves one round for the bolt to
    // chamber, 1 gives false.
    const bool chamberNext = currentammo >= 2;
    firearm::KickView(*this);
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    firearm::ShotSound(fireAudioSource, fireSound);
    weapon::Play(*myanimation, fireAnim);
    currentammo -= 1;
    // The shot clip's length is the delay, so the bolt clip does not cut into it.
    stroke_.Start(firearm::Length(fireAnim), chamberNext);
}
void SniperShooter::reload() {
    // The routine starts only if BeginReload agrees; calling setreload directly skips that check.
    if (firearm::BeginReload(*this)) setreload();
}
void SniperShooter::setreload() {
    StartCoroutine(SniperReload(*this));
}
void SniperShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void SniperShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void SniperShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void SniperShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void SniperShooter::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
void SniperShooter::ejectshell(float wait) {
    cases_.Eject(wait);
}
void SniperShooter::deactivateShell(float wait) {
    StartCoroutine(firearm::DeactivateShell(*this, wait));
}
void SniperShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
