// The yaw and pitch looks, the recoil kick, the pointer toggle and the weapon sway.
#include <gtest/gtest.h>

#include "infantry/camerarotate.h"
#include "infantry/gunsway.h"
#include "infantry/playerrotate.h"
#include "platform/input/Cursor.h"
#include "tests/infantry/InfantryScene.h"

namespace quarry {
namespace {

using testing::Hold;
using testing::InfantryTest;

// Feeds mouse, key and aim input to the look components one frame at a time and compares their
// angles with worked values. The rig puts the camera under the body, so yaw turns both while pitch
// stays local to the camera. Mouse input moves a target angle at once and the transform eases
// towards it, so tests check the target straight away and the transform only after more frames. A
// frame normally holds one physics step, except where a test passes another length.
class LookTest : public InfantryTest {
protected:
    // Plain pointers; the engine's objects own the components.
    struct Rig {
        playerrotate* yaw;
        camerarotate* pitch;
    };
    Rig rig() {
        Rig r{};
        engine->Build([&] {
            GameObject& body = CreateGameObject("Body");
            r.yaw = &body.AddComponent<playerrotate>();
            GameObject& cam = CreateGameObject("Camera", &body.transform());
            r.pitch = &cam.AddComponent<camerarotate>();
        });
        return r;
    }
};

TEST_F(LookTest, EscapeTogglesThePointerOncePerPressHoweverManyStepsAFrameRuns) {
    Rig r = rig();
    // Gives the components their first frames, after which the pointer is expected to be locked.
    hold(2);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    const Hold escape{{}, {}, {KeyCode::Escape}};
    // Held over frames of three physics steps each: one toggle.
    hold(5, escape, 3 * kStep);
    // Releases the key, so that the tap below counts as a new press.
    hold(1);
    EXPECT_TRUE(r.yaw->stop);
    EXPECT_TRUE(r.pitch->stop);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Confined);
    EXPECT_TRUE(Cursor::visible);
    // A tap in a frame too short for any physics step still counts.
    frame(escape, kStep / 4);
    // These frames do contain physics steps, so the press from the short frame has to be
    // remembered until then.
    hold(2);
    EXPECT_FALSE(r.yaw->stop);
    EXPECT_FALSE(r.pitch->stop);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);
}

struct ClampCase {
    float angle, min, max, result;
};

class ClampAngleTest : public ::testing::TestWithParam<ClampCase> {};

// The yaw and pitch looks each have their own ClampAngle, and both must give the same results.
TEST_P(ClampAngleTest, WrapsOnceThenClamps) {
    const ClampCase& c = GetParam();
    EXPECT_FLOAT_EQ(playerrotate::ClampAngle(c.angle, c.min, c.max), c.result);
    EXPECT_FLOAT_EQ(camerarotate::ClampAngle(c.angle, c.min, c.max), c.result);
}

// -400 wraps to -40 and 400 to 40 before the clamp. 800 shows that there is only one wrap: it
// becomes 440, which is then cut to 360.
INSTANTIATE_TEST_SUITE_P(Cases, ClampAngleTest,
                         ::testing::Values(ClampCase{30, -70, 70, 30}, ClampCase{100, -70, 70, 70},
                                           ClampCase{-400, -360, 360, -40}, ClampCase{400, -360, 360, 40},
                                           ClampCase{-380, -70, 70, -20}, ClampCase{800, -360, 360, 360}));

TEST_F(LookTest, RecoilKicksByTheCallersFrameTimeAndAlternatesTheRoll) {
    Rig r = rig();
    hold(2);
    frame();  // dorecoil reads the frame time of this frame (0.02 s)
    // Clears whatever the idle bob has added so far, so the kick can be measured from zero.
    r.pitch->rotationY = 0;
    r.pitch->dorecoil(3);
    EXPECT_FLOAT_EQ(r.pitch->zkick, 0.5f);
    // 0.02 s times a strength of 3 times 20 gives 1.2 degrees.
    EXPECT_NEAR(r.pitch->rotationY, 0.02f * 3 * 20, 1e-5);
    // Sent by name this time; it must act like the direct call and flip the sign of the roll.
    r.pitch->gameObject().SendMessage("dorecoil", 3.0f);
    EXPECT_FLOAT_EQ(r.pitch->zkick, -0.5f);
    // The third kick makes the roll positive again. Euler angles are read back in 0 to 360, so
    // -0.5 would show as 359.5 in the check below.
    r.pitch->dorecoil(3);
    EXPECT_FLOAT_EQ(r.pitch->zkick, 0.5f);
    frame();
    EXPECT_NEAR(r.pitch->transform().localEulerAngles().z, 0.5f, 1e-3);
}

