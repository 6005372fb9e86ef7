// The range fight as built and as it ends: the fight is the range plus its soldiers, the
// player's one health and its panels (the training range is left without them); a death
// leaves the body and then the game-over panel, whose Replay fights again and Home goes
// to the menu; a death under the pause falls on the resume, and no pause opens over an end panel. The bot's fights and their replays are the app check "range_fight".
#include <gtest/gtest.h>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/fight/RangeFight.h"
#include "content/fight/SoldierWaves.h"
#include "content/range/RangePause.h"
#include "infantry/EnemySpawner.h"
#include "infantry/PlayerDeath.h"
#include "infantry/SelfDamage.h"
#include "infantry/playercontroller.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {
namespace {

class RangeFightTest : public EngineTest {
protected:
    RangeFightTest() {
        Prefs::ResetForTests();
        Input::system().Reset();
        RegisterScenes(*engine);
    }
    ~RangeFightTest() override { Input::system().Reset(); }
    void play(int n) {
        for (int i = 0; i < n; ++i) {
            Input::system().BeginFrame({}, 1.0f / 60.0f);
            engine->RunFrame(1.0 / 60.0);
        }
    }
    void tap(KeyCode key) {
        FrameInput down;
        down.SetKey(key);
        Input::system().BeginFrame(down, 1.0f / 60.0f);
        engine->RunFrame(1.0 / 60.0);
        play(1);
    }
    static Button& button(const RangeFight& fight, const char* name) {
        return *fight.lostPanel->transform().Find(name)->gameObject().GetComponent<Button>();
    }
};

TEST_F(RangeFightTest, TheFightIsTheRangeWithSoldiersOneHealthAndItsOwnPanels) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRange.buildIndex));
    play(2);
    EXPECT_TRUE(FindObjectsOfType<EnemySpawner>().empty());
    EXPECT_EQ(GameObject::FindWithTag("Player")->GetComponent<SelfDamage>(), nullptr);
    EXPECT_EQ(RangeFight::Instance.get(), nullptr);

    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRangeFight.buildIndex));
    play(2);
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    SelfDamage* display = player->GetComponent<SelfDamage>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->healthFill && display->fader);
    ASSERT_TRUE(player->GetComponent<playercontroller>()->Deadplayer);
    // The soldiers aim at the player's first child: its view.
    EXPECT_NE(player->transform().GetChild(0)->gameObject().GetComponent<Camera>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<EnemySpawner>().size(), 3u);
    RangeFight* fight = RangeFight::Instance.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->soldiersText->text, "SOLDIERS " + std::to_string(fight::SoldiersLeft()));
    EXPECT_GT(fight::SoldiersLeft(), 0);
    EXPECT_FALSE(fight->lostPanel->activeSelf());
    EXPECT_FALSE(fight->clearedPanel->activeSelf());
    EXPECT_EQ(GameObject::Find("Checklist"), nullptr);  // the training's list is put away
    EXPECT_EQ(GameObject::Find("RangeComplete"), nullptr);
}

TEST_F(RangeFightTest, ADeathLeavesTheBodyThenTheLostPanelWhoseButtonsGoOn) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRangeFight.buildIndex));
    play(2);
    GameObject::FindWithTag("Player")->SendMessage("Damage", 500.0f);
    play(2);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    GameObject* corpse = GameObject::Find("PlayerCorpse(Clone)");
    ASSERT_NE(corpse, nullptr);
    EXPECT_NE(corpse->GetComponentInChildren<PlayerDeath>(), nullptr);
    EXPECT_TRUE(SelfDamage::gameOver);
    RangeFight* fight = RangeFight::Instance.get();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->outcome(), RangeFight::Outcome::Fighting);  // the body falls first

    play(static_cast<int>(fight->lostDelay * 60) + 2);
    EXPECT_EQ(fight->outcome(), RangeFight::Outcome::Lost);
    EXPECT_EQ(fight->hp(), 0);
    EXPECT_TRUE(fight->lostPanel->activeInHierarchy());
    EXPECT_FALSE(fight->clearedPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(PrefKeys::Coins.Get(), 0);

    button(*fight, "Replay").Press();
    play(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kRangeFight.buildIndex);
    ASSERT_NE(RangeFight::Instance.get(), nullptr);
    EXPECT_EQ(RangeFight::Instance->outcome(), RangeFight::Outcome::Fighting);
    EXPECT_EQ(Time::timeScale(), 1);
    ASSERT_NE(GameObject::FindWithTag("Player"), nullptr);

    GameObject::FindWithTag("Player")->SendMessage("Damage", 500.0f);
    play(static_cast<int>(RangeFight::Instance->lostDelay * 60) + 4);
    button(*RangeFight::Instance, "Home").Press();
    play(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kMenu.buildIndex);
}

TEST_F(RangeFightTest, ADeathUnderThePauseFallsOnResumeAndNoPauseOpensOverTheLostPanel) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRangeFight.buildIndex));
    play(2);
    tap(KeyCode::Escape);
    RangePause& pause = *FindObjectOfType<RangePause>();
    ASSERT_TRUE(pause.isOpen());
    EXPECT_EQ(Time::timeScale(), 0);

    // Hit to death under the panel: the fall waits for the resume, then the game-over panel comes.
    GameObject::FindWithTag("Player")->SendMessage("Damage", 500.0f);
    play(30);
    EXPECT_TRUE(pause.isOpen());
    EXPECT_NE(GameObject::FindWithTag("Player"), nullptr);
    tap(KeyCode::Escape);
    EXPECT_FALSE(pause.isOpen());
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    RangeFight& fight = *RangeFight::Instance;
    play(static_cast<int>(fight.lostDelay * 60) + 2);
    ASSERT_EQ(fight.outcome(), RangeFight::Outcome::Lost);
    EXPECT_EQ(Time::timeScale(), 0);

    tap(KeyCode::Escape);
    EXPECT_FALSE(pause.isOpen());
    EXPECT_FALSE(pause.panel->activeSelf());
    EXPECT_TRUE(fight.lostPanel->activeInHierarchy());
    button(fight, "Home").Press();
    play(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kMenu.buildIndex);
}

}  // namespace
}  // namespace quarry::testing
