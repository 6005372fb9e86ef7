// Scalar helpers, rotations, matrices and the small geometry types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Mathf.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace quarry {
namespace {

// Checks the maths types against hand-worked values and against each other, within tolerances
// because float results are rounded. The helpers return assertion results that say what differed:
// vectors are compared by the length of their difference, rotations by what they do to the three
// axes, and matrices element by element. The groups lean on one another: the quaternion tests use
// DeltaAngle to compare angles that wrap, and the matrix tests build on Quaternion::Euler.
// Throughout, x is right, y is up and z is forward, in a left-handed system.
std::string Str(Vector3 v) {
    // %g needs about 12 characters for a float such as -1.17549e-38, so three of them with the
    // punctuation fit well within 96.
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

::testing::AssertionResult Near(Vector3 got, Vector3 want, float tol = 1e-4f) {
    // Written as "<=" so that a NaN in either vector makes the comparison false and is reported as
    // a failure.
    if ((got - want).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

// Two quaternions are the same rotation when they move every axis alike (q and -q included).
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-4f) {
    // A rotation is linear, so agreeing on these three axes means agreeing on every vector.
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        if ((a * axis - b * axis).magnitude() > tol)
            return ::testing::AssertionFailure()
                   << "axis " << Str(axis) << " goes to " << Str(a * axis) << " vs " << Str(b * axis);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol = 1e-4f) {
    // The tolerance is absolute and applies to each element, with 1 expected on the diagonal and 0
    // elsewhere.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > tol)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << m(r, c);
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Mathf

TEST(Mathf, AngleStepAndRoundingHelpers) {
    struct Case {
        const char* what;
        float got, want;
    };
    // Angle differences lie above -180 and up to +180: from 10 to 350 is 340, which becomes -20.
    // LerpAngle does not wrap its result, so halfway from 350 to 10 is 350 + 10 = 360. Repeat(-10,
    // 360) gives 350 because it rounds the quotient down, not towards zero. PingPong(3, 2) has
    // passed the top by 1 and is back at 1. Round sends halves to the even neighbour, so 2.5 gives
    // 2, where RoundAwayFromZero gives 3.
    const Case cases[] = {
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(0, 180) stays +180", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(0, -180) is +180", Mathf::DeltaAngle(0, -180), 180},
        {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0, 540), 180},
        {"DeltaAngle(720, 30)", Mathf::DeltaAngle(720, 30), 30},
        {"DeltaAngle(-170, 170)", Mathf::DeltaAngle(-170, 170), -20},
        {"MoveTowards short step", Mathf::MoveTowards(0, 10, 3), 3},
        {"MoveTowards lands on target", Mathf::MoveTowards(0, 10, 20), 10},
        {"MoveTowards downwards", Mathf::MoveTowards(5, -5, 2), 3},
        {"MoveTowardsAngle across 0", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle reaches target", Mathf::MoveTowardsAngle(350, 10, 30), 10},
        {"LerpAngle across 0", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"Repeat above", Mathf::Repeat(370, 360), 10},
        {"Repeat negative", Mathf::Repeat(-10, 360), 350},
        {"Repeat exact multiple", Mathf::Repeat(720, 360), 0},
        {"Repeat small negative fraction", Mathf::Repeat(-0.25f, 1), 0.75f},
        {"PingPong rising", Mathf::PingPong(1.5f, 2), 1.5f},
        {"PingPong falling", Mathf::PingPong(3, 2), 1},
        {"Lerp clamps t", Mathf::Lerp(0, 10, 2), 10},
        {"InverseLerp of an empty range", Mathf::InverseLerp(5, 5, 7), 0},
        {"Round(0.5) to even", Mathf::Round(0.5f), 0},
        {"Round(1.5) to even", Mathf::Round(1.5f), 2},
        {"Round(2.5) to even", Mathf::Round(2.5f), 2},
        {"Round(-2.5) to even", Mathf::Round(-2.5f), -2},
        {"RoundToInt(3.5) to even", static_cast<float>(Mathf::RoundToInt(3.5f)), 4},
        {"RoundToInt(-0.5) to even", static_cast<float>(Mathf::RoundToInt(-0.5f)), 0},
        {"RoundAwayFromZero(0.5)", Mathf::RoundAwayFromZero(0.5f), 1},
        {"RoundAwayFromZero(1.5)", Mathf::RoundAwayFromZero(1.5f), 2},
        {"RoundAwayFromZero(2.5)", Mathf::RoundAwayFromZero(2.5f), 3},
        {"RoundAwayFromZero(-2.5)", Mathf::RoundAwayFromZero(-2.5f), -3},
        {"FloorToInt(-0.5)", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1},
        {"CeilToInt(-0.5)", static_cast<float>(Mathf::CeilToInt(-0.5f)), 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(Mathf, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
    // SmoothDamp updates velocity through its argument, so the same variable has to be passed on
    // every frame and start at 0 for a value at rest.
    float x = 0, velocity = 0;
    const float dt = 1.0f / 60.0f;
    // 240 frames at 1/60 s are 4 seconds, over thirteen times the smoothing time of 0.3, which is
    // ample to settle within 0.01.
    for (int frame = 0; frame < 240; ++frame) {
        float before = x;
        x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, dt);
        ASSERT_GE(x, before) << "frame " << frame;
        ASSERT_LE(x, 10.0f) << "frame " << frame;
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);

    float y = 0, v = 0;
    // At 5 units a second for half a second, y can cover only about 2.5 of the 100 units, so the
    // speed cap governs the whole run.
    for (int frame = 0; frame < 30; ++frame) {
        float before = y;
        y = Mathf::SmoothDamp(y, 100.0f, v, 0.1f, dt, 5.0f);
        // One frame may add at most 5/60, about 0.083; the factor 1.01 allows for rounding.
        ASSERT_LE(y - before, 5.0f * dt * 1.01f) << "frame " << frame;
    }
}

// ---------------------------------------------------------------------------------------------
// Quaternion

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    struct Case {
        Vector3 euler, in, out;
    };
    // The last two rows tell the orders apart. With pitch first, forward goes down and yaw about
    // the vertical leaves it there; yaw first would end at right. With roll first, right goes up
    // and pitch carries up to forward; pitch first would end at up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},  // pitch before yaw
        {{90, 0, 90}, Vector3::right(), Vector3::forward()}, // roll before pitch
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << Str(c.euler);
}

TEST(Quaternion, EulerAnglesRoundTripIncludingNearThePoles) {
    struct Case {
        Vector3 euler;
        bool anglesComparable;  // at the poles, and past them, only the rotation is unique
    };
    // At a pitch of ±90, yaw and roll turn about the same line, so many pairs give one rotation. A
    // pitch past 90 has a twin within range: (180, 20, 10) is the same rotation as (0, 200, 190).
    const Case cases[] = {
        {{0, 0, 0}, true},          {{30, 45, 60}, true},        {{-30, 200, 10}, true},
        {{10, -170, -90}, true},    {{80, 300, 350}, true},
        // Close to the poles the pitch must not snap to 90 (a look that clamps at 89.5 relies on it).
        {{89.5f, 30, 20}, true},    {{-89.5f, 120, -40}, true},  {{89.95f, 10, 70}, true},
        {{90, 30, 0}, false},       {{-90, 0, 45}, false},       {{90, 250, 60}, false},
        {{180, 20, 10}, false},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Vector3 back = q.eulerAngles();
        // Each angle must lie in 0 to 360 with 360 excluded. A tiny negative angle can break this,
        // since adding 360 to it in float rounds to exactly 360.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << Str(c.euler);
            EXPECT_LT(back[i], 360.0f) << Str(c.euler);
        }
        // Holds for every row, the poles included, because it compares the rotations and not the
        // angles.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << Str(c.euler) << " came back as " << Str(back);
        // Angles are compared through DeltaAngle because -30 comes back as 330, which is the same
        // angle.
        if (c.anglesComparable) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Mathf::DeltaAngle(back[i], c.euler[i]), 0.0f, 0.01f) << Str(c.euler) << " axis " << i;
        }
    }
}

TEST(Quaternion, AngleAxisTurnsByTheLeftHandRule) {
    struct Case {
        float angle;
        Vector3 axis, in, out;
    };
    // The sine and cosine of 45 degrees, about 0.7071.
    const float h = std::sqrt(0.5f);
    // A positive turn about up takes forward to right, which fixes the handedness. A zero axis
    // gives no direction to turn about, so the expected result is no turn at all.
    const Case cases[] = {
        {90, Vector3::up(), Vector3::forward(), Vector3::right()},
        {-90, Vector3::up(), Vector3::forward(), Vector3::left()},
        {180, Vector3::up(), Vector3::forward(), Vector3::back()},
        {90, Vector3::right(), Vector3::forward(), Vector3::down()},
        {90, Vector3::forward(), Vector3::right(), Vector3::up()},
        {45, {0, 5, 0}, Vector3::forward(), {h, 0, h}},  // axis need not be unit length
        {30, Vector3::zero(), Vector3::forward(), Vector3::forward()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.angle, c.axis) * c.in, c.out)) << c.angle << " about " << Str(c.axis);
}

