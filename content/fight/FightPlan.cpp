#include "content/fight/FightPlan.h"

#include <array>

namespace quarry::fight_plan {
namespace {

using fight::Wave;

// An area's x size is also the distance at which it wakes (from its centre).
const std::array kWaves{
    FightWave{Wave{"WaveGate", {4, 0, 26}, {32, 1, 2}, 3, 2, 3}, Kinds::Riflemen},
    FightWave{Wave{"WaveWest", {-16, 0, 28}, {10, 1, 4}, 2, 2, 3}, Kinds::Sentries},
    FightWave{Wave{"WaveFar", {16, 0, 38}, {12, 1, 3}, 3, 2, 3}, Kinds::Mixed},
};

// Round the beam and the crates, up the west side past the barrels, then east behind the
// targets towards the far corner.
constexpr std::array kRoute{Vector3{-5, 0, 0}, Vector3{-5, 0, 12}, Vector3{-10, 0, 23}, Vector3{-3, 0, 28},
                            Vector3{11, 0, 30}};

}  // namespace

std::span<const FightWave> Waves() { return kWaves; }
std::span<const Vector3> BotRoute() { return kRoute; }

}  // namespace quarry::fight_plan
