// Trigger volumes and contact lifetimes: enter, stay once per step, exit, also when a
// side is switched off or destroyed or stops just past the far side; particle hits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace quarry {
namespace {

using testing::PhysicsTest;

/// Trigger calls in order: (kind, the other object's name). Outlives the component that
/// records it, so a test can read it after the object is gone.
struct Events {
    std::vector<std::pair<std::string, std::string>> list;
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : list)
            if (e.first == kind) ++n;
        return n;
    }
};

class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { note("enter", other); }
    void OnTriggerStay(Collider& other) override { note("stay", other); }
    void OnTriggerExit(Collider& other) override { note("exit", other); }
    int count(const std::string& kind) const { return record->count(kind); }
    const std::vector<std::pair<std::string, std::string>>& events() const { return record->list; }
    std::shared_ptr<Events> record = std::make_shared<Events>();
    std::function<void(const std::string&, Collider&)> onEvent;

private:
    void note(const std::string& kind, Collider& other) {
        record->list.emplace_back(kind, other.gameObject().name);
        if (onEvent) onEvent(kind, other);
    }
};

class TriggerTest : public PhysicsTest {
protected:
    /// A static trigger box, 2 wide, centred at x = 5.
    TriggerLog& zone() {
        GameObject& go = box("zone", {5, 0, 0}, {2, 2, 2});
        go.GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go.AddComponent<TriggerLog>();
    }
    /// A floating ball of radius 0.25 drifting along +x at 5 units/s (0.1 a step).
    Rigidbody& drifter(float x) {
        GameObject& go = CreateGameObject("drifter");
        go.transform().SetPosition({x, 0, 0});
        go.AddComponent<SphereCollider>().SetRadius(0.25f);
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetVelocity({5, 0, 0});
        return rb;
    }
};

TEST_F(TriggerTest, ABodyPassingThroughEntersStaysOncePerStepAndExits) {
    TriggerLog& zoneLog = zone();
    Rigidbody& rb = drifter(2);
    auto& ballLog = rb.gameObject().AddComponent<TriggerLog>();
    // 60 steps carry it from x = 2 to x = 8: the zone spans 4..6, the ball 0.25 either side,
    // so it overlaps while 3.75 < x < 6.25: 25 steps (0.1 apart).
    steps(60);
    for (const TriggerLog* log : {&zoneLog, &ballLog}) {
        EXPECT_EQ(log->count("enter"), 1);
        EXPECT_EQ(log->count("exit"), 1);
        EXPECT_NEAR(log->count("stay"), 24, 1);
        ASSERT_FALSE(log->events().empty());
        EXPECT_EQ(log->events().front().first, "enter");
        EXPECT_EQ(log->events().back().first, "exit");
    }
    EXPECT_EQ(zoneLog.events().front().second, "drifter");
    EXPECT_EQ(ballLog.events().front().second, "zone");
    // It went straight through: a trigger does not push.
    EXPECT_NEAR(rb.velocity().x, 5, 1e-4f);
}

TEST_F(TriggerTest, StaticCollidersDoNotReportToTriggers) {
    TriggerLog& zoneLog = zone();
    box("rock", {5, 0, 0}, {1, 1, 1});
    steps(5);
    EXPECT_TRUE(zoneLog.events().empty());
}

TEST_F(TriggerTest, AControllerWalkingThroughReportsLikeABody) {
    floor();
    GameObject& ladder = box("ladder", {5, 1, 0}, {2, 2, 2});
    ladder.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& log = ladder.AddComponent<TriggerLog>();
    CharacterController& cc = walker({2, 0.1f, 0}, "Player");
    cc.gameObject().tag = "Player";
    struct Walk : Component {
        CharacterController* cc = nullptr;
        void FixedUpdate() override { cc->Move({0.1f, -0.1f, 0}); }
    };
    cc.gameObject().AddComponent<Walk>().cc = &cc;
    steps(60);  // from x = 2 to x = 8
    EXPECT_EQ(log.count("enter"), 1);
    EXPECT_EQ(log.count("exit"), 1);
    EXPECT_GT(log.count("stay"), 20);
    EXPECT_EQ(log.events().front().second, "Player");
    EXPECT_GT(cc.transform().position().x, 7.5f);  // walked through, not stopped
}