TEST(Quaternion, LookRotationFacesTheDirectionWithUpKeptUp) {
    // The last two directions are parallel to the up vector, where a cross product with up
    // vanishes and cannot supply the sideways axis.
    const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, -2, 0.5f}, {0, 1, 0}, {0, -1, 0}};
    for (Vector3 d : dirs) {
        Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized())) << Str(d);
        Vector3 up = q * Vector3::up();
        // Up must be perpendicular to the view even when looking straight up or down, where its
        // exact direction is left open.
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-4f) << Str(d);
        // Skips only the two vertical directions, since there up cannot point upwards and "level"
        // picks no single right vector.
        if (std::fabs(d.normalized().y) < 0.99f) {
            EXPECT_GT(up.y, 0.0f) << Str(d);
            EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-4f) << "right stays level for " << Str(d);
        }
    }
    // A zero vector has no direction to face; the expected result is exactly the identity, not
    // merely something close.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationCarriesOneDirectionOntoAnother) {
    struct Case {
        Vector3 from, to;
    };
    // For opposite vectors the cross product is zero, so the turning axis must come from
    // elsewhere. Any perpendicular axis serves, so the test checks only where "from" lands.
    // Lengths may differ, as with up and (0, 3, 0).
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3::up(), {1, 1, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}},             {Vector3::forward(), Vector3::back()},  // opposite
        {Vector3::right(), Vector3::left()},    {Vector3::up(), {0, 3, 0}},             // same direction
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // The dot product of a quaternion with itself is its squared length, so this asks for a
        // unit result in the degenerate cases too.
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << Str(c.from) << " -> " << Str(c.to);
    }
}

