#pragma once
// Gradient noise for flicker, sway and other organic variation.

namespace quarry {

/// 2D Perlin noise: smooth (C2), deterministic, centred on 0.5 and always within [0, 1].
/// It is exactly 0.5 at integer lattice points and repeats every 256 units on each axis.
/// Non-finite coordinates give 0.5.
float PerlinNoise(float x, float y);

}  // namespace quarry
