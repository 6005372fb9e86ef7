#pragma once
// The range's templates and props: impact marks by surface, spent cases, hand grenades,
// blasts, wrecks, and the builders of the crates, barrels and practice targets.
#include <memory>

#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;
class ModelKit;
class Transform;
class raycastfire;

struct RangeTemplates {
    /// Names of the blasts (clones add "(Clone)"): the checklist tells a grenade's from a barrel's.
    static constexpr const char* kGrenadeBlast = "GrenadeBlast";
    static constexpr const char* kBarrelBlast = "BarrelBlast";

    TemplateRef shell, grenade, grenadeBlast, barrelBlast, barrelWreck, crateBroken;
    /// Impact marks: one per surface tag, the melee mark and the mark left on "nodecal".
    TemplateRef impactblood, impactnormal, impactconcrete, impactdirt, impactwood, impactwater, impactmetal,
        impactglass, impactmelee, impactnodecal;
    /// The muzzle flash's particles (a child of the rifle's muzzle).
    TemplateRef muzzleSparks;

    static RangeTemplates Make(const std::shared_ptr<ModelKit>& kit);
    /// Hands every impact mark to a damage caster.
    void Equip(raycastfire& caster) const;
};

namespace range_props {

/// A loose crate with a body: the player pushes it.
GameObject& LooseCrate(ModelKit& kit, Transform& parent, Vector3 centre, int n);
/// A destructible crate (crate): "Damage" breaks it into planks.
GameObject& Crate(ModelKit& kit, Transform& parent, Vector3 centre, int n, const RangeTemplates& t);
/// An explosive barrel (explosive): bursts into a wreck and a blast.
GameObject& Barrel(ModelKit& kit, Transform& parent, Vector3 centre, int n, const RangeTemplates& t);
/// A practice target: a post and a board that shows its hits (PracticeTarget).
GameObject& Target(ModelKit& kit, Transform& parent, Vector3 foot, int n);

}  // namespace range_props
}  // namespace quarry