TEST(Quaternion, SlerpTakesTheShortArcAndClampsT) {
    Quaternion a = Quaternion::identity(), b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::up())));
    // t = 2 is clamped to 1 and stops at b, while the unclamped form below carries on to twice the
    // 90 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up())));
    // 10 and 350 degrees are 20 apart through 0, not 340 through 180.
    Quaternion mid = Quaternion::Slerp(Quaternion::AngleAxis(10, Vector3::up()), Quaternion::AngleAxis(350, Vector3::up()), 0.5f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::identity()));
    // Nearly equal rotations take the linear path and must stay normalised.
    Quaternion close = Quaternion::Slerp(a, Quaternion::AngleAxis(0.5f, Vector3::right()), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(close, close), 1.0f, 1e-5f);
    // Half of the 0.5 degree turn; the linear path must still give the right angle, not just a
    // unit length.
    EXPECT_TRUE(SameRotation(close, Quaternion::AngleAxis(0.25f, Vector3::right())));
}

TEST(Quaternion, InverseUndoesARotation) {
    // The third value has a squared length of 0.04 + 0.16 + 0.36 + 2.56 = 3.12, so its conjugate
    // alone is not its inverse; that also takes a division by 3.12.
    const Quaternion qs[] = {Quaternion::Euler(30, 45, 60), Quaternion::AngleAxis(170, {1, -2, 0.5f}),
                             Quaternion{0.2f, 0.4f, -0.6f, 1.6f}};  // not unit length
    for (const Quaternion& q : qs) {
        EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity()));
        // Vectors are turned with the normalised copy, because the formula for rotating a vector
        // assumes unit length.
        Quaternion u = q.normalized();
        Vector3 v{1, 2, 3};
        EXPECT_TRUE(Near(Quaternion::Inverse(u) * (u * v), v));
    }
    // Angle reports degrees, not radians.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(70, Vector3::up())), 70.0f, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Matrix4x4

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
    // Filled in by hand to get shear and a bottom row that scale, rotation and translation cannot
    // produce. Its determinant is 1.91, so an inverse exists, but shortcuts that assume a rigid or
    // affine matrix would get it wrong.
    Matrix4x4 sheared = Matrix4x4::identity();
    sheared(0, 1) = 0.7f;
    sheared(2, 0) = -1.3f;
    sheared(3, 2) = 0.25f;  // a projective row as well
    sheared(1, 3) = 4.0f;
    const Matrix4x4 ms[] = {
        Matrix4x4::identity(),
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, 1}),
        Matrix4x4::TRS({-5, 0.5f, 12}, Quaternion::Euler(-80, 200, 5), {2, 0.5f, 3}),
        Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 45, 0), {-1, 1, 1}),  // mirrored
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50),
        sheared,
    };
    for (std::size_t i = 0; i < std::size(ms); ++i) {
        Matrix4x4 inv;
        // Fatal, since inv holds nothing worth multiplying when the inversion fails.
        ASSERT_TRUE(ms[i].Invert(inv)) << "matrix " << i;
        // Multiplying in both orders checks the inverse from each side. The tolerance is wider
        // than the default because elements of very different size, as in the perspective matrix,
        // magnify rounding.
        EXPECT_TRUE(NearIdentity(inv * ms[i], 1e-3f)) << "matrix " << i;
        EXPECT_TRUE(NearIdentity(ms[i] * inv, 1e-3f)) << "matrix " << i;
    }
}

