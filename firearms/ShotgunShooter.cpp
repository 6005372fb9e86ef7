/*
 * Runs a weapon that is loaded one shell at a time and whose pump works as a timed stroke after
 * the shot. Shots start effects that are finished later: setfire arms flash_ and stroke_,
 * ejectshell arms cases_, and Update ticks all three before the shared frame work. A reload is a
 * coroutine that moves shells from ammo to currentammo and keeps isreloading set until its last
 * clip has run.
 */
#include "firearms/ShotgunShooter.h"

#include "firearms/model/Variants.h"

namespace quarry {

static_assert(firearm::Firearm<ShotgunShooter> && !firearm::HasClipShell<ShotgunShooter>);

namespace {

/// Shell by shell from the reserve (nothing is lost); a reload begun empty ends with the pump.
Routine ShotgunReload(ShotgunShooter& w) {
    // These flags are restored only at the end of the routine, so an early exit added in between
    // must restore them too.
    w.isreloading = true;
    w.canaim = false;
    if (w.playercontrol) w.playercontrol->canclimb = false;
    weapon::Play(*w.myanimation, w.toreloadAnim);
    co_await Wait(firearm::Length(w.toreloadAnim));
    // Taken before the loop raises currentammo; afterwards a reload from empty could not be told
    // from any other.
    const bool empty = w.currentammo == 0;
    const float once = firearm::Length(w.reloadonceAnim);
    // Both counts are read again on every pass. With clipSize 20, 17 loaded and 2 in reserve, two
    // passes give 19 and 0, and the empty reserve ends the loop.
    while (w.currentammo != w.clipSize && w.ammo > 0) {
        weapon::Play(*w.myanimation, w.reloadonceAnim);
        if (w.myAudioSource) weapon::PlayOn(*w.myAudioSource, w.reloadonceSound, 0.9f + 0.1f * Random::value());
        // The shell counts at 70% of its clip: for a 1 s clip the numbers change at 0.7 s and the
        // pass ends at 1 s.
        co_await Wait(0.7f * once);
        w.ammo -= 1;
        w.currentammo += 1;
        if (w.inventory) w.inventory->UpdateCurrentWeaponAmmo(w.ammo);
        co_await Wait(0.3f * once);
        w.myanimation->Stop();
    }
    // Undoes the varied pitch of the shell sounds, since the pump and other sounds share this
    // source.
    if (w.myAudioSource) w.myAudioSource->pitch = 1;
    weapon::Play(*w.myanimation, w.reloadlastAnim);
    co_await Wait(firearm::Length(w.reloadlastAnim));
    if (empty) {
        w.ejectshell(w.shellejectdelay);
        weapon::Play(*w.myanimation, w.reloadlastpumpAnim);
        firearm::PlayOwn(w, w.pumpSound);
        co_await Wait(firearm::Length(w.reloadlastpumpAnim));
    }
    if (w.playercontrol) w.playercontrol->canclimb = true;
    w.canaim = true;
    w.isreloading = false;
}

}  // namespace

void ShotgunShooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim, pumpAnim, toreloadAnim, reloadonceAnim, reloadlastAnim, reloadlastpumpAnim,
                     readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim);
}
void ShotgunShooter::Start() {
    firearm::FirstActivation(*this);
}
void ShotgunShooter::Update() {
    flash_.Tick();
    cases_.Tick(shell, shellPos, transform().localRotation());
    stroke_.Tick(*this, pumpAnim, pumpSound);
    firearm::FrameUpdate(*this);
}
// Covers the same three effects that Update ticks; a further effect needs a line in both.
void ShotgunShooter::OnDisable() {
    flash_.Drop();
    cases_.Drop();
    stroke_.Drop();
}

void ShotgunShooter::onstart() {
    firearm::OnStart(*this);
}
void ShotgunShooter::fire() {
    firearm::Kick(*this);
    setfire();
}
// The shot at the clip's own speed; the pump follows it unless the magazine is now empty.
void ShotgunShooter::setfire() {
    // Read before the round is spent: 2 loaded leave 1, so the pump follows; 1 leaves 0, so it
    // does not.
    const bool chamberNext = currentammo >= 2;
    firearm::KickView(*this);
    flashthemuzzle();
    if (weaponfirer) weaponfirer->fire();
    firearm::ShotSound(fireAudioSource, fireSound);
    weapon::Play(*myanimation, fireAnim);
    currentammo -= 1;
    stroke_.Start(firearm::Length(fireAnim), chamberNext);
}
void ShotgunShooter::reload() {
    if (firearm::BeginReload(*this)) setreload();
}
void ShotgunShooter::setreload() {
    StartCoroutine(ShotgunReload(*this));
}
void ShotgunShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void ShotgunShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void ShotgunShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void ShotgunShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void ShotgunShooter::flashthemuzzle() {
    flash_.Flash(muzzle, particlesmuzzle);
}
// Passes on only the delay; template, port and rotation are handed over by Update's tick.
void ShotgunShooter::ejectshell(float wait) {
    cases_.Eject(wait);
}
void ShotgunShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
