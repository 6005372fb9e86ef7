#pragma once
// The model's frame, written once: the input gate (the clip player is the fire-rate
// timer), then the pose and the two views. Calls the class's own fire(), reload(),
// ThrowGrenade() and setMelee(), so a class that changes one of them keeps the rest.
#include "firearms/model/Actions.h"
#include "platform/render/Camera.h"

namespace quarry::firearm {

/// The gate is open while the clip player plays nothing or only the idle clip (or, for a
/// class with a `gateOpen()` hook, whatever that hook adds).
template <Firearm W>
bool GateOpen(const W& w) {
    if (weapon::Free(*w.myanimation, w.ambientAnim)) return true;
    if constexpr (HasGateHook<W>) return w.gateOpen();
    return false;
}

/// Nothing else to do: the idle fidget when due; otherwise an empty magazine reloads by
/// itself, and with no reserve either the weapon goes dry and the trigger clicks.
template <Firearm W>
void IdleOrEmpty(W& w, bool trigger) {
    bool aiming = false;
    if constexpr (HasAim<W>) aiming = w.isaiming;
    if (!aiming && weapon::TryAmbient(w, TuningOf<W>().ambientFade)) return;
    if constexpr (HasMagazine<W>) {
        if (w.currentammo > 0) return;
        if (w.ammo > 0) {
            w.reload();
            return;
        }
        w.canfire = false;
        w.canreload = false;
        if constexpr (HasEmptyClick<W>)
            if (trigger && w.myAudioSource && !w.myAudioSource->isPlaying()) {
                w.myAudioSource->clip = w.emptySound;
                w.myAudioSource->Play();
            }
    }
}

/// The first half of the frame: at most one action, in the model's order.
template <Firearm W>
void InputGate(W& w) {
    constexpr Tuning tuning = TuningOf<W>();
    if (!GateOpen(w)) return;  // a clip plays: the crosshair keeps its state
    bool reloading = false;
    if constexpr (HasMagazine<W>) reloading = w.isreloading;
    if (reloading || !w.canfire) {
        if (tuning.crosshair) ShowAim(w, false);
        return;
    }
    if constexpr (HasAim<W>)
        if (tuning.crosshair) ShowAim(w, w.weaponnextfield != w.weaponaimFOV);
    const bool trigger = weapon::HeldOrAxis("Fire1");
    if constexpr (HasMagazine<W> && tuning.triggerInGate)
        if (trigger && w.currentammo >= 1) {
            w.fire();
            return;
        }
    if (Input::GetButton("ThrowGrenade") && w.inventory && w.inventory->grenade >= 1) {
        if (weapon::TakeGrenadeTurn(*w.inventory)) w.ThrowGrenade();
        return;
    }
    if constexpr (HasMelee<W>)
        if (Input::GetButton("Melee")) {
            w.setMelee(TuningOf<W>().meleeWait);
            return;
        }
    if constexpr (HasMagazine<W>)
        if (Input::GetButton("Reload")) {
            // A whole reserve round at least (a fractional reserve counts as it is shown).
            if (w.currentammo != w.clipSize && Whole(w.ammo) > 0) w.reload();
            return;
        }
    IdleOrEmpty(w, trigger);
}

/// The frame's second half begins: the two views ease toward their targets (set last frame), and the
/// selector hears the magazine count.
template <Firearm W>
void EaseViews(W& w, float dt) {
    weapon::EaseView(weapon::MainCamera(), w.nextField, dt);
    weapon::EaseView(w.weaponcamera.get(), w.weaponnextfield, dt);
    if constexpr (HasMagazine<W>)
        if (w.inventory) w.inventory->currentammo = Whole(w.currentammo);
}

template <Firearm W>
void NormalViews(W& w) {
    w.nextField = w.normalFOV;
    w.weaponnextfield = w.weaponnormalFOV;
}

/// Then the pose: retract, run, or the hip or aim pose.
template <Firearm W>
void Pose(W& w, float dt) {
    constexpr Tuning tuning = TuningOf<W>();
    Transform& t = w.transform();
    const bool running = w.playercontrol && w.playercontrol->running;
    if (w.retract) {
        if constexpr (HasAim<W>) w.canaim = false;
        w.canfire = false;
        weapon::StepToward(t, w.retractPos, weapon::kRetractSpeed * dt);
        NormalViews(w);
        return;
    }
    if (running) {
        w.canfire = false;
        weapon::StepToward(t, w.runposition, weapon::kPoseSpeed * dt);
        w.wantedrotation = {w.runXrotation, w.runYrotation, 0};
        NormalViews(w);
        return;
    }
    w.canfire = true;
    w.wantedrotation = Vector3::zero();
    if constexpr (HasAim<W>) {
        if (weapon::HeldOrAxis("Aim") && w.canaim) {
            w.isaiming = true;
            if constexpr (HasSpread<W>) w.inaccuracy = w.spreadAim;
            weapon::StepToward(t, w.aimposition, weapon::kPoseSpeed * dt);
            w.nextField = w.aimFOV;
            w.weaponnextfield = w.weaponaimFOV;
            if constexpr (HasRecoil<W>) w.recoil = tuning.recoilAim;
            return;
        }
        w.isaiming = false;
    }
    if constexpr (HasSpread<W>) w.inaccuracy = w.spreadNormal;
    weapon::StepToward(t, w.normalposition, weapon::kPoseSpeed * dt);
    NormalViews(w);
    if constexpr (HasRecoil<W>) w.recoil = tuning.recoilHip;
}

/// The whole frame of the model: gate, views, pose, spread into the caster, rotation.
template <Firearm W>
void FrameUpdate(W& w) {
    const float dt = Time::deltaTime();
    InputGate(w);
    EaseViews(w, dt);
    Pose(w, dt);
    if constexpr (HasSpread<W>)
        if (w.weaponfirer) w.weaponfirer->inaccuracy = w.inaccuracy;
    weapon::EaseRotation(w.transform(), w.wantedrotation, dt);
    if constexpr (HasAfterPose<W>) w.afterPose();
}

}  // namespace quarry::firearm
