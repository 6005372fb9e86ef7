#pragma once
// Steps that several firearm variants share beyond the model: the six-chamber cylinder of
// the revolver and the grenade launcher (its capacity, display, case ejection and
// chamber-by-chamber reload) and the continuous weapons' spin and looping sound.
#include <array>

#include "firearms/ClonePool.h"
#include "firearms/model/ShotEffects.h"
#include "firearms/model/Steps.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace quarry::firearm {

inline float Length(const ClipRef& clip) {
    return clip ? clip->length() : 0.0f;
}

/// Where a grenade leaves the hand for class W.
template <typename W>
constexpr Vector3 ThrowOffset() {
    return {TuningOf<W>().throwOffsetX, weapon::kThrowOffset.y, weapon::kThrowOffset.z};
}

// ----- the six-chamber cylinder -----

/// Chambers of a cylinder: one chamber clip and one visible cartridge each.
inline constexpr int kChambers = 6;

/// First activation of a cylinder weapon: a starting magazine above six would become a
/// capacity that the reload can neither fill nor leave, so it is held at six, with one line.
template <typename W>
void FirstCylinderActivation(W& w, const char* className) {
    if (w.currentammo > kChambers) {
        Debug::Log(Concat(className, ": capacity ", w.currentammo, " held at ", kChambers, " chambers"));
        w.currentammo = kChambers;
    }
    FirstActivation(w);
}

/// With k cartridges shown, bullet(7-k) to bullet6 are shown and the others hidden; a value
/// outside 0 to 6 leaves them as they are.
template <typename W>
void ShowCylinder(W& w) {
    const int k = w.bulletactivator;
    if (k < 0 || k > kChambers) return;
    const std::array<Ref<GameObject>*, kChambers> bullets{&w.bullet1, &w.bullet2, &w.bullet3,
                                                          &w.bullet4, &w.bullet5, &w.bullet6};
    for (int i = 0; i < kChambers; ++i)
        if (*bullets[static_cast<std::size_t>(i)]) (*bullets[static_cast<std::size_t>(i)])->SetActive(i >= kChambers - k);
}

/// The chamber clip that loads the next cartridge with `shown` already shown, or null when
/// no chamber is left.
template <typename W>
const ClipRef* ChamberClip(const W& w, int shown) {
    switch (shown) {
        case 0: return &w.reloadB6Anim;
        case 1: return &w.reloadB5Anim;
        case 2: return &w.reloadB4Anim;
        case 3: return &w.reloadB3Anim;
        case 4: return &w.reloadB2Anim;
        case 5: return &w.reloadB1Anim;
        default: return nullptr;
    }
}

/// After `wait`, one case for every empty chamber at the case position, with no push.
template <typename W>
Routine EjectChambers(W& w, float wait) {
    co_await Wait(wait);
    if (!w.shell || !w.shellPos) co_return;
    const Transform& at = w.shellPos->transform();
    for (int i = 0; i < w.clipSize - w.currentammo; ++i)
        ClonePool::Spawn(w.shell, at.position(), at.rotation(), nullptr, kCasesPerTemplate);
}

template <typename W>
void PlayOwn(W& w, const std::shared_ptr<const AudioClip>& sound) {
    if (!w.myAudioSource) return;
    w.myAudioSource->clip = sound;
    w.myAudioSource->Play();
}

/// The cylinder reload: open (the cases leave `openShare` into the opening clip and only
/// live cartridges stay shown), one chamber clip per cartridge, close.
template <typename W>
Routine CylinderReload(W& w, float openShare) {
    w.canaim = false;
    w.isreloading = true;
    if (w.playercontrol) w.playercontrol->canclimb = false;
    PlayOwn(w, w.toreloadSound);
    weapon::Play(*w.myanimation, w.toreloadAnim);
    co_await Wait(openShare * Length(w.toreloadAnim));
    w.ejectshell(w.shellejectdelay);
    w.bulletactivator = w.currentammo;
    co_await Wait((1 - openShare) * Length(w.toreloadAnim));
    while (w.currentammo != w.clipSize && w.ammo > 0) {
        const ClipRef* chamber = ChamberClip(w, w.bulletactivator);
        if (!chamber) break;  // every chamber is full: nothing left to load
        weapon::Play(*w.myanimation, *chamber);
        PlayOwn(w, w.reloadonceSound);
        w.bulletactivator += 1;
        co_await Wait(Length(*chamber));
        w.ammo -= 1;
        w.currentammo += 1;
        if (w.inventory) w.inventory->UpdateCurrentWeaponAmmo(w.ammo);
    }
    PlayOwn(w, w.reloadlastSound);
    weapon::Play(*w.myanimation, w.reloadlastAnim);
    co_await Wait(Length(w.reloadlastAnim));
    if (w.playercontrol) w.playercontrol->canclimb = true;
    w.canaim = true;
    w.isreloading = false;
}

/// The start of a reload on the model's terms: refused while one runs or once the weapon
/// cannot reload; otherwise the weapon's own source back to pitch 1.
template <typename W>
bool BeginReload(W& w) {
    if (!w.canreload || w.isreloading) return false;
    if (w.myAudioSource) w.myAudioSource->pitch = 1;
    return true;
}

// ----- spinning parts and looping sounds of the continuous weapons -----

/// Spin and pitch ease toward their targets by 5 per second; the part turns by
/// `direction` x dt x spin degrees about its own axes.
template <typename W>
void Spin(W& w, const Ref<GameObject>& part, Vector3 direction, float targetSpeed, float dt) {
    w.wantedspeed = Mathf::Lerp(w.wantedspeed, targetSpeed, 5 * dt);
    w.wantedpitch = Mathf::Lerp(w.wantedpitch, w.pitchspeed, 5 * dt);
    if (w.fireAudioSource) w.fireAudioSource->pitch = w.wantedpitch;
    if (part) part->transform().Rotate(direction * (dt * w.wantedspeed));
}

/// Loops the firing sound unless it already plays.
template <typename W>
void LoopFireSound(W& w) {
    if (!w.fireAudioSource || w.fireAudioSource->isPlaying()) return;
    w.fireAudioSource->clip = w.fireSound;
    w.fireAudioSource->loop = true;
    w.fireAudioSource->Play();
}

/// After the trigger is released the loop plays on at falling pitch until 0.51.
template <typename W>
void SpinDownSound(W& w) {
    if (w.wantedpitch <= 0.51f) {
        if (w.fireAudioSource) w.fireAudioSource->Stop();
    } else {
        LoopFireSound(w);
    }
}

}  // namespace quarry::firearm
