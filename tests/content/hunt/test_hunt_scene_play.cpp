// Playing the hunt scene headless, through the named inputs and the widgets as a player
// would: the first seconds of level 1, then a whole level from the briefing to the
// level-complete panel.
#include <string>

#include "hunt/DeerMovement.h"
#include "hunt/GUIManager.h"
#include "hunt/Gun.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

Gun& GunOf(GameManager& m) { return *m.finalSniper->transform().GetChild(2)->GetChild(2)->gameObject().GetComponent<Gun>(); }

TEST_F(HuntSceneTest, LevelOneRunsItsFirstFramesWithoutErrors) {
    LogCapture log;
    ASSERT_TRUE(load(1));
    for (int i = 0; i < 120; ++i) step();
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("error:"), std::string::npos) << line;
        EXPECT_EQ(line.find("warning:"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.contains("GAME MANAGER DEER : 1"));
    EXPECT_EQ(GameManager::deers, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The briefing types its mission while the rifle waits switched off.
    const std::string mission = GameManager::PlanRow(1)->missionText.data();
    TextTyper& typer = *manager().GetComponent<TextTyper>();
    EXPECT_FALSE(typer.textComp->text.empty());
    EXPECT_EQ(mission.rfind(typer.textComp->text, 0), 0u);
    EXPECT_FALSE(GunOf(manager()).gameObject().activeSelf());
    EXPECT_TRUE(manager().cameraObjects[0]->transform().GetChild(2)->gameObject().activeSelf()) << "the briefing camera shows the deer";
}

TEST_F(HuntSceneTest, ALevelPlaysFromTheBriefingToTheLevelCompletePanel) {
    ASSERT_TRUE(load(2));
    ASSERT_TRUE(closeBriefing());
    ASSERT_TRUE(until([] { return TextTyper::chkTrue; }, 60)) << "play begins half a second after the briefing";
    GameManager& m = manager();
    EXPECT_TRUE(m.GetComponent<TextTyper>()->timer->activeInHierarchy()) << "the countdown runs";
    EXPECT_TRUE(GameObject::Find("CF2-Rig")->GetComponent<Canvas>()->enabled()) << "the touch controls are on";
    Gun& gun = GunOf(m);
    EXPECT_TRUE(gun.gameObject().activeSelf());

    // Pause and resume through the HUD's buttons.
    ASSERT_TRUE(UiTesting::Click("HUD/ActionCam/PauseButton"));
    step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(until([] { return UiTesting::Click("HUD/PauseMenu/Resume").clicked; }, 30));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // Shoot the two deer: the first with a normal bullet, the second too (no kill shot,
    // so the outcome does not hang on the slow bullet's flight).
    const int score = Prefs::GetInt("TotalScore");
    for (int left = 2; left >= 1; --left) {
        if (left == 1) gun.ShootGun = true;
        SCOPED_TRACE(Concat(left, " left"));
        GameObject* target = nullptr;
        for (const Ref<GameObject>& a : m.cameraObjects)
            if (a && a->activeInHierarchy()) target = a.get();
        ASSERT_NE(target, nullptr);
        Ref<GameObject> quarry = *target;
        bool down = false;
        for (int i = 0; i < 1500 && !down; ++i) {
            bool aligned = false;
            FrameInput input = quarry ? aimAt(quarry->transform().Find("Zones/Body")->position(), aligned) : FrameInput{};
            input.injectedButtons["Fire1"] = aligned;
            step(input);
            down = GameManager::deers < left;
        }
        ASSERT_TRUE(down) << "the deer was hit and counted off";
    }
    EXPECT_GT(Prefs::GetInt("TotalScore"), score);
    int carcasses = 0;
    for (GameObject* go : engine->AllObjects()) carcasses += go->name.rfind("Dear_Carcass", 0) == 0;
    EXPECT_GE(carcasses, 1) << "the last deer leaves its carcass";

    ASSERT_TRUE(until([] { return GameObject::Find("HUD/LevelComplete") != nullptr; }, 300));
    EXPECT_EQ(Prefs::GetInt("Coins"), 500);
    EXPECT_EQ(Prefs::GetInt("DeerLevelCompleted"), 3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameObject::Find("HUD/GameOver"), nullptr);

    // Replay reloads the hunt: the same level again, its deer counted anew.
    Ref<GameManager> before = m;
    ASSERT_TRUE(until([] { return UiTesting::Click("HUD/LevelComplete/Replay").clicked; }, 30));
    step();
    EXPECT_FALSE(before) << "the old scene is gone";
    ASSERT_TRUE(until([] { return GameManager::levelsActivated; }, 90));
    EXPECT_EQ(GameManager::deers, 2);
}

// The touch controls go with the HUD's own: they are off over the pause menu and the end
// panels, however often the player touches the screen there.
TEST_F(HuntSceneTest, TheTouchControlsShowOnlyInPlay) {
    constexpr const char* kTouchPause = "CF2-Rig/Controls/Group/Pause";
    constexpr const char* kTouchFire = "CF2-Rig/Controls/Group/Fire";
    auto touch = [this](Vector2 at = {900, 500}) {
        FrameInput finger;
        finger.touches.push_back(Touch{0, at, {}, TouchPhase::Began});
        step(finger);
        finger.touches[0].phase = TouchPhase::Ended;
        step(finger);
        step();
    };
    struct Case {
        const char* name;
        void (*end)();
        const char* panel;
    };
    for (const Case& c : {Case{"game over", [] { Timer::timeOver = true; }, "HUD/GameOver"},
                          Case{"level complete", [] { GUIManager::Instance->LevelComplete(); }, "HUD/LevelComplete"}}) {
        SCOPED_TRACE(c.name);
        restart();
        ASSERT_TRUE(load(2));
        ASSERT_TRUE(closeBriefing());
        ASSERT_TRUE(until([] { return TextTyper::chkTrue; }, 60));
        EXPECT_EQ(GameObject::Find(kTouchPause), nullptr) << "no touch controls before a touch";
        touch();
        EXPECT_NE(GameObject::Find(kTouchPause), nullptr) << "in play, after a touch";
        EXPECT_NE(GameObject::Find(kTouchFire), nullptr) << "in play, after a touch";

        // A tap on it pauses; the finger lifts while it is hidden, and it comes back let go.
        touch(RectTransform::Of(*GameObject::Find(kTouchPause)).screenRect().center());
        ASSERT_NE(GameObject::Find("HUD/PauseMenu"), nullptr);
        EXPECT_EQ(GameObject::Find(kTouchPause), nullptr) << "over the pause menu";
        EXPECT_EQ(GameObject::Find(kTouchFire), nullptr) << "over the pause menu";
        touch();
        EXPECT_EQ(GameObject::Find(kTouchPause), nullptr) << "over the pause menu, after another touch";
        ASSERT_TRUE(until([] { return UiTesting::Click("HUD/PauseMenu/Resume").clicked; }, 30));
        for (int i = 0; i < 10; ++i) step();
        EXPECT_NE(GameObject::Find(kTouchPause), nullptr) << "back in play";
        EXPECT_EQ(GameObject::Find("HUD/PauseMenu"), nullptr) << "and in play it stays";

        c.end();
        ASSERT_TRUE(until([&] { return GameObject::Find(c.panel) != nullptr; }, 30));
        touch();
        EXPECT_EQ(GameObject::Find(kTouchPause), nullptr) << "over the end panel";
        EXPECT_EQ(GameObject::Find(kTouchFire), nullptr) << "over the end panel";
    }
}

}  // namespace
}  // namespace quarry
