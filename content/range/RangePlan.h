#pragma once
// The training range's designer tables: where the ground, the platform and its ladder, the
// low beam, the props, the targets and the surface panels stand, and the player's tuning.
// The range faces +z from the start; the platform stands to the right, the props to the left.
#include <span>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"

namespace quarry::range_plan {

/// Physics and drawing layers of the range.
inline constexpr int kPlayerLayer = 10;
/// The held weapons' models, drawn by the weapon camera only.
inline constexpr int kWeaponLayer = 12;
/// Spent cases and thrown grenades: they ignore the player's capsule.
inline constexpr int kProjectileLayer = 13;
/// Unseen by rays (the engine's own rule for layer 2): the ladder's volume.
inline constexpr int kIgnoreRaysLayer = 2;
constexpr int Bit(int layer) { return 1 << layer; }
/// What the damage caster's rays strike: everything but the player, the weapons and the cases.
inline constexpr int kShotMask = ~(Bit(kPlayerLayer) | Bit(kWeaponLayer) | Bit(kProjectileLayer) | Bit(kIgnoreRaysLayer));

/// A static box of the range: a slab of ground, a wall, a panel.
struct Block {
    std::string_view name;
    std::string_view tag;
    Vector3 centre;
    Vector3 size;
    Color color;
};

/// The player's start (feet) and heading (degrees about y).
inline constexpr Vector3 kStart{0, 0, -4};
inline constexpr float kStartYaw = 0;

/// The raised platform: a block whose top is kPlatformTop; the ladder climbs its west face.
inline constexpr float kPlatformTop = 8;
inline constexpr Vector3 kPlatformCentre{11, kPlatformTop * 0.5f, 13};
inline constexpr Vector3 kPlatformSize{6, kPlatformTop, 6};
/// The ladder's line: from its foot on the ground to a point above the platform's edge. It
/// keeps a climber's capsule (drawn to within 5 cm of it) clear of the platform's face.
inline constexpr Vector3 kLadderFoot{7.45f, 0, 13};
inline constexpr Vector3 kLadderTop{7.45f, kPlatformTop + 0.8f, 13};
/// The ladder's trigger volume: ends a little above the platform's top, so the player
/// leaves it there and steps over the edge.
inline constexpr Vector3 kLadderVolumeCentre{7.5f, (kPlatformTop + 0.3f) * 0.5f, 13};
inline constexpr Vector3 kLadderVolumeSize{1.4f, kPlatformTop + 0.3f, 1.6f};

/// The low beam: its underside is above a crouching player and below a standing one.
inline constexpr Vector3 kBeamCentre{0, 1.75f, 6};
inline constexpr Vector3 kBeamSize{3.6f, 0.3f, 0.4f};

/// Blocks of the range: ground slabs, walls, the platform, the beam and its posts.
std::span<const Block> Blocks();
/// One panel per surface tag, in a row the player can shoot at.
std::span<const Block> SurfacePanels();

/// Props: loose crates to push, destructible crates, explosive barrels, practice targets.
std::span<const Vector3> LooseCrates();
std::span<const Vector3> Crates();
std::span<const Vector3> Barrels();
/// Practice targets: where each stands (its foot) on the ground.
std::span<const Vector3> Targets();

/// The player's tuning on the range (designer values of the controller).
struct PlayerTuning {
    float jumpHeight = 4.5f;
    /// Damage per second of fall time, and the fall time above which landing hurts: the drop
    /// from the platform lasts about 0.7 s, a jump under 0.5 s.
    float falldamage = 10;
    float falltreshold = 0.55f;
    /// The range lets the player climb from the start (the weapons also set it after a reload).
    bool canclimb = true;
};
inline constexpr PlayerTuning kPlayer{};

/// The model firearm's magazine and reserve ("12 / 48"), and the grenade throw.
inline constexpr int kRifleMagazine = 12;
inline constexpr int kRifleReserve = 48;
inline constexpr float kThrowForce = 160;
inline constexpr float kThrowDelay = 0.25f;

}  // namespace quarry::range_plan
