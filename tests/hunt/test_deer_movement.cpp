// Animal behaviour: decisions between waypoints, the startle and kill-shot reactions, the
// obstacle rule and the animal's own gravity.
#include <gtest/gtest.h>

#include "hunt/Gun.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/hunt/AnimalScene.h"

namespace quarry {
namespace {

using testing::AnimalScene;

class DeerMovementTest : public AnimalScene {
protected:
    /// Lets the first decision happen, then pins the animal to a known phase.
    void settle(DeerMovement& m, int state, int timethink = 400) {
        frames(1);
        m.state = state;
        m.timethink = timethink;
    }
};

TEST_F(DeerMovementTest, StartsAtARandomWaypointOfTheActiveGroupAndDecidesOnItsFirstFrame) {
    floor();
    WaypointGroup& group = waypoints({{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}});
    DeerMovement& m = animal({0, 0, 0});
    frames(1);
    ASSERT_EQ(m.waypointGroup.get(), &group);
    ASSERT_EQ(group.wayPoints.size(), 3u);
    ASSERT_TRUE(m.currWayPoint);
    EXPECT_TRUE(m.currWayPoint->parent() == &group.transform());
    EXPECT_GE(m.timethink, 100);
    EXPECT_LT(m.timethink, 500);
}

TEST_F(DeerMovementTest, ArrivalAtTheWaypointReDecidesOnTheNextFrame) {
    floor();
    waypoints({{0.5f, 0, 0}, {30, 0, 0}});
    DeerMovement& m = animal({0, 0, 0});
    settle(m, 0, 400);
    m.currWayPoint = m.waypointGroup->wayPoints[0];  // 0.5 away, inside minDist 1

    frames(1);
    EXPECT_EQ(m.timethink, 0) << "arrival ends the phase";
    frames(1);
    EXPECT_GE(m.timethink, 100) << "a new phase was drawn on the very next frame";

    // Far from the waypoint the phase simply counts down by one frame.
    m.currWayPoint = m.waypointGroup->wayPoints[1];
    m.timethink = 300;
    frames(1);
    EXPECT_EQ(m.timethink, 299);
}

TEST_F(DeerMovementTest, TheEnvironmentStopsAWalkerButNeverARunner) {
    struct Case {
        bool runner;
        int expectedState;
        const char* pose;
    };
    for (Case c : {Case{false, 1, "Idle"}, Case{true, 0, "Run"}}) {
        SCOPED_TRACE(c.runner ? "runner" : "walker");
        restart();
        floor();
        box("rock", {3, 1, 0}, {1, 2, 6}, "Enivorment");
        waypoints({{20, 0, 0}});  // straight through the rock
        DeerMovement& m = animal({0, 0, 0}, c.runner);
        settle(m, 0, 400);
        bool everIdle = false;
        for (int i = 0; i < 120; ++i) {
            frames(1);
            everIdle = everIdle || m.state == 1;
        }
        EXPECT_EQ(m.state, c.expectedState);
        EXPECT_EQ(everIdle, !c.runner);
        EXPECT_LT(m.transform().position().x, 3.0f) << "the rock holds it back either way";
        EXPECT_TRUE(poses(m).IsPlaying(c.pose));
        if (!c.runner) {
            EXPECT_GT(m.timethink, 200) << "idles until its own timer runs out";
            EXPECT_EQ(m.moveDirection.x, 0.0f);
        }
    }
}

TEST_F(DeerMovementTest, AStartledIdleWalkerRunsWithinTwoFramesAndNeverIdlesAgain) {
    floor();
    waypoints({{15, 0, 0}, {-15, 0, 0}, {0, 0, 15}, {0, 0, -15}});
    DeerMovement& m = animal({0, 0, 0});
    settle(m, 1, 400);
    frames(5);
    ASSERT_EQ(m.state, 1);

    m.running = true;  // what a bullet through the startle zone does
    frames(2);
    EXPECT_EQ(m.state, 0);
    EXPECT_GE(m.timethink, 100) << "a fresh decision, not the old idle phase";
    EXPECT_TRUE(m.once);

    Vector3 before = m.transform().position();
    for (int i = 0; i < 1500; ++i) {
        frames(1);
        ASSERT_EQ(m.state, 0) << "frame " << i;
    }
    EXPECT_TRUE(poses(m).IsPlaying("Run"));
    EXPECT_GT(Vector3::Distance(before, m.transform().position()), 5.0f);
}

TEST_F(DeerMovementTest, AKillShotStopsWalkingForGoodButNotRunning) {
    floor();
    waypoints({{40, 0, 0}});
    DeerMovement& walker = animal({0, 0, 0});
    DeerMovement& runner = animal({0, 0, 5}, true, "Zebra(Clone)");
    settle(walker, 0, 400);
    frames(60);

    Gun::isSlowMoTrue = true;
    frames(1);
    Gun::isSlowMoTrue = false;  // the shot is over; the walkers do not resume
    Vector3 walkerAt = walker.transform().position(), runnerAt = runner.transform().position();
    frames(60);

    EXPECT_EQ(walker.moveSpeed, 0.0f);
    EXPECT_EQ(runner.moveSpeed, 0.0f);
    EXPECT_EQ(runner.runSpeed, 6.0f);
    EXPECT_NEAR(walker.transform().position().x, walkerAt.x, 1e-4f);
    EXPECT_GT(runner.transform().position().x - runnerAt.x, 3.0f);
}

TEST_F(DeerMovementTest, OwnGravityAddsUpPerFrameAndIsKeptOnLanding) {
    struct Case {
        float gravityMult;
        float perFrame;
    };
    for (Case c : {Case{1, -1.5f}, Case{2, -3.0f}, Case{0.5f, -0.75f}}) {
        SCOPED_TRACE(c.gravityMult);
        restart();
        waypoints({{0, 50, 20}});
        DeerMovement& m = animal({0, 50, 0});  // nothing below it
        m.GravityMult = c.gravityMult;
        for (int i = 1; i <= 6; ++i) {
            frames(1);
            ASSERT_NEAR(m.fallvelocity, c.perFrame * i, 1e-4f) << "frame " << i;
        }
    }

    // Landing does not reset the fall velocity: it keeps pressing the animal to the ground.
    restart();
    floor();
    waypoints({{0, 0, 20}});
    DeerMovement& m = animal({0, 0.5f, 0});
    frames(120);
    ASSERT_TRUE(m.characterController->isGrounded());
    float landed = m.fallvelocity;
    EXPECT_LT(landed, 0.0f);
    frames(30);
    EXPECT_EQ(m.fallvelocity, landed);
    EXPECT_NEAR(m.transform().position().y, 0.08f, 0.05f);
}

TEST_F(DeerMovementTest, AGroupWithoutWaypointsIsReportedOnceAndTheAnimalStandsStill) {
    floor();
    waypoints({});
    LogCapture log;
    DeerMovement& m = animal({0, 0, 0});
    frames(300);
    EXPECT_FALSE(m.currWayPoint);
    EXPECT_EQ(log.count("waypoint group has no waypoints"), 1);
    EXPECT_NEAR(m.transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(m.transform().position().z, 0.0f, 1e-4f);
}

TEST_F(DeerMovementTest, GroundCheckFallsBackToAShortRayBelowTheBodyCollider) {
    floor();
    waypoints({{0, 0, 20}});
    DeerMovement& m = animal({0, 0, 0});
    auto* body = m.GetComponent<SphereCollider>();
    body->SetCenter({0, 0.1f, 0});  // a low body: its centre is 0.1 above the floor
    body->SetRadius(0.05f);
    frames(1);  // not yet moved: the controller cannot know it stands
    EXPECT_TRUE(m.isGrounded);

    body->SetCenter({0, 0.8f, 0});  // the usual body is too high for the 0.2 probe
    m.characterController->transform().SetPosition({0, 3, 0});
    m.characterController->Move({0, -0.01f, 0});
    EXPECT_FALSE(m.GroundChecking());
}

}  // namespace
}  // namespace quarry
