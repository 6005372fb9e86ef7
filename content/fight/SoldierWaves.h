#pragma once
// Soldiers for a fight: a template per kind of soldier (the figure, its capsule, its
// behaviour, hit points and footsteps) and waves, each an area spawner that wakes as the
// player comes near and sends a set number of soldiers. A scene calls these with its own
// tables; SoldiersLeft is what its HUD shows.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/art/SoldierModels.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

class EnemySpawner;
class GameObject;
class ModelKit;

namespace fight {

/// One kind of soldier and its tuning.
struct SoldierKind {
    /// The template's name (clones are "<name>(Clone)").
    std::string name = "Soldier";
    /// True: chases and fires on the move. False: stands and fires on sight.
    bool moveAndShoot = true;
    float chaseDistance = 30;
    float shootDistance = 14;
    float shootOnSightDist = 35;
    float bulletRange = 60;
    float shootTime = 1.2f;
    /// Fraction of the player's health a hit takes.
    float playerDamage = 0.04f;
    float hitpoints = 100;
    /// Seconds the body lies after death.
    float corpseTime = 8;
    SoldierModels::Look look;
};

/// The two kinds a range fields: riflemen who chase and fire, and sentries who hold
/// their ground and fire on sight.
SoldierKind Rifleman();
SoldierKind Sentry();

/// A soldier of `kind`: root tagged "flesh" (the caster's blood) with the capsule, the
/// behaviour (Enemy), the hit points (EnemyHealth), a muzzle at chest height; child 0
/// the figure with its clips and footsteps (HeadController on the walk's events).
TemplateRef SoldierTemplate(std::shared_ptr<ModelKit> kit, const SoldierKind& kind);

/// One wave: an area whose x size is also the distance at which it wakes.
struct Wave {
    std::string name = "Wave";
    Vector3 centre;
    Vector3 area{40, 1, 20};
    /// Soldiers the wave sends in all, and at most alive at once.
    int total = 4;
    int maxAlive = 3;
    /// Seconds between two soldiers.
    float every = 3;
};

/// Builds the wave's spawner, drawing from `soldiers` for each clone.
EnemySpawner& BuildWave(const Wave& wave, std::span<const TemplateRef> soldiers);

/// Soldiers still to fight: the living ones and those the waves have yet to send.
int SoldiersLeft();

}  // namespace fight
}  // namespace quarry
