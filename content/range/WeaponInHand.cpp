/*
 * Gives one set of calls over weapon classes that share no base. For each class a template fills a
 * row of function pointers, using compile-time checks of which members the class has, and the rows
 * sit in one static table. Of() walks that table once and keeps the matching row with the
 * component it found; the later calls go through that pair. An empty view answers with -1, false
 * or an empty name, and placing it does nothing.
 */
#include "content/range/WeaponInHand.h"

#include <array>

#include "firearms/AutoShooter.h"
#include "firearms/CoilgunShooter.h"
#include "firearms/Disccutter.h"
#include "firearms/FlameThrower.h"
#include "firearms/GenericShooter.h"
#include "firearms/GrenadierShooter.h"
#include "firearms/LMGshooter.h"
#include "firearms/RevolverShooter.h"
#include "firearms/RocketLauncher.h"
#include "firearms/ShotgunShooter.h"
#include "firearms/SniperShooter.h"
#include "firearms/akimboShooter.h"
#include "firearms/model/Firearm.h"
#include "infantry/knifeWeapon.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"

namespace quarry {

/// What the range reads and sets on one weapon class.
struct WeaponInHand::Kind {
    const char* name;
    // Returns null when the object lacks this class. The functions below cast their Component
    // straight to that class, so pass them only what this row's find returned.
    Component* (*find)(GameObject&);
    int (*rounds)(Component&);
    int (*capacity)(Component&);
    int (*reserve)(Component&);
    bool (*reloading)(Component&);
    bool (*striking)(Component&);
    bool (*aiming)(Component&);
    void (*place)(Component&, Vector3 hip, Vector3 aim);
    bool shoots, melee, aims;
};

namespace {

// Tests three members, but reserve also reads ammo: a class that passes here without an ammo
// member fails to compile.
template <typename W>
constexpr bool kMagazine = requires(W& w) {
    w.currentammo;
    w.clipSize;
    w.isreloading;
};
template <typename W>
constexpr bool kMelee = requires(W& w) { w.meleeAnim; };
template <typename W>
constexpr bool kAims = requires(W& w) { w.isaiming; };

// The lambdas capture nothing, which is what lets them convert to plain function pointers; the
// class reaches them through W alone. Whether it shoots is passed in by hand, while melee and aims
// follow from the members W declares.
template <typename W>
WeaponInHand::Kind KindOf(const char* name, bool shoots) {
    WeaponInHand::Kind k{};
    k.name = name;
    k.shoots = shoots;
    k.melee = kMelee<W>;
    k.aims = kAims<W>;
    k.find = [](GameObject& go) -> Component* { return go.GetComponent<W>(); };
    k.rounds = [](Component& c) {
        if constexpr (kMagazine<W>)
            return firearm::Whole(static_cast<W&>(c).currentammo);
        else
            return -1;
    };
    k.capacity = [](Component& c) {
        if constexpr (kMagazine<W>)
            return static_cast<int>(static_cast<W&>(c).clipSize);
        else
            return -1;
    };
    k.reserve = [](Component& c) {
        if constexpr (kMagazine<W>)
            return firearm::Whole(static_cast<W&>(c).ammo);
        else
            return -1;
    };
    k.reloading = [](Component& c) {
        if constexpr (kMagazine<W>)
            return static_cast<W&>(c).isreloading;
        else
            return false;
    };
    k.striking = [](Component& c) {
        if constexpr (kMelee<W>) {
            W& w = static_cast<W&>(c);
            // Both pointers are tested before use, so a weapon with no clip or no animation set
            // counts as not striking.
            return w.meleeAnim && w.myanimation && w.myanimation->IsPlaying(w.meleeAnim->name);
        } else {
            return false;
        }
    };
    k.aiming = [](Component& c) {
        if constexpr (kAims<W>)
            return static_cast<W&>(c).isaiming;
        else
            return false;
    };
    k.place = [](Component& c, Vector3 hip, Vector3 aim) {
        W& w = static_cast<W&>(c);
        w.normalposition = hip;
        // The other poses are offsets from the hip: a hip of (0.2, -0.2, 0.5) gives (0.2, -0.55,
        // 0.3) here and (0.24, -0.25, 0.4) for running.
        w.retractPos = hip + Vector3{0, -0.35f, -0.2f};
        w.runposition = hip + Vector3{0.04f, -0.05f, -0.1f};
        if constexpr (kAims<W>) w.aimposition = aim;
        // Moves the weapon to its put-away pose at once, so placing one that is already raised
        // drops it.
        c.transform().SetLocalPosition(w.retractPos);
    };
    return k;
}

const std::array<WeaponInHand::Kind, 13>& Kinds() {
    // Built on the first call and kept until exit, so the row pointers held by views stay valid.
    static const std::array<WeaponInHand::Kind, 13> kinds{
        KindOf<GenericShooter>("GenericShooter", true),
        KindOf<knifeWeapon>("knifeWeapon", false),
        KindOf<AutoShooter>("AutoShooter", true),
        KindOf<SniperShooter>("SniperShooter", true),
        KindOf<ShotgunShooter>("ShotgunShooter", true),
        KindOf<RevolverShooter>("RevolverShooter", true),
        KindOf<LMGshooter>("LMGshooter", true),
        KindOf<akimboShooter>("akimboShooter", true),
        KindOf<GrenadierShooter>("GrenadierShooter", true),
        KindOf<RocketLauncher>("RocketLauncher", true),
        KindOf<CoilgunShooter>("CoilgunShooter", true),
        KindOf<FlameThrower>("FlameThrower", true),
        KindOf<Disccutter>("Disccutter", false),
    };
    return kinds;
}

}  // namespace

WeaponInHand WeaponInHand::Of(GameObject& weapon) {
    WeaponInHand w;
    for (const Kind& k : Kinds())
        if (Component* c = k.find(weapon)) {
            w.kind_ = &k;
            w.component_ = *c;
            // The first match in table order wins if an object carries several of these classes.
            break;
        }
    return w;
}

// Needs only the row, as do shoots, hasMelee and aims; calls that read the weapon itself also
// check the component first.
const char* WeaponInHand::className() const { return kind_ ? kind_->name : ""; }
int WeaponInHand::rounds() const { return *this ? kind_->rounds(*component_) : -1; }
int WeaponInHand::capacity() const { return *this ? kind_->capacity(*component_) : -1; }
int WeaponInHand::reserve() const { return *this ? kind_->reserve(*component_) : -1; }
bool WeaponInHand::reloading() const { return *this && kind_->reloading(*component_); }
bool WeaponInHand::shoots() const { return kind_ && kind_->shoots; }
bool WeaponInHand::hasMelee() const { return kind_ && kind_->melee; }
bool WeaponInHand::striking() const { return *this && kind_->striking(*component_); }
bool WeaponInHand::aims() const { return kind_ && kind_->aims; }
bool WeaponInHand::aiming() const { return *this && kind_->aiming(*component_); }
void WeaponInHand::place(Vector3 hip, Vector3 aim) const {
    if (*this) kind_->place(*component_, hip, aim);
}

}  // namespace quarry
