#pragma once
// Continuous-fire coil gun: while the trigger is held its drum spins up, its barrel recoils,
// its particle systems emit and the fractional magazine drains 5 per second; it casts no
// rays (its particles do the harm) and shows no crosshair. Fires outside the input gate.
#include <memory>

#include "firearms/model/Firearm.h"
#include "firearms/model/ShotEffects.h"
#include "firearms/model/VariantEffects.h"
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

class CoilgunShooter final : public Component {
public:
    static void DeclareOperations(Operations<CoilgunShooter>& ops) {
        ops.add("onstart", &CoilgunShooter::onstart);
        ops.add("reload", &CoilgunShooter::reload);
        ops.add("ThrowGrenade", &CoilgunShooter::ThrowGrenade);
        ops.add("setMelee", &CoilgunShooter::setMelee);
        ops.add("setreload", &CoilgunShooter::setreload);
        ops.add("throwprojectile", &CoilgunShooter::throwprojectile);
        ops.add("doNormal", &CoilgunShooter::doNormal);
        ops.add("doRetract", &CoilgunShooter::doRetract);
        ops.add("pickAmmo", &CoilgunShooter::pickAmmo);
    }

    using ClipRef = weapon::ClipRef;
    using SoundRef = std::shared_ptr<const AudioClip>;

    /// The player: carries weaponselector and playercontroller.
    Ref<GameObject> player;
    /// Local position at the hip.
    Vector3 normalposition;
    /// Local position while aiming.
    Vector3 aimposition;
    /// Local position while retracted.
    Vector3 retractPos;
    /// Main camera field of view while aiming (degrees).
    float aimFOV = 45;
    /// Main camera field of view otherwise (degrees).
    float normalFOV = 65;
    /// Weapon camera field of view otherwise (degrees).
    float weaponnormalFOV = 32;
    /// Weapon camera field of view while aiming (degrees).
    float weaponaimFOV = 20;
    /// Played while firing.
    ClipRef fireLoopAnim;
    /// Recoils while firing.
    Ref<GameObject> barrel;
    /// The barrel's rest position, read each time the weapon becomes ready.
    Vector3 barrelnormalposition;
    /// The barrel's current target local position.
    Vector3 barrelwantedposition;
    /// How far the barrel moves back (local z) while firing.
    float barrelretractz = 0;
    /// The spinning drum.
    Ref<GameObject> clip;
    /// The drum turns by this x dt x wantedspeed degrees a frame.
    Vector3 cliprotatedirection;
    /// Target spin: 600 while firing, 0 otherwise.
    float cliprotatespeed = 0;
    /// Current spin.
    float wantedspeed = 0;
    /// Current pitch of the firing sound.
    float wantedpitch = 0;
    /// Target pitch: 1 while firing, 0.5 otherwise.
    float pitchspeed = 0;
    SoundRef fireSound;
    /// Plays shot sounds only.
    Ref<AudioSource> fireAudioSource;
    /// Reload clip; its length is the reload time.
    ClipRef reloadAnim;
    /// Drawn when the weapon becomes ready.
    ClipRef readyAnim;
    /// Put away on "doRetract".
    ClipRef hideAnim;
    ClipRef meleeAnim;
    ClipRef throwAnim;
    /// Idle fidget.
    ClipRef ambientAnim;
    /// Game time after which the idle clip may play again (s).
    float nextambient = 2;
    /// Plays every sound but the shot.
    Ref<AudioSource> myAudioSource;
    SoundRef emptySound;
    SoundRef readySound;
    SoundRef reloadSound;
    SoundRef meleeSound;
    SoundRef throwSound;
    /// Muzzle flash, shown for 0.05 s per shot.
    Ref<GameObject> muzzle;
    /// Its particle systems and its descendants' emit 40 a second while firing.
    Ref<GameObject> coilparticles;
    /// Reserve rounds.
    float ammo = 40;
    /// Rounds in the magazine.
    float currentammo = 40;
    /// Magazine capacity: the starting magazine at first activation.
    int clipSize = 40;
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
    bool canaim = true;
    /// Input allowed (see the gate).
    bool canfire = true;
    bool canreload = true;
    /// Retracted pose requested (scene-side control; no operation writes it).
    bool retract = false;
    bool isreloading = false;
    bool isaiming = false;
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

    /// Fires outside the gate and shows no crosshair.
    static constexpr firearm::Tuning kTuning{.triggerInGate = false, .crosshair = false};
    /// Particles per second while firing, and the magazine drained per second.
    static constexpr float kEmission = 40, kDrainPerSecond = 5;

    void Awake() override;
    void Start() override;
    void Update() override;

    void onstart();
    void reload();
    void ThrowGrenade();
    void setMelee(float wait);
    void setreload(float length);
    void throwprojectile(float wait);
    void doNormal() { onstart(); }
    void doRetract();
    void pickAmmo(int total);

private:
    Routine reloading(float length);
    firearm::Emitters emitters_;
};

}  // namespace quarry
