// Rigid bodies: force modes, explosions, bodies carrying child colliders, collisions,
// the layer matrix, continuous collision and determinism.
#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "tests/physics/PhysicsFixture.h"

namespace quarry {
namespace {

using testing::PhysicsTest;

class BodyTest : public PhysicsTest {
protected:
    /// A ball of radius 0.5 and mass 2, floating (no gravity, no drag).
    Rigidbody& ball(Vector3 at, const std::string& name = "ball") {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>().SetRadius(0.5f);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(2);
        rb.SetUseGravity(false);
        rb.SetAngularDrag(0);
        return rb;
    }
};

struct ModeCase {
    ForceMode mode;
    float expectedSpeed;  // after one step of 0.02 s, for 10 units on a mass of 2
};

class ForceModes : public BodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirRule) {
    Rigidbody& rb = ball({0, 0, 0});
    rb.AddForce({10, 0, 0}, GetParam().mode);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(rb.transform().position().x, GetParam().expectedSpeed * kStep, 1e-5f);
    // A continuous force lasts one step only.
    steps(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, 10 / 2.0f * 0.02f},
                                           ModeCase{ForceMode::Acceleration, 10 * 0.02f},
                                           ModeCase{ForceMode::Impulse, 10 / 2.0f},
                                           ModeCase{ForceMode::VelocityChange, 10}));

