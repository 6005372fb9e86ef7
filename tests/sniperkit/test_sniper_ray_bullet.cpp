// The ray-cast bullet: hits reported nearest first, the drop under gravity, where it
// stops, what its own effects skip, and the hand-over to a hit reaction.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/sniperkit/HitReaction.h"
#include "platform/sniperkit/RayBullet.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/SniperKitFixture.h"

namespace quarry {
namespace {

/// What the bullet told its rules; it outlives the bullet.
struct HitRecord {
    // Parallel to distances: entry i of both describes the same hit. Both grow across calls, in
    // the order the bullet reported.
    std::vector<std::string> names;
    std::vector<float> distances;
    // Counts batches, not hits; two boxes met in one step add 1 here and two entries to the lists.
    int calls = 0;
};

/// Hit rules that only write down what the bullet told them.
class RecordingRules final : public Component, public RayBulletHitRules {
public:
    // Fire keeps a second owner of this record in the fixture, so a test can still read it once
    // the bullet and this component have been removed.
    std::shared_ptr<HitRecord> record = std::make_shared<HitRecord>();
    void OnBulletHits(RayBullet&, std::span<const RaycastHit> hits) override {
        ++record->calls;
        for (const RaycastHit& h : hits) {
            record->names.push_back(h.collider->gameObject().name);
            record->distances.push_back(h.distance);
        }
    }
};

class RayBulletTest : public testing::SniperKitTest {
protected:
    /// A bullet at `from` flying along `dir`; `setup` adjusts it before it starts.
    RayBullet& Fire(Vector3 from, Vector3 dir, const std::function<void(RayBullet&)>& setup = {}) {
        // Filled inside the Build callback and read after it, which works because Build has run
        // the callback by the time it returns.
        RayBullet* made = nullptr;
        engine->Build([&] {
            GameObject& go = CreateGameObject("Bullet");
            go.transform().SetPosition(from);
            go.transform().SetForward(dir);
            // Each Fire replaces the fixture's record, so after a second shot the tests see only
            // what the newer bullet reports.
            rules = go.AddComponent<RecordingRules>().record;
            made = &go.AddComponent<RayBullet>();
            // Gravity is off unless a test asks for it, giving straight paths. The setup runs
            // after this line, so its values win.
            made->gravityScale = 0;
            if (setup) setup(*made);
        });
        bullet = *made;
        // The reference is good only while the bullet lives. Tests that step until it may be gone
        // use the fixture's Ref, which then tests false.
        return *made;
    }
    std::shared_ptr<HitRecord> rules;
    Ref<RayBullet> bullet;
};

TEST_F(RayBulletTest, ReportsEveryColliderOnItsPathNearestFirst) {
    box("Far", {0, 0, 20});
    box("Near", {0, 0, 10});
    Fire({0, 0, 0}, {0, 0, 1}, [](RayBullet& b) { b.speed = 1000; });  // 20 units a step: both at once
    steps(1);
    EXPECT_EQ(rules->calls, 1);
    EXPECT_EQ(rules->names, (std::vector<std::string>{"Near", "Far"}));
    ASSERT_EQ(rules->distances.size(), 2u);
    // The box is one unit deep, so its front face lies half a unit before its centre: 10 - 0.5 =
    // 9.5, and likewise 19.5 for the far one.
    EXPECT_NEAR(rules->distances[0], 9.5f, 1e-3f);
    EXPECT_NEAR(rules->distances[1], 19.5f, 1e-3f);
    EXPECT_EQ(bullet->struck.size(), 2u);
    EXPECT_FALSE(bullet->stopped());

    // The same row met over several steps comes in the same order, each collider once.
    Fire({5, 0, 0}, {0, 0, 1}, [](RayBullet& b) { b.speed = 150; });  // 3 units a step
    box("Far2", {5, 0, 20});
    box("Near2", {5, 0, 10});
    // Ten steps of 3 units reach z = 30. The faces at 9.5 and 19.5 are crossed in the fourth step
    // (9 to 12) and the seventh (18 to 21), so the rules are called twice and not on the empty
    // steps between.
    steps(10);
    EXPECT_EQ(rules->names, (std::vector<std::string>{"Near2", "Far2"}));
    EXPECT_EQ(rules->calls, 2);
}

TEST_F(RayBulletTest, DropsUnderGravityOverALongFlight) {
    // A second's flight at 300 units/s drops 4.9 units: aimed level, it misses the box at
    // aim height and strikes the one below it.
    box("AimHeight", {0, 0, 300}, {2, 2, 1});
    // Two units high, this box spans y from -5.9 to -3.9, while the one at aim height spans -1 to
    // 1. A drop of about 4.9 fits only the lower one.
    box("Below", {0, -4.9f, 300}, {2, 2, 1});
    Fire({0, 0, 0}, {0, 0, 1}, [](RayBullet& b) {
        b.speed = 300;
        b.gravityScale = 1;
    });
    steps(25);  // half a second
    const Vector3 at = bullet->transform().position();
    EXPECT_NEAR(at.z, 150.0f, 1e-2f);
    // After 0.5 s the drop is ½ × 9.81 × 0.25 ≈ 1.226. Adding velocity step by step would be off
    // by about 0.05, far outside the tolerance, so the bullet's path has to include the half-step
    // term.
    EXPECT_NEAR(at.y, -0.5f * 9.81f * 0.25f, 1e-3f) << "the exact ballistic drop";
    EXPECT_LT(bullet->direction.y, 0.0f) << "it points along its flight";
    // 55 steps in all carry the bullet 330 units, past both boxes at 300.
    steps(30);
    EXPECT_EQ(rules->names, std::vector<std::string>{"Below"});
}

TEST_F(RayBulletTest, StopsAfterItsHitsOnSceneryAndPassesThroughWhatDoesNotCount) {
    // The trigger flag and the pass-through mask concern box A, the tag box B. The reported list
    // also holds boxes that do not use up a hit, so it can be longer than maxHits.
    struct Case {
        const char* what;
        int maxHits;
        const char* tagOfB;
        bool aIsTrigger;
        int passLayers;
        std::vector<std::string> reported;
        bool stopped;
    };
    // Take the ignored tag with room for two: A counts as the first hit, B is reported but not
    // counted, C is the second and ends the flight. In the scene case B ends it at once, although
    // only two of three hits are used.
    const std::vector<Case> cases = {
        {"room for more hits than boxes: flies on", 4, "Untagged", false, 0, {"A", "B", "C"}, false},
        {"the third of three hits", 3, "Untagged", false, 0, {"A", "B", "C"}, true},
        {"room for two", 2, "Untagged", false, 0, {"A", "B"}, true},
        {"a scene object stops it", 3, "scene", false, 0, {"A", "B"}, true},
        {"an ignored tag does not count", 2, "Player", false, 0, {"A", "B", "C"}, true},
        {"a trigger zone does not count", 1, "Untagged", true, 0, {"A", "B"}, true},
        {"a pass-through layer does not count", 1, "Untagged", false, 1 << 11, {"A", "B"}, true},
    };
    for (const Case& c : cases) {
        // The old engine goes before the statics are reset and before a new one is made, so no box
        // or bullet of one case is left in the next. The step length is set again after the reset,
        // because the distances below rely on it.
        engine.reset();
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
        Time::SetFixedDeltaTime(kStep);
        GameObject& a = box("A", {0, 0, 4});
        a.GetComponent<BoxCollider>()->SetIsTrigger(c.aIsTrigger);
        // A is on layer 11 in each case, but only the last case has bit 11 in its mask, so only
        // there does the layer make a difference.
        a.layer = 11;
        box("B", {0, 0, 8}).tag = c.tagOfB;
        box("C", {0, 0, 12});
        Fire({0, 0, 0}, {0, 0, 1}, [&](RayBullet& b) {
            b.speed = 1000;
            b.maxHits = c.maxHits;
            b.passThroughLayers = c.passLayers;
        });
        // One step covers 20 units and so all three boxes; the bullet has to stop part of the way
        // through a single batch of hits.
        steps(1);
        EXPECT_EQ(rules->names, c.reported) << c.what;
        // The Ref turns false when the bullet is removed, so its negation reads as stopped.
        EXPECT_EQ(!bullet, c.stopped) << c.what << ": a stopped bullet is removed";
    }
}

TEST_F(RayBulletTest, PushesWhatItStrikesButNotThePlayer) {
    GameObject& player = box("Rig", {0, 0, 3});
    player.tag = "Player";
    // Without gravity, any velocity seen later can only come from the bullet, which is why the
    // player's can be compared with exactly zero.
    player.AddComponent<Rigidbody>().SetUseGravity(false);
    GameObject& target = box("Crate", {0, 0, 8});
    target.AddComponent<Rigidbody>().SetUseGravity(false);
    Fire({0, 0, 0}, {0, 0, 1}, [](RayBullet& b) {
        b.speed = 1000;
        // With room for one hit, the bullet gets to the crate only because the player in front of
        // it does not count.
        b.maxHits = 1;
        b.hitForce = 100;
    });
    steps(2);
    EXPECT_EQ(rules->names, (std::vector<std::string>{"Rig", "Crate"})) << "the rules hear of both";
    EXPECT_GT(target.GetComponent<Rigidbody>()->velocity().z, 0.5f);
    EXPECT_EQ(player.GetComponent<Rigidbody>()->velocity().sqrMagnitude(), 0.0f);
    EXPECT_FALSE(bullet);
}

TEST_F(RayBulletTest, RemovesItselfAtTheEndOfItsLife) {
    Fire({0, 0, 0}, {0, 0, 1}, [](RayBullet& b) {
        b.speed = 10;
        b.lifeTime = 0.5f;
    });
    // A life of 0.5 s is 25 steps of 0.02 s. The checks fall at 24 and 26 steps, leaving the exact
    // step open to rounding in the summed time.
    steps(24);
    EXPECT_TRUE(bullet);
    steps(2);
    EXPECT_FALSE(bullet);
}

// ----- hit reactions -----

class CountingReaction final : public HitReaction {
public:
    int hits = 0;
    Vector3 point;
    int damage = 0;
    void OnHit(const RaycastHit& hit, RayBullet& b) override {
        ++hits;
        point = hit.point;
        damage = b.damage;
        // The override replaces the base method, so without this call none of the effects the test
        // looks for would be spawned.
        HitReaction::OnHit(hit, b);  // the kit's own effects
    }
};

/// The shape of a game's rules: the first hit goes to the reaction on the struck root.
class HandOverRules final : public Component, public RayBulletHitRules {
public:
    void OnBulletHits(RayBullet& b, std::span<const RaycastHit> hits) override {
        // hits[0] on an empty span is undefined, so this check has to come first.
        if (hits.empty()) return;
        // The collider may sit on a child while the reaction sits on the top object, so the lookup
        // starts from the root. It gives null for scenery without a reaction, and the hit is then
        // dropped.
        auto* reaction = hits[0].collider->transform().root().gameObject().GetComponent<HitReaction>();
        if (reaction) reaction->OnHit(hits[0], b);
    }
};

std::shared_ptr<const AudioClip> Tone(const std::string& name) {
    // 800 samples at 8000 per second last a tenth of a second.
    return AudioClip::Create(name, 1, 8000, std::vector<float>(800, 0.1f));
}

TEST_F(RayBulletTest, HandsTheHitToTheReactionWhichPlaysItsEffects) {
    GameObject& animal = CreateGameObject("Deer");
    CountingReaction& reaction = animal.AddComponent<CountingReaction>();
    reaction.DecayFX = MakeTemplate("Decay", {});
    reaction.ParticleHit = MakeTemplate("Spray", {});
    reaction.ParticleFlow = MakeTemplate("Flow", {});
    reaction.Sounds = {Tone("a"), Tone("b")};
    GameObject& body = box("Body", {0, 0, 10});
    // This makes Deer the root of the struck collider, which is where HandOverRules looks for the
    // reaction. Deer stands at the origin, so the body stays at z = 10.
    body.transform().SetParent(&animal.transform());

    RayBullet* b = nullptr;
    // Built by hand because Fire would attach the recording rules instead of the ones that hand
    // over.
    engine->Build([&] {
        GameObject& go = CreateGameObject("Bullet");
        go.transform().SetForward({0, 0, 1});
        go.AddComponent<HandOverRules>();
        b = &go.AddComponent<RayBullet>();
        b->gravityScale = 0;
        b->damage = 40;
    });
    // The speed is left at its default, which must therefore cover the 9.5 units to the body
    // within two steps.
    steps(2);
    EXPECT_EQ(reaction.hits, 1);
    EXPECT_NEAR(reaction.point.z, 9.5f, 1e-3f);
    EXPECT_EQ(reaction.damage, 40);

    GameObject* decay = GameObject::Find("Decay(Clone)");
    // ASSERT leaves the test here on null, before the pointer is used below.
    ASSERT_NE(decay, nullptr);
    EXPECT_NEAR(decay->transform().position().z, 9.5f, 1e-3f);
    const Vector3 f = decay->transform().forward();
    // Dividing y by z cancels the normalization: a bullet along (0, 0, 1) gives a facing of (0,
    // -0.2, 1) before scaling.
    EXPECT_NEAR(f.y / f.z, -0.2f, 1e-3f) << "the decay faces along the bullet, tipped down";
    ASSERT_NE(GameObject::Find("Spray(Clone)"), nullptr);
    GameObject* flow = GameObject::Find("Flow(Clone)");
    ASSERT_NE(flow, nullptr);
    // The parent is the body that was hit, not the Deer root that holds the reaction.
    EXPECT_EQ(flow->transform().parent(), &body.transform()) << "the flow moves with the struck part";
    GameObject* sound = GameObject::Find("HitSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetComponent<AudioSource>()->clip->name(), "b") << "the draw starts at index 1";

    // 10 s at 0.02 s a step is 500 steps; two more leave room for rounding and for the removal
    // itself.
    steps(static_cast<int>(std::ceil(10.0f / kStep)) + 2);
    EXPECT_EQ(GameObject::Find("Decay(Clone)"), nullptr) << "removed after DecayDuration";
    EXPECT_EQ(GameObject::Find("HitSound"), nullptr);
}

TEST_F(RayBulletTest, HitSoundsNeverRepeatTheLastOne) {
    GameObject& go = CreateGameObject("Target");
    HitReaction& reaction = go.AddComponent<HitReaction>();
    EXPECT_EQ(reaction.PlayHitSound({}), nullptr) << "no sounds, nothing to play";
    reaction.Sounds = {Tone("a"), Tone("b"), Tone("c")};
    std::string last;
    // The first round compares with an empty name and passes for any clip. If three clips were
    // drawn independently with equal chances, 29 further draws without a repeat would happen less
    // than once in 100,000 runs.
    for (int i = 0; i < 30; ++i) {
        GameObject* s = reaction.PlayHitSound({});
        ASSERT_NE(s, nullptr);
        const std::string played = s->GetComponent<AudioSource>()->clip->name();
        EXPECT_NE(played, last);
        last = played;
    }
}

}  // namespace
}  // namespace quarry