TEST(Matrix4x4, SingularMatrixReportsFailure) {
    // A scale of 0 along y flattens space onto a plane, so the determinant is 0 and different
    // points share an image.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 30, 0), {1, 0, 1});
    Matrix4x4 out = Matrix4x4::identity();
    EXPECT_FALSE(flat.Invert(out));
    // On failure the output keeps the value it had before the call, which is why it was set to
    // something recognisable.
    EXPECT_EQ(out, Matrix4x4::identity());
    // inverse() returns no success flag, so the zero matrix is its sign of failure.
    EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, TrsMatchesScaleThenRotateThenMove) {
    struct Case {
        Vector3 pos, euler, scale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}},
        {{1, -2, 3}, {30, 45, 60}, {2, 3, 4}},
        {{-7, 0.5f, 2}, {-60, 190, 15}, {0.5f, -1, 2}},
    };
    // The origin shows the translation by itself; the other points bring in scale and rotation.
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}, {-4, 4, 1}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.pos, q, c.scale);
        for (Vector3 p : points) {
            // Builds the expected point step by step, so a matrix composed in another order shows
            // up for the rows with uneven scale.
            Vector3 want = q * Vector3::Scale(c.scale, p) + c.pos;
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), want)) << Str(c.euler) << " point " << Str(p);
            EXPECT_TRUE(Near(m.MultiplyPoint(p), want)) << Str(c.euler) << " point " << Str(p);
            // A vector is a direction, so the position must be left out.
            EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p))) << Str(c.euler);
        }
    }
    // Column-major layout: the translation is the last column, uploaded as elements 12 to 14.
    Matrix4x4 m = Matrix4x4::TRS({4, 5, 6}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
    // Element (row, column) sits at column × 4 + row, so (0, 3) is element 12 and (1, 3) is
    // element 13.
    EXPECT_EQ(m.data()[12], 4.0f);
    EXPECT_EQ(m.data()[13], 5.0f);
    EXPECT_EQ(m.data()[14], 6.0f);
    EXPECT_EQ(m(1, 3), 5.0f);
    // The matrix also holds the scale (1, 2, 3), which rotation() has to divide out before reading
    // the angles.
    EXPECT_TRUE(SameRotation(m.rotation(), Quaternion::Euler(10, 20, 30)));
}

TEST(Matrix4x4, ProductAppliesTheRightFactorFirst) {
    // The parent moves, turns and scales, so swapping the two factors would give a different
    // result.
    Matrix4x4 parent = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Matrix4x4 child = Matrix4x4::TRS({0, 1, 1}, Quaternion::Euler(45, 0, 0), {1, 1, 1});
    Vector3 p{0.5f, 0.25f, -1};
    EXPECT_TRUE(Near((parent * child).MultiplyPoint3x4(p), parent.MultiplyPoint3x4(child.MultiplyPoint3x4(p))));
    // w = 1 makes the four-component product act on a point, translation included.
    Vector4 v{1, 2, 3, 1};
    Vector4 a = (parent * child) * v, b = parent * (child * v);
    EXPECT_TRUE(Near({a.x, a.y, a.z}, {b.x, b.y, b.z}));
}

