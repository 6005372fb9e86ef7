// Blasts, hand grenades, launcher slugs and the destructible props.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infantry/crate.h"
#include "infantry/explosionForce.h"
#include "infantry/explosive.h"
#include "infantry/grenade.h"
#include "infantry/grenadierSlug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

// Sets explosives off in a running engine and judges them by what the scene then holds: objects
// counted by name, damage logged on nearby boxes, and the speed of those boxes' bodies. Damage
// travels as a message called "Damage", and HitLog is the receiving end, keeping each amount in
// order of arrival. The fixture supplies the blast and wreck templates that the grenades, slugs
// and props spawn. Delays are pinned by running to just short of the expected moment, checking,
// then running just past it.
class HitLog final : public Component {
public:
    // Messages find their target by this registered name, so without the entry a "Damage" message
    // would not reach the log.
    static void DeclareOperations(Operations<HitLog>& ops) { ops.add("Damage", &HitLog::Damage); }
    std::vector<float> hits;
    void Damage(float amount) { hits.push_back(amount); }
};

class ExplosivesTest : public testing::EngineTest {
protected:
    ExplosivesTest() { Time::SetFixedDeltaTime(0.02f); }

    void run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest whole frame: 0.2 s gives 12 frames and
        // 0.05 s gives 3. Frames last 1/60 s against fixed steps of 0.02 s, so some frames run no
        // physics step.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) engine->RunFrame(1.0 / 60);
    }
    int count(const std::string& name) {
        int n = 0;
        // The match is on the exact name, so "Blast(Clone)" counts spawned copies only. Objects
        // already marked for destruction are left out even while the engine still lists them.
        for (GameObject* go : engine->AllObjects()) n += go->name == name && !go->destroying() ? 1 : 0;
        return n;
    }
    /// A unit box at `at`, logging its damage, with a free body when asked.
    GameObject& thing(const std::string& name, Vector3 at, bool body = false) {
        GameObject* go = nullptr;
        engine->Build([&] {
            go = &CreateGameObject(name);
            go->transform().SetPosition(at);
            go->AddComponent<BoxCollider>();
            if (body) go->AddComponent<Rigidbody>().SetUseGravity(false);
            go->AddComponent<HitLog>();
        });
        // Brings the physics world up to date with the position just set, so a query made before
        // the next step finds the box at its place.
        Physics::SyncTransforms();
        return *go;
    }
    // Only the bare component is added, so the 0.2 s delay, the damage of 150 and the 6 s lifetime
    // tested below are its own defaults.
    TemplateRef blast = MakeTemplate("Blast", [](GameObject& root) { root.AddComponent<explosionForce>(); });
    TemplateRef wreck = MakeTemplate("Wreck", [](GameObject&) {});
};

TEST_F(ExplosivesTest, ABlastSendsItsFullDamageToEveryColliderReachingIntoItsSphere) {
    struct Case {
        float x;  // box centre; the unit box reaches 0.5 nearer
        std::size_t hits;
    };
    // The near faces lie at 0.5, 4.9, 5.1 and 4.4 from the centre, which puts the blast's radius
    // between 4.9 and 5.1. The box at 5.4 is hit although its centre lies beyond that, so reach
    // counts to the collider's surface.
    const Case cases[] = {{1, 1}, {5.4f, 1}, {5.6f, 0}, {-4.9f, 1}};
    std::vector<Ref<GameObject>> boxes;
    for (const Case& c : cases) boxes.emplace_back(thing("Box", {c.x, 0, 0}, true));
    Instantiate(*blast, Vector3::zero(), Quaternion::identity());
    run(0.1);
    for (const Ref<GameObject>& b : boxes) EXPECT_TRUE(b->GetComponent<HitLog>()->hits.empty()) << "not before 0.2 s";
    run(0.2);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(cases[i].x);
        const auto& hits = boxes[i]->GetComponent<HitLog>()->hits;
        ASSERT_EQ(hits.size(), cases[i].hits);
        if (cases[i].hits) {
            EXPECT_EQ(hits[0], 150);
            // The box at -4.9 is thrown towards negative x, hence the absolute value.
            EXPECT_GT(std::abs(boxes[i]->GetComponent<Rigidbody>()->velocity().x), 0) << "pushed";
        }
    }
    run(6);
    EXPECT_EQ(count("Blast(Clone)"), 0) << "the blast goes after 6 s";
}

