// Random ranges and reproducibility, Perlin noise, and curve evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"

namespace quarry {
namespace {

// Checks random draws, Perlin noise and animation curves in three independent groups, with exact
// values where a result is fixed and tolerances where it is statistical or rounded. Sampling tests
// use their own RandomSource with a constant seed, so a failure repeats on every run; the shared
// Random is touched in one test that also resets it. StateGiving forces chosen raw outputs, and
// FromPoints builds curves through AddKey so that tangents come from neighbouring keys. The two
// constants here serve as bad input and, for curve tangents, infinity also marks a step.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A generator state whose next raw output is `out` with no rotation, found by undoing
// the output permutation; lets a test reach the ends of the float ranges on purpose.
std::uint64_t StateGiving(std::uint32_t out) {
    // The output is read from bits 27 to 58 of the mixed state, so the wanted value goes there and
    // the low 27 bits can stay 0.
    std::uint64_t t = static_cast<std::uint64_t>(out) << 27u;  // bits 59..63 stay 0: no rotation
    // Inverts x ^ (x >> 18) by repeating the shift until it would pass 64 bits (the next is 72).
    // For out = 1, t is 2^27 and the state 2^27 + 2^9; mixing it again cancels 2^9 and leaves
    // 2^27, which shifts down to 1.
    return t ^ (t >> 18u) ^ (t >> 36u) ^ (t >> 54u);
}

// ---------------------------------------------------------------------------------------------
// Random

TEST(Random, RawSequenceMatchesThePublishedReference) {
    // Seed 42 on stream 54: the first outputs printed by the generator's reference demo.
    RandomSource r(42);
    const std::uint32_t want[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    // Order matters as much as the values: a change to seeding or stepping would alter every
    // sequence reproduced from a seed.
    for (std::uint32_t w : want) EXPECT_EQ(r.NextUInt(), w);
}

TEST(Random, IntegerRangeExcludesMax) {
    struct Case {
        int min, max;
    };
    // The last case spans 4294967295 values, which does not fit in an int, so a width computed as
    // a signed max - min would overflow.
    const Case cases[] = {{0, 1}, {-3, 3}, {5, 6}, {0, 10}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2},
                          {INT_MIN, INT_MAX}};
    RandomSource r(1);
    for (const Case& c : cases) {
        long long lowest = LLONG_MAX, highest = LLONG_MIN;
        for (int i = 0; i < 20000; ++i) {
            int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            lowest = std::min<long long>(lowest, v);
            highest = std::max<long long>(highest, v);
        }
        // The subtraction is widened first, since the full range would overflow int. With at most
        // 10 values and 20000 draws, missing either end is practically impossible; wide spans
        // cannot promise that.
        if (static_cast<long long>(c.max) - c.min <= 10) {  // small spans: every value turns up
            EXPECT_EQ(lowest, c.min);
            EXPECT_EQ(highest, c.max - 1LL);
        }
    }
    // An empty or reversed range gives min.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 3), 7);
}

TEST(Random, IntegerRangeIsUniform) {
    RandomSource r(2);
    std::array<int, 10> counts{};
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<std::size_t>(r.Range(0, 10))];
    // Each value is expected 20000 times, give or take 800. The standard deviation is about 134,
    // so the limit catches a real bias without being tight.
    for (int c : counts) EXPECT_NEAR(c, draws / 10, draws / 10 * 0.04);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float min, max;
    };
    // Unlike the integer version, reversed ends are valid and cover the same interval. For the
    // widest case, max - min is 6.8e38, which is infinite as a float, so the result must be formed
    // without that difference.
    const Case cases[] = {{0, 6}, {6, 0}, {-1, 1}, {0.2f, 0.8f}, {2, 2}, {-3.4e38f, 3.4e38f}, {1e-30f, 2e-30f}};
    RandomSource r(3);
    for (const Case& c : cases) {
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        double sum = 0;
        for (int i = 0; i < 20000; ++i) {
            float v = r.Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo) << c.min << ".." << c.max;
            ASSERT_LE(v, hi) << c.min << ".." << c.max;
            sum += v;
        }
        // The width is computed in double because it can exceed the float range. For {2, 2} the
        // tolerance is 0, so every draw must be exactly 2.
        EXPECT_NEAR(sum / 20000, (static_cast<double>(lo) + hi) / 2, (static_cast<double>(hi) - lo) * 0.02);
    }
}

