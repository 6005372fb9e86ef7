#pragma once
// The range's training course: a checklist of the player's actions, each ticked the first
// time the player does it, watched from what the player, its weapons and the props show.
// When every action is done the range-complete panel comes up; its Replay plays the range
// again, Home goes to the menu. The course pays nothing and unlocks nothing.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/core/Vector.h"

namespace quarry {

class ArsenalDrill;
class GenericShooter;
class Text;
class playercontroller;
class weaponselector;

class RangeCourse final : public Component {
public:
    static void DeclareOperations(Operations<RangeCourse>& ops) {
        ops.add("Replay", &RangeCourse::Replay);
        ops.add("Home", &RangeCourse::Home);
    }

    enum Action {
        Walk, Run, CrouchUnderBeam, Jump, ClimbUp, ClimbDown, FallDamage, PushCrate, SwitchByKey, SwitchByWheel,
        ShootTarget, Reload, GrenadeBarrel, StabCrate, EveryWeapon, kActionCount
    };
    /// The checklist's line for each action.
    static std::string_view Label(Action a);

    static inline Ref<RangeCourse> Instance;
    QUARRY_STATICS_RESET(RangeCourse, [] { Instance = {}; });

    // ----- designer values -----
    Ref<playercontroller> player;
    Ref<weaponselector> selector;
    Ref<GenericShooter> rifle;
    Ref<GameObject> knife;
    /// Watches every weapon; without it the course has no every-weapon drill.
    Ref<ArsenalDrill> arsenal;
    /// The beam's footprint on the ground (centre and size) and the platform's top.
    Vector3 beamCentre, beamSize;
    float platformTop = 0;
    std::vector<Ref<GameObject>> looseCrates, crates, barrels;
    /// One checklist line per action, and the panel shown when all are done.
    std::array<Ref<Text>, kActionCount> lines{};
    Ref<Text> progress;
    Ref<GameObject> completePanel;
    Ref<Text> completeStatus;
    /// Build index of the range (Replay) and of the menu (Home).
    int rangeScene = 0;
    int menuScene = 1;

    // ----- what the run reports -----
    bool done(Action a) const { return done_[static_cast<std::size_t>(a)]; }
    bool complete() const { return complete_; }
    int doneCount() const;
    int shots() const { return shots_; }
    int grenadesThrown() const { return grenadesThrown_; }
    int propsDestroyed() const { return propsDestroyed_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Replay();
    void Home();

private:
    void tick(Action a);
    void watchMovement();
    void watchWeapons();
    void watchProps();
    void showLine(Action a);
    int activeWeapon() const;

    std::array<bool, kActionCount> done_{};
    bool complete_ = false;
    float walked_ = 0, ran_ = 0;
    Vector3 lastPosition_;
    bool havePosition_ = false;
    float jumpPressedAt_ = -10;
    // Ladder: the height a climb started at, while one is under way.
    bool climbing_ = false;
    float climbStartY_ = 0;
    // Falls: air time of the current fall and the health before it ended.
    float airTime_ = 0, hpBeforeLanding_ = 0;
    int landedFrames_ = -1;
    bool fallWasLong_ = false;
    // Weapon switches: what last asked for one, and when.
    enum class Asked { None, Key, Wheel } asked_ = Asked::None;
    float askedAt_ = -10;
    int lastWeapon_ = -1;
    int lastAmmo_ = -1, lastGrenades_ = -1;
    int shots_ = 0, grenadesThrown_ = 0, propsDestroyed_ = 0;
    std::vector<Vector3> crateStarts_;
    std::vector<bool> crateGone_, barrelGone_;
};

}  // namespace quarry
