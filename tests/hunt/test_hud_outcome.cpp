// The hunt HUD: how a level ends (cleared, lost, or both at once), the reward and unlock
// rule, the pause menu with its interstitials, the zoom slider and the scene changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/Scenes.h"
#include "frontend/AdsManager.h"
#include "frontend/MenuManager.h"
#include "tests/hunt/HudScene.h"

namespace quarry {
namespace {

using Outcome = GUIManager::Outcome;

// Steps a small hunt scene frame by frame and checks how a level ends, what it pays and unlocks,
// and how pausing, zooming and leaving the level behave. A test stores its level choice in Prefs
// and builds the scene, then writes the shared animal count and time left by hand in place of real
// kills and a running hunt. After that it runs frames and reads back the panels, the fade, the
// time scale and Prefs. Table tests call restart() before each row, so a row has to set up
// whatever it depends on.
class HudOutcomeTest : public testing::HudScene {
public:  // the case tables script the scene through the fixture
    using HudScene::frames;

    /// Frames until `done` holds (at most `limit`); returns how many ran.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so 0 comes back when it already holds. A
        // result equal to the limit can mean it never held, which the tests expecting about 48 or
        // 61 frames would catch.
        int n = 0;
        while (!done() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }

    /// A level under way: animals counted, play started.
    Scene& playing(int level, int animals) {
        // Both keys get the same value, so the level is the newest one unlocked and a win must
        // raise DeerLevelCompleted, for example from 4 to 5.
        Prefs::SetInt("StartDeerlevel", level);
        Prefs::SetInt("DeerLevelCompleted", level);
        Scene& s = build();
        // Set by hand instead of by spawning, and before the two frames run, so no frame sees the
        // started flag together with a leftover count.
        GameManager::deers = animals;
        GameManager::levelsActivated = true;
        frames(2);
        return s;
    }

    /// Starts the countdown with `seconds` left.
    void countdown(Scene& s, float seconds) {
        // The time goes in before the timer object is switched on, so its first active frame
        // already counts down from this value.
        Timer::timeLeft = seconds;
        s.timerObject->SetActive(true);
    }
};

// The rows pin down max(unlocked, min(started + 1, 12)). Started 2 with 5 unlocked gives max(5, 3)
// = 5, so a replay takes nothing away; started 12 with 11 unlocked gives max(11, 12) = 12. Missing
// keys count as level 1, which yields 2.
TEST_F(HudOutcomeTest, ClearingALevelPaysAndUnlocksTheNextOneOnlyFromTheFrontier) {
    // Marks a key the row leaves unwritten. It is also the default when StartDeerlevel is read
    // back, so a LevelComplete that created the key would show up as a value other than -1.
    constexpr int kAbsent = -1;
    struct Row {
        const char* what;
        int started, unlocked, expected;
    };
    const Row rows[] = {
        {"clearing the frontier level 3", 3, 3, 4},
        {"replaying level 2 after level 5 was unlocked", 2, 5, 5},
        {"clearing level 11 unlocks the last level", 11, 11, 12},
        {"clearing the last level", 12, 12, 12},
        {"a fresh store plays and unlocks from level 1", kAbsent, kAbsent, 2},
        {"never past the last level", 12, 11, 12},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        restart();
        if (r.started != kAbsent) Prefs::SetInt("StartDeerlevel", r.started);
        if (r.unlocked != kAbsent) Prefs::SetInt("DeerLevelCompleted", r.unlocked);
        Prefs::SetInt("Coins", 40);
        Scene& s = build();
        frames(1);
        s.hud->LevelComplete();
        EXPECT_EQ(Prefs::GetInt("DeerLevelCompleted"), r.expected);
        EXPECT_EQ(Prefs::GetInt("Coins"), 540);
        // The reward is 500 and turns 40 into 540 once; 1040 here would mean that one level can
        // pay twice.
        s.hud->LevelComplete();
        EXPECT_EQ(Prefs::GetInt("Coins"), 540) << "a second call pays again";
        EXPECT_EQ(Prefs::GetInt("StartDeerlevel", kAbsent), r.started) << "the level choice is the menu's";
    }
}

TEST_F(HudOutcomeTest, TheLastKillFadesToBlackAndShowsTheRewardAtSeventyPercent) {
    Prefs::SetInt("Coins", 100);
    Scene& s = playing(4, 1);

    GameManager::deers = 0;
    int toFade = framesUntil([&] { return !s.fade->sceneStarting; });
    EXPECT_NEAR(toFade, 61, 1) << "one second of game time, then the fade starts";
    EXPECT_FALSE(s.levelCompletePanel->activeSelf());

    float alphaBefore = 0;
    int toPanel = framesUntil([&] {
        // Returning before the alpha is stored leaves alphaBefore at the value of the last frame
        // without the panel. The two checks below then bracket the threshold from both sides.
        if (s.levelCompletePanel->activeSelf()) return true;
        alphaBefore = s.fade->alpha();
        return false;
    });
    // The count fits a fade that closes 1.5 / 60 = 2.5% of the remaining gap each frame: 1 -
    // 0.975^47 is 0.696 and 1 - 0.975^48 is 0.703. A linear rise would need only 28 frames.
    EXPECT_NEAR(toPanel, 48, 1) << "0 to 0.7 alpha at 1.5 per second";
    EXPECT_LT(alphaBefore, SceneFadeInOut::kEndPanelAlpha);
    EXPECT_GE(s.fade->alpha(), SceneFadeInOut::kEndPanelAlpha);

    frames(120);
    EXPECT_EQ(Prefs::GetInt("Coins"), 600);
    EXPECT_EQ(Prefs::GetInt("DeerLevelCompleted"), 5);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(s.hud->outcome(), Outcome::LevelComplete);
    EXPECT_FALSE(s.gameOverPanel->activeSelf());
    EXPECT_FALSE(s.hud->actionCam->activeSelf());
    EXPECT_FALSE(Gun::showCrosshairImg);
}

TEST_F(HudOutcomeTest, RunningOutOfTimeShowsGameOverAtSeventyPercentAndTheEndPanelStaysFinal) {
    Scene& s = playing(3, 2);
    // Switched on first so that finding it off at the end proves the loss ended the zoom.
    s.gun->Zooming = true;
    countdown(s, 0.5f);

    framesUntil([] { return Timer::timeLeft <= 0; });
    EXPECT_EQ(s.clock->text, "00:00");
    EXPECT_FALSE(s.fade->sceneStarting) << "the fade starts the frame the time runs out";
    // The flag lags behind the clock: it is still false when the time reaches zero and is true
    // once the panel is up.
    EXPECT_FALSE(Timer::timeOver);

    int toPanel = framesUntil([&] { return s.gameOverPanel->activeSelf(); });
    EXPECT_NEAR(toPanel, 48, 2);
    EXPECT_GE(s.fade->alpha(), SceneFadeInOut::kEndPanelAlpha);
    EXPECT_TRUE(Timer::timeOver);
    EXPECT_EQ(s.clock->text, "00:00");
    EXPECT_EQ(s.hud->outcome(), Outcome::GameOver);
    EXPECT_TRUE(s.hud->once);
    EXPECT_FALSE(s.gun->Zooming);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Prefs::GetInt("Coins"), 0);

