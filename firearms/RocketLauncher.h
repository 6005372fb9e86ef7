#pragma once
// Single-shot launcher: the shot releases a self-propelled rocket (no push is given, no
// case ejected) and hides the one shown loaded in the tube, which the reload brings back.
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

class RocketLauncher final : public Component {
public:
    static void DeclareOperations(Operations<RocketLauncher>& ops) {
        ops.add("onstart", &RocketLauncher::onstart);
        ops.add("fire", &RocketLauncher::fire);
        ops.add("reload", &RocketLauncher::reload);
        ops.add("ThrowGrenade", &RocketLauncher::ThrowGrenade);
        ops.add("doNormal", &RocketLauncher::doNormal);
        ops.add("doRetract", &RocketLauncher::doRetract);
        ops.add("pickAmmo", &RocketLauncher::pickAmmo);
        ops.add("setMelee", &RocketLauncher::setMelee);
        ops.add("flashthemuzzle", &RocketLauncher::flashthemuzzle);
        ops.add("setreload", &RocketLauncher::setreload);
        ops.add("throwprojectile", &RocketLauncher::throwprojectile);
        ops.add("launchprojectile", &RocketLauncher::launchprojectile);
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
    /// Its particle systems and its descendants' play on every shot.
    Ref<GameObject> particlesmuzzle;
    /// The rocket shown loaded in the tube.
    Ref<GameObject> Rocket;
    /// The launched rocket.
    TemplateRef projectile;
    /// Where the rocket is created, and its starting orientation.
    Ref<GameObject> projectilepos;
    /// View kick per shot (rewritten every frame by the pose).
    float recoil = 0;
    /// Reserve rounds.
    int ammo = 200;
    /// Rounds in the magazine.
    int currentammo = 10;
    /// Magazine capacity: the starting magazine at first activation.
    int clipSize = 1;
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

    /// The reload's share before the refill.
    static constexpr float kRefillShare = 0.28f;

    /// The refill of a reload shows the loaded rocket again.
    void refilled();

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
    void setreload(float length);
    void throwprojectile(float wait);
    void launchprojectile();

private:
    firearm::MuzzleFlash flash_;
};

}  // namespace quarry
