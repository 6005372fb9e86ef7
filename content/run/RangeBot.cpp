#include "content/run/RangeBot.h"

#include <algorithm>
#include <cmath>

#include "content/range/ArsenalDrill.h"
#include "content/range/PracticeTarget.h"
#include "content/range/RangeCourse.h"
#include "content/range/RangePlan.h"
#include "content/range/WeaponInHand.h"
#include "firearms/GenericShooter.h"
#include "infantry/camerarotate.h"
#include "infantry/explosive.h"
#include "infantry/playercontroller.h"
#include "infantry/playerrotate.h"
#include "infantry/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/FrameInput.h"
#include "platform/physics/CharacterController.h"

namespace quarry {
namespace {

using namespace range_plan;

/// Degrees the bot turns the view per frame at most.
constexpr float kTurnStep = 4;
/// A drill that takes longer than this (frames) is given up.
constexpr int kStepFrames = 60 * 40;

enum Step {
    Settle, Walk, Run, Crouch, Jump, Push, ClimbUp, ClimbDown, ClimbAgain, Drop, SwitchByKey, Stab, SwitchByWheel,
    Shoot, Reload, Grenade, Arsenal, Finished
};
const char* StepName(int s) {
    switch (s) {
        case Settle: return "settle";
        case Walk: return "walk";
        case Run: return "run";
        case Crouch: return "crouch under the beam";
        case Jump: return "jump";
        case Push: return "push a crate";
        case ClimbUp: return "climb the ladder up";
        case ClimbDown: return "climb the ladder down";
        case ClimbAgain: return "climb the ladder up again";
        case Drop: return "drop from the platform";
        case SwitchByKey: return "switch weapons by number key";
        case Stab: return "stab a crate open";
        case SwitchByWheel: return "switch weapons by wheel";
        case Shoot: return "shoot targets";
        case Reload: return "reload";
        case Grenade: return "throw a grenade";
        case Arsenal: return "use every weapon";
        default: return "finish";
    }
}

float Flat(Vector3 a, Vector3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z)); }

playercontroller* Player(RangeCourse& c) {
    playercontroller* p = c.player.get();
    return p && !p->gameObject().destroying() ? p : nullptr;
}

camerarotate* Pitch(playercontroller& p) { return p.recoilCamera ? p.recoilCamera->GetComponent<camerarotate>() : nullptr; }

bool Grounded(playercontroller& p) { return p.controller && p.controller->isGrounded(); }

/// The first barrel still standing.
GameObject* StandingBarrel(RangeCourse& c) {
    for (const Ref<GameObject>& b : c.barrels)
        if (b && !b->destroying()) return b.get();
    return nullptr;
}

GameObject* StandingCrate(RangeCourse& c) {
    for (const Ref<GameObject>& b : c.crates)
        if (b && !b->destroying()) return b.get();
    return nullptr;
}

}  // namespace

void RangeBot::hold(FrameInput& frame, const char* button) { frame.injectedButtons[button] = true; }

void RangeBot::next(const char* logLine) {
    if (logLine) Debug::Log(logLine);
    ++step_;
    phase_ = frames_ = waitFrames_ = tries_ = 0;
}

bool RangeBot::face(FrameInput& frame, Vector3 point, bool pitch, float tolerance, float fixedPitch) {
    RangeCourse* course = RangeCourse::Instance.get();
    playercontroller* p = course ? Player(*course) : nullptr;
    if (!p || !p->rotatescript || !p->mycamera) return false;
    playerrotate& yaw = *p->rotatescript;
    const Vector3 eye = p->mycamera->transform().position();
    const Vector3 d = point - eye;
    const float wantYaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    // The look's own target heading, not the eased placement, so the turn never overshoots.
    const float haveYaw = yaw.originalRotation.eulerAngles().y + yaw.rotationX;
    const float yawError = Mathf::DeltaAngle(haveYaw, wantYaw);
    const bool aiming = frame.injectedButtons.count("Aim") > 0;
    const float sx = aiming ? yaw.aimSens : yaw.normalSens;
    if (sx > 0) frame.injectedAxes["Mouse X"] = Mathf::Clamp(yawError, -kTurnStep, kTurnStep) / sx;
    float pitchError = 0;
    if (camerarotate* look = Pitch(*p)) {
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        const float wantPitch = pitch ? std::atan2(d.y, flat) * Mathf::Rad2Deg : fixedPitch;
        pitchError = wantPitch - look->rotationY;
        const float sy = aiming ? look->aimSens : look->normalSens;
        if (sy > 0) frame.injectedAxes["Mouse Y"] = Mathf::Clamp(pitchError, -kTurnStep, kTurnStep) / sy;
    }
    return std::abs(yawError) < tolerance && std::abs(pitchError) < tolerance;
}

