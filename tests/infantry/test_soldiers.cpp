// Soldier decisions: the mode latches, the chase and fire bands with their hysteresis,
// stand-and-fire only on a clear line, the simpler soldier's states, and hit points.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/CapsuleCollider.h"
#include "tests/infantry/SoldierScene.h"

namespace quarry {
namespace {

using testing::SoldierTest;

// Places a soldier on a flat floor and, in most cases, a tagged dummy player at a chosen distance,
// then checks which mode, state, animation and shots result. Bands() fixes the distances that
// decide this, and target() supplies the player they are measured to. For Enemy, Attack and
// ShootOnSight pick the mode and are expected to stay once set; under Attack, state then switches
// between chasing (0) and firing (1). Some tests step one frame to see a single decision, others
// hold for seconds to let movement and shots add up. The last ones send damage and follow the
// soldier's death.
class SoldierDecisionTest : public SoldierTest {
protected:
    void SetUp() override { floor(); }

    /// A stand-in player: a capsule tagged "Player" with a head child (what soldiers face).
    GameObject& target(Vector3 feet) {
        GameObject* root = nullptr;
        engine->Build([&] {
            root = &CreateGameObject("Player");
            root->tag = "Player";
            root->transform().SetPosition(feet);
            CapsuleCollider& body = root->AddComponent<CapsuleCollider>();
            body.SetRadius(0.4f);
            body.SetHeight(2);
            body.SetCenter({0, 1, 0});
            CreateGameObject("Head", &root->transform()).transform().SetLocalPosition({0, 1.5f, 0});
        });
        return *root;
    }
    // The order 10 < 20 < 25 < 60 matters: the test distances are picked to fall between these
    // limits, so changing one value can move cases into another mode.
    static void Bands(Enemy& e) {
        e.chaseDistance = 20;
        e.shootDistance = 10;
        e.shootOnSightDist = 25;
        e.bulletRange = 60;
        e.shootTime = 1;
    }
};

struct LatchCase {
    const char* name;
    bool moveAndShoot;
    float first, then;  // distances on the first frame and afterwards
    bool attack, shootOnSight;
};

class LatchTest : public SoldierDecisionTest, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(LatchTest, ModesLatchByDistanceAndKind) {
    const LatchCase& c = GetParam();
    GameObject& player = target({0, 0, c.first});
    Soldier s = soldier({0, 0, 0}, [&](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = c.moveAndShoot;
    });
    frame();
    player.transform().SetPosition({0, 0, c.then});
    hold(3);
    EXPECT_EQ(s.enemy->Attack, c.attack);
    EXPECT_EQ(s.enemy->ShootOnSight, c.shootOnSight);
}

// At 22 the player is beyond the chase distance of 20 but inside the sight distance of 25, so the
// mover chooses to stand and fire, and coming to 15 later doesn't turn that into an attack. At 30
// both limits are exceeded and neither mode starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, LatchTest,
    ::testing::Values(
        LatchCase{"moverInChaseRangeAttacks", true, 15, 15, true, false},
        LatchCase{"attackOutlivesTheEscape", true, 15, 200, true, false},
        LatchCase{"moverBeyondChaseButInSightStandsAndFiresForGood", true, 22, 15, false, true},
        LatchCase{"standerInRangeStandsAndFires", false, 15, 15, false, true},
        LatchCase{"standAndFireOutlivesTheEscape", false, 24, 200, false, true},
        LatchCase{"farAwayNeither", true, 30, 30, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BandCase {
    const char* name;
    float distance;
    int before, after;
};

class AttackBandTest : public SoldierDecisionTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(AttackBandTest, FiresWithinShootDistanceChasesBeyondItPlusTwo) {
    const BandCase& c = GetParam();
    target({0, 0, c.distance});
    Soldier s = soldier({0, 0, 0}, [&](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = true;
        // Mode and starting state are set by hand, so one frame shows the transition for that
        // state without playing out an approach.
        e.Attack = true;
        e.state = c.before;
    });
    frame();
    EXPECT_EQ(s.enemy->state, c.after);
    EXPECT_EQ(s.enemy->Speed, 2.5f);
}

// Firing begins at 10 or less and ends beyond 12. Between the two the old state is kept: at 11 a
// chaser keeps chasing, at 11.9 a shooter keeps firing, which stops flicker at the edge.
INSTANTIATE_TEST_SUITE_P(Cases, AttackBandTest,
                         ::testing::Values(BandCase{"insideFires", 9, 0, 1}, BandCase{"atShootDistanceFires", 10, 0, 1},
                                           BandCase{"beyondTheBandChases", 12.5f, 1, 0},
                                           BandCase{"inTheBandKeepsChasing", 11, 0, 0},
                                           BandCase{"inTheBandKeepsFiring", 11.9f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierDecisionTest, AChaserClosesInThenStopsToFireWithTheAimAndShotPoses) {
    GameObject& player = target({0, 0, 18});
    Soldier s = soldier({0, 0, 0}, [](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = true;
    });
    hold(10);
    EXPECT_TRUE(s.enemy->Attack);
    EXPECT_EQ(s.enemy->state, 0);
    EXPECT_TRUE(s.clips->IsPlaying("Run"));
    // 2.5 units per second towards the player until within shootDistance.
    hold(250);
    const float d = (player.transform().position() - s.root->transform().position()).magnitude();
    // Closing from 18 to 10 takes 8 / 2.5 = 3.2 s of the 5 s held, which leaves time for a shot;
    // the lower limit of 9 catches a soldier that keeps walking.
    EXPECT_LE(d, 10.0f);
    EXPECT_GT(d, 9.0f);
    EXPECT_EQ(s.enemy->state, 1);
    EXPECT_TRUE(s.enemy->once);
    EXPECT_GE(s.enemy->shots(), 1);
    EXPECT_EQ(s.enemy->hits(), s.enemy->shots());  // a clear line on flat ground
}

TEST_F(SoldierDecisionTest, AStanderWithoutADestinationIdlesUntilThePlayerIsInSight) {
    GameObject& player = target({0, 0, 40});
    Soldier s = soldier({0, 0, 0}, [](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = false;
    });
    hold(60);
    // At 40 the player is beyond the sight distance. state is 1 here although the soldier just
    // idles, so state alone doesn't tell that it is shooting.
    EXPECT_FALSE(s.enemy->ShootOnSight);
    EXPECT_EQ(s.enemy->state, 1);
    EXPECT_TRUE(s.clips->IsPlaying("Idle"));
    EXPECT_FALSE(s.clips->IsPlaying("Run"));
    EXPECT_NEAR(s.root->transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(s.root->transform().position().z, 0, 1e-3f);
    player.transform().SetPosition({0, 0, 20});
    hold(160);  // 3.2 s of standing and firing, one shot a second
    EXPECT_TRUE(s.enemy->ShootOnSight);
    EXPECT_EQ(s.enemy->shots(), 3);
    EXPECT_TRUE(s.clips->IsPlaying("aimPose") || s.clips->IsPlaying("Idle"));
}

TEST_F(SoldierDecisionTest, StandAndFireWaitsWhileTheMuzzleRayIsBlocked) {
    target({0, 0, 20});
    // The wall stands between the two and is 3 high. The player is at 20, inside the sight
    // distance, so the mode still latches by distance; the blocked ray holds back the shots alone.
    box("wall", {0, 1.5f, 5}, {4, 3, 0.5f});
    Soldier s = soldier({0, 0, 0}, [](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = false;
    });
    hold(200);
    EXPECT_TRUE(s.enemy->ShootOnSight);
    EXPECT_EQ(s.enemy->shots(), 0);
    EXPECT_EQ(s.enemy->timer, 1.0f);  // the shot clock only runs on a clear line
    EXPECT_FALSE(s.enemy->once1);
}

TEST_F(SoldierDecisionTest, TheMuzzleFlashShowsOnTheShotFrameOnly) {
    target({0, 0, 8});
    Soldier s = soldier({0, 0, 0}, [](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = true;
        // One shot per 0.1 s makes about 10 in the 50 frames, so 8 leaves some slack, and the gap
        // of about five frames separates shot frames from the others.
        e.shootTime = 0.1f;
    });
    int shown = 0, shots = 0;
    for (int i = 0; i < 50; ++i) {
        frame();
        if (s.flash->enabled()) ++shown;
        if (s.enemy->shots() != shots) {
            EXPECT_TRUE(s.flash->enabled());
            shots = s.enemy->shots();
        }
    }
    EXPECT_GE(shots, 8);
    // Equal counts, together with the check inside the loop, mean the flash was off on the frames
    // without a shot.
    EXPECT_EQ(shown, shots);
}

TEST_F(SoldierDecisionTest, AFixedDestinationIsWalkedToAndNeverReplaced) {
    GameObject* goal = nullptr;
    engine->Build([&] {
        goal = &CreateGameObject("Goal");
        goal->transform().SetPosition({10, 0, 0});
    });
    target({0, 0, -100});
    Soldier s = soldier({0, 0, 0}, [&](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = true;
        e.sTargetPosition = *goal;
    });
    hold(50);
    EXPECT_EQ(s.enemy->targetPosition.x, 10.0f);
    EXPECT_EQ(s.enemy->timethink, 0);  // no random destination was drawn
    EXPECT_GT(s.root->transform().position().x, 1.0f);
}

TEST_F(SoldierDecisionTest, WanderDestinationsAndThinkTimesStayInTheirRanges) {
    // A player has to exist even though it is out of range, because a soldier without one stands
    // still instead of wandering.
    target({0, 0, 900});
    Soldier s = soldier({0, 0, 0}, [](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = true;
    });
    for (int i = 0; i < 20; ++i) {
        // Zeroing the countdown makes the next frame draw a new destination and think time, so 20
        // draws are sampled without waiting for each to run out.
        s.enemy->timethink = 0;
        frame();
        const Vector3 t = s.enemy->targetPosition;
        EXPECT_GE(t.x, -500);
        EXPECT_LE(t.x, 499);
        EXPECT_EQ(t.x, std::floor(t.x));
        EXPECT_GE(s.enemy->timethink, 100);
        EXPECT_LE(s.enemy->timethink, 499);
    }
    const int left = s.enemy->timethink;
    frame();
    EXPECT_EQ(s.enemy->timethink, left - 1);  // one frame, one less
}

TEST_F(SoldierDecisionTest, WithoutAPlayerASoldierStands) {
    Soldier s = soldier({0, 0, 0}, [](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = true;
    });
    hold(30);
    EXPECT_FALSE(s.enemy->Attack);
    EXPECT_NEAR(s.root->transform().position().x, 0, 1e-3f);
}

struct OrgCase {
    const char* name;
    float distance;
    bool attack;
    int state;
    float speed;
};

class CloserTest : public SoldierDecisionTest, public ::testing::WithParamInterface<OrgCase> {};

TEST_P(CloserTest, ChasesWithinChaseDistanceAndStandsWithinShootDistance) {
    const OrgCase& c = GetParam();
    GameObject& player = target({0, 0, c.distance});
    Soldier s = closer({0, 0, 0}, [&](EnemyOrg& e) {
        e.playerTarget = player;
        e.chaseDistance = 20;
        e.shootDistance = 10;
    });
    frame();
    EXPECT_EQ(s.org->Attack, c.attack);
    if (c.attack) {
        EXPECT_EQ(s.org->state, c.state);
    }
    EXPECT_EQ(s.org->Speed, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloserTest,
                         ::testing::Values(OrgCase{"near", 5, true, 3, 2.5f}, OrgCase{"chasing", 15, true, 2, 2.5f},
                                           OrgCase{"farWanders", 40, false, 0, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierDecisionTest, TheCloserNeverLetsGoOnceItHasChased) {
    GameObject& player = target({0, 0, 15});
    Soldier s = closer({0, 0, 0}, [&](EnemyOrg& e) { e.playerTarget = player; });
    frame();
    player.transform().SetPosition({0, 0, 150});
    hold(5);
    EXPECT_TRUE(s.org->Attack);
    EXPECT_EQ(s.org->state, 2);
    // The target is the player's new z of 150, not the 15 where the chase began, so the chase
    // keeps following the current position.
    EXPECT_EQ(s.org->targetPosition.z, 150.0f);
}

// ---------------------------------------------------------------- hit points

TEST_F(SoldierDecisionTest, DamageMessagesFromAnyPartKillTheSoldierWhoseBodyStaysAWhile) {
    target({0, 0, 15});
    Soldier s = soldier({0, 0, 0}, [](Enemy& e) {
        Bands(e);
        e.MoveAndShoot = true;
    });
    frame();
    EXPECT_EQ(EnemyHealth::alive, 1);
    GameObject& muzzle = s.enemy->muzzlePoint->transform().gameObject();
    // The hit lands on a child part and climbs to the health on the root: 100 - 60 leaves 40, and
    // the following 50 is more than enough to kill.
    muzzle.SendMessageUpwards("Damage", 60.0f);
    EXPECT_FALSE(s.health->dead());
    EXPECT_EQ(s.health->hitpoints, 40.0f);
    s.root->SendMessage("Damage", 50.0f);
    EXPECT_TRUE(s.health->dead());
    EXPECT_EQ(EnemyHealth::alive, 0);
    EXPECT_EQ(EnemyHealth::killed, 1);
    Ref<GameObject> body(*s.root);
    const Vector3 where = s.root->transform().position();
    hold(20);
    EXPECT_FALSE(s.enemy->enabled());
    EXPECT_TRUE(s.clips->IsPlaying("Death"));
    EXPECT_EQ(s.root->transform().position(), where);  // the body lies where it fell
    s.root->SendMessage("Damage", 50.0f);               // a dead soldier dies once
    EXPECT_EQ(EnemyHealth::killed, 1);
    until(10.5f);
    EXPECT_FALSE(body);
}

TEST_F(SoldierDecisionTest, BadDamageIsRefused) {
    Soldier s = soldier({0, 0, 0});
    LogCapture log;
    s.health->Damage(std::nanf(""));
    // A negative amount would raise the hit points. Two refusals give two log lines here, whereas
    // the player's controller and display log such a pair as one.
    s.health->Damage(-20);
    EXPECT_EQ(s.health->hitpoints, 100.0f);
    EXPECT_EQ(log.count("refused damage"), 2);
}

}  // namespace
}  // namespace quarry
