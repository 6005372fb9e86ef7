#pragma once
// A small hunt scene for the HUD, briefing and countdown tests: a level manager that only
// holds references, a rifle rig laid out as the real ones, the fade overlay, the panels,
// the countdown display and the briefing.
#include <memory>
#include <string>
#include <vector>

#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/SceneFadeInOut.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "hunt/TutorialHandler.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

class HudScene : public EngineTest {
protected:
    HudScene() {
        Prefs::ResetForTests();
        Input::system().Reset();
    }
    ~HudScene() override {
        Prefs::ResetForTests();
        Input::system().Reset();
    }

    /// A fresh engine, shared state and store, for tables of cases that each need a scene.
    void restart() {
        engine.reset();
        SharedStatics::ResetAll();
        Prefs::ResetForTests();
        engine = std::make_unique<Engine>();
        *this->scene() = {};
    }

    struct Scene {
        GameManager* manager = nullptr;
        GameObject* rig = nullptr;
        Gun* gun = nullptr;
        GameObject* briefingCamera = nullptr;
        SceneFadeInOut* fade = nullptr;
        GUIManager* hud = nullptr;
        GameObject* gameOverPanel = nullptr;
        GameObject* levelCompletePanel = nullptr;
        GameObject* pausePanel = nullptr;
        Slider* slider = nullptr;
        TutorialHandler* tutorial = nullptr;
        GameObject* timerObject = nullptr;
        Timer* timer = nullptr;
        Text* clock = nullptr;
        TextTyper* typer = nullptr;
        Text* briefingLabel = nullptr;
        GameObject* closeButton = nullptr;
        Canvas* touchControls = nullptr;
        GameObject* overlay = nullptr;
        GraphicRaycaster* overlayCaster = nullptr;
    };
    Scene* scene() { return &scene_; }

    static std::shared_ptr<AnimatorController> Panel(std::vector<std::string> bools) {
        auto c = std::make_shared<AnimatorController>("Panel");
        for (const std::string& b : bools) c->AddParameter(b, AnimatorParameterType::Bool, 0);
        c->AddState("Idle", nullptr);
        return c;
    }

    GameObject& object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& go = CreateGameObject(name, parent ? &parent->transform() : nullptr);
        go.SetActive(active);
        return go;
    }

    /// Builds the scene; `zoomSteps` field-of-view entries on the gun. The briefing is
    /// built but given no message (call Messenger to start it).
    Scene& build(int zoomSteps = 3) {
        Scene& s = scene_;
        engine->Build([&] {
            // The level manager stays inactive: the tests set the shared count themselves.
            GameObject& managerObject = object("GameManager", nullptr, false);
            s.manager = &managerObject.AddComponent<GameManager>();

            // Rig: child 2 is the camera holder; its child 0 the scope camera, child 2 the gun.
            s.rig = &object("Rig");
            s.rig->tag = "Player";
            object("Body", s.rig);
            object("Legs", s.rig);
            GameObject& holder = object("CameraHolder", s.rig);
            GameObject& scope = object("ScopeCamera", &holder);
            scope.transform().SetLocalPosition({0, 1.6f, 0});
            // Off, so the holder leaves its gun alone: the briefing brings the gun back.
            Camera& camera = scope.AddComponent<Camera>();
            camera.SetEnabled(false);
            object("Arms", &holder);
            GameObject& gunObject = object("Gun", &holder, false);
            s.gun = &gunObject.AddComponent<Gun>();
            s.gun->ZoomFOVLists.assign(static_cast<std::size_t>(zoomSteps), 20.0f);
            GunHanddle& guns = s.rig->AddComponent<GunHanddle>();
            guns.Guns.emplace_back(*s.gun);
            guns.FPScamera = camera;
            s.manager->finalSniper = *s.rig;

            GameObject& animal = object("Dear(Clone)");
            object("Model", &animal);
            object("Head", &animal);
            s.briefingCamera = &object("BriefingCamera", &animal);
            s.manager->cameraObjects.emplace_back(animal);

            GameObject& fader = object("Fader");
            fader.AddComponent<Image>().color = Color::clear();
            s.fade = &fader.AddComponent<SceneFadeInOut>();

            GameObject& hudObject = object("HUD");
            s.hud = &hudObject.AddComponent<GUIManager>();
            s.hud->actionCam = object("ActionCam");
            s.hud->InstructionsPanel = object("Instructions", nullptr, false);
            s.pausePanel = &object("PauseMenu", nullptr, false);
            auto& pauseAnim = s.pausePanel->AddComponent<Animator>();
            pauseAnim.controller = Panel({"PauseMenuOff"});
            pauseAnim.updateMode = AnimatorUpdateMode::UnscaledTime;
            s.hud->PauseMenuPanel = *s.pausePanel;
            s.gameOverPanel = &object("GameOver", nullptr, false);
            s.hud->gameOverPanel = *s.gameOverPanel;
            s.levelCompletePanel = &object("LevelComplete", nullptr, false);
            s.hud->levelCompletePanel = *s.levelCompletePanel;
            s.hud->pausebut = object("PauseButton");
            s.slider = &object("ZoomSlider").AddComponent<Slider>();
            s.hud->zoomSlider = *s.slider;

            GameObject& tutorial = object("Tutorial");
            s.tutorial = &tutorial.AddComponent<TutorialHandler>();
            s.tutorial->firebutton = object("FireButton", &tutorial);
            s.tutorial->aimButton = object("AimButton", &tutorial);
            s.tutorial->left = object("Left", &tutorial);
            s.tutorial->right = object("Right", &tutorial);

            // The countdown display, inactive until play begins.
            s.timerObject = &object("Countdown", nullptr, false);
            s.clock = &s.timerObject->AddComponent<Text>();
            s.timer = &s.timerObject->AddComponent<Timer>();

            // The briefing beside the level manager's role: label, panel, close button,
            // touch controls and the overlay under a ray-caster.
            GameObject& briefing = object("Briefing");
            s.typer = &briefing.AddComponent<TextTyper>();
            s.briefingLabel = &object("BriefingText").AddComponent<Text>();
            s.typer->textComp = *s.briefingLabel;
            GameObject& panel = object("BriefingPanel");
            panel.AddComponent<Animator>().controller = Panel({"panelDown", "panelUp"});
            s.typer->Instructions = panel;
            s.closeButton = &object("CloseButton", nullptr, false);
            s.typer->button = *s.closeButton;
            GameObject& controls = object("CF2-Rig");
            s.touchControls = &controls.AddComponent<Canvas>();
            s.touchControls->SetEnabled(false);
            s.typer->CF2 = controls;
            GameObject& gameplayCanvas = object("GameplayCanvas");
            gameplayCanvas.AddComponent<Canvas>();
            s.overlayCaster = &gameplayCanvas.AddComponent<GraphicRaycaster>();
            s.overlay = &object("Dimg", &gameplayCanvas, false);
            s.overlay->AddComponent<Image>();
            s.typer->Dimg = *s.overlay;
            s.typer->timer = *s.timerObject;
            s.typer->managerScript = *s.manager;
            s.typer->SelectedGun = *s.rig;
        });
        GameManager::Instance = *s.manager;
        return s;
    }

    /// Presses Escape on the touch rig for the next frame, runs it, and lets it go.
    void pressEscape() {
        Input::system().SetVirtualKey(KeyCode::Escape, true);
        Input::system().BeginFrame(FrameInput{}, 1.0f / 60);
        frames(1);
        Input::system().BeginFrame(FrameInput{}, 1.0f / 60);
    }

private:
    Scene scene_;
};

}  // namespace quarry::testing
