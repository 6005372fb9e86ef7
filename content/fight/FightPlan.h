#pragma once
// The range fight's designer tables: the waves (where each waits, how wide it wakes, what
// it sends), the point the riflemen make for, the route the bot walks from wave to wave,
// and the rounds the player carries.
#include <span>

#include "content/fight/SoldierWaves.h"
#include "platform/core/Vector.h"

namespace quarry::fight_plan {

/// What a wave sends: riflemen, sentries or both (drawn at random for each soldier).
enum class Kinds { Riflemen, Sentries, Mixed };

struct FightWave {
    fight::Wave wave;
    Kinds kinds = Kinds::Riflemen;
};

/// The waves, nearest first. The first wakes where the player starts; the others as the
/// player comes their way.
std::span<const FightWave> Waves();

/// Where the riflemen walk until the player is near: the middle of the range.
inline constexpr Vector3 kRiflemenWaypoint{0, 0, 14};
/// The riflemen chase from this distance and never stand to fire on sight: one latched at
/// the edge of its sight would stand there for good instead of coming on.
inline constexpr float kRiflemanChase = 28;

/// The bot's route: it leaves a point only when no soldier is alive and every wave that is
/// awake has sent all of its soldiers.
std::span<const Vector3> BotRoute();

/// The rifle's reserve in the fight (the training range carries 48).
inline constexpr int kFightReserve = 96;

}  // namespace quarry::fight_plan
