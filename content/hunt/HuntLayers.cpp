/*
 * Gives the hunt's layer numbers their names, then switches off the collision pairs that would
 * stop a projectile before it reaches scenery or a hit zone.
 */
#include "content/hunt/HuntLayers.h"

#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace quarry::hunt_layers {

void Configure() {
    LayerMask::SetLayerName(kZones, "AnimalZones");
    LayerMask::SetLayerName(kStartle, "Startle");
    LayerMask::SetLayerName(kRig, "Rig");
    LayerMask::SetLayerName(kAnimalShell, "AnimalShell");
    LayerMask::SetLayerName(kGunModel, "GunModel");
    LayerMask::SetLayerName(kProjectile, "Projectile");
    // kProjectile is in its own list, so bullets and spent cases pass through one another; kZones
    // is left out because the slow bullet must still hit it.
    for (int other : {kAnimalShell, kRig, kStartle, kProjectile, kGunModel})
        Physics::IgnoreLayerCollision(kProjectile, other, true);
}

}  // namespace quarry::hunt_layers
