#pragma once
// The model firearm: a hand-held ray-cast weapon that fires through its damage caster,
// reloads from its reserve, throws the player's grenades, strikes in melee and eases
// between hip, aim, run and retract poses. There is no fire-rate timer: while any clip but
// the idle one plays, the weapon takes no input. The steps live in firearms/model, shared
// with every other firearm class; this class holds the fields and names the operations.
#include <memory>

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

class GenericShooter final : public Component {
public:
    static void DeclareOperations(Operations<GenericShooter>& ops) {
        ops.add("onstart", &GenericShooter::onstart);
        ops.add("fire", &GenericShooter::fire);
        ops.add("reload", &GenericShooter::reload);
        ops.add("ThrowGrenade", &GenericShooter::ThrowGrenade);
        ops.add("doNormal", &GenericShooter::doNormal);
        ops.add("doRetract", &GenericShooter::doRetract);
        ops.add("pickAmmo", &GenericShooter::pickAmmo);
        ops.add("setMelee", &GenericShooter::setMelee);
        ops.add("flashthemuzzle", &GenericShooter::flashthemuzzle);
        ops.add("ejectshell", &GenericShooter::ejectshell);
        ops.add("setreload", &GenericShooter::setreload);
        ops.add("deactivateShell", &GenericShooter::deactivateShell);
        ops.add("throwprojectile", &GenericShooter::throwprojectile);
    }

    using ClipRef = weapon::ClipRef;
    using SoundRef = std::shared_ptr<const AudioClip>;

    /// The player: carries weaponselector and playercontroller.
    Ref<GameObject> player;
    /// Local positions at the hip, while aiming and while retracted.
    Vector3 normalposition;
    Vector3 aimposition;
    Vector3 retractPos;
    /// Main camera field of view while aiming and otherwise (degrees).
    float aimFOV = 45;
    float normalFOV = 65;
    /// Weapon camera field of view otherwise and while aiming (degrees).
    float weaponnormalFOV = 32;
    float weaponaimFOV = 20;
    /// Shot clip and its playback speed on every shot.
    ClipRef fireAnim;
    float fireAnimSpeed = 1.1f;
    SoundRef fireSound;
    /// Plays shot sounds only.
    Ref<AudioSource> fireAudioSource;
    ClipRef reloadAnim;  ///< its length is the reload time
    ClipRef readyAnim;   ///< drawn when the weapon becomes ready
    ClipRef hideAnim;    ///< put away on "doRetract"
    ClipRef meleeAnim;
    ClipRef throwAnim;
    ClipRef ambientAnim;  ///< idle fidget
    /// Game time after which the idle clip may play again (s).
    float nextambient = 2;
    /// Plays every sound but the shot (ready, reload, empty, melee, throw).
    Ref<AudioSource> myAudioSource;
    SoundRef emptySound, readySound, reloadSound, meleeSound, throwSound;
    /// Rays per shot, copied to the caster.
    int projectilecount = 1;
    /// Current spread, copied to the caster every frame; spread at the hip and while aiming.
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    /// Push, damage and length (scene units) per ray, copied to the caster.
    float force = 500;
    float damage = 50;
    float range = 100;
    /// Spent case template (carries a physics body), where cases appear, and the delay (s).
    TemplateRef shell;
    Ref<GameObject> shellPos;
    float shellejectdelay = 0;
    /// Muzzle flash shown for 0.05 s per shot; particle systems under particlesmuzzle play on every shot.
    Ref<GameObject> muzzle;
    Ref<GameObject> particlesmuzzle;
    /// The visible magazine, hidden for the first half of a reload.
    Ref<GameObject> clipShell;
    /// View kick per shot: 0.5 while aiming, 3 otherwise (rewritten every frame).
    float recoil = 0;
    /// Reserve rounds, rounds in the magazine, magazine capacity (the starting magazine at first activation).
    int ammo = 200;
    int currentammo = 20;
    int clipSize = 20;
    /// Draws the weapon.
    Ref<Camera> weaponcamera;
    /// Carries the pitch look (camerarotate).
    Ref<GameObject> recoilCamera;
    /// Weapon pitch and yaw while running (degrees), and its local position.
    float runXrotation = 20;
    float runYrotation = 0;
    Vector3 runposition;
    /// Field of view targets of the main and weapon cameras.
    float nextField = 0;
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
    /// Hand grenade template (carries a physics body), forward push and release delay (s).
    TemplateRef grenade;
    float throwforce = 0;
    float throwdelay = 0;
    Ref<raycastfire> weaponfirer;
    Ref<playercontroller> playercontrol;
    Ref<weaponselector> inventory;
    Ref<camerarotate> cameracontroller;
    Ref<Animation> myanimation;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void onstart();
    void fire();
    void reload();
    void ThrowGrenade();
    void doNormal() { onstart(); }
    void doRetract();
    void pickAmmo(int total);
    void setMelee(float wait);
    void flashthemuzzle();
    void ejectshell(float wait);
    void setreload(float length);
    void deactivateShell(float wait);
    void throwprojectile(float wait);

private:
    firearm::MuzzleFlash flash_;
    firearm::CaseEjector cases_;
};

}  // namespace quarry
