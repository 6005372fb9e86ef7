/*
 * Runs two pistols that share one magazine, one ray caster and one reload, while flash, case
 * ejector, shot clip and sound source exist once per pistol. The flag fireleft picks the side in
 * fire, which flips it after the shot. Update ticks both sides' effects before the shared frame
 * work, and OnDisable drops them. Reloading checks its own conditions here, then leaves the timing
 * to a shared coroutine.
 */
#include "firearms/akimboShooter.h"

#include "firearms/model/Variants.h"

namespace quarry {

// The shot sources are two numbered fields, so the class must not match HasFireAudio; onstart
// therefore stops both itself before the shared start.
static_assert(firearm::Firearm<akimboShooter> && !firearm::HasFireAudio<akimboShooter>);

void akimboShooter::Awake() {
    firearm::FindParts(*this);
    weapon::AddClips(*myanimation, fireAnim1, fireAnim2, reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim,
                     ambientAnim);
}
void akimboShooter::Start() {
    firearm::FirstActivation(*this);
}
void akimboShooter::Update() {
    flash1_.Tick();
    flash2_.Tick();
    // Each ejector gets its own port but the same template, so a case still waiting on one side is
    // independent of the other side's next shot.
    cases1_.Tick(shell, shellPos1, transform().localRotation());
    cases2_.Tick(shell, shellPos2, transform().localRotation());
    firearm::FrameUpdate(*this);
}
void akimboShooter::OnDisable() {
    flash1_.Drop();
    flash2_.Drop();
    cases1_.Drop();
    cases2_.Drop();
}

void akimboShooter::onstart() {
    if (fireAudioSource1) fireAudioSource1->Stop();
    if (fireAudioSource2) fireAudioSource2->Stop();
    firearm::OnStart(*this);
}
// The pistols take turns, pistol 1 first; each shot costs one of the shared magazine.
void akimboShooter::fire() {
    firearm::Kick(*this);
    firearm::KickView(*this);
    // Read once, so that flash, sound, clip and case all belong to the same pistol.
    const bool second = fireleft;
    if (second)
        flashthemuzzle2();
    else
        flashthemuzzle1();
    // The same caster serves both pistols; only the visible and audible effects change sides.
    if (weaponfirer) weaponfirer->fire();
    firearm::ShotSound(second ? fireAudioSource2 : fireAudioSource1, fireSound);
    firearm::PlayShotClip(*myanimation, second ? fireAnim2 : fireAnim1, fireAnimSpeed);
    currentammo -= 1;
    if (second)
        ejectshell2(shellejectdelay);
    else
        ejectshell1(shellejectdelay);
    // Nothing else in this class writes the flag, so the turn carries on from wherever it stood:
    // after three shots from the initial state pistol 2 is next.
    fireleft = !second;
}
// The model's reload with no magazine to hide and the source's pitch left as it is.
void akimboShooter::reload() {
    // A second request during a running reload is dropped, so two reload coroutines are not
    // started from here.
    if (!canreload || isreloading) return;
    setreload(firearm::Length(reloadAnim));
    if (myAudioSource) {
        // Clip, loop and volume are all set because this source also plays the weapon's other
        // sounds.
        myAudioSource->clip = reloadSound;
        myAudioSource->loop = false;
        myAudioSource->volume = 1;
        myAudioSource->Play();
    }
    weapon::Play(*myanimation, reloadAnim);
}
void akimboShooter::ThrowGrenade() {
    firearm::ThrowGrenade(*this);
}
void akimboShooter::doRetract() {
    weapon::Play(*myanimation, hideAnim);
}
void akimboShooter::pickAmmo(int total) {
    firearm::PickAmmo(*this, total);
}
void akimboShooter::setMelee(float wait) {
    StartCoroutine(firearm::SetMelee(*this, wait));
}
void akimboShooter::flashthemuzzle1() {
    flash1_.Flash(muzzle1, particlesmuzzle1);
}
void akimboShooter::flashthemuzzle2() {
    flash2_.Flash(muzzle2, particlesmuzzle2);
}
void akimboShooter::ejectshell1(float wait) {
    cases1_.Eject(wait);
}
void akimboShooter::ejectshell2(float wait) {
    cases2_.Eject(wait);
}
// The caller supplies the duration; reload passes the clip's length so that the two match.
void akimboShooter::setreload(float length) {
    StartCoroutine(firearm::SetReload(*this, length));
}
void akimboShooter::throwprojectile(float wait) {
    StartCoroutine(weapon::ReleaseGrenade(transform(), grenade, weapon::kThrowOffset, wait, throwforce));
}

}  // namespace quarry
