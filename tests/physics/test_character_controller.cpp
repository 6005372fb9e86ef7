// The character controller: standing, slopes, steps, walls, round obstacles, crouching,
// meeting what the world puts in its way between moves, and contact reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace quarry {
namespace {

using testing::PhysicsTest;

constexpr float kRadius = 0.4f;
constexpr float kSkin = 0.08f;

float deg(float d) { return d * Mathf::Deg2Rad; }

/// Where a capsule resting on a plane of slope `angle` keeps its feet point above the
/// surface under its centre: the cap touches the plane, the skin width away.
float restingGap(float angleDegrees) { return (kRadius + kSkin) / std::cos(deg(angleDegrees)) - kRadius; }

/// Ground height under a point, found by a ray that ignores the walker.
float groundBelow(Vector3 p) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(p + Vector3(0, 50, 0), Vector3::down(), hit, 100, ~(1 << 9)));
    return hit.point.y;
}

enum class Ground { BoxFloor, Terrain };

class ControllerTest : public PhysicsTest {
protected:
    /// Flat ground, or ground rising along +x at `angle` degrees from x = 10 on (`angle` 0: flat).
    void ground(Ground kind, float angle) {
        float t = std::tan(deg(angle));
        if (kind == Ground::Terrain) {
            terrain({-20, 0, -20}, 60, 121, 40, [t](float x, float) { return std::fmax(0.0f, (x - 30) * t); });
            return;
        }
        floor();
        if (angle == 0) return;
        // A long ramp whose top face starts at (10, 0) and rises along +x.
        Quaternion q = Quaternion::AngleAxis(angle, Vector3::forward());
        Vector3 along = q * Vector3::right(), up = q * Vector3::up();
        box("ramp", Vector3(10, 0, 0) + along * 15 - up * 0.5f, {30, 1, 20}, q);
    }

    CharacterController& spawn(Vector3 feet) {
        CharacterController& cc = walker(feet);
        cc.gameObject().layer = 9;  // so groundBelow's rays skip it
        return cc;
    }
};

struct GroundCase {
    const char* name;
    Ground kind;
    float angle;   // slope under the walker at the end
    float startX;  // where it starts
};