    // Escape (the phone's back key) must not set the game running behind the panel.
    pressEscape();
    // Two presses are needed because Escape toggles: a second one that resumed would put the time
    // scale back to 1, which a single press could not reveal.
    pressEscape();
    EXPECT_FALSE(s.hud->pause);
    EXPECT_FALSE(s.pausePanel->activeSelf());
    EXPECT_FALSE(s.hud->actionCam->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(HudOutcomeTest, WhenTheLastKillAndTheTimeOutMeetExactlyOneEndPathFires) {
    struct Row {
        const char* what;
        std::function<void(HudOutcomeTest&, Scene&)> script;
        Outcome expected;
    };
    const Row rows[] = {
        {"the last animal dies just before the time runs out",
         [](HudOutcomeTest& t, Scene& s) {
             // The clock has about 18 frames left while the win waits 60 before its fade, so the
             // time runs out inside that wait and the win must still stand.
             t.countdown(s, 0.3f);
             t.frames(1);
             GameManager::deers = 0;
         },
         Outcome::LevelComplete},
        {"the time runs out while the level-complete fade is under way",
         [](HudOutcomeTest& t, Scene& s) {
             GameManager::deers = 0;
             // Frame 70 lies after the fade starts at about 61 and before the panel at about 61 +
             // 48 = 109, so the timeout lands in the middle of the fade.
             t.frames(70);
             ASSERT_FALSE(s.fade->sceneStarting);
             t.countdown(s, 0.1f);
         },
         Outcome::LevelComplete},
        {"the last animal dies after the game-over panel came up",
         [](HudOutcomeTest& t, Scene& s) {
             t.countdown(s, 0.2f);
             t.framesUntil([&] { return s.gameOverPanel->activeSelf(); });
             GameManager::deers = 0;
             Time::SetTimeScale(1);  // even if something set time running again
         },
         Outcome::GameOver},
        {"time over and the last kill in the same frame, the fade already dark",
         [](HudOutcomeTest& t, Scene& s) {
             // A full black is already past the panel threshold, so neither ending has to wait for
             // the fade and both are due in the one frame that follows.
             s.fade->guiTexture->color = Color::black();
             Timer::timeOver = true;
             GameManager::deers = 0;
             t.frames(1);
             Time::SetTimeScale(1);
         },
         Outcome::GameOver},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        restart();
        Prefs::SetInt("Coins", 10);
        Scene& s = playing(6, 1);
        r.script(*this, s);
        // Longer than the roughly 109 frames a complete win needs, so a wrongly started second
        // ending would have time to show itself.
        frames(400);
        EXPECT_EQ(s.hud->outcome(), r.expected);
        bool won = r.expected == Outcome::LevelComplete;
        EXPECT_EQ(s.levelCompletePanel->activeSelf(), won);
        EXPECT_EQ(s.gameOverPanel->activeSelf(), !won);
        EXPECT_EQ(Prefs::GetInt("Coins"), won ? 510 : 10);
        EXPECT_EQ(Prefs::GetInt("DeerLevelCompleted"), won ? 7 : 6);
    }
}

TEST_F(HudOutcomeTest, EachPauseAsksForAnInterstitialAndFreezesTime) {
    engine->Build([] { CreateGameObject("AdsManager").AddComponent<AdsManager>(); });
    Scene& s = playing(2, 3);
    Animator& menuAnim = *s.pausePanel->GetComponent<Animator>();
    // Starts out true so that the later false can only come from pausing.
    menuAnim.SetBool("PauseMenuOff", true);
    // Capturing begins after the scene is running, so the count at the end covers just the pauses
    // below.
    LogCapture log;

    pressEscape();
    EXPECT_TRUE(s.hud->pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(s.pausePanel->activeSelf());
    EXPECT_FALSE(s.hud->pausebut->activeSelf());
    EXPECT_FALSE(s.hud->actionCam->activeSelf());
    EXPECT_FALSE(menuAnim.GetBool("PauseMenuOff"));
    EXPECT_FALSE(Gun::showCrosshairImg);

    s.hud->PauseMenu();
    EXPECT_FALSE(s.hud->pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(s.pausePanel->activeSelf());
    EXPECT_TRUE(s.hud->actionCam->activeSelf());
    EXPECT_TRUE(Gun::showCrosshairImg);

    pressEscape();
    EXPECT_TRUE(s.hud->pause);
    s.hud->Resume();
    EXPECT_FALSE(s.hud->pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(s.hud->pausebut->activeSelf());
    // Two pauses give two requests; leaving the pause through PauseMenu() or Resume() adds none.
    EXPECT_EQ(log.count("show inter"), 2);
}

TEST_F(HudOutcomeTest, TheZoomSliderCoversTheGunsZoomSteps) {
    struct Row {
        int steps;
        float max;
        bool interactable;
    };
    // The slider's top value is the last step index, steps - 1, and it can be moved only when
    // there are at least two steps to choose from.
    for (const Row& r : {Row{0, -1, false}, Row{1, 0, false}, Row{4, 3, true}}) {
        SCOPED_TRACE(r.steps);
        restart();
        Prefs::SetInt("StartDeerlevel", 2);
        Scene& s = build(r.steps);
        frames(1);
        EXPECT_EQ(s.hud->player, s.gun);
        EXPECT_EQ(s.slider->maxValue(), r.max);
        EXPECT_EQ(s.slider->interactable, r.interactable);
    }
    // The scene left by the last row has four steps, so 2.4 is in range and must select whole step
    // 2.
    Scene& s = *scene();
    s.slider->onValueChanged.AddDynamicCall(*s.hud, "ChangeZoom");
    s.slider->SetValue(2.4f);
    EXPECT_EQ(s.gun->IndexZoom, 2);
    EXPECT_TRUE(s.tutorial->fiveBool);
}

TEST_F(HudOutcomeTest, ReplayHomeAndNextLevelChangeScenes) {
    struct Row {
        const char* what;
        void (GUIManager::*op)();
        int scene;
        bool nextBool;
    };
    const Row rows[] = {
        {"replay", &GUIManager::Replay, 2, true},
        {"home", &GUIManager::Home, scenes::kMenu.buildIndex, true},
        {"next level", &GUIManager::NextLevel, scenes::kMenu.buildIndex, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        restart();
        // Counts how often the hunt scene is built: once by the load below, and a second time only
        // if the operation loads it again.
        int hunts = 0;
        engine->scenes().Register(scenes::kMenu.buildIndex, scenes::kMenu.name, [] { CreateGameObject("Menu"); });
        engine->scenes().Register(scenes::kHunt.buildIndex, scenes::kHunt.name, [&] {
            ++hunts;
            build();
        });
        // Stored before the load because the registered builder runs during it.
        Prefs::SetInt("StartDeerlevel", 3);
        ASSERT_TRUE(engine->LoadSceneNow(scenes::kHunt.buildIndex));
        frames(1);
        (scene()->hud->*r.op)();
        frames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, r.scene);
        EXPECT_EQ(hunts, r.scene == 2 ? 2 : 1);
        EXPECT_EQ(MenuManager::nextBool, r.nextBool);
        EXPECT_EQ(Prefs::GetInt("StartDeerlevel"), 3);
    }
}

}  // namespace
}  // namespace quarry