TEST_F(TriggerTest, AControllerMeetsNoTriggerOfItsOwnHierarchyUntilItLeaves) {
    // An animal's hit zones ride inside its capsule; once a zone is taken off the animal it
    // is a trigger like any other.
    floor();
    CharacterController& cc = walker({0, 0.1f, 0});
    GameObject& part = box("part", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    part.GetComponent<BoxCollider>()->SetIsTrigger(true);
    part.transform().SetParent(&cc.transform());
    auto& log = part.AddComponent<TriggerLog>();
    steps(5);
    EXPECT_TRUE(log.events().empty()) << "its own part";
    part.transform().SetParent(nullptr);
    steps(2);
    ASSERT_FALSE(log.events().empty()) << "taken off, still overlapping";
    EXPECT_EQ(log.events().front(), std::make_pair(std::string("enter"), std::string("walker")));
}

TEST_F(TriggerTest, AControllersNeighbourMeetsItOnceItChangesKind) {
    // A still box or a kinematic body beside a controller is only its neighbour, and the
    // step passes such pairs by; once one becomes a trigger or a simulated body it meets the
    // controller from the next step.
    floor();
    walker({0, 0.1f, 0});
    GameObject& post = box("post", {0.5f, 1, 0}, {0.4f, 2, 0.4f});  // reaches into the capsule
    auto& log = post.AddComponent<TriggerLog>();
    GameObject& ball = CreateGameObject("ball");
    ball.transform().SetPosition({-0.5f, 1, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetIsKinematic(true);
    steps(5);
    ASSERT_TRUE(log.events().empty());
    ASSERT_NEAR(ball.transform().position().x, -0.5f, 1e-6f);

    post.GetComponent<BoxCollider>()->SetIsTrigger(true);
    rb.SetIsKinematic(false);
    steps(5);
    ASSERT_FALSE(log.events().empty()) << "the box turned trigger";
    EXPECT_EQ(log.events().front(), std::make_pair(std::string("enter"), std::string("walker")));
    EXPECT_LT(ball.transform().position().x, -0.55f) << "the simulated ball is pushed out of the capsule";
}

struct EndCase {
    const char* what;
    std::function<void(GameObject& zone, GameObject& ball)> end;
    bool zoneHearsExit, ballHearsExit;
    int lastStays = 0;  // stays the zone still gets (a destroyed object lives to the end of the frame)
    int pairsLeft = 0;  // contacts still there afterwards (a trigger turned solid collides)
};

class EndingContact : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingContact, EndsWithOneExitForTheSideStillThere) {
    const EndCase& c = GetParam();
    Rigidbody& rb = drifter(4.5f);
    rb.SetVelocity({});
    std::shared_ptr<Events> zoneLog = zone().record;
    std::shared_ptr<Events> ballLog = rb.gameObject().AddComponent<TriggerLog>().record;
    GameObject& zoneObject = *GameObject::Find("zone");
    steps(3);
    ASSERT_EQ(zoneLog->count("enter"), 1);
    ASSERT_EQ(zoneLog->count("stay"), 2);
    c.end(zoneObject, rb.gameObject());
    int zoneStays = zoneLog->count("stay"), ballStays = ballLog->count("stay");
    steps(3);
    EXPECT_EQ(zoneLog->count("exit"), c.zoneHearsExit ? 1 : 0) << c.what;
    EXPECT_EQ(ballLog->count("exit"), c.ballHearsExit ? 1 : 0) << c.what;
    EXPECT_EQ(zoneLog->count("stay"), zoneStays + c.lastStays) << c.what;
    EXPECT_EQ(ballLog->count("stay"), ballStays) << c.what;  // nothing reaches a side that is going
    EXPECT_EQ(PhysicsWorld::current().contacts().pairCount(), c.pairsLeft) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndingContact,
    ::testing::Values(
        EndCase{"ball switched off", [](GameObject&, GameObject& b) { b.SetActive(false); }, true, false},
        EndCase{"zone switched off", [](GameObject& z, GameObject&) { z.SetActive(false); }, false, true},
        EndCase{"ball destroyed", [](GameObject&, GameObject& b) { Destroy(b); }, true, false, 1},
        EndCase{"zone's collider disabled",
                [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetEnabled(false); }, true, true},
        EndCase{"ball's parent switched off",
                [](GameObject&, GameObject& b) {
                    GameObject& holder = CreateGameObject("holder");
                    b.transform().SetParent(&holder.transform());
                    holder.SetActive(false);
                },
                true, false},
        EndCase{"zone stops being a trigger",
                [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetIsTrigger(false); }, true, true, 0,
                1}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ' || ch == '\'') ch = '_';
        return n;
    });

enum class Crosser { Body, Controller };

class LeavingZone : public TriggerTest, public ::testing::WithParamInterface<Crosser> {};

TEST_P(LeavingZone, ExitsWhenItStopsJustPastTheFarSide) {
    // Passing through leaves points from where it came in that only grow deeper; one that
    // stops 0.03 past the far face (x = 6), before the two fall apart in the broadphase,
    // must still get its exit, and no stays after it.
    TriggerLog& log = zone();
    if (GetParam() == Crosser::Body) {
        Rigidbody& rb = drifter(3.28f);  // 0.1 a step: at x = 6.28 after 30, radius 0.25
        steps(30);
        rb.SetVelocity({});
    } else {
        floor();
        CharacterController& cc = walker({2.43f, 0.1f, 0});  // radius 0.4: x = 6.43 after 40 moves
        for (int i = 0; i < 40; ++i) {
            cc.Move({0.1f, -0.1f, 0});
            steps(1);
        }
    }
    ASSERT_EQ(log.count("enter"), 1);
    steps(10);
    EXPECT_EQ(log.count("exit"), 1);
    ASSERT_FALSE(log.events().empty());
    EXPECT_EQ(log.events().back().first, "exit");
}

INSTANTIATE_TEST_SUITE_P(Crossers, LeavingZone, ::testing::Values(Crosser::Body, Crosser::Controller),
                         [](const auto& info) { return info.param == Crosser::Body ? "body" : "controller"; });

TEST_F(TriggerTest, HooksMaySwitchOffWhatTheyTouch) {
    TriggerLog& zoneLog = zone();
    Rigidbody& a = drifter(3.6f);
    Rigidbody& b = drifter(3.6f);
    b.gameObject().name = "second";
    b.transform().SetPosition({3.6f, 0, 0.8f});
    // The zone switches off everything that enters, from inside the enter call.
    zoneLog.onEvent = [](const std::string& kind, Collider& other) {
        if (kind == "enter") other.gameObject().SetActive(false);
    };
    steps(10);
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(zoneLog.count("enter"), 2);
    EXPECT_EQ(zoneLog.count("exit"), 2);
    EXPECT_EQ(zoneLog.count("stay"), 0);
}

TEST_F(TriggerTest, ParticleHitsReachBothObjects) {
    struct ParticleLog : Component {
        void OnParticleCollision(GameObject& other) override { seen.push_back(other.name); }
        std::vector<std::string> seen;
    };
    GameObject& emitter = CreateGameObject("flames");
    auto& emitterLog = emitter.AddComponent<ParticleLog>();
    GameObject& target = box("crate", {0, 0, 3}, {1, 1, 1});
    auto& targetLog = target.AddComponent<ParticleLog>();
    // The particle system's own query: a segment per particle.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 5}, hit));
    Physics::SendParticleCollision(emitter, *hit.gameObject());
    EXPECT_EQ(emitterLog.seen, (std::vector<std::string>{"crate"}));
    EXPECT_EQ(targetLog.seen, (std::vector<std::string>{"flames"}));
}

}  // namespace
}  // namespace quarry
