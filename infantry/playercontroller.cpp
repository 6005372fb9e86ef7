/*
 * Drives a first-person player: heading, walking, climbing, crouching, falling, health and its
 * display. Update runs in a fixed order, in which climbStep or walkStep sets moveDirection and the
 * controller's Move then applies it, so ground state read before Move dates from the previous
 * move. Damage may arrive at any time and only lowers the hit points; death is handled in Update.
 * Both step methods also tell the inventory whether weapons are shown and may be switched.
 */
#include "infantry/playercontroller.h"

#include <cmath>
#include <cstdio>

#include "infantry/BloodScreen.h"
#include "infantry/playerrotate.h"
#include "infantry/weaponselector.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace quarry {

namespace {
// The animators' "speed" parameter eases with a fixed step per call, not the frame time.
constexpr float kAnimatorDampStep = 0.8f;
// How far above the feet the crouch ray looks for a ceiling.
constexpr float kCrouchRayLength = 2.2f;

// For example, 62.5 shows as 62 and 63.5 as 64, while -0.3 shows as 0 instead of -0.
std::string HealthText(float hitpoints) {
    // Nearest whole number, halves to the even neighbour (the default rounding mode).
    float shown = std::nearbyint(hitpoints) + 0.0f;  // + 0 turns -0 into 0
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(shown));
    return buffer;
}
}  // namespace

void playercontroller::Awake() {
    // A separate object that takes only the yaw, so the walking direction can be read from it
    // without the camera's pitch.
    reference = CreateGameObject(gameObject().name + " heading");
    if (weaponroot) weaponanimator = weaponroot->GetComponent<Animator>();
    if (head) headanimator = head->GetComponent<Animator>();
    controller = GetComponent<CharacterController>();
    rotatescript = GetComponent<playerrotate>();
    inventory = GetComponent<weaponselector>();
    damageEffect = GetComponentInChildren<BloodScreen>(true);
    if (hearticon) heartanim = hearticon->GetComponent<Animation>();
}

void playercontroller::Start() {
    speed = normalspeed;
    UiColor = normalUiColor;
    if (healthtext) healthtext->color = UiColor;
    if (hearticon)
        if (auto* image = hearticon->GetComponent<Image>()) image->color = UiColor;
    // Without this the camera would ease towards the field's initial value until the first
    // grounded step.
    cameranextposition = camerahighposition;
}

void playercontroller::Update() {
    const float dt = Time::deltaTime();

    // 1. Heading from the camera's yaw.
    const float yaw = mycamera ? mycamera->transform().eulerAngles().y : transform().eulerAngles().y;
    reference->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    forward = reference->transform().forward();
    // Forward turned a quarter on the ground plane: (0, 0, 1) gives (1, 0, 0).
    right = {forward.z, 0, -forward.x};

    // 2. Input and own-axes velocity.
    const float h = Input::GetAxisRaw("Horizontal");
    const float v = Input::GetAxisRaw("Vertical");
    const bool wasGrounded = controller && controller->isGrounded();
    // In the player's own axes z is the forward speed, which the run test in walkStep needs.
    localvelocity = controller ? transform().InverseTransformDirection(controller->velocity()) : Vector3::zero();

    // 3./4. Climbing or walking.
    if (climbladder && !wasGrounded && canclimb)
        climbStep(v);
    else
        walkStep(h, v, dt);

    // 5. Death: the corpse replaces the player (the object goes at the end of the frame).
    if (hitpoints <= 0 && !gameObject().destroying()) {
        // The destroying test above keeps a second corpse from appearing if this is reached again
        // before the object goes.
        if (Deadplayer) Instantiate(*Deadplayer, transform().position(), transform().rotation());
        Destroy(gameObject());
    }

    // 6. Camera height eases towards standing or crouching.
    if (Camera* view = Camera::main()) {
        Transform& t = view->transform();
        Vector3 local = t.localPosition();
        // Covers a share of the remaining gap: at dt 0.02 that is 8 percent per frame. Only the
        // height changes; x and z are kept.
        cameranewpositionY = Mathf::Lerp(local.y, cameranextposition, 4 * dt);
        cameranewposition = {local.x, cameranewpositionY, local.z};
        t.SetLocalPosition(cameranewposition);
    }

    // 7. Move; 8. landing.
    bool grounded = false;
    if (controller) {
        // moveDirection is a velocity, so the frame time turns it into a distance.
        controller->Move(moveDirection * dt);
        grounded = controller->isGrounded();
    }
    // Must come before the next walkStep, which sets airTime to zero on the ground. With
    // falldamage 10, a fall of 1.5 s costs 30 points, provided it exceeds the threshold.
    if (!prevGrounded && grounded && airTime > falltreshold) Damage(airTime * falldamage * 2);
    prevGrounded = grounded;

    // 9. Regeneration (no upper clamp: it may end a little above full).
    if (maxhitpoints > hitpoints) hitpoints += regen * dt;

    // 10. Display.
    showHealth();
}