TEST(Matrix4x4, CameraMatricesFollowOpenGlClipConventions) {
    const Vector3 camPos{5, 2, -3};
    const Quaternion camRot = Quaternion::Euler(10, 30, 0);
    const float nearZ = 0.3f, farZ = 1000, fov = 60, aspect = 16.0f / 9.0f;
    Matrix4x4 view = Matrix4x4::WorldToCamera(camPos, camRot);
    Matrix4x4 clip = Matrix4x4::Perspective(fov, aspect, nearZ, farZ) * view;
    Vector3 fwd = camRot * Vector3::forward(), right = camRot * Vector3::right(), up = camRot * Vector3::up();

    // View space looks along negative z, so a point 7 units ahead lands at z = -7 while right and
    // up keep their signs.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(camPos + fwd * 7), {0, 0, -7}));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(camPos + right * 2 + up * 3), {2, 3, 0}));

    // After the division by w, depth runs from -1 at the near plane to 1 at the far plane, as
    // OpenGL expects.
    EXPECT_NEAR(clip.MultiplyPoint(camPos + fwd * nearZ).z, -1.0f, 1e-4f);
    EXPECT_NEAR(clip.MultiplyPoint(camPos + fwd * farZ).z, 1.0f, 1e-3f);
    Vector3 ahead = clip.MultiplyPoint(camPos + fwd * 10);
    // Only x and y are checked, because perspective depth is not linear in distance.
    EXPECT_TRUE(Near({ahead.x, ahead.y, 0}, {0, 0, 0}));
    // The frustum's edges: half the vertical field of view up, and the aspect across.
    float halfH = 10 * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    // At 10 units ahead, half the height is 10 × tan 30°, about 5.77, and half the width is 16/9
    // of that, about 10.26. Both must land exactly on the edge value 1.
    Vector3 top = clip.MultiplyPoint(camPos + fwd * 10 + up * halfH);
    Vector3 side = clip.MultiplyPoint(camPos + fwd * 10 + right * (halfH * aspect));
    EXPECT_NEAR(top.y, 1.0f, 1e-4f);
    EXPECT_NEAR(side.x, 1.0f, 1e-4f);
    // A point behind the camera has negative clip w, so it gets clipped.
    Vector4 behind = clip * Vector4{camPos.x - fwd.x, camPos.y - fwd.y, camPos.z - fwd.z, 1};
    // Clip w is the distance ahead of the camera, here -1.
    EXPECT_LT(behind.w, 0.0f);

    Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50);
    // The planes are given as distances ahead, so the near one at 0.1 lies at z = -0.1 and maps to
    // -1.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, -3, -0.1f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 3, -50}), {1, 1, 1}));

    Matrix4x4 look = Matrix4x4::LookAt({1, 1, 1}, {4, 5, 1});
    // From (1, 1, 1) to (4, 5, 1) is (3, 4, 0), of length 5, so forward must become (0.6, 0.8, 0).
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::forward()), Vector3{3, 4, 0}.normalized()));
    EXPECT_TRUE(Near(look.GetPosition(), {1, 1, 1}));
}

// ---------------------------------------------------------------------------------------------
// Geometry

TEST(Geometry, RayNormalisesItsDirection) {
    Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_TRUE(Near(ray.direction, {0, 0, 1}));
    // With a unit direction the parameter is a distance: z = 3 + 2.5 = 5.5.
    EXPECT_TRUE(Near(ray.GetPoint(2.5f), {1, 2, 5.5f}));
}

