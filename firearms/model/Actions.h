#pragma once
// The model's actions, written once: becoming ready, the shot, the reload and its refill,
// the melee strike and the answer to "pickAmmo". A class calls the whole step or, where
// its row changes the step, the pieces it keeps.
#include <algorithm>

#include "firearms/model/Firearm.h"
#include "firearms/raycastfire.h"
#include "infantry/WeaponContacts.h"
#include "infantry/camerarotate.h"
#include "infantry/playercontroller.h"
#include "infantry/weaponselector.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"

namespace quarry::firearm {

using weapon::ClipRef;
using weapon::Play;
using weapon::Playing;

/// Creation: the caster, the player controller, the clip player and the view-kick receiver.
template <Firearm W>
void FindParts(W& w) {
    if (w.rayfirer) w.weaponfirer = w.rayfirer->template GetComponent<raycastfire>();
    if (w.player) w.playercontrol = w.player->template GetComponent<playercontroller>();
    w.myanimation = w.template GetComponent<Animation>();
    if (!w.myanimation) w.myanimation = w.gameObject().template AddComponent<Animation>();
    if constexpr (HasRecoil<W>)
        if (w.recoilCamera) w.cameracontroller = w.recoilCamera->template GetComponent<camerarotate>();
}

template <Firearm W>
void ShowAim(W& w, bool show) {
    if (w.inventory) w.inventory->showAIM(show);
}

/// Copies the shot tuning into the caster.
template <Firearm W>
void TuneCaster(W& w) {
    if constexpr (HasCasterTuning<W>) {
        if (!w.weaponfirer) return;
        w.weaponfirer->inaccuracy = w.inaccuracy;
        w.weaponfirer->damage = w.damage;
        w.weaponfirer->range = w.range;
        w.weaponfirer->force = w.force;
        w.weaponfirer->projectilecount = w.projectilecount;
    }
}

/// Becoming ready (first activation and "doNormal"). A reload cut short by the weapon's
/// deactivation starts again from its beginning, with the crosshair hidden until it ends.
template <Firearm W>
void OnStart(W& w) {
    if constexpr (HasFireAudio<W>)
        if (w.fireAudioSource) w.fireAudioSource->Stop();
    if (w.myAudioSource) w.myAudioSource->Stop();
    if (!w.weaponfirer && w.rayfirer) w.weaponfirer = w.rayfirer->template GetComponent<raycastfire>();
    TuneCaster(w);
    if (!w.inventory && w.player) {
        w.inventory = w.player->template GetComponent<weaponselector>();
        if constexpr (HasMagazine<W>)
            if (w.inventory) w.inventory->InitCurrentWeaponAmmo(Whole(w.ammo));
    }
    ShowAim(w, false);
    w.myanimation->Stop();
    if constexpr (HasMagazine<W>) {
        if (w.isreloading) {
            w.isreloading = false;
            w.reload();
            return;
        }
    }
    if constexpr (HasClipShell<W>)
        if (w.clipShell) w.clipShell->SetActive(true);
    if (w.myAudioSource) {
        w.myAudioSource->clip = w.readySound;
        w.myAudioSource->loop = false;
        w.myAudioSource->volume = 1;
        w.myAudioSource->Play();
    }
    Play(*w.myanimation, w.readyAnim);
    if constexpr (HasAim<W>) w.canaim = true;
    w.canfire = true;
    ShowAim(w, TuningOf<W>().crosshair);
}

/// First activation: the magazine capacity is the scene's starting magazine.
template <Firearm W>
void FirstActivation(W& w) {
    if constexpr (HasMagazine<W>) w.clipSize = static_cast<decltype(w.clipSize)>(w.currentammo);
    w.nextField = w.normalFOV;
    w.weaponnextfield = w.weaponnormalFOV;
    w.myanimation->Stop();
    w.onstart();
}

// ----- the shot, piece by piece -----

/// The weapon jumps back a little along its local z; the pose step pulls it home.
template <Firearm W>
void Kick(W& w) {
    Vector3 p = w.transform().localPosition();
    p.z += Random::Range(-0.05f, -0.01f);
    w.transform().SetLocalPosition(p);
}

template <Firearm W>
void KickView(W& w) {
    if constexpr (HasRecoil<W>)
        if (w.cameracontroller) w.cameracontroller->dorecoil(w.recoil);
}

/// The shot sound on `source`, at a pitch of 0.9 to 1.
inline void ShotSound(const Ref<AudioSource>& source, const std::shared_ptr<const AudioClip>& sound) {
    if (source) weapon::PlayOn(*source, sound, 0.9f + 0.1f * Random::value());
}

/// The shot clip at `speed`.
inline void PlayShotClip(Animation& anim, const ClipRef& clip, float speed) {
    if (!clip) return;
    if (AnimationState* s = anim.GetState(clip->name)) s->speed = speed;
    anim.Play(clip->name);
}

/// The model's shot: kick, view kick, flash, rays, sound, clip, one cartridge, a case.
template <Firearm W>
void Fire(W& w) {
    Kick(w);
    KickView(w);
    w.flashthemuzzle();
    if (w.weaponfirer) w.weaponfirer->fire();
    ShotSound(w.fireAudioSource, w.fireSound);
    PlayShotClip(*w.myanimation, w.fireAnim, w.fireAnimSpeed);
    w.currentammo -= 1;
    w.ejectshell(w.shellejectdelay);
}

// ----- reloading -----

/// The model's magazine swap at half time: rounds left in the magazine are not returned.
template <Firearm W>
void Refill(W& w) {
    const auto take = std::min<decltype(w.ammo)>(w.clipSize, w.ammo);
    w.currentammo = take;
    w.ammo = w.ammo - take;
    if constexpr (requires { w.refilled(); }) w.refilled();
    if (w.inventory) w.inventory->UpdateCurrentWeaponAmmo(Whole(w.ammo));
}

/// The reload sequence of the model: `first` of `length` seconds before the refill, the rest after.
template <Firearm W>
Routine SetReload(W& w, float length, float firstShare = 0.5f) {
    if (w.playercontrol) w.playercontrol->canclimb = false;
    if constexpr (HasAim<W>) w.canaim = false;
    w.isreloading = true;
    co_await Wait(length * firstShare);
    Refill(w);
    co_await Wait(length * (1 - firstShare));
    if constexpr (HasAim<W>) w.canaim = true;
    w.isreloading = false;
    if (w.playercontrol) w.playercontrol->canclimb = true;
}

/// The magazine object is hidden for `wait` seconds.
template <Firearm W>
Routine DeactivateShell(W& w, float wait) {
    if (w.clipShell) w.clipShell->SetActive(false);
    co_await Wait(wait);
    if (w.clipShell) w.clipShell->SetActive(true);
}

/// Plays `sound` from its start at pitch 1 on the weapon's own source.
template <Firearm W>
void ReloadSound(W& w, const std::shared_ptr<const AudioClip>& sound) {
    if (!w.myAudioSource) return;
    w.myAudioSource->pitch = 1;
    w.myAudioSource->clip = sound;
    w.myAudioSource->loop = false;
    w.myAudioSource->volume = 1;
    w.myAudioSource->Play();
}

/// The model's reload: refused while a reload runs or once the weapon cannot reload.
template <Firearm W>
void Reload(W& w) {
    if (!w.canreload || w.isreloading) return;
    const float length = w.reloadAnim ? w.reloadAnim->length() : 0.0f;
    w.setreload(length);
    if constexpr (HasClipShell<W>) w.deactivateShell(length * 0.5f);
    ReloadSound(w, w.reloadSound);
    Play(*w.myanimation, w.reloadAnim);
}

/// "pickAmmo": the new reserve. A weapon that ran dry cleared `canreload`; a reserve makes it
/// reloadable again, so the next empty-magazine check or "Reload" press loads it.
template <Firearm W>
void PickAmmo(W& w, int total) {
    w.ammo = total;
    if (w.ammo > 0) w.canreload = true;
}

// ----- melee -----

template <Firearm W>
Routine SetMelee(W& w, float wait) {
    if (w.myAudioSource) {
        w.myAudioSource->clip = w.meleeSound;
        w.myAudioSource->Play();
    }
    Play(*w.myanimation, w.meleeAnim);
    co_await Wait(wait);
    if (w.weaponfirer) w.weaponfirer->fireMelee();
}

/// A grenade throw from the hand at the class's offset.
template <Firearm W>
void ThrowGrenade(W& w) {
    constexpr Tuning t = TuningOf<W>();
    weapon::ThrowGrenade(w, {t.throwOffsetX, weapon::kThrowOffset.y, weapon::kThrowOffset.z});
}

}  // namespace quarry::firearm
