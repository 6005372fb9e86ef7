// The player's damage display: the bar and its end (down, finished), the hit flash, the
// damage request, and the one health of a player that also has the infantry controller.
#include <gtest/gtest.h>

#include <cmath>

#include "infantry/PlayerDeath.h"
#include "platform/services/Handheld.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/ui/UiSystem.h"
#include "tests/infantry/SoldierScene.h"

namespace quarry {
namespace {

using testing::SoldierTest;
using testing::TestFader;

/// A rifle-rig player: the kit's movement component and the display, no controller.
class DisplayTest : public SoldierTest {
protected:
    // Handles to the parts rig() builds; movement stays null when the rig is made without the
    // kit's component.
    struct Rig {
        GameObject* root = nullptr;
        SniperRigController* movement = nullptr;
        SelfDamage* display = nullptr;
        Image* fill = nullptr;
        AudioSource* audio = nullptr;
    };
    Rig rig(bool withMovement = true) {
        Rig r;
        engine->Build([&] {
            GameObject& root = CreateGameObject("Rig");
            root.tag = "Player";
            if (withMovement) r.movement = &root.AddComponent<SniperRigController>();
            r.audio = &root.AddComponent<AudioSource>();
            GameObject& bar = CreateGameObject("HealthBar");
            r.fill = &bar.AddComponent<Image>();
            r.display = &root.AddComponent<SelfDamage>();
            r.display->healthFill = *r.fill;
            r.display->playerHit = testing::TestClip("hit");
            r.root = &root;
        });
        return r;
    }
};

TEST_F(DisplayTest, FourQuarterHitsEmptyTheBarTheNextStartsTheFadeAndADarkScreenFinishes) {
    TestFader& fade = fader();
    Rig r = rig();
    frame();
    // 0.25 is exact in binary, so four hits bring the bar to exactly 0. Emptying it isn't yet the
    // end: the fade waits for a further hit on the empty bar.
    for (int i = 0; i < 4; ++i) r.display->Damage(0.25f);
    EXPECT_FLOAT_EQ(r.fill->fillAmount(), 0.0f);
    EXPECT_FALSE(fade.fading);
    EXPECT_EQ(r.movement->stun, SelfDamage::kStun);

    r.display->Damage(0.25f);  // down: the fade starts, nothing more
    EXPECT_TRUE(fade.fading);
    EXPECT_FALSE(SelfDamage::gameOver);
    // Just under the 0.7 that counts as dark, so this hit must not finish the game; the same hit
    // at 0.7 sets gameOver and vibrates once.
    fade.opacity = 0.69f;
    r.display->Damage(0.25f);
    EXPECT_FALSE(SelfDamage::gameOver);
    EXPECT_EQ(Handheld::vibrations(), 0);
    fade.opacity = 0.7f;
    r.display->Damage(0.25f);  // dark enough: finished
    EXPECT_TRUE(SelfDamage::gameOver);
    EXPECT_EQ(Handheld::vibrations(), 1);
}

TEST_F(DisplayTest, AnyDamageMessageOfOneOrMoreEmptiesAStandAloneBar) {
    fader();
    Rig r = rig();
    frame();
    // The bar holds a fraction from 0 to 1, so a message of 1 takes a full bar to 0 in one hit.
    r.root->SendMessage("Damage", 1.0f);
    EXPECT_FLOAT_EQ(r.fill->fillAmount(), 0.0f);
    EXPECT_EQ(r.display->hitalpha, 1.0f);
}

TEST_F(DisplayTest, WithoutTheMovementComponentTheBarStaysButTheFlashShows) {
    fader();
    Rig r = rig(false);
    frame();
    // Half the bar would go if the movement component were there; without it the fill is left at 1
    // while the flash starts as usual.
    r.display->Damage(0.5f);
    EXPECT_FLOAT_EQ(r.fill->fillAmount(), 1.0f);
    EXPECT_EQ(r.display->hitalpha, 1.0f);
}

TEST_F(DisplayTest, TheFlashStartsOpaqueAndHalvesInAbout69GuiPasses) {
    UiSystem::Get();
    fader();
    Rig r = rig();
    frame();
    r.display->Damage(0.1f);
    hold(69);
    EXPECT_NEAR(r.display->hitalpha, 0.5f, 0.005f);
    // A second hit sets the flash back to exactly 1 rather than adding to the 0.5 that is left.
    r.display->Damage(0.1f);
    EXPECT_EQ(r.display->hitalpha, 1.0f);
}

TEST_F(DisplayTest, ARequestedHitTakesPointThreeOnTheNextFrame) {
    fader();
    Rig r = rig();
    frame();
    // The flag is a request that the next frame consumes: it clears the flag and takes 0.3 from
    // the bar, so one request costs one hit.
    r.display->damage = true;
    frame();
    EXPECT_FALSE(r.display->damage);
    EXPECT_NEAR(r.fill->fillAmount(), 0.7f, 1e-6f);
}

TEST_F(DisplayTest, StartingClearsTheGameOverFlagAndBadDamageIsRefused) {
    // gameOver is static and outlives a scene, so it is set before the rig exists and the rig's
    // first frame must clear it.
    SelfDamage::gameOver = true;
    fader();
    Rig r = rig();
    frame();
    EXPECT_FALSE(SelfDamage::gameOver);
    LogCapture log;
    r.display->Damage(std::nanf(""));
    r.display->Damage(INFINITY);
    EXPECT_FLOAT_EQ(r.fill->fillAmount(), 1.0f);
    EXPECT_EQ(log.count("refused damage"), 1);
}

// ---------------------------------------------------------------- one health

class OneHealthTest : public SoldierTest {
protected:
    // The player here has the infantry controller, which needs ground to stand on; the display
    // rigs above do without.
    void SetUp() override { floor(); }
};

TEST_F(OneHealthTest, FractionHitsBecomeHitPointsAndMessagesAreTakenOnce) {
    TestFader& fade = fader();
    Player p = player({0, 0, 0}, [](Player& p) { p.control->regen = 0; });
    Image* fill = nullptr;
    SelfDamage& shown = display(p, &fill);
    frame();

    shown.Damage(0.1f);  // a soldier's hit: a tenth of the bar is ten hit points
    EXPECT_FLOAT_EQ(p.control->hitpoints, 90.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.9f);

    // If the controller and the display both applied this message, 90 would fall to 70; the
    // expected 80 shows a single charge.
    p.root->SendMessageUpwards("Damage", 10.0f);  // the damage caster: hit points, once
    EXPECT_FLOAT_EQ(p.control->hitpoints, 80.0f);
    EXPECT_EQ(shown.hitalpha, 1.0f);
    frame();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.8f);
    EXPECT_FALSE(fade.fading);
    EXPECT_FALSE(SelfDamage::gameOver);
}

TEST_F(OneHealthTest, ThePlayersEndFinishesTheDisplayAndLeavesTheCorpse) {
    TestFader& fade = fader();
    Player p = player({0, 0, 0}, [](Player& p) {
        p.control->Deadplayer = MakeTemplate("Corpse", [](GameObject& go) { go.AddComponent<PlayerDeath>(); });
    });
    SelfDamage& shown = display(p);
    frame();
    // Two hits of 0.6 are 60 points each, taking 100 to -20. Neither call ends the game: that
    // happens in the controller's next frame, after which gameOver is set, the fade runs and one
    // vibration is counted.
    shown.Damage(0.6f);
    shown.Damage(0.6f);
    EXPECT_LE(p.control->hitpoints, 0.0f);
    EXPECT_FALSE(SelfDamage::gameOver);
    frame();  // the controller ends the player
    EXPECT_TRUE(SelfDamage::gameOver);
    EXPECT_TRUE(fade.fading);
    EXPECT_EQ(Handheld::vibrations(), 1);
    frame();
    EXPECT_EQ(GameObject::Find("Player"), nullptr);
    EXPECT_NE(GameObject::Find("Corpse(Clone)"), nullptr);
}

TEST_F(OneHealthTest, TheCorpseTipsOntoItsSideWhateverItsFacing) {
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        GameObject* corpse = nullptr;
        engine->Build([&] {
            corpse = &CreateGameObject("Corpse");
            corpse->transform().SetRotation(Quaternion::Euler(0, yaw, 0));
            corpse->AddComponent<PlayerDeath>();
        });
        hold(300);
        // Turning about the vertical leaves up.y unchanged, so this measures the tilt alone
        // whatever the yaw; 0.05 allows about 3 degrees from flat.
        const Vector3 up = corpse->transform().rotation() * Vector3::up();
        EXPECT_LT(std::fabs(up.y), 0.05f) << "yaw " << yaw;  // lying on its side
        Destroy(*corpse);
        frame();
    }
}

}  // namespace
}  // namespace quarry
