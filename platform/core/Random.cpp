#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Statics.h"

namespace quarry {

// Rejection sampling rather than trigonometry or cube roots: only +, *, / and sqrt,
// which are exact to the last bit on every platform, so the points stay reproducible.

Vector2 RandomSource::insideUnitCircle() {
    for (;;) {
        float x = value() * 2.0f - 1.0f, y = value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Vector3 RandomSource::insideUnitSphere() {
    for (;;) {
        Vector3 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomSource::onUnitSphere() {
    for (;;) {
        Vector3 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        float sq = p.sqrMagnitude();
        // Points very near the centre have no reliable direction.
        if (sq <= 1.0f && sq > 1e-6f) return p / std::sqrt(sq);
    }
}

Quaternion RandomSource::rotation() {
    // Two points in the unit disc give a uniform point on the 4D unit sphere.
    float x1, y1, s1, x2, y2, s2;
    do {
        x1 = value() * 2.0f - 1.0f;
        y1 = value() * 2.0f - 1.0f;
        s1 = x1 * x1 + y1 * y1;
    } while (s1 >= 1.0f);
    do {
        x2 = value() * 2.0f - 1.0f;
        y2 = value() * 2.0f - 1.0f;
        s2 = x2 * x2 + y2 * y2;
    } while (s2 >= 1.0f || s2 <= 1e-6f);
    float f = std::sqrt((1.0f - s1) / s2);
    return Quaternion{x1, y1, x2 * f, y2 * f}.normalized();
}

constinit RandomSource Random::shared_{RandomSource::kDefaultSeed};

void Random::InitState(std::uint32_t seed) { shared_.InitState(seed); }
void Random::ResetForTests() { shared_.InitState(RandomSource::kDefaultSeed); }
// A test or a fresh run in the same process starts from the program-start sequence.
QUARRY_SHARED_STATICS(Random, [] { Random::ResetForTests(); });
std::uint64_t Random::state() { return shared_.state(); }
void Random::setState(std::uint64_t s) { shared_.setState(s); }

}  // namespace quarry
