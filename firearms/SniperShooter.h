#pragma once
// Bolt-action rifle: after every shot but the last the bolt is worked (clip, sound, a case,
// no aiming meanwhile); a reload from empty ends with the bolt.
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

class SniperShooter final : public Component {
public:
    static void DeclareOperations(Operations<SniperShooter>& ops) {
        ops.add("onstart", &SniperShooter::onstart);
        ops.add("fire", &SniperShooter::fire);
        ops.add("reload", &SniperShooter::reload);
        ops.add("ThrowGrenade", &SniperShooter::ThrowGrenade);
        ops.add("doNormal", &SniperShooter::doNormal);
        ops.add("doRetract", &SniperShooter::doRetract);
        ops.add("pickAmmo", &SniperShooter::pickAmmo);
        ops.add("setMelee", &SniperShooter::setMelee);
        ops.add("flashthemuzzle", &SniperShooter::flashthemuzzle);
        ops.add("ejectshell", &SniperShooter::ejectshell);
        ops.add("deactivateShell", &SniperShooter::deactivateShell);
        ops.add("throwprojectile", &SniperShooter::throwprojectile);
        ops.add("setreload", &SniperShooter::setreload);
        ops.add("setfire", &SniperShooter::setfire);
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
    /// Reload clip; its length is the reload time.
    ClipRef reloadAnim;
    /// Working the bolt after a shot.
    ClipRef boltAnim;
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
    SoundRef boltSound;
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
    /// Where spent cases appear.
    Ref<GameObject> shellPos;
    /// Delay from shot to case ejection (s).
    float shellejectdelay = 0;
    /// Muzzle flash, shown for 0.05 s per shot.
    Ref<GameObject> muzzle;
    /// Its particle systems and its descendants' play on every shot.
    Ref<GameObject> particlesmuzzle;
    /// The visible magazine, hidden for the first half of a reload.
    Ref<GameObject> clipShell;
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
    void deactivateShell(float wait);
    void throwprojectile(float wait);
    void setreload();
    void setfire();

private:
    firearm::MuzzleFlash flash_;
    firearm::CaseEjector cases_;
    firearm::ActionStroke stroke_;
};

}  // namespace quarry
