#pragma once
// The four rifles' models, built in one place for the hunt's rigs and for the menu's store
// and workshop, so the rifle the player buys is the rifle the player holds. A model points
// along +z with the bore on y = 0.01: a walnut sporter, a black synthetic with a heavy
// barrel, an olive stalker with a cheek rest and a brake, and a tan skeleton chassis with
// a suppressor. The workshop's scope and muzzle upgrades are variants 1 to 3 of the
// rifle's own parts (variant 0), and its paints are body materials 1 to 3.
#include <array>
#include <memory>

#include "content/hunt/HuntPlan.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;
class Material;
class MeshRenderer;
class ModelKit;
class Transform;

struct RifleModels {
    static constexpr int kVariants = 4;
    /// Height of the scope's axis above the bore line's origin.
    static constexpr float kScopeHeight = 0.075f;
    /// Where the bolt and the magazine rest; the rifle's clips move them from there.
    static constexpr Vector3 kBoltRest{0.035f, 0.03f, -0.06f};
    static constexpr Vector3 kMagazineRest{0, -0.06f, 0.0f};

    /// What one build made, children of the model root.
    struct Parts {
        /// "ScopeHolder" and "MuzzleHolder": their children are the variants in order, of
        /// which exactly the first is shown.
        GameObject* scopes = nullptr;
        GameObject* muzzles = nullptr;
        /// "Body": the stock, grip and forend as one renderer, which the paint goes on.
        MeshRenderer* body = nullptr;
        /// "Bolt" and "Magazine", the pivots the rifle's clips move.
        GameObject* bolt = nullptr;
        GameObject* magazine = nullptr;
        /// The tip of the rifle's own muzzle (variant 0), in the model's space.
        Vector3 muzzleTip;
    };

    /// The body materials of rifle `rifle` (1 to 4): its own finish first (the hunt's),
    /// then three workshop paints. Made once per kit and rifle.
    static std::array<std::shared_ptr<Material>, 4> Paints(ModelKit& kit, int rifle, const hunt_plan::Rifle& look);

    /// Builds rifle `rifle` (1 to 4) under `model` with `variants` scope and muzzle
    /// variants (1: just its own parts, as in the hunt; up to kVariants for the workshop)
    /// and `paint` on the body. Parts take `model`'s layer.
    static Parts Build(ModelKit& kit, Transform& model, int rifle, const hunt_plan::Rifle& look, int variants,
                       const std::shared_ptr<Material>& paint);
};

}  // namespace quarry