TEST(Geometry, RectEdgesAreHalfOpen) {
    // The arguments are x, y, width and height, so the far edges are 10 + 30 = 40 and 20 + 40 =
    // 60.
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The lower edges belong to the rectangle and the upper ones do not, so a point on the border
    // of two adjoining rectangles falls in one of them only.
    const Case cases[] = {{{10, 20}, true}, {{25, 40}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
                          {{20, 60}, false}, {{9.99f, 30}, false}, {{25, 19.99f}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
    // A negative width puts xMax at 5, below x at 10, so no point is inside, not even 8, which
    // lies between them.
    EXPECT_FALSE(Rect(10, 10, -5, 5).Contains({8, 12}));
    // This one starts at (35, 55), so the two share the area from there to (40, 60).
    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // sharing an edge is no overlap
}

TEST(Geometry, BoundsContainGrowAndIntersect) {
    // Built from centre and size, while extents holds half the size; min and max are the centre
    // minus and plus the extents.
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(Near(b.extents, {1, 2, 3}));
    EXPECT_TRUE(Near(b.min(), {0, 0, 0}));
    EXPECT_TRUE(Near(b.max(), {2, 4, 6}));
    EXPECT_TRUE(b.Contains({2, 4, 6}));  // on a corner
    EXPECT_TRUE(b.Contains({1, 0, 3}));  // on a face
    EXPECT_FALSE(b.Contains({1, 4.01f, 3}));
    // Each coordinate is clamped by itself: 5 drops to 2, 2 stays, and -1 rises to 0.
    EXPECT_TRUE(Near(b.ClosestPoint({5, 2, -1}), {2, 2, 0}));

    Bounds grown = b;
    // Only the sides the point lies beyond move: x min to -1 and y max to 5, while z = 3 is
    // already covered.
    grown.Encapsulate(Vector3{-1, 5, 3});
    EXPECT_TRUE(Near(grown.min(), {-1, 0, 0}));
    EXPECT_TRUE(Near(grown.max(), {2, 5, 6}));
    // The added box spans 9 to 11 in x and -1 to 1 in y and z, so the union reaches (-1, -1, -1)
    // and (11, 5, 6).
    grown.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
    EXPECT_TRUE(Near(grown.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(grown.max(), {11, 5, 6}));
    Bounds inner = b;
    inner.Encapsulate(Vector3{1, 1, 1});
    // A point already inside must leave the box exactly as it was, with no drift from rounding.
    EXPECT_EQ(inner, b);

    struct Case {
        Bounds other;
        bool hits;
    };
    // The box spans 0 to 2 in x and 0 to 6 in z. A neighbour from 2 to 4 in x touches and counts
    // as a hit, unlike rectangles sharing an edge; one from 2.5 does not. The last starts at z =
    // 6.5, so a test of x and y alone would miss the gap.
    const Case cases[] = {
        {Bounds({1, 2, 3}, {1, 1, 1}), true},   // inside
        {Bounds({3, 2, 3}, {2, 2, 2}), true},   // overlapping
        {Bounds({3, 2, 3}, {2, 1, 1}), true},   // touching a face
        {Bounds({3.5f, 2, 3}, {2, 1, 1}), false},
        {Bounds({1, 2, 7}, {1, 1, 1}), false},  // apart along z only
    };
    for (const Case& c : cases) {
        // Asked both ways round, since the answer must not depend on which box is the caller.
        EXPECT_EQ(b.Intersects(c.other), c.hits) << Str(c.other.center);
        EXPECT_EQ(c.other.Intersects(b), c.hits) << Str(c.other.center);
    }
}

TEST(Geometry, PlaneRaycastReportsHitsBehindAndParallel) {
    Plane ground(Vector3{0, 2, 0}, Vector3{0, 1, 0});  // y = 1, normal not unit length
    EXPECT_TRUE(Near(ground.normal, {0, 1, 0}));
    // Height 4 above a plane at y = 1 gives 3. Without normalising the length-2 normal, the result
    // would be 6.
    EXPECT_NEAR(ground.GetDistanceToPoint({5, 4, -2}), 3.0f, 1e-5f);
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // The diagonal ray climbs 1/√2 per unit of distance and so meets y = 1 after √2. With the
    // plane behind, enter still reports the signed distance -1; a parallel ray reports 0.
    const Case cases[] = {
        {Ray({0, 0, 0}, {0, 1, 0}), true, 1},
        {Ray({0, 5, 0}, {0, -3, 0}), true, 4},
        {Ray({0, 0, 0}, {1, 1, 0}), true, std::sqrt(2.0f)},
        {Ray({0, 0, 0}, {0, -1, 0}), false, -1},  // plane behind the ray
        {Ray({0, 0, 0}, {1, 0, 0}), false, 0},    // parallel
    };
    for (const Case& c : cases) {
        // 123 is none of the expected values, so a Raycast that left enter unset on a miss would
        // be noticed.
        float enter = 123;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hit) << Str(c.ray.direction);
        EXPECT_NEAR(enter, c.enter, 1e-5f) << Str(c.ray.direction);
        // Only a hit gives a distance that leads to a point on the plane, so misses skip this
        // check.
        if (c.hit) {
            EXPECT_NEAR(c.ray.GetPoint(enter).y, 1.0f, 1e-5f);
        }
    }
    // The order of the three points decides which way the normal faces; swapping the last two
    // would turn it downwards and make GetSide below false.
    Plane tri({0, 0, 0}, {0, 0, 1}, {1, 0, 0});  // Cross(forward, right) points up
    EXPECT_TRUE(Near(tri.normal, {0, 1, 0}));
    EXPECT_TRUE(tri.GetSide({0, 1, 0}));
    // The closest point is reached along the normal, so only y changes, from 7 to 0.
    EXPECT_TRUE(Near(tri.ClosestPointOnPlane({3, 7, 2}), {3, 0, 2}));
}

}  // namespace
}  // namespace quarry
