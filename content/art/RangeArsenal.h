#pragma once
// The eleven weapons of the firearm family beyond the model, built for the infantry range:
// each a weapon object with its own model (a drum, a belt with cartridges, a six-chamber
// cylinder with cartridges, two pistols, a tube with a loaded rocket, a spinning drum with a
// recoiling barrel, a flame nozzle, a spinning disc), its clips, its synthesised sounds and
// its weapon component wired to the player. The objects are made inactive under the
// selector's weapon holder, ready to be listed in the selector's grid.
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace quarry {

class Camera;
class GameObject;
class ModelKit;
class Transform;

struct RangeArsenal {
    /// What every weapon is wired to.
    struct Contacts {
        /// Carries the weaponselector and the playercontroller.
        Ref<GameObject> player;
        /// Carries the raycastfire of the weapons.
        Ref<GameObject> rayfirer;
        /// Carries the camerarotate that takes the view kick.
        Ref<GameObject> recoilCamera;
        Ref<Camera> weaponcamera;
        /// The hand grenade every weapon throws.
        TemplateRef grenade;
    };

    /// The class names, in the order Build returns the weapons.
    static const std::vector<const char*>& ClassNames();

    /// Builds the eleven weapons under `holder`, each inactive and named after its class.
    static std::vector<Ref<GameObject>> Build(ModelKit& kit, Transform& holder, const Contacts& contacts);
};

}  // namespace quarry
