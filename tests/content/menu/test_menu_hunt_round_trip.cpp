// The menu and the real hunt scene together: from the menu into a level, through the
// hunt's end path to its level-complete panel, and back through its buttons. Home lands
// on the main menu with the reward paid and the next level unlocked; the next-level
// button lands on the weapon panel, from where the next level's hunt starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/hunt/HuntScene.h"
#include "content/menu/MenuScene.h"
#include "frontend/MenuManager.h"
#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "hunt/TextTyper.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/UiTesting.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

class MenuHuntRoundTripTest : public testing::EngineTest {
protected:
    MenuHuntRoundTripTest() {
        Prefs::ResetForTests();
        Input::system().Reset();
        RegisterScenes(*engine);
    }
    ~MenuHuntRoundTripTest() override {
        Input::system().Reset();
        Prefs::ResetForTests();
    }

    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    /// Clicks as soon as the control takes it (panels pop in and slide); false if it never did.
    bool clickWhenReady(const std::string& name, int limit = 240) {
        return until([&] { return UiTesting::Click(name).clicked; }, limit);
    }
    static bool Shown(const std::string& name) {
        GameObject* go = Engine::current().FindObject(name, true);
        return go && go->activeInHierarchy();
    }
    static bool InScene(const char* name) { return SceneManager::GetActiveScene().name == name; }
    /// Waits for the menu scene and its first frame (where the menu starts).
    void backInMenu() {
        ASSERT_TRUE(until([] { return InScene(scenes::kMenu.name); }, 5));
        frames(1);
    }

    /// From the level panel: start the hunt and wait out the loading screen.
    void goHunt() {
        ASSERT_TRUE(clickWhenReady("GoHunt"));
        ASSERT_TRUE(until([] { return InScene(scenes::kHunt.name); }, 200)) << "the loading screen loads the hunt";
    }
    /// Closes the briefing and, once the level's animals are out, counts them all off:
    /// the hunt then takes its own way to the level-complete panel.
    void clearLevel() {
        ASSERT_TRUE(clickWhenReady("HUD/Briefing/Close", 1500));
        ASSERT_TRUE(until([] { return GameManager::levelsActivated && TextTyper::chkTrue; }, 300));
        GameManager::deers = 0;
        ASSERT_TRUE(until([] { return Shown("HUD/LevelComplete"); }, 300));
        EXPECT_EQ(GUIManager::Instance->outcome(), GUIManager::Outcome::LevelComplete);
    }
};

TEST_F(MenuHuntRoundTripTest, HomeAndNextLevelComeBackToTheMenuWithTheRewardAndTheNextLevel) {
    LogCapture log;
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kBoot.buildIndex));
    backInMenu();
    ASSERT_TRUE(clickWhenReady("PlayButton"));
    ASSERT_TRUE(clickWhenReady("Select1"));
    goHunt();
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 1);
    clearLevel();
    EXPECT_EQ(Prefs::GetInt("Coins"), 500);

    // Home: the main menu, the reward in its readout, level 2 open and preselected.
    ASSERT_TRUE(clickWhenReady("HUD/LevelComplete/Home"));
    backInMenu();
    EXPECT_TRUE(Shown("MainMenuPanel"));
    EXPECT_FALSE(Shown("WeaponsPanel"));
    EXPECT_EQ(Engine::current().FindObject("Coins")->GetComponent<Text>()->text, "500");
    EXPECT_EQ(Prefs::GetInt("DeerLevelCompleted"), 2);
    ASSERT_TRUE(clickWhenReady("PlayButton"));
    ASSERT_TRUE(clickWhenReady("Select1"));
    EXPECT_TRUE(Shown("Glow2"));
    EXPECT_TRUE(Engine::current().FindObject("Level2")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(Engine::current().FindObject("Level3")->GetComponent<Button>()->interactable);
    goHunt();
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 2);
    clearLevel();
    EXPECT_EQ(Prefs::GetInt("Coins"), 1000);
    EXPECT_EQ(Prefs::GetInt("DeerLevelCompleted"), 3);

    // Next: straight onto the weapon panel; the level panel offers level 3 and its hunt runs.
    ASSERT_TRUE(clickWhenReady("HUD/LevelComplete/Next"));
    backInMenu();
    EXPECT_TRUE(Shown("WeaponsPanel"));
    EXPECT_FALSE(Shown("MainMenuPanel"));
    ASSERT_TRUE(clickWhenReady("Select1"));
    EXPECT_TRUE(Shown("Glow3"));
    goHunt();
    EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 3);
    ASSERT_TRUE(until([] { return GameManager::levelsActivated; }, 1500));
    GameManager& manager = *GameManager::Instance;
    EXPECT_TRUE(manager.level[2]->activeSelf()) << "level 3's animals are out";
    EXPECT_FALSE(manager.level[1]->activeSelf());
    EXPECT_GT(GameManager::deers, 0);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("error:"), std::string::npos) << line;
}

}  // namespace
}  // namespace quarry
