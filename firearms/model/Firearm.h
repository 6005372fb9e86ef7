#pragma once
// What the shared firearm steps touch. Every firearm class is a component of its own (no
// common base): the steps are function templates over this concept, and a field that a
// class leaves out is a trait tested with `if constexpr`, so "every class without
// `clipShell` skips showing it" is one line in the step instead of a copy of the step.
//
//   class AutoShooter final : public Component { ...the fields of its row... };
//   static_assert(firearm::Firearm<AutoShooter>);   // a missing field fails here, by name
//   void AutoShooter::Update() { firearm::FrameUpdate(*this); }
//
// Hooks a class may add (found by name, none required):
//   static constexpr firearm::Tuning kTuning        its own recoil values and melee wait
//   bool gateOpen() const                           input gate also open for more clips
//   void afterPose()                                its own display step at the frame's end
//   void refilled()                                 what the refill of a reload also shows
#include <cmath>
#include <concepts>
#include <type_traits>

namespace quarry::firearm {

/// The numbers the model fixes and some variants change.
struct Tuning {
    /// View kick per shot while aiming and at the hip.
    float recoilAim = 0.5f;
    float recoilHip = 3;
    /// Seconds from the melee clip's start to the strike.
    float meleeWait = 0.25f;
    /// Where a thrown grenade leaves the hand, in the weapon's own axes.
    float throwOffsetX = -0.12f;
    /// The trigger is one of the gate's actions (continuous weapons fire outside the gate).
    bool triggerInGate = true;
    /// The weapon shows the crosshair when ready and at the hip.
    bool crosshair = true;
    /// The idle clip is cross-faded in over this many seconds; 0 plays it.
    float ambientFade = 0;
};

/// The fields of every firearm: clip player, the gate flags, poses and views, contacts.
template <typename W>
concept Firearm = requires(W& w) {
    w.myanimation;
    w.ambientAnim;
    w.readyAnim;
    w.hideAnim;
    w.nextambient;
    w.canfire;
    w.retract;
    w.normalposition;
    w.retractPos;
    w.runposition;
    w.runXrotation;
    w.runYrotation;
    w.wantedrotation;
    w.normalFOV;
    w.weaponnormalFOV;
    w.nextField;
    w.weaponnextfield;
    w.weaponcamera;
    w.player;
    w.playercontrol;
    w.inventory;
    w.rayfirer;
    w.weaponfirer;
    w.myAudioSource;
    w.readySound;
    w.grenade;
    w.throwforce;
    w.throwdelay;
    w.throwAnim;
    w.throwSound;
};

template <typename W>
inline constexpr bool HasMagazine = requires(W& w) {
    w.currentammo;
    w.ammo;
    w.clipSize;
    w.canreload;
    w.isreloading;
};
template <typename W>
inline constexpr bool HasAim = requires(W& w) {
    w.aimposition;
    w.aimFOV;
    w.weaponaimFOV;
    w.canaim;
    w.isaiming;
};
template <typename W>
inline constexpr bool HasSpread = requires(W& w) {
    w.inaccuracy;
    w.spreadNormal;
    w.spreadAim;
};
template <typename W>
inline constexpr bool HasCasterTuning = requires(W& w) {
    w.inaccuracy;
    w.damage;
    w.range;
    w.force;
    w.projectilecount;
};
template <typename W>
inline constexpr bool HasRecoil = requires(W& w) {
    w.recoil;
    w.cameracontroller;
};
template <typename W>
inline constexpr bool HasClipShell = requires(W& w) {
    w.clipShell;
};
template <typename W>
inline constexpr bool HasFireAudio = requires(W& w) {
    w.fireAudioSource;
};
template <typename W>
inline constexpr bool HasMelee = requires(W& w) {
    w.meleeAnim;
    w.meleeSound;
};
template <typename W>
inline constexpr bool HasEmptyClick = requires(W& w) {
    w.emptySound;
};
template <typename W>
inline constexpr bool HasGateHook = requires(const W& w) {
    { w.gateOpen() } -> std::convertible_to<bool>;
};
template <typename W>
inline constexpr bool HasAfterPose = requires(W& w) {
    w.afterPose();
};

/// The class's own numbers, or the model's.
template <typename W>
constexpr Tuning TuningOf() {
    if constexpr (requires { W::kTuning; })
        return W::kTuning;
    else
        return Tuning{};
}

/// A magazine count as the selector shows it: whole numbers as they are, fractional
/// magazines rounded to the nearest whole number (halves to the even neighbour).
template <typename T>
int Whole(T v) {
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<int>(std::nearbyint(v));
    else
        return static_cast<int>(v);
}

}  // namespace quarry::firearm
