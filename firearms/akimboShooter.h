#pragma once
// A pair of pistols fired in turn from one shared magazine: odd shots from pistol 1, even
// shots from pistol 2, each with its own clip, sound source, muzzle and case port.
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

class akimboShooter final : public Component {
public:
    static void DeclareOperations(Operations<akimboShooter>& ops) {
        ops.add("onstart", &akimboShooter::onstart);
        ops.add("fire", &akimboShooter::fire);
        ops.add("reload", &akimboShooter::reload);
        ops.add("ThrowGrenade", &akimboShooter::ThrowGrenade);
        ops.add("doNormal", &akimboShooter::doNormal);
        ops.add("doRetract", &akimboShooter::doRetract);
        ops.add("pickAmmo", &akimboShooter::pickAmmo);
        ops.add("setMelee", &akimboShooter::setMelee);
        ops.add("setreload", &akimboShooter::setreload);
        ops.add("throwprojectile", &akimboShooter::throwprojectile);
        ops.add("flashthemuzzle1", &akimboShooter::flashthemuzzle1);
        ops.add("flashthemuzzle2", &akimboShooter::flashthemuzzle2);
        ops.add("ejectshell1", &akimboShooter::ejectshell1);
        ops.add("ejectshell2", &akimboShooter::ejectshell2);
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
    /// Shot clips of pistol 1 and 2.
    ClipRef fireAnim1;
    ClipRef fireAnim2;
    /// Playback speed given to the shot clip on every shot.
    float fireAnimSpeed = 1.1f;
    SoundRef fireSound;
    /// Shot sound sources of pistol 1 and 2.
    Ref<AudioSource> fireAudioSource1;
    Ref<AudioSource> fireAudioSource2;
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
    /// Rays per shot, copied to the caster.
    int projectilecount = 1;
    /// Current spread, copied to the caster every frame.
    float inaccuracy = 0.02f;
    /// Spread at the hip.
    float spreadNormal = 0.08f;
    /// Spread while aiming.
    float spreadAim = 0.02f;
    /// Push per ray, copied to the caster.
    float force = 500;
    /// Damage per ray, copied to the caster.
    float damage = 50;
    /// Ray length (scene units), copied to the caster.
    float range = 100;
    /// Spent case template (carries a physics body).
    TemplateRef shell;
    /// Case ports of pistol 1 and 2.
    Ref<GameObject> shellPos1;
    Ref<GameObject> shellPos2;
    /// Delay from shot to case ejection (s).
    float shellejectdelay = 0;
    /// View kick per shot (rewritten every frame by the pose).
    float recoil = 0;
    /// Reserve rounds.
    int ammo = 200;
    /// Rounds in the magazine.
    int currentammo = 20;
    /// Magazine capacity: the starting magazine at first activation.
    int clipSize = 20;
    /// Muzzles and their particle roots of pistol 1 and 2.
    Ref<GameObject> muzzle1;
    Ref<GameObject> particlesmuzzle1;
    Ref<GameObject> muzzle2;
    Ref<GameObject> particlesmuzzle2;
    /// Draws the weapon.
    Ref<Camera> weaponcamera;
    /// Carries the pitch look (camerarotate).
    Ref<GameObject> recoilCamera;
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
    /// The next shot comes from pistol 2.
    bool fireleft = false;
    /// Hand grenade template (carries a physics body).
    TemplateRef grenade;
    /// Forward push given to a thrown grenade.
    float throwforce = 0;
    /// Delay from throw start to release (s).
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
    void setreload(float length);
    void throwprojectile(float wait);
    void flashthemuzzle1();
    void flashthemuzzle2();
    void ejectshell1(float wait);
    void ejectshell2(float wait);

private:
    firearm::MuzzleFlash flash1_, flash2_;
    firearm::CaseEjector cases1_, cases2_;
};

}  // namespace quarry
