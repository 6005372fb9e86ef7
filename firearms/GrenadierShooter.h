#pragma once
// Six-chamber grenade launcher: the revolver's cylinder and reload, with a launched grenade
// slug in place of the rays. Its caster serves the melee strike only. Holds at most six.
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

class GrenadierShooter final : public Component {
public:
    static void DeclareOperations(Operations<GrenadierShooter>& ops) {
        ops.add("onstart", &GrenadierShooter::onstart);
        ops.add("fire", &GrenadierShooter::fire);
        ops.add("reload", &GrenadierShooter::reload);
        ops.add("ThrowGrenade", &GrenadierShooter::ThrowGrenade);
        ops.add("doNormal", &GrenadierShooter::doNormal);
        ops.add("doRetract", &GrenadierShooter::doRetract);
        ops.add("pickAmmo", &GrenadierShooter::pickAmmo);
        ops.add("setMelee", &GrenadierShooter::setMelee);
        ops.add("flashthemuzzle", &GrenadierShooter::flashthemuzzle);
        ops.add("ejectshell", &GrenadierShooter::ejectshell);
        ops.add("throwprojectile", &GrenadierShooter::throwprojectile);
        ops.add("setreload", &GrenadierShooter::setreload);
        ops.add("launchSlug", &GrenadierShooter::launchSlug);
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
    /// Shot clip.
    ClipRef fireAnim;
    /// Playback speed given to the shot clip on every shot.
    float fireAnimSpeed = 1.1f;
    SoundRef fireSound;
    /// Plays shot sounds only.
    Ref<AudioSource> fireAudioSource;
    /// Opens a reload, before the first cartridge.
    ClipRef toreloadAnim;
    /// Loads one chamber; which plays depends on the cartridges shown.
    ClipRef reloadB1Anim;
    ClipRef reloadB2Anim;
    ClipRef reloadB3Anim;
    ClipRef reloadB4Anim;
    ClipRef reloadB5Anim;
    ClipRef reloadB6Anim;
    /// Closes a reload.
    ClipRef reloadlastAnim;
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
    SoundRef toreloadSound;
    /// One cartridge going in.
    SoundRef reloadonceSound;
    SoundRef reloadlastSound;
    SoundRef meleeSound;
    SoundRef throwSound;
    /// Visible cartridges in the cylinder.
    Ref<GameObject> bullet1;
    Ref<GameObject> bullet2;
    Ref<GameObject> bullet3;
    Ref<GameObject> bullet4;
    Ref<GameObject> bullet5;
    Ref<GameObject> bullet6;
    /// How many cylinder cartridges are shown (bullet(7-k) to bullet6).
    int bulletactivator = 6;
    /// The launched grenade (a body and a grenadierSlug).
    TemplateRef projectile;
    /// Where it is created, and its orientation.
    Ref<GameObject> projectilepos;
    /// Forward push given at the end of the shot's frame.
    float projectileForce = 1500;
    /// Spent case template (carries a physics body).
    TemplateRef shell;
    /// Where spent cases appear.
    Ref<GameObject> shellPos;
    /// Delay from shot to case ejection (s).
    float shellejectdelay = 0;
    /// Muzzle flash, shown for 0.05 s per shot.
    Ref<GameObject> muzzle;
    /// Its particle systems and its descendants' play on every shot.
    Ref<GameObject> particlesmuzzle;
    /// View kick per shot (rewritten every frame by the pose).
    float recoil = 0;
    /// Reserve rounds.
    int ammo = 200;
    /// Rounds in the magazine.
    int currentammo = 20;
    /// Magazine capacity: the starting magazine at first activation.
    int clipSize = 20;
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

    static constexpr float kOpenShare = 0.5f;

    /// The cylinder display, after the pose.
    void afterPose();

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
    void throwprojectile(float wait);
    void setreload();
    void launchSlug();

private:
    firearm::MuzzleFlash flash_;
    Routine slug();
};

}  // namespace quarry