bool RangeBot::walkTo(FrameInput& frame, Vector3 point, float within, bool run, float pitch) {
    RangeCourse* course = RangeCourse::Instance.get();
    playercontroller* p = course ? Player(*course) : nullptr;
    if (!p) return false;
    if (Flat(p->transform().position(), point) < within) return true;
    Vector3 ahead = point;
    ahead.y = p->mycamera ? p->mycamera->transform().position().y : point.y;
    face(frame, ahead, false, 2, pitch);
    frame.injectedAxes["Vertical"] = 1;
    if (run) hold(frame, "Fire2");
    return false;
}

void RangeBot::Press(FrameInput& frame) {
    RangeCourse* course = RangeCourse::Instance.get();
    if (!course || course->complete() || step_ >= Finished) return;
    ++frames_;
    if (frames_ > kStepFrames && stuckOn_.empty()) {
        stuckOn_ = StepName(step_);
        Debug::Log(std::string("bot: gave up on ") + stuckOn_);
        if (step_ == Arsenal && course->arsenal) {
            Debug::Log(Concat("bot: at weapon ", weapon_, " phase ", phase_));
            course->arsenal->Report();
        }
    }
    if (!stuckOn_.empty()) return;
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    step(frame, *course);
}

void RangeBot::Finish() {
    RangeCourse* course = RangeCourse::Instance.get();
    if (!course || step_ >= Finished || !stuckOn_.empty()) return;
    FrameInput unused;
    step(unused, *course);
}

