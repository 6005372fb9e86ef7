// The infantry player: walking and running, jumping, crouching, falling, damage and the
// health display, ladders and pushing bodies.
#include <gtest/gtest.h>

#include <string>

#include "infantry/Ladder.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Image.h"
#include "tests/infantry/InfantryScene.h"

namespace quarry {
namespace {

using testing::Hold;
using testing::InfantryTest;

// Runs an infantry player on a flat floor through scripted frames of input and checks where it
// ends up and what its components report. player() builds the player and lets an optional callback
// change its settings first; frame(), hold() and until() then advance time in steps of 0.02 s, so
// 50 frames make one second. The expectations read the controller, capsule, camera, voice and
// overlay between those steps. Order matters: a freshly spawned capsule counts as airborne, so
// tests that need a grounded player run a few frames before acting.
class ControllerTest : public InfantryTest {
protected:
    void SetUp() override { floor(); }
};

const Hold kForward{{}, {{"Vertical", 1}}};

TEST_F(ControllerTest, WalksAlongTheCameraHeadingAtWalkingSpeed) {
    // A yaw of 90 degrees turns the player's forward from +z to +x, so movement that ignored the
    // heading would show up in z instead of x.
    Player p = player({0, 0, 0}, [](Player& p) { p.root->transform().SetRotation(Quaternion::Euler(0, 90, 0)); });
    hold(150, kForward);  // 3 s: the eased speed has settled
    Vector3 before = p.root->transform().position();
    hold(50, kForward);
    Vector3 moved = p.root->transform().position() - before;
    // Facing +x: one second of walking covers normalspeed units along x.
    EXPECT_NEAR(moved.x, 4.0f, 0.15f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_FALSE(p.control->running);
}

struct RunCase {
    const char* name;
    float h, v;
    bool crouched;
    bool runs;
};

class RunningTest : public ControllerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunningTest, NeedsFire2AStandingPlayerAndForwardSpeed) {
    const RunCase& c = GetParam();
    Player p = player({0, 0, 0});
    hold(2);
    if (c.crouched) frame(Hold{{"Crouch"}});
    hold(100, Hold{{"Fire2"}, {{"Horizontal", c.h}, {"Vertical", c.v}}});
    EXPECT_EQ(p.control->running, c.runs);
    // Running gives 8, crouching 1 and walking 4. The strafing case holds Fire2 with h = 1 and v =
    // 0, so it must stay at 4.
    EXPECT_EQ(p.control->speed, c.runs ? 8.0f : (c.crouched ? 1.0f : 4.0f));
}

// Fire2 is held in all four cases, and the three that must not run each miss another condition:
// strafing and backwards lack forward speed, crouched lacks a standing player.
INSTANTIATE_TEST_SUITE_P(Cases, RunningTest,
                         ::testing::Values(RunCase{"forward", 0, 1, false, true},
                                           RunCase{"strafing", 1, 0, false, false},
                                           RunCase{"backwards", 0, -1, false, false},
                                           RunCase{"crouched", 0, 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, JumpWaitsForTheStartTimeAndTheIntervalAfterTheLastAirborneFrame) {
    Player p = player({0, 0, 0});
    std::vector<float> takeoffs, landings;
    // Starting from false makes the first grounded frame count as a landing, so landings[0] is the
    // touchdown after spawning and takeoffs[0] can be measured from it.
    bool wasGrounded = false;
    for (int i = 0; i < 300; ++i) {  // 6 s with "Jump" held throughout
        frame(Hold{{"Jump"}});
        bool grounded = p.capsule->isGrounded();
        if (wasGrounded && !grounded) takeoffs.push_back(Time::time());
        if (!wasGrounded && grounded) landings.push_back(Time::time());
        wasGrounded = grounded;
    }
    ASSERT_GE(takeoffs.size(), 2u);
    ASSERT_GE(landings.size(), 2u);
    // The spawn frame is airborne (nothing has been moved yet), so the first jump waits
    // 1.5 s from it, which is later than the 1.2 s start.
    EXPECT_GT(takeoffs[0], 1.2f);
    EXPECT_NEAR(takeoffs[0], landings[0] + 1.5f, 0.03f);
    // Each later jump waits 1.5 s from the landing frame, the last one that ran airborne.
    EXPECT_NEAR(takeoffs[1], landings[1] + 1.5f, 0.03f);
    EXPECT_GT(takeoffs[1], landings[1] + 1.5f);
}

TEST_F(ControllerTest, CrouchTogglesInTheOpenShrinksTheCapsuleAndLowersTheCamera) {
    Player p = player({0, 0, 0});
    hold(2);
    frame(Hold{{"Crouch"}});
    hold(100);
    EXPECT_TRUE(p.control->crouching);
    EXPECT_FLOAT_EQ(p.capsule->height(), 1.0f);
    // The centre sits at half the height, 1.0 / 2 = 0.5, which keeps the capsule's bottom at the
    // player's feet while it shrinks from the top.
    EXPECT_FLOAT_EQ(p.capsule->center().y, 0.5f);
    EXPECT_NEAR(p.camera->transform().localPosition().y, 0.9f, 0.01f);
    frame(Hold{{"Crouch"}});
    hold(100);
    EXPECT_FALSE(p.control->crouching);
    EXPECT_FLOAT_EQ(p.capsule->height(), 2.0f);
    EXPECT_NEAR(p.camera->transform().localPosition().y, 1.75f, 0.01f);
}

TEST_F(ControllerTest, UnderALowCeilingTheCrouchedPlayerStaysDownEvenWhenJumping) {
    Player p = player({0, 0, 0});
    hold(2);
    frame(Hold{{"Crouch"}});
    hold(5);
    ASSERT_TRUE(p.control->crouching);
    // The beam is added once the player is down: a standing capsule of height 2.0 would overlap
    // it, while the crouched one of 1.0 fits below.
    box("beam", {0, 1.9f, 0}, {4, 0.2f, 4});  // underside 1.8 above the feet
    hold(2);
    frame(Hold{{"Crouch"}});
    hold(2);
    EXPECT_TRUE(p.control->crouching);
    // Eighty frames are 1.6 s, longer than the 1.5 s jump interval, so the held button gets a real
    // chance to jump and thereby stand the player up.
    hold(80, Hold{{"Jump"}});
    EXPECT_TRUE(p.control->crouching);
}

TEST_F(ControllerTest, JumpingWhileCrouchedInTheOpenStandsUp) {
    Player p = player({0, 0, 0});
    hold(2);
    frame(Hold{{"Crouch"}});
    hold(2);
    ASSERT_TRUE(p.control->crouching);
    until(1.6f, Hold{{"Jump"}});
    EXPECT_FALSE(p.control->crouching);
}

struct FallCase {
    const char* name;
    float height;
    float falldamage;
    bool hurts;  // the landing calls Damage
};

class FallTest : public ControllerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, ALongFallHurtsOnLanding) {
    const FallCase& c = GetParam();
    Player p = player({0, c.height, 0}, [&](Player& p) {
        p.control->falldamage = c.falldamage;
        p.control->regen = 0;
    });
    float airborne = 0;
    for (int i = 0; i < 300 && !p.capsule->isGrounded(); ++i) {
        frame();
        // airTime can be back at 0 once the player has landed, so the last positive value is kept
        // as the length of the fall.
        airborne = p.control->airTime > 0 ? p.control->airTime : airborne;
    }
    ASSERT_TRUE(p.capsule->isGrounded());
    // With falldamage 5, for example, 3 s in the air would cost 3 * 5 * 2 = 30 and leave 70.
    EXPECT_FLOAT_EQ(p.control->hitpoints, 100 - (c.hurts ? airborne * c.falldamage * 2 : 0));
    // Even a hit of 0 kicks the view (the roll flick) and plays a pain sound.
    EXPECT_EQ(p.pitch->zkick, c.hurts ? 0.5f : 0.0f);
    EXPECT_EQ(p.voice->isPlaying(), c.hurts);
}

// The third case separates being hit from losing health: its damage is 0, so 100 hit points
// remain, yet the kick and the sound must still occur.
INSTANTIATE_TEST_SUITE_P(Cases, FallTest,
                         ::testing::Values(FallCase{"short", 10, 5, false},
                                           FallCase{"long", 60, 5, true},
                                           FallCase{"long_without_damage", 60, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, DamageBlendsKicksAndPlaysAPainSound) {
    Player p = player({0, 0, 0}, [](Player& p) { p.control->regen = 0; });
    hold(2);
    p.control->gameObject().SendMessage("Damage", 25.0f);
    EXPECT_FLOAT_EQ(p.control->hitpoints, 75);
    EXPECT_FLOAT_EQ(p.blood->blendamount, 0.25f);  // 25 of the 100 before the hit
    EXPECT_FLOAT_EQ(p.pitch->zkick, 0.5f);
    EXPECT_TRUE(p.voice->isPlaying());
    const std::string first = p.voice->clip->name();
    EXPECT_NE(first, "hurt0");
    frame();
    // From full health both formulas agree, 25 / 100 for the hit and (100 - 75) / 100 for the
    // missing health, so the blend must not jump between the hit and the next frame.
    EXPECT_FLOAT_EQ(p.blood->blendamount, 0.25f);  // the display step: missing health
    EXPECT_EQ(p.health->text, "75");
}

TEST_F(ControllerTest, PainSoundsNeverRepeatTheLastOne) {
    Player p = player({0, 0, 0});
    hold(2);
    std::string last;
    for (int i = 0; i < 20; ++i) {
        p.voice->Stop();
        p.control->Damage(1);
        ASSERT_NE(p.voice->clip->name(), last);
        last = p.voice->clip->name();
    }
}

class ShortPainSoundsTest : public ControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortPainSoundsTest, FewerThanTwoClipsPlayNothingAndSaySoOnce) {
    Player p = player({0, 0, 0}, [](Player& p) {
        p.control->hurtsounds.resize(static_cast<std::size_t>(GetParam()), testing::TestClip("only"));
    });
    hold(2);
    LogCapture log;
    for (int i = 0; i < 3; ++i) p.control->Damage(5);
    EXPECT_FLOAT_EQ(p.control->hitpoints, 85);
    EXPECT_FALSE(p.voice->isPlaying());
    EXPECT_EQ(log.count("needs at least two sounds"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortPainSoundsTest, ::testing::Values(0, 1));

TEST_F(ControllerTest, AHitToExactlyZeroPlaysAPainSoundAndTheNextFrameLeavesACorpse) {
    int corpses = 0;
    TemplateRef corpse = MakeTemplate("Dead", [&](GameObject&) { ++corpses; });
    Player p = player({3, 0, 4}, [&](Player& p) { p.control->Deadplayer = corpse; });
    hold(2);
    // A Ref turns false when its object is destroyed, so it can be tested after the frame in which
    // the raw p.root pointer has gone stale.
    Ref<GameObject> root(*p.root);
    p.control->Damage(100);
    EXPECT_TRUE(p.voice->isPlaying());
    EXPECT_EQ(corpses, 0);
    frame();
    EXPECT_EQ(corpses, 1);
    EXPECT_FALSE(root);
    GameObject* dead = engine->FindObject("Dead(Clone)");
    ASSERT_NE(dead, nullptr);
    EXPECT_NEAR(dead->transform().position().x, 3, 1e-4);
}

TEST_F(ControllerTest, NonFiniteDamageIsRefused) {
    Player p = player({0, 0, 0});
    hold(2);
    LogCapture log;
    // NaN compares false with every number, so once in hitpoints it would defeat an ordinary check
    // for death. Both bad values must leave the health at 100 and share a single log line.
    p.control->Damage(std::nanf(""));
    p.control->Damage(INFINITY);
    EXPECT_FLOAT_EQ(p.control->hitpoints, 100);
    EXPECT_EQ(log.count("refused damage"), 1);
}

struct HealthCase {
    float hitpoints;
    const char* text;
};

class HealthDisplayTest : public ControllerTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthDisplayTest, ShowsRoundedHealthAndBlendsByMissingHealth) {
    const HealthCase& c = GetParam();
    Player p = player({0, 0, 0}, [&](Player& p) {
        p.control->regen = 0;
        p.control->hitpoints = c.hitpoints;
        // The two colours differ in green and blue, so a blend by f leaves either channel at 1 -
        // f: 37.2 hit points give f = 0.628 and a channel of 0.372.
        p.control->normalUiColor = Color(1, 1, 1, 1);
        p.control->damageUiColor = Color(1, 0, 0, 1);
        GameObject& heart = CreateGameObject("Heart");
        heart.AddComponent<Image>();
        heart.AddComponent<Animation>().AddClip(std::make_shared<AnimationClip>("heartpump", 1.0f));
        p.control->hearticon = heart;
    });
    Ref<BloodScreen> blood(*p.blood);
    GameObject& heart = *p.control->hearticon;
    frame();
    EXPECT_EQ(p.health->text, c.text);
    float f = Mathf::Clamp01((100 - c.hitpoints) / 100);
    EXPECT_NEAR(p.health->color.g, 1 - f, 1e-5);
    EXPECT_NEAR(heart.GetComponent<Image>()->color.b, 1 - f, 1e-5);
    // The colour fraction is clamped but the pulse speed is not: -0.4 hit points give 1 + 2 *
    // 1.004 = 3.008, and full health gives 1.
    EXPECT_NEAR(heart.GetComponent<Animation>()->GetState("heartpump")->speed, 1 + 2 * (100 - c.hitpoints) / 100,
                1e-5);
    if (c.hitpoints > 0)  // otherwise the player (and its overlay) is gone at the end of the frame
        EXPECT_NEAR(blood->blendamount, (100 - c.hitpoints) / 100, 1e-5);
    else
        EXPECT_FALSE(blood);
}

// Halves round to the even neighbour: 99.5 shows 100, 98.5 shows 98, and 0.5 shows 0 though the
// player still lives. A slightly negative value must show 0 without a minus sign.
INSTANTIATE_TEST_SUITE_P(Rounding, HealthDisplayTest,
                         ::testing::Values(HealthCase{99.5f, "100"}, HealthCase{98.5f, "98"},
                                           HealthCase{37.2f, "37"}, HealthCase{0.5f, "0"},
                                           HealthCase{-0.4f, "0"}, HealthCase{100, "100"}));

TEST_F(ControllerTest, RegeneratesBelowFull) {
    Player p = player({0, 0, 0}, [](Player& p) { p.control->hitpoints = 50; });
    hold(50);  // 1 s
    EXPECT_NEAR(p.control->hitpoints, 51, 0.05f);
}

class LadderTest : public ControllerTest {
protected:
    /// A vertical ladder at x = 0, z = 2 from the floor to y = 6 inside a trigger volume.
    Ladder& ladder(Vector3 bottom = {0, 0, 2}, Vector3 top = {0, 6, 2}) {
        Ladder* l = nullptr;
        engine->Build([&] {
            // Centre and size make the volume span x -1.5 to 1.5, y -1 to 7 and z 0 to 3, so a
            // player at z = -4 or x = 5 is outside it.
            GameObject& volume = box("LadderVolume", {0, 3, 1.5f}, {3, 8, 3});
            volume.GetComponent<BoxCollider>()->SetIsTrigger(true);
            l = &volume.AddComponent<Ladder>();
            GameObject& foot = CreateGameObject("Bottom");
            foot.transform().SetPosition(bottom);
            GameObject& head = CreateGameObject("Top");
            head.transform().SetPosition(top);
            l->ladderBottom = foot;
            l->ladderTop = head;
        });
        return *l;
    }
    /// The pitch look tilts the camera up (looking up steers the climb upwards) or down.
    static void look(Player& p, float degreesUp) { p.pitch->rotationY = degreesUp; }
    /// Settles the player on the floor outside the ladder, then puts it at `feet` inside.
    void enter(Player& p, Vector3 feet) {
        hold(10);
        p.root->transform().SetPosition(feet);
    }
};

TEST_F(LadderTest, OnTheGroundInsideTheVolumeThePlayerWalks) {
    ladder();
    Player p = player({0, 0, -4}, [](Player& p) { p.control->canclimb = true; });
    enter(p, {0, 0, 1});
    hold(20);
    EXPECT_TRUE(p.control->climbladder);
    EXPECT_FALSE(p.selector->hideweapons);
    hold(20, kForward);
    EXPECT_LT(p.root->transform().position().y, 0.1f);
}

TEST_F(LadderTest, OffTheGroundVerticalInputClimbsOntoTheLineAndLeavingEndsIt) {
    ladder();
    Player p = player({0, 0, -4}, [](Player& p) { p.control->canclimb = true; });
    look(p, 20);
    enter(p, {0, 0, 1});
    // The jump gets the player off the ground inside the volume, which is what turns forward input
    // from walking into climbing.
    until(1.6f, Hold{{"Jump"}});
    hold(100, kForward);
    Vector3 at = p.root->transform().position();
    EXPECT_GT(at.y, 2.0f);
    EXPECT_NEAR(at.z, 2.0f, 0.2f);  // pulled onto the ladder's line
    EXPECT_TRUE(p.selector->hideweapons);
    EXPECT_FALSE(p.selector->canswitch);
    // Looking down, the same input climbs down again.
    look(p, -20);
    float high = at.y;
    hold(40, kForward);
    EXPECT_LT(p.root->transform().position().y, high);
    // Walk out of the volume sideways at the top of the climb: the climb ends.
    p.root->transform().SetPosition({5, at.y, 1});
    hold(3);
    EXPECT_FALSE(p.control->climbladder);
}

TEST_F(LadderTest, WithoutCanclimbTheLadderIsNotClimbed) {
    ladder();
    Player p = player({0, 0, -4});
    look(p, 20);
    enter(p, {0, 0, 1});
    until(1.6f, Hold{{"Jump"}});
    hold(60, kForward);
    EXPECT_LT(p.root->transform().position().y, 0.1f);
}

TEST_F(LadderTest, ASlopingLadderGivesThePointOfItsLineAtThePlayersHeight) {
    Ladder& l = ladder({0, 0, 2}, {0, 6, 5});
    Player p = player({0, 3, 1});
    hold(3);
    // The player may drop a little in these frames, so the expected z is computed from the height
    // actually used: at y = 3 it is 2 + 3 * 0.5 = 3.5.
    const float y = l.wantedLadderposition.y;
    EXPECT_NEAR(y, 3, 0.05f);
    EXPECT_NEAR(l.wantedLadderposition.z, 2 + 3 * (y / 6), 1e-4);
    EXPECT_FLOAT_EQ(p.control->ladderposition.y, l.wantedLadderposition.y);
}

TEST_F(LadderTest, ALadderWithNoRiseGivesItsFootInsteadOfNoNumber) {
    // Both ends are at y = 1, so a height fraction would be divided by a rise of 0. The foot's z =
    // 0 is expected rather than the head's 3.
    Ladder& l = ladder({0, 1, 0}, {0, 1, 3});
    Player p = player({0, 0, 1});
    hold(3);
    EXPECT_TRUE(p.control->climbladder);
    EXPECT_FLOAT_EQ(l.wantedLadderposition.z, 0);
    EXPECT_TRUE(std::isfinite(l.wantedLadderposition.x));
}

TEST_F(ControllerTest, WalkingIntoALooseCratePushesItHorizontally) {
    GameObject& crate = box("crate", {0, 0.5f, 1.6f}, {1, 1, 1});
    auto& body = crate.AddComponent<Rigidbody>();
    player({0, 0, 0});
    Vector3 pushed;
    for (int i = 0; i < 60 && pushed == Vector3::zero(); ++i) {
        frame(kForward);
        Vector3 v = body.velocity();
        // Keeps the first velocity above 1 and ends the loop, because the crate may slow down
        // again after the push.
        if (std::fabs(v.z) > 1) pushed = v;
    }
    EXPECT_NEAR(pushed.z, 2.0f, 0.3f);  // walking direction x pushPower
    EXPECT_NEAR(pushed.x, 0.0f, 0.1f);
}

TEST_F(ControllerTest, StandingOnACrateOrMeetingAKinematicOneDoesNotPushIt) {
    GameObject& under = box("crate", {0, 0.5f, 0}, {2, 1, 2});
    auto& below = under.AddComponent<Rigidbody>();
    below.SetMass(1000);
    GameObject& fixed = box("fixed", {3, 0.5f, 0}, {1, 1, 1});
    auto& kinematic = fixed.AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    Player p = player({0, 1.2f, 0});
    hold(30);
    EXPECT_LT(std::fabs(below.velocity().x) + std::fabs(below.velocity().z), 0.05f);
    // x = 1.5 lies between the first crate, ending at 1, and the fixed one, starting at 2.5, so
    // walking along +x runs into the kinematic body.
    p.root->transform().SetPosition({1.5f, 0, 0});
    hold(30, Hold{{}, {{"Horizontal", 1}}});
    EXPECT_EQ(kinematic.velocity(), Vector3::zero());
}

}  // namespace
}  // namespace quarry