TEST_F(LookTest, PitchIsClampedBeforeTheStepsKickAndBobAreAdded) {
    Rig r = rig();
    // Far more input than is needed to reach the limit, so the pitch is held against it for most
    // of the run.
    hold(200, Hold{{}, {{"Mouse Y", 5}}});
    EXPECT_NEAR(r.pitch->rotationY, 70, 0.01f);
    // The idle sway of 0.005 is added after the clamp, so the angle may pass 70 by that much but
    // no further.
    EXPECT_LE(r.pitch->rotationY, 70.006f);
    // The camera settles at that pitch looking up: local Euler x of 360 - 70.
    EXPECT_NEAR(r.pitch->transform().localEulerAngles().x, 290, 0.5f);
    hold(200, Hold{{}, {{"Mouse Y", -5}}});
    EXPECT_NEAR(r.pitch->rotationY, -70, 0.01f);
}

TEST_F(LookTest, AimingLowersBothSensitivitiesAndStopsTheBob) {
    Rig r = rig();
    hold(1);
    EXPECT_FLOAT_EQ(r.yaw->sensitivityX, 6);
    EXPECT_FLOAT_EQ(r.pitch->sensitivityY, 6);
    EXPECT_FLOAT_EQ(r.pitch->idleSway, 0.005f);
    hold(1, Hold{{"Aim"}});
    EXPECT_FLOAT_EQ(r.yaw->sensitivityX, 2);
    EXPECT_FLOAT_EQ(r.pitch->sensitivityY, 2);
    EXPECT_FLOAT_EQ(r.pitch->idleSway, 0);
    // With no mouse movement and the sway at zero nothing may change the pitch, so it is compared
    // exactly with its value after twenty more frames.
    float pitch = r.pitch->rotationY;
    hold(20, Hold{{"Aim"}});
    EXPECT_FLOAT_EQ(r.pitch->rotationY, pitch);
}

TEST_F(LookTest, YawFollowsMouseXAndEasesTheBodyRound) {
    Rig r = rig();
    hold(1);
    hold(10, Hold{{}, {{"Mouse X", 1}}});
    // Ten frames of 1 at a sensitivity of 6 make 60 degrees.
    EXPECT_NEAR(r.yaw->rotationX, 60, 1e-3);
    // Gives the body 1.2 s to ease round to the target already reached.
    hold(60);
    EXPECT_NEAR(r.yaw->transform().localEulerAngles().y, 60, 0.05f);
}

TEST_F(LookTest, WhileClimbingTheBodyFacesTheLadderAndTheYawRestartsThere) {
    Rig r = rig();
    hold(1);
    r.yaw->climbing = true;
    // A forward of +x is a heading of 90 degrees. While climbing, rotationX stays at 0 and the
    // body turns to this heading instead.
    r.yaw->ladderforward = {1, 0, 0};
    hold(60);
    EXPECT_FLOAT_EQ(r.yaw->rotationX, 0);
    EXPECT_NEAR(r.yaw->transform().localEulerAngles().y, 90, 0.05f);
    r.yaw->climbing = false;
    hold(10, Hold{{}, {{"Mouse X", 1}}});
    hold(60);
    // The 60 degrees of new yaw are added to the ladder's 90, so the body does not swing back to
    // its old heading.
    EXPECT_NEAR(r.yaw->transform().localEulerAngles().y, 150, 0.1f);
}

TEST_F(LookTest, AtTheDefaultBoundTheKickIsDroppedAndTheDelayHalves) {
    Rig r = rig();
    // Both values are set before the first frame, so the two frames below are the only ones to act
    // on them.
    r.pitch->offsetY = 1;
    r.pitch->resetDelay = 1;
    hold(2);
    EXPECT_FLOAT_EQ(r.pitch->offsetY, 0);
    // Two halvings take the delay from 1 to 0.5 and then 0.25.
    EXPECT_LT(r.pitch->resetDelay, 0.26f);
}

TEST_F(LookTest, TheWeaponLagsAQuickTurnAndSettlesBack) {
    gunsway* sway = nullptr;
    GameObject* root = nullptr;
    engine->Build([&] {
        root = &CreateGameObject("View");
        GameObject& holder = CreateGameObject("Holder", &root->transform());
        sway = &holder.AddComponent<gunsway>();
        sway->root = *root;
    });
    // Lets the sway record the unturned view first, since the lag comes from the change in
    // rotation between frames.
    hold(2);
    root->transform().SetRotation(Quaternion::Euler(0, 15, 0));
    frame();
    // Turned right by 15 degrees: the lag term is the turn over 150, against the turn.
    EXPECT_NEAR(sway->y, 15.0f / 150, 1e-4);
    EXPECT_GT(Quaternion::Angle(sway->transform().localRotation(), Quaternion::identity()), 0.01f);
    // The view holds still for 4 s, so the lag term returns to zero and the weapon eases back to
    // its rest rotation.
    hold(200);
    EXPECT_FLOAT_EQ(sway->y, 0);
    EXPECT_LT(Quaternion::Angle(sway->transform().localRotation(), Quaternion::identity()), 0.05f);
}

}  // namespace
}  // namespace quarry
