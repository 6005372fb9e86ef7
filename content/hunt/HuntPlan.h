#pragma once
// Designer values of the hunt scene, kept together in plain tables: the animal species,
// the three hunting grounds, what each of the twelve levels holds, the countdowns, the
// four rifles' tuning, the bullets and the points. The scene builders read only these.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/Campaign.h"
#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace quarry::hunt_plan {

/// How an animal reacts to a normal bullet's hit. Body reacts to its first hit only, so
/// that hit must kill; Head takes every hit (and leaves carcass 2); Normal never hurts.
enum class Reaction { Body, Head, Normal };

/// Which model an animal gets: the body plan and the features that tell species apart.
enum class Look { Stag, Doe, Zebra, Buffalo, Rhino, Elephant, Cattle, Ibex, Goat, Pig, Rabbit, Dragon, Goose };

struct Species {
    /// Template name; clones are called this plus "(Clone)", which the scoring reads.
    std::string_view templateName;
    Look look;
    /// Width, height of the back and length of the body (m); model and zones follow it.
    Vector3 body;
    Color coat, belly;
    /// Walking and running speed (m/s), and the distance at which a waypoint counts as reached (m).
    float moveSpeed, runSpeed, minDist;
    /// Always runs and never idles.
    bool runner;
    Reaction reaction;
    int hp;
    /// Share of a bullet's damage the reaction passes on.
    float damageMult;
};

/// The thirteen species the scoring knows by clone name.
const std::vector<Species>& AllSpecies();
const Species* FindSpecies(std::string_view templateName);

/// One hunting ground: the area one waypoint group covers.
struct Ground {
    std::string_view name;
    /// Centre on the ground plane (y is ignored; the terrain gives the height).
    Vector3 centre;
    /// Waypoints lie on a ring of this radius (m) around the centre, plus one at the centre.
    float radius;
    int ringPoints;
};
/// The three grounds, in waypoint-group order (child 0, 1, 2 of the group parent).
const std::array<Ground, 3>& Grounds();

struct Herd {
    std::string_view species;
    int count;
};

struct Level {
    std::vector<Herd> herds;
    /// Countdown length in seconds.
    float countdown;
    /// The ground (waypoint group) the level's animals roam; must match the level plan.
    int ground;
    /// The rifle stands `firingDistance` metres from the ground's centre, in the direction
    /// `firingBearing` (degrees clockwise from +z), facing the centre.
    float firingBearing;
    float firingDistance;
};

/// Levels 1 to 12 (index = level - 1). Levels 1-4 deer, 5 cape buffalos, 6 rhinoceros,
/// 7-12 mixed herds that grow with the level and together use every species.
const std::array<Level, kLevelCount>& Levels();
/// How many animals a level's herds add up to.
int AnimalCount(const Level& level);

struct Rifle {
    std::string_view name;
    /// Field of view of each zoom step (degrees) and the resting field of view.
    std::vector<float> zoomSteps;
    float restingFov;
    /// Half-width of the random spread, thousandths.
    int spread;
    int clipSize;
    /// Seconds after a shot before the bolt may be worked, and the bolt and reload clip lengths.
    float cooldown, boltSeconds, reloadSeconds;
    /// Minimum seconds between shots.
    float fireRate;
    /// Recoil handed to the controller per shot.
    float kick;
    float mouseSensitivity;
    /// Model: stock and metal colours, barrel length (m), scope length (m).
    Color stock, metal;
    float barrelLength, scopeLength;
};

/// Rifles 1 to 4 in store order (index = rifle - 1).
const std::array<Rifle, kRifleCount>& Rifles();

struct Bullets {
    /// The normal bullet: muzzle velocity (m/s), gravity multiplier, damage and push.
    float speed, gravityScale;
    int damage, hitForce;
    /// Seconds of game time a fired bullet object lives.
    float lifeTime;
    /// The slow bullet's mass: with the constant forward force it sets how fast the kill
    /// shot crosses the ground (kg).
    float slowBulletMass;
    /// Game-time seconds of the action camera's flight clip and of its two part releases.
    float flightSeconds, releasePart1, releasePart2;
};
const Bullets& BulletTuning();

struct Points {
    int head, body, leg;
};
const Points& ZonePoints();

struct World {
    /// Terrain size (m): width, height of a full sample, length; centred on the origin.
    Vector3 size;
    int heightmapResolution;
    std::uint64_t seed;
    /// Height (0..1 of size.y) of the flat hunting grounds, and the hills' range beyond them.
    float flatHeight, hillHeight;
    /// Ground is flat within flatRadius of a ground's centre, then rises into hills over blend.
    float flatRadius, blend;
    /// Trees: one candidate per `treeSpacing` metres, kept with these chances by region.
    float treeSpacing, jungleTrees, savannaTrees, otherTrees;
    /// Obstacles around each ground, between these radii.
    int rocksPerGround;
    float rockInner, rockOuter;
    /// Free sight lines: no scenery within this many metres of the line from a firing
    /// position to its ground's centre, growing to `sightClearanceFar` at the centre.
    float sightClearanceNear, sightClearanceFar;
    /// Seconds between two typed letters of the briefing.
    float letterPause;
};
const World& WorldPlan();

}  // namespace quarry::hunt_plan
