#pragma once
// Steps every hand-held weapon shares, knife and firearms alike: reading the clip player,
// the one-throw-per-second grenade rule kept on the selector, the throw itself, easing the
// pose and the view. Written once here, where both the knife and the firearms reach them;
// each step touches only the fields it names, so any weapon class with those fields uses it.
#include <memory>

#include "infantry/weaponselector.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace quarry::weapon {

using ClipRef = std::shared_ptr<const AnimationClip>;

/// Seconds of level time between two grenade throws, across all weapons.
inline constexpr float kGrenadeSpacing = 1;
/// Where a grenade leaves the hand, in the weapon's own axes (left of the sights).
inline constexpr Vector3 kThrowOffset{-0.12f, 0.14f, 0.6f};
/// Axis value above which "Fire1" and "Aim" count as held.
inline constexpr float kAxisHeld = 0.1f;
/// Pose easing: units per second towards the hip, aim and run poses, and towards the retract pose.
inline constexpr float kPoseSpeed = 2, kRetractSpeed = 4;
/// Blend factors per second of the views and of the weapon's rotation.
inline constexpr float kViewBlend = 2, kRotationBlend = 6;

inline bool Playing(const Animation& anim, const ClipRef& clip) {
    return clip && anim.IsPlaying(clip->name);
}

inline void Play(Animation& anim, const ClipRef& clip) {
    if (clip) anim.Play(clip->name);
}

/// Adds the clips that the player does not know yet, so content only hands them to the weapon.
template <typename... Clips>
void AddClips(Animation& anim, const Clips&... clips) {
    auto add = [&anim](const ClipRef& c) {
        if (c && !anim.GetClip(c->name)) anim.AddClip(c);
    };
    (add(clips), ...);
}

/// The weapon takes input: its clip player plays nothing, or only the idle clip.
inline bool Free(const Animation& anim, const ClipRef& ambient) {
    return !anim.isPlaying() || Playing(anim, ambient);
}

/// A button held, or (for inputs that are also axes, like a trigger) its axis above 0.1.
inline bool HeldOrAxis(std::string_view name) {
    return Input::GetButton(name) || Input::GetAxis(name) > kAxisHeld;
}

/// The selector allows a throw now: a grenade is left and a second of level time has passed
/// since the last throw of any weapon. The throw's time is taken at once.
inline bool TakeGrenadeTurn(weaponselector& selector) {
    if (selector.grenade < 1) return false;
    const float now = Time::timeSinceLevelLoad();
    if (!(now > selector.lastGrenade + kGrenadeSpacing)) return false;
    selector.lastGrenade = now;
    return true;
}

/// Plays `sound` on `source` from its start.
inline void PlayOn(AudioSource& source, const std::shared_ptr<const AudioClip>& sound, float pitch) {
    source.clip = sound;
    source.pitch = pitch;
    source.Play();
}

/// The release of a throw: after `delay`, a clone of `grenade` at the weapon's position plus
/// `offset` in its axes, with its rotation; one frame later a push of (0, throwforce / 4,
/// throwforce) in the clone's own axes.
inline Routine ReleaseGrenade(Transform& weapon, TemplateRef grenade, Vector3 offset, float delay, float throwforce) {
    co_await Wait(delay);
    if (!grenade) co_return;
    Ref<GameObject> clone(
        Instantiate(*grenade, weapon.position() + weapon.TransformDirection(offset), weapon.rotation()));
    co_await NextFrame();
    if (!clone) co_return;
    if (auto* body = clone->GetComponent<Rigidbody>())
        body->AddRelativeForce({0, 0.25f * throwforce, throwforce}, ForceMode::Force);
}

/// A grenade throw: the throw sound and clip, one grenade less on the selector, the release.
template <typename W>
void ThrowGrenade(W& w, Vector3 offset = kThrowOffset) {
    if (!w.inventory || w.inventory->grenade <= 0) return;
    if (w.myAudioSource) PlayOn(*w.myAudioSource, w.throwSound, 0.9f + 0.1f * Random::value());
    Play(*w.myanimation, w.throwAnim);
    w.inventory->grenade -= 1;
    w.StartCoroutine(ReleaseGrenade(w.transform(), w.grenade, offset, w.throwdelay, w.throwforce));
}

/// The idle fidget, when its time has come and it is not already playing: played, or
/// cross-faded in over `fade` seconds when that is above 0.
template <typename W>
bool TryAmbient(W& w, float fade = 0) {
    if (!(Time::time() > w.nextambient) || Playing(*w.myanimation, w.ambientAnim)) return false;
    w.nextambient = Time::time() + Random::Range(4.0f, 12.0f);
    if (fade > 0 && w.ambientAnim)
        w.myanimation->CrossFade(w.ambientAnim->name, fade);
    else
        Play(*w.myanimation, w.ambientAnim);
    return true;
}

/// The main camera, found once and again only when the one found has gone, lost its tag or
/// been switched off (a lookup lists every camera, which costs an allocation each frame).
inline Camera* MainCamera() {
    static Ref<Camera> cached;
    Camera* c = cached.get();
    if (c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    c = Camera::main();
    cached = c;
    return c;
}

/// Eases a camera's field of view towards `target` by factor 2 per second.
inline void EaseView(Camera* camera, float target, float dt) {
    if (camera) camera->SetFieldOfView(Mathf::Lerp(camera->fieldOfView(), target, kViewBlend * dt));
}

/// A straight step of the local position towards `target`, at most `maxDelta` long.
inline void StepToward(Transform& t, Vector3 target, float maxDelta) {
    t.SetLocalPosition(Vector3::MoveTowards(t.localPosition(), target, maxDelta));
}

/// Normalised linear blend of the local rotation towards the Euler angles `wanted`.
inline void EaseRotation(Transform& t, Vector3 wanted, float dt) {
    t.SetLocalRotation(
        Quaternion::Lerp(t.localRotation(), Quaternion::Euler(wanted), kRotationBlend * dt).normalized());
}

}  // namespace quarry::weapon
