#pragma once
// Seedable random numbers with the engine's range conventions. The generator is PCG32
// (64-bit state, 32-bit output) and every draw is integer arithmetic or one float
// division, so a seed gives the same sequence on every platform and standard library.
#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace quarry {

/// One independent random sequence. Cheap to copy; copying forks the sequence.
class RandomSource {
public:
    /// The seed the process-wide source starts with.
    static constexpr std::uint64_t kDefaultSeed = 0x5eed5eedu;

    constexpr explicit RandomSource(std::uint64_t seed = kDefaultSeed) { Seed(seed); }

    /// Restarts the sequence from `seed`.
    constexpr void InitState(std::uint64_t seed) { Seed(seed); }
    /// The whole generator state; setState(state()) resumes the same sequence.
    std::uint64_t state() const { return state_; }
    /// Every 64-bit value is a valid state.
    void setState(std::uint64_t s) { state_ = s; }

    /// The next raw 32-bit output.
    constexpr std::uint32_t NextUInt() {
        std::uint64_t old = state_;
        state_ = old * kMultiplier + kIncrement;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    /// A uniform integer in [min, max): max is excluded; returns min when max <= min.
    int Range(int min, int max) {
        if (max <= min) return min;
        auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
    }

    /// A uniform float in [min, max], both ends included; the arguments may come in either order.
    float Range(float min, float max) {
        float t = value();
        // Double arithmetic keeps (max - min) finite for any pair of finite floats.
        auto r = static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * t);
        float lo = min < max ? min : max, hi = min < max ? max : min;
        return r < lo ? lo : (r > hi ? hi : r);
    }

    /// A uniform float in [0, 1], both ends included (2^24 evenly spaced values).
    float value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

    /// A uniform point in the unit disc (boundary included).
    Vector2 insideUnitCircle();
    /// A uniform point in the unit ball (boundary included).
    Vector3 insideUnitSphere();
    /// A uniform point on the unit sphere.
    Vector3 onUnitSphere();
    /// A uniformly distributed rotation.
    Quaternion rotation();

private:
    // The reference PCG32 multiplier and the increment of its stream 54, so the raw
    // sequence can be checked against the published reference outputs.
    static constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
    static constexpr std::uint64_t kIncrement = (54ull << 1u) | 1u;

    constexpr void Seed(std::uint64_t seed) {
        state_ = 0;
        NextUInt();
        state_ += seed;
        NextUInt();
    }

    /// Unbiased integer in [0, bound), bound > 0 (multiply-and-reject).
    std::uint32_t Below(std::uint32_t bound) {
        std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * bound;
        auto low = static_cast<std::uint32_t>(m);
        if (low < bound) {
            std::uint32_t threshold = (0u - bound) % bound;
            while (low < threshold) {
                m = static_cast<std::uint64_t>(NextUInt()) * bound;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return static_cast<std::uint32_t>(m >> 32u);
    }

    std::uint64_t state_ = 0;
};

/// The process-wide random sequence that game code draws from.
struct Random {
    /// Restarts the shared sequence from `seed` (the command line's --seed, a replay's seed).
    static void InitState(std::uint32_t seed);
    /// Restarts the shared sequence from the program-start seed.
    static void ResetForTests();
    static std::uint64_t state();
    static void setState(std::uint64_t s);

    /// Integer in [min, max): max excluded; min when max <= min.
    static int Range(int min, int max) { return source().Range(min, max); }
    /// Float in [min, max], both ends included.
    static float Range(float min, float max) { return source().Range(min, max); }
    /// Float in [0, 1], both ends included.
    static float value() { return source().value(); }
    static Vector2 insideUnitCircle() { return source().insideUnitCircle(); }
    static Vector3 insideUnitSphere() { return source().insideUnitSphere(); }
    static Vector3 onUnitSphere() { return source().onUnitSphere(); }
    static Quaternion rotation() { return source().rotation(); }

    /// The shared source itself, for code that wants to save or fork it.
    static RandomSource& source() { return shared_; }

private:
    static RandomSource shared_;
};

}  // namespace quarry