void playercontroller::climbStep(float v) {
    crouching = false;
    if (inventory) {
        // Hidden and locked while climbing; walkStep reverses both.
        inventory->hideweapons = true;
        inventory->canswitch = false;
    }
    // Time on the ladder must not count as falling, or stepping off could hurt.
    airTime = 0;
    const Vector3 d = ladderposition - transform().position();
    // The pull towards the ladder has length 1 at any distance beyond 0.05 units. Inside that it
    // is zero, so the player does not keep overshooting the line.
    addVector = d.magnitude() > 0.05f ? d.normalized() : Vector3::zero();
    targetDirection = (climbdirection * v).normalized();
    // The camera's pitch steers: its local rotation's w is negative while it looks up.
    if (mycamera && mycamera->transform().localRotation().w >= 0) targetDirection = targetDirection * -1.0f;
    targetDirection = targetDirection + addVector;
    // Replaces the vertical part too, so gravity gathered earlier has no effect on the ladder.
    moveDirection = targetDirection * climbspeed;
    if (headanimator) {
        headanimator->SetBool("jump", false);
        headanimator->SetBool("grounded", true);
        headanimator->SetFloat("speed", 2.5f * localvelocity.magnitude(), dampTime, kAnimatorDampStep);
    }
}

void playercontroller::walkStep(float h, float v, float dt) {
    if (inventory) {
        inventory->hideweapons = false;
        inventory->canswitch = true;
    }
    // Normalised so that diagonal input is no faster: 1 and 1 would otherwise give a length of
    // about 1.41.
    targetDirection = (right * h + forward * v).normalized();
    targetVelocity = targetDirection;
    const bool grounded = controller && controller->isGrounded();
    if (grounded) {
        airTime = 0;
        // Handled before the height is set, so a toggle takes effect in this same step.
        if (Input::GetButtonDown("Crouch")) crouchcheck();
        const float height = crouching ? crouchHeight : normalHeight;
        controller->SetHeight(height);
        // A centre at half the height keeps the bottom of the capsule at the object's origin:
        // height 2 gives centre 1.
        controller->SetCenter({0, height * 0.5f, 0});
        canrun = canrun2 = !crouching;
        cameranextposition = crouching ? cameralowposition : camerahighposition;
        // Tests the held button, so holding it jumps again whenever the interval has passed.
        const bool jump = Input::GetButton("Jump") && nextjump < Time::time();
        if (jump) {
            moveDirection.y = jumpHeight;
            nextjump = Time::time() + jumpinterval;
        }
        if (headanimator) headanimator->SetBool("jump", jump);
        if (weaponanimator) weaponanimator->SetBool("jump", jump);
        if (jump && crouching) crouchcheck();  // stand up when there is room
    } else {
        airTime += dt;
        moveDirection.y -= gravity * dt;
        // Pushed forward on each airborne step, so the interval counts from the landing.
        nextjump = Time::time() + jumpinterval;
        if (myAudioSource) myAudioSource->Pause();
    }

    // Uses measured forward speed, not input, so a player blocked by a wall does not run. In the
    // air, canrun and canrun2 keep their last grounded values.
    running = Input::GetButton("Fire2") && canrun && canrun2 && localvelocity.z > 0.5f;
    speed = running ? runspeed : (crouching ? crouchspeed : normalspeed);
    // Eased apart from the direction, so a change between walking, running and crouching builds up
    // gradually.
    wantedspeed = Mathf::Lerp(wantedspeed, speed, 2 * dt);
    targetVelocity = targetVelocity * wantedspeed;
    // The blend is a fixed share per call. The vertical part is left out because jump and gravity
    // own it.
    moveDirection.z = Mathf::Lerp(moveDirection.z, targetVelocity.z, inputsmoothspeed);
    moveDirection.x = Mathf::Lerp(moveDirection.x, targetVelocity.x, inputsmoothspeed);

    const float moving = localvelocity.magnitude();
    for (const Ref<Animator>& animator : {weaponanimator, headanimator}) {
        if (!animator) continue;
        animator->SetBool("grounded", grounded);
        animator->SetFloat("speed", moving, dampTime, kAnimatorDampStep);
    }
}