TEST(Random, FloatEndsAreReachable) {
    RandomSource r;
    // Drawing advances the state, so it is set again before each check. The largest raw output
    // must give exactly the upper end, with no rounding short of it or past it.
    r.setState(StateGiving(0xffffffffu));
    EXPECT_EQ(r.value(), 1.0f);
    r.setState(StateGiving(0xffffffffu));
    EXPECT_EQ(r.Range(0.2f, 0.8f), 0.8f);
    r.setState(StateGiving(0));
    EXPECT_EQ(r.value(), 0.0f);
    r.setState(StateGiving(0));
    EXPECT_EQ(r.Range(0.2f, 0.8f), 0.2f);
}

TEST(Random, PointsAndRotationsAreUniform) {
    RandomSource r(4);
    const int n = 20000;
    double ballR2 = 0, discR2 = 0, sphereY2 = 0, rotZ2 = 0, rotW4 = 0;
    // The squared sums test how points spread, but cannot see a lean to one side, since v and -v
    // have equal squares. The vector sums cover that.
    Vector3 ballMean, sphereMean, rotMean;
    for (int i = 0; i < n; ++i) {
        Vector3 b = r.insideUnitSphere();
        ASSERT_LE(b.sqrMagnitude(), 1.0f);
        ballR2 += b.sqrMagnitude();
        ballMean += b;

        Vector2 d = r.insideUnitCircle();
        ASSERT_LE(d.sqrMagnitude(), 1.0f);
        discR2 += d.sqrMagnitude();

        Vector3 s = r.onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        sphereY2 += s.y * s.y;
        sphereMean += s;

        Quaternion q = r.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // The turned forward vector does not show a twist about its own axis, so w is checked as
        // well to cover the whole rotation.
        rotW4 += static_cast<double>(q.w) * q.w * q.w * q.w;
        Vector3 f = q * Vector3::forward();
        rotZ2 += f.z * f.z;
        rotMean += f;
    }
    // Uniform in a ball: E[r^2] = 3/5; in a disc: 1/2; on a sphere each squared coordinate averages 1/3;
    // a uniform rotation is a uniform point on the 4D unit sphere, where E[w^4] = 1/8.
    EXPECT_NEAR(ballR2 / n, 0.6, 0.01);
    EXPECT_NEAR(discR2 / n, 0.5, 0.01);
    EXPECT_NEAR(sphereY2 / n, 1.0 / 3, 0.01);
    EXPECT_NEAR(rotZ2 / n, 1.0 / 3, 0.01);
    EXPECT_NEAR(rotW4 / n, 0.125, 0.005);
    // Opposite directions cancel in a uniform set, so the mean vector shrinks towards zero; for
    // 20000 points on a sphere its typical length is about 0.007.
    for (Vector3 mean : {ballMean, sphereMean, rotMean}) EXPECT_LT((mean / n).magnitude(), 0.02f);
}

TEST(Random, SeedsAndStatesReproduceSequences) {
    // The source is passed by reference, so each call continues where the last one stopped. Mixing
    // three kinds of draw means that equal lists need equal use of the state by all of them.
    auto draw = [](RandomSource& r) {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(r.Range(0, 1000)));
            out.push_back(r.Range(-5.0f, 5.0f));
            out.push_back(r.onUnitSphere().x);
        }
        return out;
    };
    RandomSource a(77), b(77), c(78);
    std::vector<float> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));

    // Saved after the first 60 values, so the copy and the restored source must both continue from
    // the middle of the sequence. InitState then has to return to the same start as the
    // constructor.
    std::uint64_t saved = a.state();
    RandomSource fork = a;
    std::vector<float> next = draw(a);
    EXPECT_EQ(next, draw(fork));
    a.setState(saved);
    EXPECT_EQ(next, draw(a));
    a.InitState(77);
    EXPECT_EQ(first, draw(a));
}