bool RangeBot::step(FrameInput& frame, RangeCourse& c) {
    playercontroller* p = Player(c);
    if (!p) return false;
    const Vector3 at = p->transform().position();
    switch (step_) {
        case Settle:
            // The rifle comes up half a second after the start; the grid takes input from 2 s.
            if (Time::time() > 1.0f) next();
            return false;
        case Walk:
            if (walkTo(frame, {-3, 0, -1.2f}, 0.4f)) next("bot: walks");
            return false;
        case Run:
            if (walkTo(frame, {0, 0, 4.2f}, 0.5f, true)) next("bot: runs");
            return false;
        case Crouch:
            if (phase_ == 0) {  // stop, face the beam, crouch
                face(frame, {0, 1.0f, 8}, false);
                if (!p->crouching) {
                    if (frames_ % 20 == 1) hold(frame, "Crouch");
                    return false;
                }
                phase_ = 1;
            }
            if (phase_ == 1) {
                if (!walkTo(frame, {0, 0, 7.4f}, 0.3f)) return false;
                phase_ = 2;
            }
            if (p->crouching) {
                if (frames_ % 20 == 1) hold(frame, "Crouch");  // stand up again past the beam
                return false;
            }
            next("bot: crouches under the beam");
            return false;
        case Jump:
            if (phase_ == 0) {
                hold(frame, "Jump");
                if (!Grounded(*p) && p->moveDirection.y > 0) phase_ = 1;
                return false;
            }
            if (Grounded(*p)) next("bot: jumps");
            return false;
        case Push: {
            static constexpr Vector3 kRoute[] = {{3, 0, 7.6f}, {4.3f, 0, 0.8f}};
            if (phase_ < 2) {
                if (walkTo(frame, kRoute[phase_], 0.35f)) ++phase_;
                return false;
            }
            if (c.done(RangeCourse::PushCrate)) {
                next("bot: pushes a crate");
                return false;
            }
            walkTo(frame, {4.3f, 0, 8}, 0.2f);
            return false;
        }
        case ClimbUp:
        case ClimbAgain: {
            if (phase_ == 0) {  // to the foot of the ladder, west of its volume
                static constexpr Vector3 kRoute[] = {{5.5f, 0, 8.5f}, {6.0f, 0, 13}};
                if (walkTo(frame, kRoute[tries_], 0.35f)) {
                    if (++tries_ == 2) phase_ = 1;
                }
                if (at.y > 3) phase_ = 1;  // already up (a second climb starts from the top)
                return false;
            }
            // Face the ladder looking up; walk in, jump on, and climb until standing on top.
            const bool onTop = Grounded(*p) && at.y > kPlatformTop - 0.3f;
            if (onTop && at.x > 8.4f) {
                next(step_ == ClimbUp ? "bot: climbs the ladder up" : nullptr);
                return false;
            }
            face(frame, {20, kPlatformTop + 8, 13}, true);
            frame.injectedAxes["Vertical"] = 1;
            if (p->climbladder && Grounded(*p)) hold(frame, "Jump");
            return false;
        }
        case ClimbDown: {
            // Backwards off the edge into the volume, still looking up: the ladder takes the player down.
            if (Grounded(*p) && at.y < 0.5f) {
                next("bot: climbs the ladder down");
                return false;
            }
            face(frame, {20, kPlatformTop + 8, 13}, true);
            frame.injectedAxes["Vertical"] = -1;
            return false;
        }
        case Drop: {
            if (phase_ == 0) {
                frame.injectedAxes["Vertical"] = 1;
                face(frame, {20, at.y + 1.75f, 13}, false);
                if (!Grounded(*p)) phase_ = 1;
                return false;
            }
            if (Grounded(*p) && at.y < 0.5f && c.done(RangeCourse::FallDamage))
                next("bot: drops from the platform and takes fall damage");
            return false;
        }
        case SwitchByKey:
            // Key 2 opens the grid on the knife's column; "Inventory" closes it and draws the knife.
            if (phase_ == 0) {
                frame.SetKey(KeyCode::Alpha2);
                phase_ = 1;
                waitFrames_ = 10;
                return false;
            }
            if (phase_ == 1) {
                hold(frame, "Inventory");
                phase_ = 2;
                return false;
            }
            if (c.knife && c.knife->activeInHierarchy() && frames_ > 60) next("bot: switches weapons by number key");
            return false;
        case Stab: {
            GameObject* crate = StandingCrate(c);
            if (c.done(RangeCourse::StabCrate) || !crate) {
                next("bot: stabs a crate open");
                return false;
            }
            static constexpr Vector3 kRoute[] = {{16, 0, 8.5f}, {8, 0, 8.6f}, {-4, 0, 8.6f}};
            if (phase_ < 3) {
                if (walkTo(frame, kRoute[phase_], 0.5f)) ++phase_;
                return false;
            }
            const Vector3 centre = crate->transform().position();
            if (phase_ == 3) {
                if (walkTo(frame, centre + Vector3{0, 0, -1.7f}, 0.25f)) phase_ = 4;
                return false;
            }
            if (face(frame, centre + Vector3{0, 0.1f, 0}, true, 3)) hold(frame, "Fire1");
            return false;
        }
        case SwitchByWheel:
            // The wheel opens the grid, the next notch moves the highlight back to the rifle,
            // "Inventory" closes the grid and draws it.
            if (phase_ == 0) {
                frame.scrollDelta.y = -1;
                phase_ = 1;
                waitFrames_ = 10;
                return false;
            }
            if (phase_ == 1) {
                frame.scrollDelta.y = 1;  // a notch up from the knife: back to the rifle
                phase_ = 2;
                waitFrames_ = 10;
                return false;
            }
            if (phase_ == 2) {
                hold(frame, "Inventory");
                phase_ = 3;
                return false;
            }
            if (c.rifle && c.rifle->gameObject().activeInHierarchy() && frames_ > 90)
                next("bot: switches weapons by wheel");
            return false;
        case Shoot: {
            if (phase_ == 0) {
                if (walkTo(frame, {0, 0, 11}, 0.5f)) phase_ = 1;
                return false;
            }
            // Three shots at each target, aiming down the sights.
            const auto targets = Targets();
            const int shotsWanted = 3 * static_cast<int>(targets.size());
            if (c.shots() >= shotsWanted) {
                next("bot: shoots targets");
                return false;
            }
            const Vector3 target = targets[static_cast<std::size_t>(c.shots() / 3)] + Vector3{0, 1.55f, 0};
            hold(frame, "Aim");
            GenericShooter* gun = c.rifle.get();
            // Fire once the sights have sat on the board for a moment; the kick breaks the
            // aim, and the next shot waits for it to settle again.
            tries_ = face(frame, target, true, 0.6f) && gun && gun->isaiming ? tries_ + 1 : 0;
            if (tries_ > 10) hold(frame, "Fire1");
            return false;
        }
        case Reload:
            if (c.done(RangeCourse::Reload)) {
                GenericShooter* gun = c.rifle.get();
                if (gun && !gun->isreloading) next("bot: reloads");
                return false;
            }
            hold(frame, "Reload");
            return false;
        case Grenade: {
            if (c.done(RangeCourse::GrenadeBarrel)) {
                next("bot: throws a grenade that bursts a barrel");
                return false;
            }
            if (phase_ == 0) {
                if (walkTo(frame, {-5, 0, 12}, 0.4f)) phase_ = 1;
                return false;
            }
            GameObject* barrel = StandingBarrel(c);
            if (!barrel) return false;
            // A lob: aimed a little above the barrel; then wait out the fuse before another.
            const Vector3 aim = barrel->transform().position() + Vector3{0, 1.2f, 0};
            if (face(frame, aim, true, 1.0f)) {
                hold(frame, "ThrowGrenade");
                waitFrames_ = 60 * 4;
            }
            return false;
        }
        case Arsenal:
            arsenal(frame, c);
            return false;
        default:
            return false;
    }
}

