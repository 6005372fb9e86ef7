// A hunt whose rifle rig carries the player's damage display: hits empty the bar, the
// next one darkens the screen, and the hit that lands once it is 70% dark ends the hunt
// on the game-over panel, unpaid.
#include <gtest/gtest.h>

#include "hunt/GUIManager.h"
#include "hunt/SceneFadeInOut.h"
#include "hunt/TextTyper.h"
#include "infantry/SelfDamage.h"
#include "platform/services/Handheld.h"
#include "platform/ui/Image.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

TEST_F(HuntSceneTest, APlayerFinishedByDamageLosesTheHunt) {
    ASSERT_TRUE(load(2));
    ASSERT_TRUE(closeBriefing());
    ASSERT_TRUE(until([] { return TextTyper::chkTrue; }, 60));
    GameObject& rig = *manager().finalSniper;
    ASSERT_NE(rig.GetComponent<SniperRigController>(), nullptr);
    SelfDamage* display = nullptr;
    Image* bar = nullptr;
    engine->Build([&] {
        bar = &CreateGameObject("HealthBar").AddComponent<Image>();
        display = &rig.AddComponent<SelfDamage>();
        display->healthFill = *bar;
    });
    step();

    for (int i = 0; i < 4; ++i) display->Damage(0.25f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    SceneFadeInOut* fade = SceneFadeInOut::InScene();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->sceneStarting);

    display->Damage(0.25f);  // down: the screen starts to darken, the hunt goes on
    EXPECT_FALSE(fade->sceneStarting);
    ASSERT_TRUE(until([&] { return fade->alpha() >= 0.7f; }, 120));
    step();
    EXPECT_FALSE(SelfDamage::gameOver);
    EXPECT_EQ(GameObject::Find("HUD/GameOver"), nullptr);

    display->Damage(0.25f);  // finished
    EXPECT_TRUE(SelfDamage::gameOver);
    EXPECT_EQ(Handheld::vibrations(), 1);
    step();
    EXPECT_NE(GameObject::Find("HUD/GameOver"), nullptr);
    EXPECT_EQ(GUIManager::Instance->outcome(), GUIManager::Outcome::GameOver);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Prefs::GetInt("Coins"), 0);
}

}  // namespace
}  // namespace quarry