class Standing : public ControllerTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(Standing, RestsOnTheGroundAndReportsGrounded) {
    const GroundCase& c = GetParam();
    ground(c.kind, c.angle);
    CharacterController& cc = spawn({c.startX, 3, 0});
    walk(cc, {0.02f, 0, 0}, 80);
    ASSERT_TRUE(cc.isGrounded()) << c.name;
    Vector3 feet = cc.transform().position();
    EXPECT_NEAR(feet.y - groundBelow(feet), restingGap(c.angle), 0.01f) << c.name;
    // Still grounded when it only presses down, and it does not sink.
    float y = feet.y;
    walk(cc, {}, 10);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, y, 0.002f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Grounds, Standing,
                         ::testing::Values(GroundCase{"box floor", Ground::BoxFloor, 0, 0},
                                           GroundCase{"flat terrain", Ground::Terrain, 0, 0},
                                           GroundCase{"terrain slope", Ground::Terrain, 20, 14},
                                           GroundCase{"box ramp", Ground::BoxFloor, 20, 14}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(ControllerTest, FallsWhenNothingIsBelow) {
    CharacterController& cc = spawn({0, 3, 0});
    CollisionFlags f = cc.Move({0, -0.5f, 0});
    EXPECT_EQ(f, CollisionFlags::None);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 2.5f, 1e-5f);
}

struct SlopeCase {
    Ground kind;
    float angle, limit;
    bool climbs;
};

class Slopes : public ControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, ClimbsOnlyUpToTheSlopeLimit) {
    const SlopeCase& c = GetParam();
    ground(c.kind, c.angle);
    CharacterController& cc = spawn({7, 0.2f, 0});
    cc.SetSlopeLimit(c.limit);
    walk(cc, {0.05f, 0, 0}, 200);  // 10 units of walking towards the slope
    Vector3 feet = cc.transform().position();
    if (c.climbs) {
        EXPECT_GT(feet.x, 12.0f);
        EXPECT_GT(feet.y, 1.5f);
        EXPECT_TRUE(cc.isGrounded());
    } else {
        // Pressed against the foot of the slope: no higher than a step.
        EXPECT_LT(feet.x, 10.5f);
        EXPECT_LT(feet.y, cc.stepOffset() + 0.1f);
        EXPECT_TRUE(Any(cc.collisionFlags() & CollisionFlags::Sides));
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, Slopes,
                         ::testing::Values(SlopeCase{Ground::Terrain, 35, 45, true},
                                           SlopeCase{Ground::Terrain, 60, 45, false},
                                           SlopeCase{Ground::Terrain, 60, 75, true},
                                           SlopeCase{Ground::BoxFloor, 35, 45, true},
                                           SlopeCase{Ground::BoxFloor, 60, 45, false},
                                           SlopeCase{Ground::BoxFloor, 60, 75, true}));

struct StepCase {
    float height;
    bool climbs;
};

class Steps : public ControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, ClimbsStepsUpToTheStepOffset) {
    const StepCase& c = GetParam();
    floor();
    box("step", {15, c.height / 2, 0}, {10, c.height, 10});
    CharacterController& cc = spawn({7, 0.1f, 0});
    ASSERT_FLOAT_EQ(cc.stepOffset(), 0.3f);
    walk(cc, {0.05f, 0, 0}, 120);
    Vector3 feet = cc.transform().position();
    EXPECT_TRUE(cc.isGrounded());
    if (c.climbs) {
        EXPECT_GT(feet.x, 11.0f);
        EXPECT_NEAR(feet.y, c.height + kSkin, 0.01f);
    } else {
        EXPECT_LT(feet.x, 10.0f - kRadius + 0.01f);
        EXPECT_NEAR(feet.y, kSkin, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Steps, ::testing::Values(StepCase{0.2f, true}, StepCase{0.5f, false}));

TEST_F(ControllerTest, SlidesAlongAWall) {
    floor();
    box("wall", {0, 1, 2.5f}, {40, 2, 1});  // face at z = 2
    CharacterController& cc = spawn({0, 0.1f, 0});
    walk(cc, {0.05f, 0, 0.05f}, 100);  // diagonally into the wall
    Vector3 feet = cc.transform().position();
    EXPECT_NEAR(feet.z, 2 - kRadius - kSkin, 0.01f);
    EXPECT_GT(feet.x, 4.5f);  // kept (nearly) all of its motion along the wall
    EXPECT_TRUE(Any(cc.collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerTest, ATurnedWallStopsTheCapsuleAtItsFace) {
    // A turned box's bounds in world axes reach far past its faces; the capsule must still
    // stop at the face itself, skin width away, however the wall is turned.
    floor();
    for (float yaw : {0.0f, 35.0f, 60.0f}) {
        SCOPED_TRACE(yaw);
        Quaternion q = Quaternion::AngleAxis(yaw, Vector3::up());
        Vector3 centre{0, 1, 3};
        GameObject& wall = box("wall", centre, {12, 2, 1}, q);
        CharacterController& cc = spawn({0, 0.1f, 0});
        walk(cc, {0, 0, 0.05f}, 120);  // straight on, into the face at an angle
        Vector3 local = Quaternion::Inverse(q) * (cc.transform().position() - centre);
        EXPECT_NEAR(local.z, -0.5f - kRadius - kSkin, 0.01f) << "the capsule's axis from the face";
        Destroy(cc.gameObject());
        Destroy(wall);
        frames(1);
    }
}

class Crouch : public ControllerTest, public ::testing::WithParamInterface<Ground> {};

TEST_P(Crouch, ShrinkingAndGrowingKeepsTheFeet) {
    ground(GetParam(), 0);
    CharacterController& cc = spawn({0, 0.5f, 0});
    walk(cc, {}, 20);
    ASSERT_TRUE(cc.isGrounded());
    float feet = cc.transform().position().y;
    for (float height : {1.2f, 2.0f}) {
        cc.SetHeight(height);
        cc.SetCenter({0, height / 2, 0});
        walk(cc, {0.01f, 0, 0}, 5);
        EXPECT_TRUE(cc.isGrounded()) << height;
        EXPECT_NEAR(cc.transform().position().y, feet, 1e-3f) << height;
        EXPECT_NEAR(cc.bounds().min().y, feet, 1e-3f) << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, Crouch, ::testing::Values(Ground::BoxFloor, Ground::Terrain));

/// A controller standing still keeps the floor it last read; each way of changing the
/// terrain under it (samples, size, place) must show in the very next move.
enum class TerrainChange { Samples, Size, Place };

class TerrainUnderfoot : public ControllerTest, public ::testing::WithParamInterface<TerrainChange> {};

TEST_P(TerrainUnderfoot, ChangesUnderAStandingControllerLiftItOnTheNextMove) {
    // Flat at y = 1 (a quarter of the height range), one sample a metre.
    HeightfieldCollider& t = terrain({-10, 0, -10}, 20, 21, 4, [](float, float) { return 1.0f; });
    CharacterController& cc = spawn({0.3f, 1.2f, 0.3f});
    walk(cc, {}, 20);
    ASSERT_TRUE(cc.isGrounded());
    ASSERT_NEAR(feetY(cc), 1 + restingGap(0), 1e-3f);
    switch (GetParam()) {
        case TerrainChange::Samples:
            ASSERT_TRUE(t.SetHeightsBlock(7, 7, 7, 7, std::vector<float>(49, 0.5f)));
            break;
        case TerrainChange::Size:
            ASSERT_TRUE(t.SetSize({20, 8, 20}));
            break;
        case TerrainChange::Place:
            t.transform().SetPosition({-10, 1, -10});
            break;
    }
    walk(cc, {}, 1);
    EXPECT_NEAR(feetY(cc), 2 + restingGap(0), 1e-3f);
    EXPECT_TRUE(cc.isGrounded());
}

INSTANTIATE_TEST_SUITE_P(Changes, TerrainUnderfoot,
                         ::testing::Values(TerrainChange::Samples, TerrainChange::Size, TerrainChange::Place));

/// Records the controller's contacts.
class HitLog : public Component {
public:
    void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
    std::vector<ControllerColliderHit> hits;
};

TEST_F(ControllerTest, ReportsEachTouchedColliderWithTheMoveThatMetIt) {
    floor();
    GameObject& rock = box("rock", {3, 1, 0}, {1, 2, 4});  // face at x = 2.5
    rock.tag = "Enivorment";
    CharacterController& cc = spawn({0, 0.1f, 0});
    auto& log = cc.gameObject().AddComponent<HitLog>();
    walk(cc, {0.1f, 0, 0}, 30);

    const ControllerColliderHit* wall = nullptr;
    const ControllerColliderHit* ground = nullptr;
    for (const auto& h : log.hits) {
        EXPECT_EQ(h.controller, &cc);
        if (h.gameObject()->CompareTag("Enivorment") && !wall) wall = &h;
        if (h.gameObject()->name == "floor" && !ground) ground = &h;
    }
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(wall->normal.x, -1, 1e-3f);
    EXPECT_NEAR(wall->moveDirection.x, 1, 1e-3f);
    EXPECT_NEAR(wall->point.x, 2.5f, 0.01f);
    EXPECT_GE(wall->moveLength, 0);
    EXPECT_LE(wall->moveLength, 0.1f + 1e-5f);
    EXPECT_EQ(wall->rigidbody(), nullptr);
    ASSERT_NE(ground, nullptr);
    EXPECT_NEAR(ground->moveDirection.y, -1, 1e-5f);  // met while settling: a body pusher ignores it
    EXPECT_NEAR(ground->normal.y, 1, 1e-3f);
    // One report per collider per move.
    log.hits.clear();
    cc.Move({0.1f, -0.1f, 0});
    EXPECT_EQ(log.hits.size(), 2u);
}

TEST_F(ControllerTest, MeetsBodiesAndIgnoresItsOwnHierarchy) {
    floor();
    GameObject& crate = box("crate", {2, 0.5f, 0}, {1, 1, 1});
    crate.AddComponent<Rigidbody>();
    CharacterController& cc = spawn({0, 0.1f, 0});
    // A hit box inside the controller's own capsule must not stop it.
    GameObject& zone = CreateGameObject("head", &cc.transform());
    zone.transform().SetLocalPosition({0, 1.5f, 0});
    zone.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    auto& log = cc.gameObject().AddComponent<HitLog>();
    walk(cc, {0.05f, 0, 0}, 40);
    bool metCrate = false;
    for (const auto& h : log.hits) {
        EXPECT_NE(h.gameObject(), &zone);
        if (h.gameObject() == &crate) metCrate = h.rigidbody() == crate.GetComponent<Rigidbody>();
    }
    EXPECT_TRUE(metCrate);
    EXPECT_LT(cc.transform().position().x, 1.5f - kRadius + 0.01f);
}

/// Round things in the way: a ball, another controller, and a ball off the walker's line.
struct RoundCase {
    const char* name;
    bool controller;  // the obstacle is a controller (else a sphere collider of radius 0.5)
    float offsetZ;    // how far the obstacle's centre is off the walker's line
    float stopX;      // where the walker stops (NaN: it goes round)
};

class RoundObstacles : public ControllerTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RoundObstacles, StopAtTheSurfaceOrGoRound) {
    const RoundCase& c = GetParam();
    floor();
    GameObject* obstacle = nullptr;
    if (c.controller) {
        CharacterController& other = spawn({3, 0.1f, c.offsetZ});
        walk(other, {}, 5);
        obstacle = &other.gameObject();
    } else {
        obstacle = &CreateGameObject("ball");
        obstacle->transform().SetPosition({3, 1, c.offsetZ});
        obstacle->AddComponent<SphereCollider>().SetRadius(0.5f);
    }
    CharacterController& cc = spawn({0, 0.1f, 0});
    auto& log = cc.gameObject().AddComponent<HitLog>();
    walk(cc, {0.05f, 0, 0}, 100);  // 5 units along +x
    Vector3 feet = cc.transform().position();
    const ControllerColliderHit* met = nullptr;
    for (const auto& h : log.hits)
        if (h.gameObject() == obstacle) met = &h;
    ASSERT_NE(met, nullptr) << c.name;
    if (std::isnan(c.stopX)) {
        EXPECT_GT(feet.x, 4.0f) << c.name;  // slid round it instead of sticking to it
        EXPECT_LT(feet.z, 0.0f) << c.name;
        return;
    }
    EXPECT_NEAR(feet.x, c.stopX, 0.005f) << c.name;
    EXPECT_NEAR(feet.z, 0, 1e-4f) << c.name;
    EXPECT_NEAR(met->normal.x, -1, 1e-3f) << c.name;
    EXPECT_NEAR(met->point.x, c.stopX + kRadius + kSkin, 0.01f) << c.name;
}

// Capsule (grown by the skin width) against a ball: the centres stop 0.48 + 0.5 apart;
// against another capsule, 0.48 + 0.4.
INSTANTIATE_TEST_SUITE_P(Shapes, RoundObstacles,
                         ::testing::Values(RoundCase{"ball", false, 0, 3 - 0.98f},
                                           RoundCase{"controller", true, 0, 3 - 0.88f},
                                           RoundCase{"ball_off_the_line", false, 0.3f, NAN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, MeetsWhatArrivesNearItAndNothingThatLeft) {
    // The controller's list of neighbours must follow the world between its moves: a box
    // made in its way, a box destroyed (whose place in memory the next box of its kind
    // takes), a controller moved into its way.
    floor();
    CharacterController& cc = spawn({0, 0.1f, 0});
    auto& log = cc.gameObject().AddComponent<HitLog>();
    walk(cc, {0.05f, 0, 0}, 10);
    GameObject& first = box("first", {2.5f, 1, 0}, {1, 2, 1});  // face at x = 2
    walk(cc, {0.05f, 0, 0}, 40);
    EXPECT_NEAR(cc.transform().position().x, 2 - kRadius - kSkin, 0.01f);

    Destroy(first);
    steps(1);
    GameObject& second = box("second", {5.5f, 1, 0}, {1, 2, 1});  // face at x = 5
    steps(1);
    log.hits.clear();
    walk(cc, {0.05f, 0, 0}, 80);
    EXPECT_NEAR(cc.transform().position().x, 5 - kRadius - kSkin, 0.01f);
    bool metSecond = false;
    for (const auto& h : log.hits) {
        ASSERT_NE(h.gameObject(), nullptr);
        metSecond = metSecond || h.gameObject() == &second;
    }
    EXPECT_TRUE(metSecond);

    Destroy(second);
    CharacterController& other = spawn({20, 0.1f, 0});
    steps(1);
    other.transform().SetPosition({7, 0.1f, 0});
    Physics::SyncTransforms();
    walk(cc, {0.05f, 0, 0}, 80);
    EXPECT_NEAR(cc.transform().position().x, 7 - 0.88f, 0.01f);

    // A ball placed by its transform far off, then in the way: the step hands both moves
    // to the broadphase (a box placed with room ahead of its motion), and the next move
    // meets the ball where it is now, not where its box was first put.
    Destroy(other);
    GameObject& ball = CreateGameObject("ball");
    ball.transform().SetPosition({30, 1, 30});
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    steps(2);
    ball.transform().SetPosition({9, 1, 0});
    steps(1);
    walk(cc, {0.05f, 0, 0}, 80);
    EXPECT_NEAR(cc.transform().position().x, 9 - 0.98f, 0.01f);
}

TEST_F(ControllerTest, PressedAgainstTwoCollidersAtOnceItMeetsTheFirstRegisteredFirst) {
    // Two boxes whose faces line up: a walker pressed against both meets them at the same
    // fraction. Which one it reports first (and slides along) must not follow the order in
    // which the broadphase happened to pair them, here the order they were moved into place.
    auto pressAgainstPair = [&](bool firstMovesFirst) {
        engine.reset();
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
        Time::SetFixedDeltaTime(kStep);
        floor();
        GameObject& first = box("first", {2.5f, 1, 40}, {1, 2, 1});
        GameObject& second = box("second", {2.5f, 1, -40}, {1, 2, 1});
        CharacterController& cc = spawn({0, 0.1f, 0});
        auto& log = cc.gameObject().AddComponent<HitLog>();
        steps(1);
        GameObject* order[2] = {&first, &second};
        if (!firstMovesFirst) std::swap(order[0], order[1]);
        for (GameObject* b : order) {
            b->transform().SetPosition({2.5f, 1, b == &first ? -0.3f : 0.3f});  // faces at x = 2
            steps(1);
        }
        walk(cc, {0.05f, 0, 0.001f}, 40);
        log.hits.clear();
        cc.Move({0.05f, -0.1f, 0.001f});
        std::vector<std::string> met;
        for (const auto& h : log.hits)
            if (h.gameObject()->name != "floor") met.push_back(h.gameObject()->name);
        return std::make_pair(met, cc.transform().position());
    };
    auto [metA, endA] = pressAgainstPair(true);
    auto [metB, endB] = pressAgainstPair(false);
    ASSERT_FALSE(metA.empty());
    EXPECT_EQ(metA.front(), "first");
    EXPECT_EQ(metA, metB);
    EXPECT_EQ(endA, endB);
}

TEST_F(ControllerTest, ALayerChangeAppliesToTheVeryNextMove) {
    floor();
    Physics::IgnoreLayerCollision(9, 10);
    GameObject& wall = box("wall", {2.5f, 1, 0}, {1, 2, 4});  // face at x = 2
    wall.layer = 10;
    CharacterController& cc = spawn({0, 0.1f, 0});  // layer 9: passes the wall
    walk(cc, {0.05f, 0, 0}, 10);
    cc.gameObject().layer = 0;
    walk(cc, {0.05f, 0, 0}, 40);
    EXPECT_NEAR(cc.transform().position().x, 2 - kRadius - kSkin, 0.01f);
}

TEST_F(ControllerTest, AHookMovingAnotherControllerKeepsTheHitsStillToCome) {
    floor();
    box("wall", {1.5f, 1, 0}, {1, 2, 4});  // face at x = 1
    CharacterController& cc = spawn({0.5f, 0.1f, 0});
    CharacterController& other = spawn({-5, 0.1f, 0});
    walk(cc, {}, 5);
    walk(other, {}, 5);
    struct Pusher : Component {
        CharacterController* other = nullptr;
        std::vector<std::string> met;
        void OnControllerColliderHit(const ControllerColliderHit& h) override {
            met.push_back(h.gameObject()->name);
            other->Move({0.01f, -0.1f, 0});  // reports its own touch of the floor meanwhile
        }
    };
    auto& pusher = cc.gameObject().AddComponent<Pusher>();
    pusher.other = &other;
    auto& otherLog = other.gameObject().AddComponent<HitLog>();
    cc.Move({0.2f, -0.1f, 0});  // meets the wall and the floor in one move
    std::sort(pusher.met.begin(), pusher.met.end());
    EXPECT_EQ(pusher.met, (std::vector<std::string>{"floor", "wall"}));
    EXPECT_EQ(otherLog.hits.size(), 2u);
    for (const auto& h : otherLog.hits) EXPECT_EQ(h.controller, &other);
}

TEST_F(ControllerTest, VelocityIsTheLastMoveOverTheFrameTime) {
    floor();
    CharacterController& cc = spawn({0, 0.1f, 0});
    struct Mover : Component {
        CharacterController* cc = nullptr;
        void FixedUpdate() override { cc->Move({0.04f, -0.1f, 0}); }
    };
    cc.gameObject().AddComponent<Mover>().cc = &cc;
    steps(30);
    EXPECT_NEAR(cc.velocity().x, 0.04f / kStep, 1e-3f);
    EXPECT_NEAR(cc.velocity().y, 0, 1e-3f);
}

TEST_F(ControllerTest, SimpleMoveAppliesGravity) {
    floor();
    CharacterController& cc = spawn({0, 2, 0});
    struct Walker : Component {
        CharacterController* cc = nullptr;
        void Update() override { cc->SimpleMove({1, 5, 0}); }  // vertical speed is ignored
    };
    cc.gameObject().AddComponent<Walker>().cc = &cc;
    frames(120, 1.0 / 60.0);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, kSkin, 0.01f);
    EXPECT_NEAR(cc.transform().position().x, 2.0f, 0.05f);
}

}  // namespace
}  // namespace quarry
