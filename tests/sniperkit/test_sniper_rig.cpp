// The rifle rig's controller: look limits, the recoil kick and the roll, sway with the
// breath hold, the gun-view camera, walking and jumping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "tests/support/SniperKitFixture.h"

namespace quarry {
namespace {

// Builds rigs for the tests and finds their pitching part. The layout is by position, so adding or
// reordering children in MakeRig changes what Holder returns.
class SniperRigTest : public testing::SniperKitTest {
protected:
    /// A rig as content lays it out: child 2 holds the scope camera; a second camera
    /// draws the rifle.
    SniperRigController& MakeRig(Vector3 at = {}, bool withController = false) {
        SniperRigController* made = nullptr;
        engine->Build([&] {
            GameObject& root = CreateGameObject("Rig");
            root.tag = "Player";
            root.transform().SetPosition(at);
            // Body and Gun carry nothing here; they take child places 0 and 1 so that Holder
            // becomes child 2.
            CreateGameObject("Body", &root.transform());
            CreateGameObject("Gun", &root.transform());
            GameObject& holder = CreateGameObject("Holder", &root.transform());
            CreateGameObject("ScopeCamera", &holder.transform()).AddComponent<Camera>();
            Camera& gunView = CreateGameObject("GunView", &holder.transform()).AddComponent<Camera>();
            if (withController) {
                auto& cc = root.AddComponent<CharacterController>();
                cc.SetRadius(0.4f);
                cc.SetHeight(1.8f);
                // A centre at 0.9 with a height of 1.8 puts the capsule's foot at the rig's
                // origin, so the rig's y is the height of its feet.
                cc.SetCenter({0, 0.9f, 0});
            }
            made = &root.AddComponent<SniperRigController>();
            made->gunViewCamera = gunView;
        });
        return *made;
    }
    static Transform& Holder(SniperRigController& rig) { return *rig.transform().GetChild(2); }
};

TEST_F(SniperRigTest, LookYawsTheRigAndPitchesTheHolderWithinItsLimits) {
    SniperRigController& rig = MakeRig();
    steps(1);
    rig.sensitivityX = 0.5f;
    rig.Look({10, 0});  // 10 units × 2 degrees × 0.5
    EXPECT_NEAR(rig.transform().eulerAngles().y, 10.0f, 1e-3f);
    EXPECT_NEAR(Holder(rig).localEulerAngles().y, 0.0f, 1e-3f) << "yaw belongs to the rig, not the holder";

    rig.Look({0, 5});  // up looks up: negative pitch
    // 5 units × 2 degrees = 10, negated. The 0.5 set above is not applied, since sensitivityX
    // scales the yaw alone.
    EXPECT_NEAR(rig.pitch(), -10.0f, 1e-4f);
    // Euler angles may come back as 350 instead of -10; DeltaAngle brings either to the signed
    // form.
    EXPECT_NEAR(Mathf::DeltaAngle(0, Holder(rig).localEulerAngles().x), -10.0f, 1e-3f);

    // Far more than the range allows, so the pitch ends exactly on the limit: looking up on
    // minPitch, looking down on maxPitch.
    rig.Look({0, 1000});
    EXPECT_FLOAT_EQ(rig.pitch(), rig.minPitch);
    rig.Look({0, -1000});
    EXPECT_FLOAT_EQ(rig.pitch(), rig.maxPitch);
    EXPECT_NEAR(Mathf::DeltaAngle(0, Holder(rig).localEulerAngles().x), rig.maxPitch, 1e-3f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every comparison and can slip through a clamp, then spoil each later sum. Look has
    // to leave both angles as they were.
    rig.Look({nan, nan});
    EXPECT_FLOAT_EQ(rig.pitch(), rig.maxPitch);
    EXPECT_NEAR(rig.transform().eulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(SniperRigTest, RecoilKicksTheViewUpThenBothSettleBackAtAnyFrameRate) {
    // The same kick watched at 30 and at 120 frames per second.
    float peak[2] = {0, 0}, after[2] = {0, 0};
    const float rates[2] = {30.0f, 120.0f};
    for (int r = 0; r < 2; ++r) {
        SniperRigController& rig = MakeRig({r * 10.0f, 0, 0});
        steps(1);
        rig.recoil = 10;  // what the rifle writes on a shot
        rig.cameraRoll = 20;
        float roll = 0;
        // 0.3 s of frames, 9 at the slow rate and 36 at the fast one. Rounding guards against a
        // product that lands just below the whole number.
        const int frames = static_cast<int>(std::lround(rates[r] * 0.3f));
        for (int i = 0; i < frames; ++i) {
            steps(1, 1.0f / rates[r]);
            // Up is negative pitch, so the strongest kick is the minimum; the roll goes positive
            // and takes the maximum.
            peak[r] = std::min(peak[r], rig.viewPitch());
            roll = std::max(roll, rig.viewRoll());
        }
        after[r] = rig.viewPitch();
        EXPECT_GT(roll, 5.0f) << "the bolt's roll shows";
        steps(static_cast<int>(rates[r] * 2.0f), 1.0f / rates[r]);
        // An exact zero means the value comes to rest and does not merely shrink towards it. The
        // view angles that follow it are given a tolerance.
        EXPECT_EQ(rig.recoil, 0.0f) << "the recoil value relaxes to rest";
        EXPECT_NEAR(rig.viewPitch(), 0.0f, 0.05f);
        EXPECT_NEAR(rig.viewRoll(), 0.0f, 0.05f);
        EXPECT_EQ(rig.pitch(), 0.0f) << "recoil never moves the aim itself";
        // Removes this rig before the next rate is tried, so later steps drive one rig only.
        Destroy(rig.gameObject());
    }
    EXPECT_LT(peak[0], -2.0f) << "the view kicks up (negative pitch)";
    // The slow run samples every 33 ms and the fast one every 8 ms, so either may miss the true
    // top by a little. The later value is read at the same 0.3 s in both and can be held to 0.01.
    EXPECT_NEAR(peak[0], peak[1], 0.2f) << "sampled at different moments, the same curve";
    EXPECT_NEAR(after[0], after[1], 0.01f) << "the path does not depend on the frame rate";
}

TEST_F(SniperRigTest, AimingSwayFollowsTheBreathAndIsTheSameEveryRun) {
    // Returns the largest sway on either axis over the given frames. Stepping advances the whole
    // engine, so the other rig moves on by the same time.
    auto largestSway = [&](SniperRigController& rig, float breath, int frames) {
        rig.breathHoldTarget = breath;
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            steps(1);
            largest = std::max({largest, std::fabs(rig.sway().x), std::fabs(rig.sway().y)});
        }
        return largest;
    };
    SniperRigController& a = MakeRig();
    SniperRigController& b = MakeRig({5, 0, 0});
    steps(1);
    EXPECT_EQ(a.sway().x, 0.0f) << "no sway before aiming";
    a.aimingSway = b.aimingSway = true;
    const float free = largestSway(a, 1, 500);
    b.breathHoldTarget = 1;
    // Both rigs began aiming together and have run the same 500 steps, so equal values rule out a
    // random draw for each rig.
    EXPECT_FLOAT_EQ(a.sway().x, b.sway().x) << "sway is a function of time, not of chance";
    EXPECT_GT(free, 0.1f);
    EXPECT_LE(free, a.swayDegrees);
    // The result is dropped on purpose: while the breath is still settling, the larger sway would
    // count towards the held maximum.
    largestSway(a, 0, 150);  // let the breath settle
    const float held = largestSway(a, 0, 500);
    EXPECT_LT(held, free * 0.4f);
    a.aimingSway = false;
    steps(120);
    EXPECT_NEAR(a.sway().x, 0.0f, 1e-3f);
    // With sway faded and no recoil, nothing is left between the view and the aim.
    EXPECT_NEAR(a.viewPitch(), a.pitch(), 1e-3f);
}

TEST_F(SniperRigTest, GunViewSwitchTurnsTheRifleCameraOnAndOff) {
    SniperRigController& rig = MakeRig();
    steps(1);
    Camera& gunView = *rig.gunViewCamera;
    rig.SetGunView(false);
    EXPECT_FALSE(gunView.enabled());
    EXPECT_FALSE(rig.gunViewVisible());
    rig.SetGunView(true);
    EXPECT_TRUE(gunView.enabled());
    EXPECT_TRUE(rig.gunViewVisible());

    LogCapture log;
    rig.gunViewCamera.reset();
    rig.SetGunView(false);
    // The second call must stay silent, which is what the count of 1 checks.
    rig.SetGunView(false);
    EXPECT_EQ(log.count("no gun-view camera"), 1) << "a missing camera is reported once";
}

TEST_F(SniperRigTest, WalksWhereItFacesRunsFasterAndJumps) {
    // One unit thick and centred at -0.5, so its top is at y = 0, just under the rigs that start
    // at 0.05.
    box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    struct Case {
        float boost;
        // Walking covers 3 units in a second, and the boost multiplies that: 3 × 1.7 = 5.1.
        float expected;  // distance after one second
    } cases[] = {{1.0f, 3.0f}, {1.7f, 5.1f}};
    float x = 0;
    for (const Case& c : cases) {
        SniperRigController& rig = MakeRig({x, 0.05f, 0}, true);
        steps(10);  // settle on the floor
        // 45 units × 2 degrees = 90 at the default sensitivity, which turns forward from +z to +x.
        rig.Look({45, 0});  // face +x (90 degrees)
        const Vector3 start = rig.transform().position();
        // 50 steps of 0.02 s make the one second the expected distances are given for. Boost and
        // walk are passed again before each step.
        for (int i = 0; i < 50; ++i) {
            rig.SetRunBoost(c.boost);
            rig.Walk({0, 1});
            steps(1);
        }
        const Vector3 moved = rig.transform().position() - start;
        EXPECT_NEAR(moved.x, c.expected, 0.1f) << "boost " << c.boost;
        EXPECT_NEAR(moved.z, 0.0f, 0.05f);
        EXPECT_TRUE(rig.isGrounded());

        const float ground = rig.transform().position().y;
        rig.Jump();
        float top = ground;
        // 60 steps are 1.2 s, long enough to rise and come down, so the same loop yields the top
        // and the landing height.
        for (int i = 0; i < 60; ++i) {
            steps(1);
            top = std::max(top, rig.transform().position().y);
        }
        EXPECT_GT(top - ground, 0.4f);
        EXPECT_NEAR(rig.transform().position().y, ground, 0.02f) << "lands again";
        // The earlier rig is not destroyed, so the next starts 20 units away, clear of it.
        x += 20;
    }
}

}  // namespace
}  // namespace quarry
