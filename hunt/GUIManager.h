#pragma once
// The hunt's screens and outcome: pause, game over, level complete and the rewards.
//
// The two end paths exclude each other: whichever fires first decides the hunt. Game over
// sets `once`, after which the level-complete panel never comes up (and never pays); once
// the last animal is down (`LvlOnce1`) a time-out or player death no longer ends the hunt
// as lost. `outcome()` tells which path fired.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"
#include "platform/ui/Slider.h"

namespace quarry {

class Gun;
class SceneFadeInOut;

class GUIManager final : public Component {
public:
    static void DeclareOperations(Operations<GUIManager>& ops) {
        ops.add("PauseMenu", &GUIManager::PauseMenu);
        ops.add("Resume", &GUIManager::Resume);
        ops.add("GameOver", &GUIManager::GameOver);
        ops.add("LevelComplete", &GUIManager::LevelComplete);
        ops.add("LevelCompleted", &GUIManager::LevelCompleted);
        ops.add("Replay", &GUIManager::Replay);
        ops.add("Home", &GUIManager::Home);
        ops.add("NextLevel", &GUIManager::NextLevel);
        // The zoom slider binds with its value passed.
        ops.add("ChangeZoom", static_cast<void (GUIManager::*)(float)>(&GUIManager::ChangeZoom));
        ops.add("InstructionPlay", &GUIManager::InstructionPlay);
        ops.add("GameOverConditions", &GUIManager::GameOverConditions);
        ops.add("LevelClearConditions", &GUIManager::LevelClearConditions);
    }

    /// How the hunt ended, if it has.
    enum class Outcome { Playing, GameOver, LevelComplete };

    /// Coins paid for a cleared level.
    static constexpr int kLevelReward = 500;
    /// Game-time seconds from the last kill to the start of the fade.
    static constexpr float kLevelCompleteDelay = 1.0f;
    /// Game-time seconds of the level-1 rule's delayed game over.
    static constexpr float kTutorialGameOverDelay = 5.0f;

    // ----- designer values -----
    /// The chosen rifle's gun; found at start.
    Ref<Gun> player;
    /// Zoom step selector, 0 to the number of zoom steps - 1.
    Ref<Slider> zoomSlider;
    /// The gameplay control group; shown while playing, hidden by the panels.
    Ref<GameObject> actionCam;
    Ref<GameObject> InstructionsPanel;
    /// Has an animator with the bool "PauseMenuOff" (it must run on unscaled time: the
    /// menu is shown at time scale 0).
    Ref<GameObject> PauseMenuPanel;
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> levelCompletePanel;
    /// The pause button.
    Ref<GameObject> pausebut;

    /// The pause menu is open.
    bool pause = false;
    /// The game-over path has run (or, by the level-1 rule, is scheduled).
    bool once = false;
    /// The level-complete panel has been shown.
    bool LvlOnce = false;
    /// The level-complete delay has been scheduled: the level is being cleared.
    bool LvlOnce1 = false;
    /// The delay after the last kill has passed; the fade to black runs.
    bool levelCompleted = false;

    // ----- shared by the hunt; survive scene loads -----
    /// Hits on the head, lungs and heart zones in the current level.
    static inline int headShotCount = 0;
    static inline int lungsShotCount = 0;
    static inline int heartShotCount = 0;
    static inline Ref<GUIManager> Instance;

    QUARRY_STATICS_RESET(GUIManager, [] { headShotCount = 0; lungsShotCount = 0; heartShotCount = 0; Instance.reset(); });

    // ----- lifecycle -----
    /// Level 1 opens on the instructions with time stopped; clears the end flags of the last hunt.
    void Awake() override;
    /// Finds the gun, sizes the zoom slider and starts play.
    void Start() override;
    /// Escape, then the game-over check, then the level-clear checks.
    void Update() override;

    // ----- operations (buttons of the panels) -----
    /// Opens or closes the pause menu (asking for an interstitial on opening); nothing
    /// once the hunt has ended, so an end panel stays final.
    void PauseMenu();
    /// Closes the pause menu; nothing once the hunt has ended.
    void Resume();
    /// The game-over panel; nothing when the level-complete panel is up.
    void GameOver();
    /// The level-complete panel, the reward and the next level unlocked; nothing once the
    /// hunt has ended either way, so it pays at most once and never for a lost hunt.
    void LevelComplete();
    /// The delay after the last kill is over.
    void LevelCompleted() { levelCompleted = true; }
    /// Reloads this scene (same level, same rifle).
    void Replay();
    /// The menu scene.
    void Home();
    /// The menu scene, opening on its weapon panel.
    void NextLevel();
    /// The gun's zoom step = the slider value rounded; tells the tutorial.
    void ChangeZoom(float sliderValue);
    void ChangeZoom(const Slider& slider) { ChangeZoom(slider.value()); }
    /// Control group shown, instructions hidden, time running.
    void InstructionPlay();
    /// Hides `panel` (bound by content with the panel as argument).
    void closePanel(GameObject& panel) { panel.SetActive(false); }

    /// Level-1 rule: without a head shot, a finished level 1 is lost 5 s later.
    void GameOverConditions();
    /// Level-1 rule: two head shots clear level 1.
    void LevelClearConditions();

    /// Which end path fired, for the run's outcome line.
    Outcome outcome() const { return outcome_; }

private:
    SceneFadeInOut* fade();
    void setShown(const Ref<GameObject>& target, bool shown, const char* field);
    void reportOnce(const std::string& message);

    Outcome outcome_ = Outcome::Playing;
    Ref<SceneFadeInOut> fade_;
    ReportOnce reported_;
};

}  // namespace quarry
