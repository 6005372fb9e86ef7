#pragma once
// One-shot particle bursts for impacts, muzzles and blasts, shared by the hunt and the range.
#include "platform/core/Color.h"
#include "platform/render/ParticleSystem.h"

namespace quarry {

class GameObject;

/// Adds a burst of `count` particles to `go` that plays once and then goes quiet, fading
/// out over each particle's life.
ParticleSystem& Burst(GameObject& go, int count, MinMaxFloat lifetime, MinMaxFloat speed, MinMaxFloat size, Color color,
                      float gravity, ParticleShape shape, float angle = 25);

}  // namespace quarry
