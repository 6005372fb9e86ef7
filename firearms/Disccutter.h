#pragma once
// Spinning disc cutter: while the trigger is held the disc spins up and whatever is within
// 2 units straight ahead takes 50 damage a second through the caster's probe, with sparks
// where it bites. Never runs out; no aim pose, no melee, no crosshair.
#include <memory>

#include "firearms/model/Firearm.h"
#include "firearms/model/ShotEffects.h"
#include "infantry/WeaponContacts.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

class Animation;
class AudioClip;
class AudioSource;
class Camera;
class camerarotate;
class playercontroller;
class raycastfire;
class weaponselector;
class ParticleSystem;

class Disccutter final : public Component {
public:
    static void DeclareOperations(Operations<Disccutter>& ops) {
        ops.add("onstart", &Disccutter::onstart);
        ops.add("ThrowGrenade", &Disccutter::ThrowGrenade);
        ops.add("throwprojectile", &Disccutter::throwprojectile);
        ops.add("doNormal", &Disccutter::doNormal);
        ops.add("doRetract", &Disccutter::doRetract);
    }

    using ClipRef = weapon::ClipRef;
    using SoundRef = std::shared_ptr<const AudioClip>;

    /// The player: carries weaponselector and playercontroller.
    Ref<GameObject> player;
    /// Local position at the hip.
    Vector3 normalposition;
    /// Local position while retracted.
    Vector3 retractPos;
    /// Main camera field of view otherwise (degrees).
    float normalFOV = 65;
    /// Weapon camera field of view otherwise (degrees).
    float weaponnormalFOV = 32;
    /// Carries the sparks particle system.
    Ref<GameObject> sparksparticle;
    /// Cross-faded in while cutting.
    ClipRef fireLoopAnim;
    /// Played once when cutting stops.
    ClipRef fireEndAnim;
    /// The spinning disc.
    Ref<GameObject> disc;
    /// The disc turns by this x dt x wantedspeed degrees a frame.
    Vector3 discrotatedirection;
    /// Target spin: 600 while cutting, 0 otherwise.
    float discrotatespeed = 0;
    /// Current spin.
    float wantedspeed = 0;
    /// Current pitch of the cutting sound.
    float wantedpitch = 0;
    /// Target pitch: 1 while cutting, 0.5 otherwise.
    float pitchspeed = 0;
    SoundRef fireSound;
    /// Plays shot sounds only.
    Ref<AudioSource> fireAudioSource;
    /// Drawn when the weapon becomes ready.
    ClipRef readyAnim;
    /// Put away on "doRetract".
    ClipRef hideAnim;
    ClipRef throwAnim;
    /// Idle fidget.
    ClipRef ambientAnim;
    /// Game time after which the idle clip may play again (s).
    float nextambient = 2;
    /// Plays every sound but the shot.
    Ref<AudioSource> myAudioSource;
    SoundRef readySound;
    SoundRef throwSound;
    /// Draws the weapon.
    Ref<Camera> weaponcamera;
    /// Weapon pitch while running (degrees).
    float runXrotation = 20;
    /// Weapon yaw while running (degrees).
    float runYrotation = 0;
    /// Local position while running.
    Vector3 runposition;
    /// Field of view target of the main camera.
    float nextField = 0;
    /// Field of view target of the weapon camera.
    float weaponnextfield = 0;
    /// Target local rotation, Euler degrees.
    Vector3 wantedrotation;
    /// Input allowed (see the gate).
    bool canfire = true;
    /// Cutting happened in the previous frame.
    bool didfire = false;
    /// Retracted pose requested (scene-side control; no operation writes it).
    bool retract = false;
    /// Carries the weapon's raycastfire.
    Ref<GameObject> rayfirer;
    /// Hand grenade template (carries a physics body).
    TemplateRef grenade;
    /// Forward push given to a thrown grenade.
    float throwforce = 0;
    /// Delay from throw start to release (s).
    float throwdelay = 0;
    Ref<raycastfire> weaponfirer;
    Ref<playercontroller> playercontrol;
    Ref<weaponselector> inventory;
    Ref<Animation> myanimation;
    /// Shown while the probe hits.
    Ref<ParticleSystem> sparks;

    /// A grenade leaves on the right of this weapon; it cuts outside the gate and shows no crosshair.
    static constexpr firearm::Tuning kTuning{.throwOffsetX = 0.1f, .triggerInGate = false, .crosshair = false};

    void Awake() override;
    void Start() override;
    void Update() override;

    void onstart();
    void ThrowGrenade();
    void throwprojectile(float wait);
    void doNormal() { onstart(); }
    void doRetract();
};

}  // namespace quarry
