#pragma once
// Pump shotgun: a pump stroke after every shot but the last, and a reload that loads shell by
// shell from the reserve (no rounds are lost), ending with a stroke when it began empty.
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

class ShotgunShooter final : public Component {
public:
    static void DeclareOperations(Operations<ShotgunShooter>& ops) {
        ops.add("onstart", &ShotgunShooter::onstart);
        ops.add("fire", &ShotgunShooter::fire);
        ops.add("reload", &ShotgunShooter::reload);
        ops.add("ThrowGrenade", &ShotgunShooter::ThrowGrenade);
        ops.add("doNormal", &ShotgunShooter::doNormal);
        ops.add("doRetract", &ShotgunShooter::doRetract);
        ops.add("pickAmmo", &ShotgunShooter::pickAmmo);
        ops.add("setMelee", &ShotgunShooter::setMelee);
        ops.add("flashthemuzzle", &ShotgunShooter::flashthemuzzle);
        ops.add("ejectshell", &ShotgunShooter::ejectshell);
        ops.add("throwprojectile", &ShotgunShooter::throwprojectile);
        ops.add("setreload", &ShotgunShooter::setreload);
        ops.add("setfire", &ShotgunShooter::setfire);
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
    SoundRef fireSound;
    /// Plays shot sounds only.
    Ref<AudioSource> fireAudioSource;
    /// Pump stroke after a shot.
    ClipRef pumpAnim;
    /// Opens a reload.
    ClipRef toreloadAnim;
    /// One shell going in.
    ClipRef reloadonceAnim;
    /// Closes a reload.
    ClipRef reloadlastAnim;
    /// The stroke after a reload from empty.
    ClipRef reloadlastpumpAnim;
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
    SoundRef meleeSound;
    SoundRef throwSound;
    SoundRef pumpSound;
    SoundRef reloadonceSound;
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
    void throwprojectile(float wait);
    void setreload();
    void setfire();

private:
    firearm::MuzzleFlash flash_;
    firearm::CaseEjector cases_;
    firearm::ActionStroke stroke_;
};

}  // namespace quarry
