/*
 * Watches the player, the weapons and the props each frame and ticks a checklist entry the first
 * time its action is seen. The three watch methods compare the current state with values kept from
 * earlier frames, and they report through tick, which redraws the line and, on the last entry,
 * stops time and opens the complete panel. From then on Update only keeps the pointer free, until
 * Replay or Home sets time running and loads a scene.
 */
#include "content/range/RangeCourse.h"

#include <cmath>

#include "content/range/ArsenalDrill.h"
#include "content/range/PracticeTarget.h"
#include "content/range/RangeProps.h"
#include "firearms/GenericShooter.h"
#include "infantry/explosionForce.h"
#include "infantry/playercontroller.h"
#include "infantry/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Text.h"

namespace quarry {
namespace {

/// Walking and running count once the player has covered this much ground (units, seconds).
constexpr float kWalkDistance = 3, kRunSeconds = 0.5f;
/// A weapon switch counts for the input that asked for it within this many seconds.
constexpr float kSwitchWindow = 3;
/// A jump counts when the player rises this soon after pressing "Jump".
constexpr float kJumpWindow = 0.5f;
/// A crate counts as pushed while the player stands within this of its centre (units).
constexpr float kPushReach = 2.5f;
const Color kOpen{0.95f, 0.93f, 0.88f, 1}, kTicked{0.45f, 0.95f, 0.45f, 1};

// An object whose destruction is under way already counts as gone, even though its reference is
// still set.
bool Gone(const Ref<GameObject>& go) { return !go || go->destroying(); }

}  // namespace

std::string_view RangeCourse::Label(Action a) {
    switch (a) {
        case Walk: return "Walk";
        case Run: return "Run";
        case CrouchUnderBeam: return "Crouch under the beam";
        case Jump: return "Jump";
        case ClimbUp: return "Climb the ladder up";
        case ClimbDown: return "Climb the ladder down";
        case FallDamage: return "Drop from the platform";
        case PushCrate: return "Push a crate";
        case SwitchByKey: return "Switch weapons by number key";
        case SwitchByWheel: return "Switch weapons by wheel";
        case ShootTarget: return "Shoot a target";
        case Reload: return "Reload";
        case GrenadeBarrel: return "Burst a barrel with a grenade";
        case StabCrate: return "Stab a crate open";
        case EveryWeapon: return "Use every weapon";
        // With no default case, a compiler that checks enum switches can point out an action that
        // has no label; this value falls through to the empty string.
        case kActionCount: break;
    }
    return "";
}

void RangeCourse::Awake() {
    Instance = *this;
    // Completing the course sets the scale to 0, so a newly loaded range makes sure that time
    // runs.
    Time::SetTimeScale(1);
}

void RangeCourse::OnDestroy() {
    // Clears the entry only if it is still this course, so a newer one that has registered itself
    // is left in place.
    if (Instance.get() == this) Instance = {};
}

void RangeCourse::Start() {
    // An empty reference still gets an entry, which keeps the start positions on the same indices
    // as looseCrates.
    for (const Ref<GameObject>& c : looseCrates) crateStarts_.push_back(c ? c->transform().position() : Vector3{});
    crateGone_.assign(crates.size(), false);
    barrelGone_.assign(barrels.size(), false);
    for (int a = 0; a < kActionCount; ++a) showLine(static_cast<Action>(a));
    // Without the drill nothing could tick this entry later, and the course could never complete.
    if (!arsenal) tick(EveryWeapon);
    if (completePanel) completePanel->SetActive(false);
}

int RangeCourse::doneCount() const {
    int n = 0;
    for (bool d : done_) n += d ? 1 : 0;
    return n;
}

void RangeCourse::showLine(Action a) {
    const Ref<Text>& line = lines[static_cast<std::size_t>(a)];
    if (line) {
        line->text = std::string(done(a) ? "[x] " : "[ ] ") + std::string(Label(a));
        line->color = done(a) ? kTicked : kOpen;
    }
    if (progress) progress->text = "TRAINING  " + std::to_string(doneCount()) + " / " + std::to_string(kActionCount);
}

void RangeCourse::tick(Action a) {
    if (done(a)) return;
    // Set before showLine, which reads it for the mark, the colour and the count.
    done_[static_cast<std::size_t>(a)] = true;
    showLine(a);
    if (doneCount() < kActionCount || complete_) return;
    complete_ = true;
    if (arsenal) arsenal->Report();
    if (completeStatus)
        completeStatus->text = "Every drill done.  Shots " + std::to_string(shots_) + ", hits " +
                               std::to_string(PracticeTarget::totalHits) + ", grenades " +
                               std::to_string(grenadesThrown_) + ".";
    if (completePanel) completePanel->SetActive(true);
    // The world stops under the panel, and the pointer is free to press its buttons.
    Time::SetTimeScale(0);
    Cursor::lockState = CursorLockMode::None;
    Cursor::visible = true;
}

void RangeCourse::Update() {
    // The pointer is freed again on each frame, in case other code locks it while the panel is up.
    if (complete_) {
        Cursor::lockState = CursorLockMode::None;
        Cursor::visible = true;
        return;
    }
    watchMovement();
    watchWeapons();
    watchProps();
    if (arsenal && arsenal->weaponCount() > 0 && arsenal->usedCount() == arsenal->weaponCount()) tick(EveryWeapon);
}

void RangeCourse::watchMovement() {
    playercontroller* p = player.get();
    if (!p || p->gameObject().destroying()) return;
    CharacterController* body = p->controller.get();
    const bool grounded = body && body->isGrounded();
    const Vector3 at = p->transform().position();
    const float dt = Time::deltaTime();
    if (Input::GetButtonDown("Jump")) jumpPressedAt_ = Time::time();
    // The first frame has no earlier position; measuring from the default one would count as a
    // large step.
    if (havePosition_) {
        Vector3 step = at - lastPosition_;
        float flat = std::sqrt(step.x * step.x + step.z * step.z);
        // Walked distance adds up over separate stretches, so 3 units in total are enough. Running
        // adds seconds instead, and only while the player really moves.
        if (grounded && !p->running && !p->crouching) walked_ += flat;
        if (p->running && flat > 0) ran_ += dt;
        // Rising counts only off the ground, off the ladder and within 0.5 s of the press, so
        // being carried up by something else is no jump. The -10 start keeps the first frames from
        // looking like a recent press.
        if (step.y > 0.001f && !grounded && !p->climbladder && Time::time() - jumpPressedAt_ < kJumpWindow) tick(Jump);
    }
    lastPosition_ = at;
    havePosition_ = true;
    if (walked_ >= kWalkDistance) tick(Walk);
    if (ran_ >= kRunSeconds) tick(Run);

    // The player's position must be inside the beam's footprint, with 0.3 units of slack on each
    // side along z: a depth of 1 accepts up to 0.8 from the centre.
    if (p->crouching && std::abs(at.x - beamCentre.x) < beamSize.x * 0.5f &&
        std::abs(at.z - beamCentre.z) < beamSize.z * 0.5f + 0.3f)
        tick(CrouchUnderBeam);

    // A climb runs from the first frame in ladder mode to the next frame on the ground.
    const bool ladderMode = p->climbladder && !grounded && p->canclimb;
    if (ladderMode && !climbing_) {
        climbing_ = true;
        climbStartY_ = at.y;
    }
    // With a platform top of 4, a climb begun below 2 and landed above 3.7 is up; one begun above
    // 2 and landed below 0.5 is down. Landing back where it began ticks neither.
    if (climbing_ && grounded) {
        climbing_ = false;
        if (climbStartY_ < platformTop * 0.5f && at.y > platformTop - 0.3f) tick(ClimbUp);
        if (climbStartY_ > platformTop * 0.5f && at.y < 0.5f) tick(ClimbDown);
    }

    // A fall: air time outside ladder mode; the landing's damage shows within two frames.
    if (!grounded && !ladderMode) {
        airTime_ += dt;
        // Refreshed on each airborne frame, so at touchdown it holds the health from just before
        // the landing.
        hpBeforeLanding_ = p->hitpoints;
        landedFrames_ = -1;
    } else if (ladderMode) {
        // Time on the ladder is no fall, so stepping off it starts the air time from zero.
        airTime_ = 0;
    }
    if (grounded && airTime_ > 0) {
        fallWasLong_ = airTime_ > p->falltreshold;
        airTime_ = 0;
        landedFrames_ = 0;
    }
    // Checks the landing frame and the two after it, since the order in which the player and the
    // course update is not assumed. Taking off again closes the window.
    if (landedFrames_ >= 0 && landedFrames_ <= 2) {
        if (fallWasLong_ && p->hitpoints < hpBeforeLanding_) tick(FallDamage);
        ++landedFrames_;
    }
}

// Gives the index of the first active weapon, or -1 while none is out.
int RangeCourse::activeWeapon() const {
    if (!selector) return -1;
    for (std::size_t i = 0; i < selector->Weapons.size(); ++i)
        if (selector->Weapons[i] && selector->Weapons[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}

void RangeCourse::watchWeapons() {
    for (int digit = 0; digit <= 9; ++digit)
        if (Input::GetKeyDown(AlphaKey(digit))) {
            asked_ = Asked::Key;
            askedAt_ = Time::time();
        }
    // Checked after the keys, so the wheel wins when both come in one frame.
    if (Input::GetAxis("Mouse ScrollWheel") != 0) {
        asked_ = Asked::Wheel;
        askedAt_ = Time::time();
    }
    const int now = activeWeapon();
    // The last weapon is remembered through frames with none out, so a switch that puts one away
    // before drawing the next is still seen. Once matched, the request is cleared and cannot
    // account for a second switch.
    if (now >= 0 && lastWeapon_ >= 0 && now != lastWeapon_ && Time::time() - askedAt_ < kSwitchWindow) {
        if (asked_ == Asked::Key) tick(SwitchByKey);
        if (asked_ == Asked::Wheel) tick(SwitchByWheel);
        asked_ = Asked::None;
    }
    if (now >= 0) lastWeapon_ = now;

    if (GenericShooter* gun = rifle.get()) {
        if (gun->gameObject().activeInHierarchy()) {
            if (lastAmmo_ >= 0 && gun->currentammo < lastAmmo_) shots_ += lastAmmo_ - gun->currentammo;
            if (gun->isreloading) tick(Reload);
            if (PracticeTarget::totalHits > 0) tick(ShootTarget);
        }
        // Kept up to date while the rifle is put away too, so a change made in that time is not
        // taken for shots.
        lastAmmo_ = gun->currentammo;
    }
    if (selector) {
        // Only a falling count means throws; picking grenades up just moves the reference value.
        if (lastGrenades_ >= 0 && selector->grenade < lastGrenades_) grenadesThrown_ += lastGrenades_ - selector->grenade;
        lastGrenades_ = selector->grenade;
    }
}

void RangeCourse::watchProps() {
    // Pushed by the player: moved from where it stood while the player is at it (a blast
    // throwing it is no push).
    const playercontroller* p = player.get();
    for (std::size_t i = 0; i < looseCrates.size(); ++i) {
        if (!looseCrates[i]) continue;
        const Vector3 at = looseCrates[i]->transform().position();
        // With no player set, the distance test is waived and movement alone decides.
        const bool playerAtIt = !p || (p->transform().position() - at).magnitude() < kPushReach;
        if (playerAtIt && (at - crateStarts_[i]).magnitude() > 0.5f) tick(PushCrate);
    }
    const bool knifeInHand = knife && knife->activeInHierarchy();
    for (std::size_t i = 0; i < crates.size(); ++i) {
        // The flag makes each crate count once, though its reference stays gone in later frames.
        if (crateGone_[i] || !Gone(crates[i])) continue;
        crateGone_[i] = true;
        ++propsDestroyed_;
        if (knifeInHand) tick(StabCrate);
    }
    for (std::size_t i = 0; i < barrels.size(); ++i) {
        if (barrelGone_[i] || !Gone(barrels[i])) continue;
        barrelGone_[i] = true;
        ++propsDestroyed_;
        // A grenade's blast lives for seconds: one still about means a grenade set this off
        // (or set off the barrel that did).
        const std::string grenadeBlast = std::string(RangeTemplates::kGrenadeBlast) + "(Clone)";
        // The name has to match exactly, including the suffix given to instances, so blasts of
        // other kinds do not tick this.
        for (explosionForce* blast : FindObjectsOfType<explosionForce>())
            if (blast->gameObject().name == grenadeBlast) tick(GrenadeBarrel);
    }
}

void RangeCourse::Replay() {
    // The panel stopped the world, so time is started again before the scene loads.
    Time::SetTimeScale(1);
    SceneManager::LoadScene(rangeScene);
}

void RangeCourse::Home() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene(menuScene);
}

}  // namespace quarry
