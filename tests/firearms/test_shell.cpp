// The spent case: the layer it moves to on contact, its clicks, and its end.
#include <gtest/gtest.h>

#include "firearms/ClonePool.h"
#include "firearms/shell.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/firearms/WeaponStage.h"

namespace quarry {
namespace {

// Checks the mask-to-layer rule on its own, then pooled cases in a running physics world. The
// fixture builds a case template, spawns it through ClonePool at height 0.3 and lays a floor only
// for the tests that need a contact. Running simulated time then brings about the contact or the
// expiry that a test asserts.
TEST(ShellLayerRule, TheMaskNamesItsLowestLayerAndNeverOneAbove31) {
    struct Case {
        // A mask holds one bit per layer and the lowest set bit wins: -1 has all 32 bits set and
        // gives 0, while 0 has none and gives -1.
        int mask, layer;
    };
    // 40 named layer 2^(40 mod 32) = 256 before; now the mask's own layer, 3.
    for (Case c :
         {Case{1 << 9, 9}, Case{1, 0}, Case{40, 3}, Case{static_cast<int>(1u << 31), 31}, Case{0, -1}, Case{-1, 0}})
        EXPECT_EQ(shell::LayerOf(c.mask), c.layer) << c.mask;
}

class ShellTest : public testing::WeaponStage {
protected:
    Ref<shell> drop(LayerMask desired, std::vector<std::shared_ptr<const AudioClip>> sounds) {
        TemplateRef t = MakeTemplate("Case", [=](GameObject& root) {
            root.AddComponent<SphereCollider>().SetRadius(0.05f);
            root.AddComponent<Rigidbody>();
            auto& source = root.AddComponent<AudioSource>();
            source.playOnAwake = false;
            auto& s = root.AddComponent<shell>();
            s.myAudioSource = source;
            s.shellsounds = sounds;
            s.desiredmask = desired;
        });
        // Held by the fixture after drop returns, so a test can spawn from the same template again
        // and count its clones.
        keep_ = t;
        GameObject& c = ClonePool::Spawn(t, {0, 0.3f, 0}, Quaternion::identity(), nullptr, 4);
        return *c.GetComponent<shell>();
    }
    // The box is centred on the origin, so its top is at 0.1. A case of radius 0.05 starting at
    // 0.3 falls 0.15 before touching, well within the 0.5 s the contact tests run.
    void floor() {
        engine->Build([&] { CreateGameObject("Floor").AddComponent<BoxCollider>().SetSize({10, 0.2f, 10}); });
    }
    TemplateRef keep_;
};

TEST_F(ShellTest, OnContactItMovesToTheWantedLayerAndClicks) {
    floor();
    auto click = testing::TestSound("click");
    Ref<shell> s = drop(1 << 9, {click});
    run(0.5);
    EXPECT_EQ(s->gameObject().layer, 9);
    EXPECT_EQ(s->myAudioSource->clip, click) << "one sound is enough to draw from";
}

TEST_F(ShellTest, WithoutSoundsItStaysSilentAndSaysSoOnce) {
    floor();
    LogCapture log;
    Ref<shell> s = drop(0, {});
    run(0.5);
    EXPECT_EQ(s->gameObject().layer, 0) << "an empty mask names no layer";
    EXPECT_EQ(log.count("no contact sounds"), 1);
}

TEST_F(ShellTest, APooledCaseIsPutBackAfterItsTime) {
    Ref<shell> s = drop(0, {});
    auto& pooled = *s->GetComponent<PooledClone>();
    run(1.9);
    EXPECT_FALSE(pooled.parked);
    run(0.2);
    ASSERT_TRUE(s);
    EXPECT_TRUE(pooled.parked) << "a case with a body waits for reuse parked, held still";
    run(1.0);
    // There is no floor here, so a body still simulated would have fallen away from the parking
    // spot during this second.
    EXPECT_EQ(s->transform().position(), ClonePool::kParking);
    // Reused, it comes back where it is wanted and lives its full time again.
    GameObject& again = ClonePool::Spawn(keep_, {1, 2, 3}, Quaternion::identity(), nullptr, 1);
    EXPECT_EQ(&again, &s->gameObject());
    EXPECT_EQ(ClonePool::CountOf(keep_), 1);
    EXPECT_EQ(again.transform().position(), Vector3(1, 2, 3));
    EXPECT_FALSE(pooled.parked);
    // A clone left kinematic after parking would hang in the air instead of falling.
    EXPECT_FALSE(s->GetComponent<Rigidbody>()->isKinematic());
    run(1.9);
    EXPECT_FALSE(pooled.parked);
    run(0.2);
    EXPECT_TRUE(pooled.parked);
}

}  // namespace
}  // namespace quarry
