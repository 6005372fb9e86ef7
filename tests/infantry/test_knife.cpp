// The knife: its stab through the caster's melee strike, its grenade throws and their
// spacing, and what it reports to the selector.
#include <gtest/gtest.h>

#include "infantry/DamageCaster.h"
#include "infantry/knifeWeapon.h"
#include "infantry/playercontroller.h"
#include "infantry/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

/// Stands in for the firearms' caster: counts strikes, keeps the tuning it was given.
class CasterStandIn final : public DamageCaster {
public:
    int strikes = 0;
    float tunedDamage = 0, tunedRange = 0;
    // Only damage and range are kept; the first and last values are ignored.
    void SetTuning(float, float damage, float range, float) override {
        tunedDamage = damage;
        tunedRange = range;
    }
    // Replaces the real strike with a count, so the knife tests need no target to hit.
    void fireMelee() override { ++strikes; }
};

class KnifeTest : public testing::EngineTest {
protected:
    Ref<knifeWeapon> knife;
    Ref<CasterStandIn> caster;
    Ref<weaponselector> selector;
    Ref<playercontroller> controller;

    KnifeTest() {
        Time::SetFixedDeltaTime(0.02f);
        // The input system is shared by all tests, so it is reset here and again in the destructor
        // to keep held buttons from leaking between them.
        Input::system().Reset();
        // Everything is wired inside one Build call, so the knife and the selector find their
        // references set when they wake.
        engine->Build([&] {
            GameObject& player = CreateGameObject("Player");
            controller = player.AddComponent<playercontroller>();
            GameObject& k = CreateGameObject("Knife", &player.transform());
            GameObject& r = CreateGameObject("Rayfirer", &player.transform());
            caster = r.AddComponent<CasterStandIn>();
            auto& w = k.AddComponent<knifeWeapon>();
            w.player = player;
            w.rayfirer = r;
            w.damage = 80;
            w.fireAnims = {std::make_shared<AnimationClip>("stab1", 0.5f),
                           std::make_shared<AnimationClip>("stab2", 0.5f)};
            w.readyAnim = std::make_shared<AnimationClip>("ready", 0.3f);
            w.throwAnim = std::make_shared<AnimationClip>("throw", 1.5f);
            w.ambientAnim = std::make_shared<AnimationClip>("idle", 1.0f);
            w.grenade =
                MakeTemplate("Grenade", [](GameObject& g) { g.AddComponent<SphereCollider>().SetRadius(0.05f); });
            w.throwdelay = 0.1f;
            knife = w;
            auto& s = player.AddComponent<weaponselector>();
            // The only weapon sits at index 0, and that is the index the column below refers to.
            s.Weapons = {k};
            s.weaponIndexColumn1 = {0};
            selector = s;
        });
        // The controller stays on the player object but its updates do not run during these tests.
        controller->SetEnabled(false);
        run(1.0);  // the selector brings the knife up at 0.5 s; its draw takes 0.3 s
    }
    ~KnifeTest() override { Input::system().Reset(); }

    void run(double seconds, std::vector<std::string> held = {}) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
            FrameInput f;
            // Injected buttons last for one frame, so they are set again each time. Back-to-back
            // runs with the same button make one long hold, and a run without it is a release.
            for (const std::string& b : held) f.injectedButtons[b] = true;
            Input::system().BeginFrame(f, 1.0f / 60);
            engine->RunFrame(1.0 / 60);
        }
    }
    int grenades() {
        int n = 0;
        for (GameObject* go : engine->AllObjects()) n += go->name == "Grenade(Clone)" ? 1 : 0;
        return n;
    }
};

TEST_F(KnifeTest, BecomingReadyTunesTheCasterAndHidesTheAmmoText) {
    ASSERT_TRUE(knife->gameObject().activeInHierarchy());
    // 80 is the damage set by the fixture, while the range of 100 is the knife's own default.
    EXPECT_EQ(caster->tunedDamage, 80);
    EXPECT_EQ(caster->tunedRange, 100);
    ASSERT_EQ(selector->WeaponsAmmo.size(), 1u);
    EXPECT_EQ(selector->WeaponsAmmo[0], -1) << "reported once, though onstart ran twice";
}

TEST_F(KnifeTest, AStabStrikesAFifthOfASecondAfterThePress) {
    // One frame only, which makes this a tap. The next two runs bring the time since the press to
    // about 0.17 s and then 0.27 s, either side of the strike at 0.2 s.
    run(1.0 / 60, {"Fire1"});
    EXPECT_TRUE(knife->myanimation->isPlaying());
    run(0.15);
    EXPECT_EQ(caster->strikes, 0);
    run(0.1);
    EXPECT_EQ(caster->strikes, 1);
    // Held, the next stab waits for the stab clip to end.
    run(1.0, {"Fire1"});
    // The hold covers about 0.27 s to 1.27 s after the first press. With 0.5 s clips, new stabs
    // start near 0.5 s and 1.0 s and strike near 0.7 s and 1.2 s, which makes three with the
    // first.
    EXPECT_EQ(caster->strikes, 3);
}

TEST_F(KnifeTest, GrenadesLeaveOncePerSecondAndOnlyAfterTheThrowClip) {
    // With no grenades in stock, holding the button must throw nothing.
    selector->grenade = 0;
    run(0.5, {"ThrowGrenade"});
    EXPECT_EQ(grenades(), 0);
    // The button is never released between the runs, so a throw needs only the button held and a
    // grenade in stock, not a fresh press.
    selector->grenade = 1;
    run(0.5, {"ThrowGrenade"});
    EXPECT_EQ(selector->grenade, 0);
    EXPECT_EQ(grenades(), 1);

    selector->grenade = 5;
    // The first throw began about 0.5 s ago, so this ends near 1.4 s, past the spacing but short
    // of the clip's end. The next 0.2 s crosses 1.5 s and takes one grenade from the five.
    run(0.9, {"ThrowGrenade"});  // the 1.5 s throw clip, not the 1 s spacing, holds the next throw
    EXPECT_EQ(selector->grenade, 5);
    run(0.2, {"ThrowGrenade"});
    EXPECT_EQ(selector->grenade, 4);
}

TEST_F(KnifeTest, WithoutStabClipsTheTriggerDoesNothingAndSaysSoOnce) {
    knife->fireAnims.clear();
    // Capture starts after the knife has been drawn, so only messages from the trigger frames are
    // counted. Thirty held frames must give a single one.
    LogCapture log;
    run(0.5, {"Fire1"});
    EXPECT_EQ(log.count("no stab clips"), 1);
    EXPECT_EQ(caster->strikes, 0);
}

}  // namespace
}  // namespace quarry
