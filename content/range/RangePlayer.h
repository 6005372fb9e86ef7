#pragma once
// The range's player: the infantry controller on a capsule with the yaw look, the weapon
// selector and pushing on its root; the view camera with the pitch look; the weapon
// camera and the weapon holder (with sway) carrying the model firearm and the knife.
//
//   "Player"                       playercontroller, playerrotate, weaponselector,
//                                  CharacterController, pushbodies, voice
//     "PlayerCamera"               main camera, camerarotate, listener
//       "Rayfirer"                 raycastfire shared by both weapons
//       "WeaponCamera"             draws the weapon layer only
//       "WeaponRoot"               gunsway
//         "Rifle"                  GenericShooter (column 1), "Model", "Muzzle", "CasePort"
//         "Knife"                  knifeWeapon (column 2), "Model"
//         "AutoShooter" ...        the eleven weapons of the arsenal (columns 3 to 0)
//       "Blood"                    BloodScreen
#include <memory>
#include <vector>

#include "platform/core/Object.h"

namespace quarry {

class BloodScreen;
class GameObject;
class GenericShooter;
class ModelKit;
class Sprite;
class camerarotate;
class knifeWeapon;
class playercontroller;
class playerrotate;
class raycastfire;
class weaponselector;
struct RangeTemplates;

struct RangePlayer {
    Ref<GameObject> root, camera, rifleObject, knifeObject;
    /// The arsenal's eleven weapons, in the selector's order after the rifle and the knife.
    std::vector<Ref<GameObject>> arsenal;
    Ref<playercontroller> controller;
    Ref<playerrotate> yaw;
    Ref<camerarotate> pitch;
    Ref<weaponselector> selector;
    Ref<GenericShooter> rifle;
    Ref<knifeWeapon> knife;
    Ref<raycastfire> caster;
    Ref<BloodScreen> blood;

    /// Builds the player at the range's start; the HUD is wired afterwards.
    static RangePlayer Build(const std::shared_ptr<ModelKit>& kit, const RangeTemplates& templates);
};

}  // namespace quarry