TEST_F(ExplosivesTest, AGrenadeExplodesAtTheEndOfItsFuseOrWhenItsHitPointsRunOut) {
    TemplateRef hand = MakeTemplate("Grenade", [this](GameObject& root) {
        root.AddComponent<SphereCollider>().SetRadius(0.05f);
        root.AddComponent<grenade>().explosion = blast;
    });
    GameObject& g = Instantiate(*hand, {0, 1, 0}, Quaternion::identity());
    // 1.9 s and then 0.2 s more bracket a fuse of about 2 s.
    run(1.9);
    EXPECT_EQ(count("Blast(Clone)"), 0);
    run(0.2);
    // An assertion that stops the test, because the blast is looked up and dereferenced below.
    ASSERT_EQ(count("Blast(Clone)"), 1);
    EXPECT_EQ(count("Grenade(Clone)"), 0);
    GameObject* b = engine->FindObject("Blast(Clone)");
    EXPECT_NEAR(b->transform().position().y, 1.1f, 1e-5) << "0.1 above the grenade";
    (void)g;

    // Ten units away, this grenade is outside the first blast's reach. That blast lives for 6 s,
    // so it is still part of the counts that follow.
    GameObject& second = Instantiate(*hand, {10, 1, 0}, Quaternion::identity());
    run(0.1);
    second.SendMessageUpwards("Damage", 30.0f);
    EXPECT_EQ(count("Blast(Clone)"), 1);
    // The first hit leaves 20 of the 50 hit points and this one takes them below zero. No frame
    // runs in between, so the new blast must appear within the message call itself.
    second.SendMessageUpwards("Damage", 30.0f);
    EXPECT_EQ(count("Blast(Clone)"), 2) << "a grenade hit for its 50 hit points goes off at once";
    second.SendMessageUpwards("Damage", 30.0f);
    EXPECT_EQ(count("Blast(Clone)"), 2) << "once";
}

TEST_F(ExplosivesTest, ALauncherSlugExplodesOnContactAndOtherwiseGoesQuietly) {
    TemplateRef slug = MakeTemplate("Slug", [this](GameObject& root) {
        root.AddComponent<SphereCollider>().SetRadius(0.05f);
        root.AddComponent<Rigidbody>();
        root.AddComponent<grenadierSlug>().explosion = blast;
    });
    // Nothing with a collider is in the scene yet, so the slug falls freely until its lifetime of
    // about 5 s ends.
    Instantiate(*slug, {0, 100, 0}, Quaternion::identity());
    run(4.9);
    EXPECT_EQ(count("Slug(Clone)"), 1);
    run(0.2);
    EXPECT_EQ(count("Slug(Clone)"), 0);
    EXPECT_EQ(count("Blast(Clone)"), 0) << "no explosion without a hit";

    // A unit box centred at -0.5 has its top at y = 0, which leaves the 0.05 slug a fall of 0.45,
    // well within the second that follows.
    thing("Ground", {0, -0.5f, 0});
    Instantiate(*slug, {0, 0.5f, 0}, Quaternion::identity());
    run(1.0);
    EXPECT_EQ(count("Slug(Clone)"), 0);
    EXPECT_EQ(count("Blast(Clone)"), 1);
}

TEST_F(ExplosivesTest, PropsBurstOnTheFrameAfterTheirHitPointsRunOut) {
    struct Case {
        bool barrel;
        float hit;
        bool bursts;
    };
    // 99 against 100 pins the crate's hit points at exactly 100. The barrel is given 150, the
    // damage of one blast.
    for (Case c : {Case{false, 99, false}, Case{false, 100, true}, Case{true, 150, true}}) {
        SCOPED_TRACE(::testing::Message() << (c.barrel ? "barrel " : "crate ") << c.hit);
        GameObject& neighbour = thing("Neighbour", {2, 0, 0}, true);
        GameObject* prop = nullptr;
        engine->Build([&] {
            prop = &CreateGameObject("Prop");
            prop->AddComponent<BoxCollider>();
            if (c.barrel) {
                auto& e = prop->AddComponent<explosive>();
                e.spawnobject = wreck;
                e.explosion = blast;
            } else {
                prop->AddComponent<crate>().spawnobject = wreck;
            }
        });
        Physics::SyncTransforms();
        prop->SendMessageUpwards("Damage", c.hit);
        // The message alone must not spawn the wreck; that waits for a frame to run.
        EXPECT_EQ(count("Wreck(Clone)"), 0);
        run(0.05);
        EXPECT_EQ(count("Wreck(Clone)"), c.bursts ? 1 : 0);
        EXPECT_EQ(count("Prop"), c.bursts ? 0 : 1);
        EXPECT_EQ(count("Blast(Clone)"), c.barrel ? 1 : 0);
        if (c.bursts) {
            // The crate spawns no blast and its wreck is empty, so this push comes from the
            // bursting prop itself.
            EXPECT_GT(neighbour.GetComponent<Rigidbody>()->velocity().x, 0) << "pushed away";
        }
        // Takes the time since the burst past the blast's 0.2 s delay, so a barrel's damage has
        // arrived by now.
        run(0.3);
        EXPECT_EQ(neighbour.GetComponent<HitLog>()->hits.size(), c.barrel ? 1u : 0u)
            << "only a barrel's blast does damage";
        // Clears the scene for the next case, as a leftover prop, wreck or neighbour would upset
        // its counts. The short run lets the destruction finish.
        for (GameObject* go : engine->AllObjects()) Destroy(*go);
        run(0.05);
    }
}

}  // namespace
}  // namespace quarry
