/*
 * Holds the range's layout as compile-time tables and hands them out as read-only spans. The
 * tables have static storage, so a span stays valid for the whole run and a caller need not copy
 * it. The platform and beam rows take their place and size from the header's constants, so
 * whatever else is built from those constants lines up with them.
 */
#include "content/range/RangePlan.h"

#include <array>

namespace quarry::range_plan {
namespace {

constexpr Color kConcrete{0.62f, 0.62f, 0.6f, 1};
constexpr Color kDirt{0.45f, 0.36f, 0.25f, 1};
constexpr Color kWood{0.55f, 0.38f, 0.2f, 1};
constexpr Color kMetal{0.42f, 0.45f, 0.5f, 1};

// The ground's top is y = 0: centre -0.5 plus half the height of 1. The slabs meet at z = 0, and
// the north wall's inner face, 44.5 - 0.5 = 44, stands on the dirt's edge. The posts do not follow
// the beam's constants: their height 1.9 is the beam's top, 1.75 + 0.15, so moving the beam means
// changing them too.
constexpr std::array kBlocks{
    Block{"GroundDirt", "dirt", {0, -0.5f, 22}, {44, 1, 44}, kDirt},
    Block{"GroundConcrete", "concrete", {0, -0.5f, -5}, {44, 1, 10}, kConcrete},
    Block{"WallWest", "concrete", {-22.5f, 2, 17}, {1, 4, 54}, kConcrete},
    Block{"WallEast", "concrete", {22.5f, 2, 17}, {1, 4, 54}, kConcrete},
    Block{"WallSouth", "concrete", {0, 2, -10.5f}, {46, 4, 1}, kConcrete},
    Block{"WallNorth", "concrete", {0, 2, 44.5f}, {46, 4, 1}, kConcrete},
    Block{"Platform", "concrete", kPlatformCentre, kPlatformSize, Color{0.5f, 0.52f, 0.55f, 1}},
    Block{"Beam", "wood", kBeamCentre, kBeamSize, kWood},
    Block{"BeamPostLeft", "wood", {-1.65f, 0.95f, 6}, {0.3f, 1.9f, 0.4f}, kWood},
    Block{"BeamPostRight", "wood", {1.65f, 0.95f, 6}, {0.3f, 1.9f, 0.4f}, kWood},
};

// Each centre is half the panel's height above the ground, so a new height needs a new centre.
constexpr std::array kPanels{
    Block{"PanelConcrete", "concrete", {-9, 1.25f, 34}, {2.4f, 2.5f, 0.5f}, kConcrete},
    Block{"PanelDirt", "dirt", {-6, 1.25f, 34}, {2.4f, 2.5f, 0.5f}, kDirt},
    Block{"PanelMetal", "metal", {-3, 1.25f, 34}, {2.4f, 2.5f, 0.5f}, kMetal},
    Block{"PanelWood", "wood", {0, 1.25f, 34}, {2.4f, 2.5f, 0.5f}, kWood},
    Block{"PanelWater", "water", {3, 0.4f, 33}, {2.4f, 0.8f, 1.6f}, Color{0.2f, 0.4f, 0.7f, 1}},
    Block{"PanelGlass", "glass", {6, 1.25f, 34}, {2.4f, 2.5f, 0.15f}, Color{0.7f, 0.85f, 0.9f, 1}},
    Block{"PanelFlesh", "flesh", {9, 1.1f, 34}, {1.2f, 2.2f, 0.6f}, Color{0.85f, 0.55f, 0.5f, 1}},
};

// Two by the path to push, one behind the barrels for their blasts to throw.
constexpr std::array kLooseCrates{Vector3{4, 0.5f, 3}, Vector3{5.3f, 0.5f, 3}, Vector3{-14.6f, 0.5f, 15.4f}};
constexpr std::array kCrates{Vector3{-8, 0.5f, 4}, Vector3{-9.6f, 0.5f, 5}};
constexpr std::array kBarrels{Vector3{-12, 0.6f, 16}, Vector3{-13.4f, 0.6f, 17}, Vector3{-11.6f, 0.6f, 18}};
constexpr std::array kTargets{Vector3{-4, 0, 18}, Vector3{-1, 0, 22}, Vector3{2.5f, 0, 20}};

}  // namespace

std::span<const Block> Blocks() { return kBlocks; }
std::span<const Block> SurfacePanels() { return kPanels; }
std::span<const Vector3> LooseCrates() { return kLooseCrates; }
std::span<const Vector3> Crates() { return kCrates; }
std::span<const Vector3> Barrels() { return kBarrels; }
std::span<const Vector3> Targets() { return kTargets; }

}  // namespace quarry::range_plan
