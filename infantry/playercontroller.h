#pragma once
// The infantry player: walks, runs, crouches, jumps, falls and climbs ladders with a
// character controller, keeps hit points (regeneration, fall damage, the "Damage"
// message), drives the health display and leaves a corpse when the hit points run out.
#include <memory>
#include <vector>

#include "infantry/RandomSounds.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"
#include "platform/physics/LayerMask.h"

namespace quarry {

class Animation;
class Animator;
class AudioClip;
class AudioSource;
class BloodScreen;
class CharacterController;
class Text;
class playerrotate;
class weaponselector;

class playercontroller final : public Component {
public:
    static void DeclareOperations(Operations<playercontroller>& ops) {
        ops.add("Damage", &playercontroller::Damage);
        ops.add("crouchcheck", &playercontroller::crouchcheck);
    }

    /// The view camera: its world yaw is the heading; its local rotation steers climbing.
    Ref<GameObject> mycamera;
    /// Empty heading object made at creation; its yaw follows the camera.
    Ref<GameObject> reference;
    /// Upward speed given by a jump (units/s).
    float jumpHeight = 2;
    /// Seconds after the last airborne frame, or after a jump, before the next jump.
    float jumpinterval = 1.5f;
    /// Engine time after which a jump is allowed (s).
    float nextjump = 1.2f;
    float maxhitpoints = 100;
    float hitpoints = 100;
    /// Health regained per second while below full.
    float regen = 1;
    Ref<Text> healthtext;
    /// Heart icon: a UI image and a clip player with the clip "heartpump".
    Ref<GameObject> hearticon;
    /// Health display colour at full health and at none.
    Color normalUiColor = Color::white();
    Color damageUiColor = Color::red();
    /// Current base colour of the display (a copy of normalUiColor from start).
    Color UiColor = Color::white();
    /// Pain sounds; a draw never repeats the last one, so two or more are wanted.
    std::vector<std::shared_ptr<const AudioClip>> hurtsounds;
    /// Carries the pitch look (camerarotate); receives "dorecoil".
    Ref<GameObject> recoilCamera;
    /// Blend per frame from the current horizontal velocity to the wanted one (1 = at once).
    float inputsmoothspeed = 1;
    /// Downward acceleration while airborne (units/s²).
    float gravity = 20;
    /// Target speed chosen this frame (units/s).
    float speed = 0;
    float normalspeed = 4;
    float runspeed = 8;
    float crouchspeed = 1;
    /// Capsule height while crouching and while standing.
    float crouchHeight = 1;
    bool crouching = false;
    float normalHeight = 2;
    /// Camera local height while standing and while crouching.
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranewpositionY = 0;
    Vector3 cameranewposition;
    /// Camera local height being approached.
    float cameranextposition = 0;
    /// Damping time of the animators' "speed" parameter (s).
    float dampTime = 2;
    /// Horizontal heading (unit) and its right axis.
    Vector3 forward = Vector3::forward();
    /// Velocity handed to the character controller (units/s).
    Vector3 moveDirection;
    Vector3 right;
    /// The controller's velocity in the player's own axes.
    Vector3 localvelocity;
    /// Inside a ladder volume (set by Ladder); read by the weapon selector.
    bool climbladder = false;
    /// Point of the ladder's line at the player's height (set by Ladder).
    Vector3 ladderposition;
    /// Unit direction from the ladder's foot to its top (set by Ladder).
    Vector3 climbdirection;
    float climbspeed = 2;
    /// Ladder mode allowed; the firearms clear it when a reload starts and set it when it ends.
    bool canclimb = false;
    /// Pull towards the ladder's line.
    Vector3 addVector;
    /// Running this frame; read by every weapon.
    bool running = false;
    /// Running allowed (not while crouched); canrun2 is set with it.
    bool canrun = true;
    /// Player voice (pain sounds).
    Ref<AudioSource> myAudioSource;
    Vector3 targetDirection;
    bool canrun2 = true;
    Vector3 targetVelocity;
    /// Damage per second of fall time (landing doubles it).
    float falldamage = 0;
    /// Seconds airborne in the current fall.
    float airTime = 0;
    /// Fall time (s) above which landing hurts.
    float falltreshold = 2;
    bool prevGrounded = false;
    /// Corpse cloned where the player dies.
    TemplateRef Deadplayer;
    /// Weapon holder and head rig; their animators take "speed", "grounded" and "jump".
    Ref<GameObject> weaponroot;
    Ref<GameObject> head;
    Ref<Animator> weaponanimator;
    Ref<Animator> headanimator;
    /// Layers that block standing up or crouching.
    LayerMask mask;
    Ref<CharacterController> controller;
    Ref<playerrotate> rotatescript;
    Ref<weaponselector> inventory;
    Ref<BloodScreen> damageEffect;
    Ref<Animation> heartanim;
    /// Speed eased towards `speed`.
    float wantedspeed = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Takes a hit: blood, health, a view kick and a pain sound.
    void Damage(float damage);
    /// Toggles crouching when nothing is within 2.2 units above the feet.
    void crouchcheck();

private:
    void climbStep(float v);
    void walkStep(float h, float v, float dt);
    void showHealth();
    void playHurtSound();
    RandomSounds hurtDraw_;
    bool warnedDamage_ = false;
};

}  // namespace quarry