TEST(Random, SharedSourceSeedsAndResets) {
    Random::InitState(1234);
    RandomSource expected(1234);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1 << 30), expected.Range(0, 1 << 30));

    std::uint64_t saved = Random::state();
    float v = Random::value();
    Random::setState(saved);
    EXPECT_EQ(Random::value(), v);

    Random::ResetForTests();
    RandomSource fresh;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::value(), fresh.value());

    // The reset that every engine test starts with covers the shared source too.
    Random::InitState(99);
    // Equal states are enough here, because the state determines all later draws.
    SharedStatics::ResetAll();
    EXPECT_EQ(Random::state(), RandomSource().state());
}

// ---------------------------------------------------------------------------------------------
// Perlin noise

TEST(PerlinNoise, IsHalfAtLatticePoints) {
    // At whole coordinates the offset to the nearest corner is zero and the other corners have no
    // weight, so the raw noise is 0, mapped to 0.5. The points include negative, large and 255/256
    // coordinates, where cell indexing could go wrong.
    const float points[][2] = {{0, 0}, {1, 0}, {-3, 7}, {255, 256}, {1e6f, -2e6f}, {-1, -1}};
    for (const auto& p : points) EXPECT_EQ(PerlinNoise(p[0], p[1]), 0.5f) << p[0] << ", " << p[1];
}