void playercontroller::showHealth() {
    // Share of health lost: 25 of 100 gives 0.75. It goes slightly below zero when regeneration
    // has passed the maximum, and maxhitpoints must not be zero.
    const float f = (maxhitpoints - hitpoints) / maxhitpoints;
    const Color shade = Color::Lerp(UiColor, damageUiColor, f);
    if (healthtext) {
        healthtext->text = HealthText(hitpoints);
        healthtext->color = shade;
    }
    if (hearticon)
        if (auto* image = hearticon->GetComponent<Image>()) image->color = shade;
    if (damageEffect) damageEffect->blendamount = f;
    // The heart beats at normal speed on full health, twice that at half and three times at zero.
    if (heartanim)
        if (AnimationState* pump = heartanim->GetState("heartpump")) pump->speed = 1 + 2 * f;
}

void playercontroller::crouchcheck() {
    // Nothing may be within reach above the feet: no standing up under a low ceiling, and
    // no crouching either. Trigger volumes (ladders) are not ceilings.
    if (!Physics::Raycast(transform().position(), Vector3::up(), kCrouchRayLength, mask.value,
                          QueryTriggerInteraction::Ignore))
        crouching = !crouching;
}

void playercontroller::Damage(float damage) {
    // NaN or infinity would stay in the hit points through all later arithmetic, so it is refused,
    // with one log entry.
    if (!std::isfinite(damage)) {
        if (!warnedDamage_) Debug::LogError(Concat("playercontroller: refused damage ", damage));
        warnedDamage_ = true;
        return;
    }
    // Measured against the points before the hit: 20 damage at 80 adds 0.25. The zero case avoids
    // a division by zero.
    if (damageEffect)
        damageEffect->blendamount += hitpoints != 0 ? Mathf::Clamp(damage / hitpoints, 0.0f, 1.0f) : (damage > 0 ? 1.0f : 0.0f);
    hitpoints -= damage;
    // A hit of 30 sends a recoil of 10.
    if (recoilCamera) recoilCamera->SendMessage("dorecoil", damage / 3);
    // A sound already playing is not cut off, and a hit that takes the points below zero is
    // silent.
    if (myAudioSource && !myAudioSource->isPlaying() && hitpoints >= 0) playHurtSound();
}

void playercontroller::playHurtSound() {
    std::shared_ptr<const AudioClip> clip = hurtDraw_.Draw(hurtsounds, "playercontroller hurtsounds");
    // With no clip drawn, the source keeps its clip and pitch. The caller has already checked that
    // the source exists.
    if (!clip) return;
    myAudioSource->clip = std::move(clip);
    myAudioSource->pitch = Random::Range(0.9f, 1.1f);
    myAudioSource->Play();
}

}  // namespace quarry