bool RangeBot::select(FrameInput& frame, RangeCourse& c, int weapon) {
    weaponselector* inv = c.selector.get();
    if (!inv || weapon >= static_cast<int>(inv->Weapons.size())) return false;
    const Ref<GameObject>& wanted = inv->Weapons[static_cast<std::size_t>(weapon)];
    if (!inv->inventoryOn && wanted && wanted->activeSelf()) return true;
    // The weapon's cell in the grid.
    int column = -1, row = -1;
    for (int col = 0; col < weaponselector::kColumns && column < 0; ++col)
        for (std::size_t r = 0; r < inv->weaponIndexMap[static_cast<std::size_t>(col)].size(); ++r)
            if (inv->weaponIndexMap[static_cast<std::size_t>(col)][r] == weapon) {
                column = col;
                row = static_cast<int>(r);
            }
    if (column < 0) return false;
    const KeyCode key = AlphaKey((column + 1) % 10);
    waitFrames_ = 8;
    if (!inv->inventoryOn) {
        if (phase_ == 0) frame.SetKey(key);  // opens the grid on the weapon's column
        phase_ = 0;
        return false;
    }
    if (inv->currentColumn != column) {
        frame.SetKey(key);
    } else if (inv->currentrow != row) {
        // Down the column: the number key again, or a notch of the wheel in the last column.
        if (column == 8)
            frame.scrollDelta.y = -1;
        else
            frame.SetKey(key);
    } else {
        hold(frame, "Inventory");  // closes the grid and draws the weapon
        phase_ = 1;                // wait for it rather than open the grid again
        waitFrames_ = 40;
    }
    return false;
}

