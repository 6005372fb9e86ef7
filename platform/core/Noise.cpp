#include "platform/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"

namespace quarry {
namespace {

// A fixed shuffle of 0..255, doubled so that perm[perm[x] + y] never needs a wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    RandomSource shuffle(0x9e3779b97f4a7c15ull);
    for (int i = 255; i > 0; --i) {
        int j = static_cast<int>(shuffle.NextUInt() % static_cast<std::uint32_t>(i + 1));
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}
constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

// Eight directions 45 degrees apart, all of length sqrt(2). With gradients no longer
// than sqrt(2) the 2D noise stays within [-1, 1], so 0.5 + 0.5 n stays within [0, 1].
constexpr float kRoot2 = 1.41421356237309505f;
constexpr float kGradX[8] = {1, -1, 1, -1, kRoot2, -kRoot2, 0, 0};
constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, kRoot2, -kRoot2};

inline float Gradient(int hash, float dx, float dy) {
    int h = hash & 7;
    return kGradX[h] * dx + kGradY[h] * dy;
}

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at the cell borders.
inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Splits a finite coordinate into its lattice cell (modulo 256) and the offset in the cell,
// in [0, 1] (1 only for tiny negatives, where both neighbouring cells agree).
inline void Split(float v, int& cell, float& offset) {
    if (std::fabs(v) < 1073741824.0f) {
        // Fast floor without a library call; floor(v) converts to float exactly.
        int i = static_cast<int>(v);
        if (v < static_cast<float>(i)) --i;
        cell = i & 255;
        offset = v - static_cast<float>(i);
    } else {
        // Floats this large are whole numbers; the cell comes from exact double arithmetic.
        double f = v;
        cell = static_cast<int>(f - 256.0 * std::floor(f / 256.0)) & 255;
        offset = 0.0f;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    int xi, yi;
    float tx, ty;
    Split(x, xi, tx);
    Split(y, yi, ty);

    int a = kPerm[xi], b = kPerm[xi + 1];
    float n00 = Gradient(kPerm[a + yi], tx, ty);
    float n10 = Gradient(kPerm[b + yi], tx - 1.0f, ty);
    float n01 = Gradient(kPerm[a + yi + 1], tx, ty - 1.0f);
    float n11 = Gradient(kPerm[b + yi + 1], tx - 1.0f, ty - 1.0f);

    float u = Fade(tx), v = Fade(ty);
    float n = Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
    // Rounding can step a hair past the bound at the extremes.
    return Mathf::Clamp01(0.5f + 0.5f * n);
}

}  // namespace quarry