TEST_F(BodyTest, RelativeForcesAndTorquesUseTheObjectsOwnAxes) {
    Rigidbody& rb = ball({0, 0, 0});
    rb.transform().SetRotation(Quaternion::AngleAxis(90, Vector3::up()));  // own forward = world +x
    rb.AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    rb.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);             // own right = world -z
    EXPECT_NEAR(rb.velocity().x, 4, 1e-5f);
    EXPECT_NEAR(rb.velocity().z, 0, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().z, -1, 1e-5f);
    // A push off the centre turns the body: +x at a point above the centre spins it about -z.
    Rigidbody& other = ball({10, 0, 0}, "other");
    other.AddForceAtPosition({1, 0, 0}, {10, 1, 0}, ForceMode::Impulse);
    EXPECT_NEAR(other.velocity().x, 0.5f, 1e-5f);
    EXPECT_LT(other.angularVelocity().z, -0.1f);
    // Kinematic bodies ignore forces.
    Rigidbody& fixed = ball({20, 0, 0}, "fixed");
    fixed.SetIsKinematic(true);
    fixed.AddForce({5, 0, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(fixed.velocity(), Vector3::zero());
}

TEST_F(BodyTest, ACappedBodySpinsNoFasterThanItsCapWhateverTheTorque) {
    floor();
    // A spent case: 10 g in a 1.2 x 1.2 x 5 cm box, given a heavy body's torque.
    GameObject& go = box("case", {0, 0.3f, 0}, {0.012f, 0.012f, 0.05f});
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    rb.SetMass(0.01f);
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb.SetMaxAngularVelocity(60);
    steps(1);
    for (ForceMode mode : {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
        rb.AddTorque({3500, 1200, 2700}, mode);
        EXPECT_LE(rb.angularVelocity().magnitude(), 60.001f);
        steps(1);
    }
    LogCapture log;
    steps(100);
    EXPECT_TRUE(rb.transform().position().isFinite());
    EXPECT_FALSE(log.contains("non-finite"));
    EXPECT_LE(rb.angularVelocity().magnitude(), 60.001f);
    rb.SetAngularVelocity({0, 500, 0});
    EXPECT_FLOAT_EQ(rb.angularVelocity().y, 60);
    // Unlimited by default.
    Rigidbody& free = ball({5, 2, 0}, "free");
    free.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(free.angularVelocity().y, 100);
}

TEST_F(BodyTest, ExplosionsPushAwayFallOffAndLift) {
    struct Case {
        const char* what;
        Vector3 at;
        float upwards;
        Vector3 expected;  // velocity after an impulse of power 10, radius 10
    };
    // The nearest point of a ball at (4, 0, 0) is 3.5 from the blast: 65 % of the power.
    const float v = 10 * (1 - 3.5f / 10) / 2;
    const Vector3 lifted = Vector3(3.5f, 3, 0).normalized() * v;
    const std::vector<Case> cases = {
        {"level", {4, 0, 0}, 0, {v, 0, 0}},
        {"lifted by the upward modifier", {4, 0, 0}, 3, lifted},
        {"beyond the radius", {11, 0, 0}, 0, {0, 0, 0}},
        {"straight above", {0, 4, 0}, 0, {0, v, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = ball(c.at, c.what);
        rb.AddExplosionForce(10, {0, 0, 0}, 10, c.upwards, ForceMode::Impulse);
        EXPECT_NEAR((rb.velocity() - c.expected).magnitude(), 0, 1e-4f) << c.what;
        Destroy(rb.gameObject());
        steps(1);
    }
}

TEST_F(BodyTest, ChildCollidersMoveAndTurnWithTheirBody) {
    GameObject& root = CreateGameObject("carrier");
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    GameObject& arm = CreateGameObject("arm", &root.transform());
    arm.transform().SetLocalPosition({2, 0, 0});
    auto& armBox = arm.AddComponent<BoxCollider>();
    armBox.SetSize({0.5f, 0.5f, 0.5f});
    rb.SetVelocity({0, 0, 1});
    rb.SetAngularVelocity({0, Mathf::PI / 2, 0});  // a quarter turn per second
    steps(50);
    // Carried 1 unit along z and turned 90 degrees: the arm now points along -z.
    EXPECT_NEAR((root.transform().position() - Vector3(0, 0, 1)).magnitude(), 0, 1e-3f);
    Vector3 expected{0, 0, -1};
    EXPECT_NEAR((arm.transform().position() - expected).magnitude(), 0, 0.01f);
    EXPECT_NEAR((armBox.bounds().center - expected).magnitude(), 0, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, -1}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &armBox);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(hit.gameObject(), &root);
    // Placing the body by code moves it (and what it carries) at the next step.
    rb.SetVelocity({});
    rb.SetAngularVelocity({});
    root.transform().SetPosition({10, 0, 0});
    steps(1);
    EXPECT_TRUE(Physics::Raycast({10, 5, -2}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, &armBox);
}

TEST_F(BodyTest, RestingBodiesFallAsleepFarFromTheOrigin) {
    // Far out, positions carry little precision: an unchanged child must still read as
    // unchanged, or the body is rebuilt and woken every step.
    box("floor", {3000, -0.5f, -2000}, {20, 1, 20});
    GameObject& crate = box("crate", {3000, 1, -2000}, {1, 1, 1});
    GameObject& lid = CreateGameObject("lid", &crate.transform());
    lid.transform().SetLocalPosition({0, 0.6f, 0});
    lid.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    auto& rb = crate.AddComponent<Rigidbody>();
    steps(300);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

/// Counts collision calls and keeps the last enter.
class CollisionLog : public Component {
public:
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        last = c;
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override {
        ++exits;
        exitFrom = c.gameObject();
    }
    int enters = 0, stays = 0, exits = 0;
    Collision last;
    GameObject* exitFrom = nullptr;
};

TEST_F(BodyTest, CollisionsReachBothObjectsWithTheirOwnView) {
    GameObject& ground = floor();
    auto& groundLog = ground.AddComponent<CollisionLog>();
    Rigidbody& rb = ball({0, 1.5f, 0});
    rb.SetUseGravity(true);
    auto& ballLog = rb.gameObject().AddComponent<CollisionLog>();
    steps(60);
    ASSERT_EQ(ballLog.enters, 1);
    ASSERT_EQ(groundLog.enters, 1);
    EXPECT_GT(ballLog.stays, 10);
    EXPECT_EQ(ballLog.last.gameObject(), &ground);
    EXPECT_EQ(ballLog.last.rigidbody, nullptr);
    EXPECT_EQ(groundLog.last.gameObject(), &rb.gameObject());
    EXPECT_EQ(groundLog.last.rigidbody, &rb);
    // A fall of 1 unit meets the floor at about 4.4 units/s; the floor rises towards the ball.
    EXPECT_NEAR(ballLog.last.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.0f), 0.3f);
    EXPECT_NEAR(groundLog.last.relativeVelocity.y, -ballLog.last.relativeVelocity.y, 1e-5f);
    ASSERT_GT(ballLog.last.contactCount(), 0);
    EXPECT_NEAR(ballLog.last.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(groundLog.last.contacts[0].normal.y, -1, 1e-3f);
    EXPECT_NEAR(ballLog.last.contacts[0].point.y, 0, 0.05f);  // a discrete step may overlap a little
    EXPECT_EQ(ballLog.last.contacts[0].thisCollider, rb.GetComponent<SphereCollider>());
    // Lifted away: one exit each.
    rb.transform().SetPosition({0, 10, 0});
    steps(2);
    EXPECT_EQ(ballLog.exits, 1);
    EXPECT_EQ(groundLog.exits, 1);
    EXPECT_EQ(ballLog.exitFrom, &ground);
}

TEST_F(BodyTest, TheLayerMatrixDecidesWhatMeets) {
    GameObject& ground = floor();
    ground.layer = 8;
    Rigidbody& rb = ball({0, 1, 0});
    rb.SetUseGravity(true);
    CharacterController& cc = walker({5, 0.5f, 0});
    Physics::IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    steps(30);
    walk(cc, {}, 10, 0.2f);
    EXPECT_LT(rb.transform().position().y, 0);
    EXPECT_LT(cc.transform().position().y, 0);
    EXPECT_FALSE(cc.isGrounded());
    // Restored: both land again.
    Physics::IgnoreLayerCollision(0, 8, false);
    rb.transform().SetPosition({0, 1, 0});
    rb.SetVelocity({});
    cc.transform().SetPosition({5, 0.5f, 0});
    steps(50);
    walk(cc, {}, 10, 0.2f);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(cc.isGrounded());
}

struct CcdCase {
    CollisionDetectionMode mode;
    bool stopped;
};

class Continuous : public BodyTest, public ::testing::WithParamInterface<CcdCase> {};

TEST_P(Continuous, FastSmallBodiesStopAtThinWallsOnlyWithContinuousDetection) {
    box("pane", {5, 0, 0}, {0.05f, 4, 4});
    GameObject& go = CreateGameObject("pellet");
    go.AddComponent<SphereCollider>().SetRadius(0.05f);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetCollisionDetectionMode(GetParam().mode);
    rb.SetVelocity({300, 0, 0});  // 6 units a step
    steps(3);
    EXPECT_EQ(go.transform().position().x < 5, GetParam().stopped);
}

TEST_F(BodyTest, AFastBodyDestroyedAfterItsStepLeavesNoContactBehind) {
    // Bullet gives a continuous body speculative contacts for the step; the pellet and the
    // pane both die at the end of the frame whose step made them, and the next steps must
    // not find anything of theirs (the sanitizer build reports a read of the freed body).
    GameObject& pane = box("pane", {5, 0, 0}, {0.05f, 4, 4});
    GameObject& go = CreateGameObject("pellet");
    go.AddComponent<SphereCollider>().SetRadius(0.05f);
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb.SetVelocity({300, 0, 0});
    const btCollisionObject* pellet = nullptr;
    const btCollisionObject* paneObject = nullptr;
    PhysicsWorld::current().Flush();
    btCollisionWorld& world = PhysicsWorld::current().bullet();
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        if (PhysicsWorld::HandleOf(o)->body == &rb) pellet = o;
        else paneObject = o;
    }
    ASSERT_TRUE(pellet && paneObject);
    Destroy(go);  // at the end of the frame, after its step
    Destroy(pane);
    steps(1);
    btDispatcher& dispatcher = *world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (const btCollisionObject* o : {m->getBody0(), m->getBody1()}) EXPECT_TRUE(o != pellet && o != paneObject);
    }
    steps(2);
}

INSTANTIATE_TEST_SUITE_P(Modes, Continuous,
                         ::testing::Values(CcdCase{CollisionDetectionMode::Discrete, false},
                                           CcdCase{CollisionDetectionMode::Continuous, true}));

TEST_F(BodyTest, TheSameInputsGiveTheSameMotion) {
    auto run = [this] {
        terrain({-10, 0, -10}, 20, 21, 4, [](float x, float z) { return 1 + std::sin(x) * std::cos(z); });
        RandomSource rng(3);
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 25; ++i) {
            GameObject& go = box("crate", {rng.Range(-4.0f, 4.0f), 4 + i * 1.1f, rng.Range(-4.0f, 4.0f)},
                                 {0.6f, 0.6f, 0.6f}, Quaternion::Euler(rng.Range(0.0f, 90.0f), rng.Range(0.0f, 90.0f), 0));
            bodies.push_back(&go.AddComponent<Rigidbody>());
        }
        steps(150);
        std::vector<float> state;
        for (Rigidbody* rb : bodies) {
            Vector3 p = rb->transform().position();
            Quaternion q = rb->transform().rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return state;
    };
    std::vector<float> first = run();
    // A fresh engine, the same scene.
    engine.reset();
    SharedStatics::ResetAll();
    engine = std::make_unique<Engine>();
    Time::SetFixedDeltaTime(kStep);
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "coordinate " << i;
    // And they came to rest on the terrain rather than falling through.
    for (std::size_t i = 1; i < first.size(); i += 7) EXPECT_GT(first[i], -0.5f);
}

}  // namespace
}  // namespace quarry