void RangeBot::arsenal(FrameInput& frame, RangeCourse& c) {
    if (c.done(RangeCourse::EveryWeapon)) {
        next("bot: uses every weapon");
        return;
    }
    weaponselector* inv = c.selector.get();
    ArsenalDrill* drill = c.arsenal.get();
    if (!inv || !drill || weapon_ >= drill->weaponCount()) return;
    // Phases: 0-1 select, 2 walk to the stand, 3 fire, 4 reload, 5 grenade, 6 melee.
    if (phase_ < 2) {
        if (select(frame, c, weapon_)) {
            phase_ = 2;
            waitFrames_ = 30;  // the weapon comes up
        }
        return;
    }
    const WeaponInHand& w = drill->view(weapon_);
    const ArsenalDrill::Tally& t = drill->tally(weapon_);
    const std::string name = w.className();
    const bool close = !w.shoots() || name == "FlameThrower";
    const Vector3 board = Targets()[2] + Vector3{0, 1.55f, 0};
    auto done = [&] {
        ++weapon_;
        phase_ = frames_ = tries_ = 0;
        partialDone_ = false;
    };
    switch (phase_) {
        case 2: {  // to the stand: at arm's length for the blades and the flame, else back
            const Vector3 stand = close ? Vector3{board.x, 0, name == "FlameThrower" ? 16.5f : 18.6f}
                                        : Vector3{board.x, 0, 13};
            if (walkTo(frame, stand, 0.3f)) phase_ = 3;
            return;
        }
        case 3: {  // fire at the board until the magazine is empty (or, without one, until it hits)
            if (w.aims()) hold(frame, "Aim");
            // The launchers aim at the ground at the target's foot: a slug or rocket that
            // flies through the thin board in one step bursts on the ground within its blast.
            const bool launcher = name == "GrenadierShooter" || name == "RocketLauncher";
            const Vector3 aim = launcher ? Vector3{board.x, 0, board.z - 1.2f} : board;
            const bool onTarget = face(frame, aim, true, w.shoots() ? 0.8f : 2.0f);
            tries_ = onTarget && (!w.aims() || w.aiming()) ? tries_ + 1 : 0;
            const bool continuous = name == "CoilgunShooter" || name == "FlameThrower" || name == "Disccutter";
            if (w.capacity() > 0) {
                if (w.reloading()) {  // an empty magazine reloads by itself
                    phase_ = 4;
                    tries_ = 1;
                    return;
                }
                if (w.rounds() == 0) {
                    phase_ = 4;
                    tries_ = 0;
                    return;
                }
                // The automatic rifle reloads once with rounds still in the magazine.
                if (name == "AutoShooter" && !partialDone_ && t.shots >= 4) {
                    partialDone_ = true;
                    phase_ = 4;
                    tries_ = 0;
                    return;
                }
            } else if (t.hits >= 3 && tries_ > 60) {
                phase_ = 5;
                return;
            }
            if (tries_ > (continuous ? 0 : 3)) hold(frame, "Fire1");
            return;
        }
        case 4:  // reload; the automatic rifle's first one is the partial one, then it fires on
            if (w.reloading()) {
                tries_ = 1;
                return;
            }
            if (tries_ > 0 && (w.rounds() == w.capacity() || w.reserve() <= 0)) {
                tries_ = 0;
                phase_ = name == "AutoShooter" && t.reloads == 1 ? 3 : 5;
                return;
            }
            // Pressed in pulses until the reload starts (and again should one stop short).
            if (tries_ > 0 && ++tries_ > 90) tries_ = 0;
            if (tries_ == 0 && frames_ % 8 < 4) hold(frame, "Reload");
            return;
        case 5: {  // a grenade, lobbed well past the targets
            if (t.grenades > 0) {
                phase_ = 6;
                waitFrames_ = 20;
                return;
            }
            if (face(frame, {board.x, 7, 32}, true, 2.0f) && frames_ % 8 < 4) hold(frame, "ThrowGrenade");
            return;
        }
        default:  // a melee strike where the weapon has one
            if (!w.hasMelee() || t.strikes > 0) {
                waitFrames_ = 40;
                done();
                return;
            }
            face(frame, board, true, 3.0f);
            if (frames_ % 8 < 4) hold(frame, "Melee");
            return;
    }
}

}  // namespace quarry