TEST(PerlinNoise, StaysInUnitRangeAndUsesMostOfIt) {
    float lo = 1, hi = 0;
    // The uneven steps keep shifting the sample position within the cells, so the scan gets near
    // the extremes instead of repeating the same offsets.
    for (float x = -40.0f; x < 40.0f; x += 0.0731f)
        for (float y = -40.0f; y < 40.0f; y += 0.0917f) {
            float n = PerlinNoise(x, y);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    // Huge and non-finite coordinates neither crash nor leave the range.
    for (float big : {1e30f, -1e30f, 3e9f, -2147483904.0f}) {
        // 3e9 and -2147483904, the first float below INT_MIN, do not fit in an int, so a direct
        // cast to a cell index would be undefined.
        float n = PerlinNoise(big, 0.25f);
        EXPECT_GE(n, 0.0f) << big;
        EXPECT_LE(n, 1.0f) << big;
    }
    // A coordinate that is NaN or infinite has no cell, and the result is the midpoint.
    EXPECT_EQ(PerlinNoise(kNaN, 1.5f), 0.5f);
    EXPECT_EQ(PerlinNoise(0.5f, kInf), 0.5f);
}

TEST(PerlinNoise, IsContinuousIncludingAcrossCellBorders) {
    RandomSource r(5);
    const float h = 1e-3f;
    float steepest = 0;
    for (int i = 0; i < 5000; ++i) {
        float x = r.Range(-100.0f, 100.0f), y = r.Range(-100.0f, 100.0f);
        // Places x half a step before the border and x + h half a step after it. Random points
        // alone would rarely fall on both sides.
        if (i % 2 == 0) x = std::round(x) - h * 0.5f;  // straddle a vertical cell border
        float n = PerlinNoise(x, y);
        steepest = std::max(steepest, std::fabs(PerlinNoise(x + h, y) - n) / h);
        steepest = std::max(steepest, std::fabs(PerlinNoise(x, y + h) - n) / h);
    }
    // A jump in value is divided by h = 0.001, so even a break of 0.01 would show as a slope of
    // 10.
    EXPECT_LT(steepest, 3.0f);
    EXPECT_GT(steepest, 0.1f);  // and it does vary

    // The slope is continuous too: no creases along the lattice lines.
    for (int i = 0; i < 500; ++i) {
        float border = std::round(r.Range(-100.0f, 100.0f)), y = r.Range(-100.0f, 100.0f);
        // One difference ends at the border and the other starts there, so each slope comes from a
        // single cell and a crease shows as a gap between them.
        float left = (PerlinNoise(border, y) - PerlinNoise(border - h, y)) / h;
        float right = (PerlinNoise(border + h, y) - PerlinNoise(border, y)) / h;
        ASSERT_NEAR(left, right, 0.02f) << "x = " << border << ", y = " << y;
    }
}

TEST(PerlinNoise, IsDeterministicAndRowsDiffer) {
    EXPECT_EQ(PerlinNoise(0.3f, 0.7f), PerlinNoise(0.3f, 0.7f));
    // Lights sample their own row of the noise over time; neighbouring rows must not move together.
    int same = 0;
    for (int i = 1; i < 100; ++i) {
        float t = i * 0.1f;
        // Both rows are sampled at mid-cell, away from the lattice columns where the noise is
        // fixed at 0.5. A few chance crossings are allowed, fewer than 10 in 99 samples.
        if (std::fabs(PerlinNoise(0.5f, t) - PerlinNoise(3.5f, t)) < 1e-3f) ++same;
    }
    EXPECT_LT(same, 10);
}

// ---------------------------------------------------------------------------------------------
// AnimationCurve

AnimationCurve FromPoints(std::initializer_list<std::array<float, 2>> points) {
    AnimationCurve c;
    // Adding by time and value leaves the tangents to the curve, unlike the braced Keyframe lists
    // in other tests, which state their own.
    for (const auto& p : points) c.AddKey(p[0], p[1]);
    return c;
}

TEST(AnimationCurve, PassesThroughEveryKey) {
    // The curves cover the factories, stated tangents and smooth keys. The third has different
    // slopes on the two sides of time 1 (-2 in, 1 out), and a corner must still hit its key.
    const AnimationCurve curves[] = {
        AnimationCurve::Linear(0, 1, 3, -2),
        AnimationCurve::EaseInOut(1, 0, 2, 10),
        AnimationCurve{{0, 0, 0, 4}, {1, 3, -2, 1}, {4, -1, 0.5f, 0}},
        FromPoints({{0, 0}, {0.5f, 2}, {2, -1}, {3, 3}}),
    };
    for (const AnimationCurve& c : curves)
        for (const Keyframe& k : c.keys()) EXPECT_NEAR(c.Evaluate(k.time), k.value, 1e-5f) << "key at " << k.time;
}

TEST(AnimationCurve, HermiteSegmentsScaleTangentsByTheSegmentLength) {
    // Value 0 at both ends of a 2 s segment with out-slope 2: h10(0.5) * 2 s * 2 = 0.5.
    AnimationCurve bump{{0, 0, 0, 2}, {2, 0, 0, 0}};
    // Without scaling by the segment length the result would be 0.125 * 2 = 0.25.
    EXPECT_NEAR(bump.Evaluate(1), 0.5f, 1e-5f);

    AnimationCurve line = AnimationCurve::Linear(0, 0, 4, 8);
    for (float t : {0.5f, 1.0f, 2.5f, 3.9f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-4f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 10);
    // Time 0.5 is a quarter of the way: 3 * 0.0625 - 2 * 0.015625 = 0.15625, times 10.
    EXPECT_NEAR(ease.Evaluate(0.5f), 1.5625f, 1e-4f);  // 10 * smoothstep(0.25)
    EXPECT_NEAR(ease.Evaluate(1), 5.0f, 1e-4f);

    AnimationCurve flat = AnimationCurve::Constant(0, 5, 3);
    EXPECT_EQ(flat.Evaluate(2.2f), 3.0f);
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeys) {
    AnimationCurve c = AnimationCurve::Linear(1, 10, 2, 20);
    EXPECT_EQ(c.Evaluate(-100), 10.0f);
    EXPECT_EQ(c.Evaluate(0.999f), 10.0f);
    EXPECT_EQ(c.Evaluate(2), 20.0f);
    EXPECT_EQ(c.Evaluate(1e9f), 20.0f);
    // NaN has no place on the time line and yields the first key's value; a curve with no keys
    // yields 0.
    EXPECT_EQ(c.Evaluate(kNaN), 10.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    AnimationCurve single{{5, 7}};
    EXPECT_EQ(single.Evaluate(-1), 7.0f);
    EXPECT_EQ(single.Evaluate(9), 7.0f);
}

TEST(AnimationCurve, InfiniteTangentsMakeAStep) {
    AnimationCurve stepped{{0, 1, kInf, kInf}, {2, 5, kInf, kInf}};
    struct Case {
        float t, want;
    };
    // The left value holds right up to the next key, and at time 2 exactly the new key's value
    // applies.
    const Case cases[] = {{-1, 1}, {0, 1}, {1, 1}, {1.999f, 1}, {2, 5}, {3, 5}};
    for (const Case& c : cases) EXPECT_EQ(stepped.Evaluate(c.t), c.want) << "t = " << c.t;

    // Either side of the segment is enough, and minus infinity counts too.
    EXPECT_EQ((AnimationCurve{{0, 1, 0, kInf}, {2, 5, 0, 0}}).Evaluate(1.5f), 1.0f);
    // Here the step comes from the in-tangent of the right-hand key while the left key has
    // ordinary tangents.
    EXPECT_EQ((AnimationCurve{{0, 1, 0, 0}, {2, 5, -kInf, 0}}).Evaluate(1.5f), 1.0f);
    // Only the stepped segment holds: the next one is smooth again.
    AnimationCurve mixed{{0, 0, 0, kInf}, {1, 1, 0, 1}, {2, 2, 1, 0}};
    EXPECT_EQ(mixed.Evaluate(0.5f), 0.0f);
    // Between the last two keys both slopes are 1 and the value rises from 1 to 2, so the midpoint
    // lies strictly between them.
    EXPECT_GT(mixed.Evaluate(1.5f), 1.0f);
    EXPECT_LT(mixed.Evaluate(1.5f), 2.0f);
}

TEST(AnimationCurve, AddKeyKeepsKeysSortedAndRejectsClashesAndBadNumbers) {
    AnimationCurve c;
    // AddKey returns the index where the key lands: 3 goes in first at 0, 1 goes ahead of it at 0,
    // and 2 goes between them at 1.
    EXPECT_EQ(c.AddKey(3, 30), 0);
    EXPECT_EQ(c.AddKey(1, 10), 0);
    EXPECT_EQ(c.AddKey(2, 20), 1);
    // Infinite tangents are accepted because they mean a step, while a NaN tangent is refused, as
    // are non-finite times and NaN values.
    EXPECT_EQ(c.AddKey(Keyframe(4, 40, kInf, kInf)), 3);
    ASSERT_EQ(c.length(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i].time, static_cast<float>(i + 1));

    EXPECT_EQ(c.AddKey(2, 99), -1);              // a key already sits at 2
    EXPECT_EQ(c.AddKey(Keyframe(1, 5)), -1);
    EXPECT_EQ(c.AddKey(kNaN, 1), -1);
    EXPECT_EQ(c.AddKey(kInf, 1), -1);
    EXPECT_EQ(c.AddKey(5, kNaN), -1);
    EXPECT_EQ(c.AddKey(Keyframe(5, 1, kNaN, 0)), -1);
    EXPECT_EQ(c.length(), 4);
    // A refused key must not overwrite the existing one: the value at time 2 is still 20, not 99.
    EXPECT_EQ(c[1].value, 20.0f);

    // Keys given as a list are sorted too, and same-time keys after the first are dropped.
    AnimationCurve listed{{2, 1}, {0, 3}, {2, 8}, {1, 2}};
    ASSERT_EQ(listed.length(), 3);
    EXPECT_EQ(listed[0].time, 0.0f);
    // Of the two keys at time 2 the one listed first wins, so the value is 1 and not 8; sorting
    // must not swap them.
    EXPECT_EQ(listed[2].value, 1.0f);
}

TEST(AnimationCurve, SmoothKeysFollowTheirNeighboursWhateverTheOrderAdded) {
    AnimationCurve inOrder = FromPoints({{0, 0}, {1, 1}, {3, 5}, {4, 2}});
    AnimationCurve shuffled = FromPoints({{3, 5}, {0, 0}, {4, 2}, {1, 1}});
    // The comparison includes tangents, so inserting a key must also refresh the smooth keys
    // beside it, whose neighbours have changed.
    EXPECT_EQ(inOrder.keys(), shuffled.keys());

    // The neighbours are (0, 0) and (3, 5), so the slope is (5 - 0) / (3 - 0); the key's own value
    // does not enter.
    EXPECT_NEAR(inOrder[1].outTangent, 5.0f / 3.0f, 1e-5f);  // slope between the neighbours
    EXPECT_EQ(inOrder[0].outTangent, 0.0f);                   // ends are flat
    EXPECT_EQ(inOrder[3].inTangent, 0.0f);
    // No kink at an interior key: the slope just before equals the slope just after.
    const float h = 1e-3f;
    for (int i = 1; i <= 2; ++i) {
        float t = inOrder[i].time, v = inOrder[i].value;
        float before = (v - inOrder.Evaluate(t - h)) / h, after = (inOrder.Evaluate(t + h) - v) / h;
        // The tolerance leaves room for the curvature within each step of h.
        EXPECT_NEAR(before, after, 0.05f) << "key " << i;
    }
}

TEST(AnimationCurve, RemoveAndMoveKeepNeighbourTangentsCurrent) {
    AnimationCurve c = FromPoints({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    EXPECT_FALSE(c.RemoveKey(4));
    EXPECT_FALSE(c.RemoveKey(-1));
    EXPECT_TRUE(c.RemoveKey(3));
    // Comparing with a curve built afresh checks times, values and tangents together.
    EXPECT_EQ(c.keys(), FromPoints({{0, 0}, {1, 1}, {2, 0}}).keys());

    AnimationCurve m = FromPoints({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    // The key leaves index 1 and lands last, at index 3. The smooth key at time 2 now lies between
    // times 0 and 3, so its slope changes from 0 to 1/3, while the moved key keeps its stated 0.5.
    EXPECT_EQ(m.MoveKey(1, Keyframe(5, 1, 0.5f, 0.5f)), 3);
    AnimationCurve want = FromPoints({{0, 0}, {2, 0}, {3, 1}});
    want.AddKey(Keyframe(5, 1, 0.5f, 0.5f));
    EXPECT_EQ(m.keys(), want.keys());

    // Moving onto another key's time keeps the old time; bad requests change nothing.
    EXPECT_EQ(m.MoveKey(0, Keyframe(2, 9)), 0);
    // The time is refused but the rest of the new key is taken, so the value becomes 9 at time 0.
    EXPECT_EQ(m[0], Keyframe(0, 9));
    // Copied after the accepted move, so the final comparison covers just the two refused
    // requests: an index out of range and a NaN time.
    AnimationCurve before = m;
    EXPECT_EQ(m.MoveKey(7, Keyframe(1, 1)), -1);
    EXPECT_EQ(m.MoveKey(1, Keyframe(kNaN, 1)), -1);
    EXPECT_EQ(m.keys(), before.keys());
}

}  // namespace
}  // namespace quarry
