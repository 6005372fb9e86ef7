#pragma once
// The hunt's screens. Two canvases: "Overlay" under the touch controls (the scope view and
// the gameplay vignette) and "HUD" over them (the controls of play, the points popups, the
// tutorial hints, the fade, then the briefing, the pause menu and the two end panels, in
// drawing order). Buttons call the hunt's operations by name.
//
// Objects a player (or a bot) works, by path:
//   "HUD/Briefing/Close"             closes the briefing (shown once the text is typed)
//   "HUD/ActionCam/PauseButton"      opens the pause menu
//   "HUD/ActionCam/ThermalToggle"    thermal view on and off
//   "HUD/ActionCam/ZoomSlider"       zoom step
//   "HUD/PauseMenu/Resume", "HUD/PauseMenu/Replay", "HUD/PauseMenu/Home", "HUD/PauseMenu/AdButton",
//   "HUD/PauseMenu/Settings" (the settings screen, see content/settings/SettingsScreen.h)
//   "HUD/GameOver/Replay", "HUD/GameOver/Home"
//   "HUD/LevelComplete/Replay", "HUD/LevelComplete/Home", "HUD/LevelComplete/Next"
#include "platform/core/Object.h"

namespace quarry {

class GameManager;
class GameObject;
class GUIManager;
class PointsManager;
class RadarMinimap;
class Slider;
class Text;
class TextTyper;
class TutorialHandler;

struct HuntHud {
    static constexpr const char* kOverlayCanvas = "Overlay";
    static constexpr const char* kHudCanvas = "HUD";
    /// Sorting orders around the touch controls' canvas (which draws at 50).
    static constexpr int kOverlayOrder = 10;
    static constexpr int kHudOrder = 60;

    Ref<GameObject> overlay, hud;
    Ref<GameObject> actionCam, scopeOverlay, gameplayOverlay, pauseButton, thermalToggle, zoomButton, countdown;
    Ref<GameObject> briefing, briefingClose, instructions, pauseMenu, gameOver, levelComplete, fade, tutorial;
    Ref<GameObject> headPopup, bodyPopup, legPopup;
    Ref<Slider> zoomSlider;
    Ref<Text> animalCount, briefingMessage, pauseStatus, gameOverStatus, completeStatus;
    Ref<GUIManager> gui;
    Ref<PointsManager> points;
    Ref<TutorialHandler> tutorialHandler;
    Ref<RadarMinimap> minimap;

    /// Builds both canvases; wires the manager's counter labels, the briefing's objects
    /// (with `touchRig` as the touch controls it switches on) and every button. The
    /// tutorial hints are shown only when `tutorialLevel`.
    static HuntHud Build(GameManager& manager, TextTyper& briefingTyper, GameObject& touchRig, bool tutorialLevel);
};

}  // namespace quarry
