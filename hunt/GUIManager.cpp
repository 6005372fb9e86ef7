#include "hunt/GUIManager.h"

#include <algorithm>

#include "catalog/Campaign.h"
#include "catalog/Scenes.h"
#include "frontend/AdsManager.h"
#include "frontend/MenuManager.h"
#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/RigLayout.h"
#include "hunt/SceneFadeInOut.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "hunt/TutorialHandler.h"
#include "infantry/SelfDamage.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefKeys.h"

namespace quarry {

void GUIManager::reportOnce(const std::string& message) {
    reported_.Error(message, "GUIManager on '" + gameObject().name + "': " + message);
}

void GUIManager::setShown(const Ref<GameObject>& target, bool shown, const char* field) {
    if (GameObject* go = target.get())
        go->SetActive(shown);
    else
        reportOnce(Concat("no ", field, " object to ", shown ? "show" : "hide"));
}

SceneFadeInOut* GUIManager::fade() {
    if (!fade_) fade_ = SceneFadeInOut::InScene();
    if (!fade_) reportOnce("no fade overlay (SceneFadeInOut) in the scene; the level-complete panel cannot come up");
    return fade_.get();
}

// ---------------------------------------------------------------- lifecycle

void GUIManager::Awake() {
    Instance = *this;
    if (PrefKeys::StartDeerlevel.Get() == 1) {
        setShown(actionCam, false, "actionCam");
        setShown(InstructionsPanel, true, "InstructionsPanel");
        Time::SetTimeScale(0);
    } else {
        setShown(actionCam, true, "actionCam");
        setShown(InstructionsPanel, false, "InstructionsPanel");
        Time::SetTimeScale(1);
    }
    SelfDamage::gameOver = false;
    Timer::timeOver = false;
    Timer::ranOut = false;
}

void GUIManager::Start() {
    headShotCount = 0;
    lungsShotCount = 0;
    heartShotCount = 0;

    GameManager* manager = GameManager::Instance.get();
    GameObject* rig = manager ? manager->finalSniper.get() : nullptr;
    // The gun object is switched off through the briefing; its component is still there.
    GameObject* gunObject = ChildObject(ChildObject(rig, rig::kCameraHolderChild), rig::kGunChild);
    player = gunObject ? gunObject->GetComponent<Gun>() : nullptr;
    if (!player) reportOnce("no Gun on child 2 of child 2 of the chosen rifle rig; zoom and end panels cannot reach it");

    if (Slider* slider = zoomSlider.get()) {
        int lastStep = player ? static_cast<int>(player->ZoomFOVLists.size()) - 1 : -1;
        slider->SetMaxValue(static_cast<float>(lastStep));
        if (lastStep <= 0) slider->interactable = false;
    } else {
        reportOnce("no zoom slider (zoomSlider)");
    }

    once = false;
    LvlOnce = false;
    LvlOnce1 = false;
    levelCompleted = false;
    outcome_ = Outcome::Playing;
    InstructionPlay();
}

void GUIManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) PauseMenu();
    // The zoom slider shows the rifle's zoom step however it was reached (wheel, keys, pad).
    if (Slider* slider = zoomSlider.get())
        if (Gun* gun = player.get(); gun && Mathf::RoundToInt(slider->value()) != gun->IndexZoom)
            slider->SetValueWithoutNotify(static_cast<float>(gun->IndexZoom));

    // Once the level is being cleared a time-out or death no longer loses it.
    if ((SelfDamage::gameOver || Timer::timeOver) && !once && !LvlOnce1) {
        GameOver();
        once = true;
    }

    // The last animal down after the countdown ran out clears nothing: the hunt was lost
    // first, and the fade the countdown started ends it as game over.
    if (GameManager::deers <= 0 && !LvlOnce1 && !once && GameManager::levelsActivated && !Timer::ranOut) {
        Invoke("LevelCompleted", kLevelCompleteDelay);
        LvlOnce1 = true;
    }

    // A hunt already lost never comes up as cleared.
    if (levelCompleted && !LvlOnce && !once) {
        if (SceneFadeInOut* overlay = fade()) {
            overlay->sceneStarting = false;
            if (overlay->readyForEndPanel()) {
                LevelComplete();
                LvlOnce = true;
            }
        }
    }
}

// ---------------------------------------------------------------- pause

void GUIManager::PauseMenu() {
    // An end panel is final: pausing and resuming must not set the game running behind it.
    if (outcome_ != Outcome::Playing) return;
    pause = !pause;
    if (!pause) {
        setShown(pausebut, true, "pausebut");
        setShown(actionCam, true, "actionCam");
        setShown(PauseMenuPanel, false, "PauseMenuPanel");
        Time::SetTimeScale(1);
        Gun::showCrosshairImg = true;
        return;
    }
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->ShowInterstitial();
    else
        reportOnce("no ad service (AdsManager) for the pause interstitial");
    setShown(pausebut, false, "pausebut");
    setShown(actionCam, false, "actionCam");
    setShown(PauseMenuPanel, true, "PauseMenuPanel");
    Time::SetTimeScale(0);
    if (Animator* anim = PauseMenuPanel ? PauseMenuPanel->GetComponent<Animator>() : nullptr)
        anim->SetBool("PauseMenuOff", false);
    else if (PauseMenuPanel)
        reportOnce("the pause menu has no Animator");
    Gun::showCrosshairImg = false;
}

void GUIManager::Resume() {
    if (outcome_ != Outcome::Playing) return;
    pause = false;
    setShown(pausebut, true, "pausebut");
    setShown(actionCam, true, "actionCam");
    setShown(PauseMenuPanel, false, "PauseMenuPanel");
    Time::SetTimeScale(1);
    Gun::showCrosshairImg = true;
}

// ---------------------------------------------------------------- end panels

void GUIManager::GameOver() {
    if (outcome_ == Outcome::LevelComplete) return;
    outcome_ = Outcome::GameOver;
    once = true;
    setShown(actionCam, false, "actionCam");
    if (Gun* gun = player.get()) gun->Zooming = false;
    Time::SetTimeScale(0);
    setShown(gameOverPanel, true, "gameOverPanel");
    Gun::showCrosshairImg = false;
}

void GUIManager::LevelComplete() {
    // A game over that fired (or was scheduled) first decides the hunt: no panel, no pay.
    if (outcome_ != Outcome::Playing || once) return;
    outcome_ = Outcome::LevelComplete;
    LvlOnce = true;
    setShown(actionCam, false, "actionCam");
    Time::SetTimeScale(0);
    setShown(levelCompletePanel, true, "levelCompletePanel");
    Gun::showCrosshairImg = false;

    PrefKeys::Coins.Set(Mathf::AddSaturated(PrefKeys::Coins.Get(), kLevelReward));
    int started = PrefKeys::StartDeerlevel.Get();
    int unlocked = PrefKeys::DeerLevelCompletedOr1.Get();
    // The level read with its default is also the one written: an absent key is level 1,
    // whose clearing unlocks level 2. The cap keeps the value within the levels.
    if (started >= unlocked && unlocked <= kLevelCount - 1)
        PrefKeys::DeerLevelCompleted.Set(std::min(started + 1, kLevelCount));
}

// ---------------------------------------------------------------- scene changes

void GUIManager::Replay() {
    int index = SceneManager::GetActiveScene().buildIndex;
    if (index < 0) {
        reportOnce("no active scene to reload");
        return;
    }
    SceneManager::LoadScene(index);
}

void GUIManager::Home() { SceneManager::LoadScene(scenes::kMenu.buildIndex); }

void GUIManager::NextLevel() {
    // Cleared: the menu opens on its weapon panel.
    MenuManager::nextBool = false;
    SceneManager::LoadScene(scenes::kMenu.buildIndex);
}

// ---------------------------------------------------------------- controls

void GUIManager::ChangeZoom(float sliderValue) {
    if (Gun* gun = player.get())
        gun->IndexZoom = Mathf::RoundToInt(sliderValue);
    else
        reportOnce("no gun for the zoom slider");
    if (TutorialHandler* tutorial = FindObjectOfType<TutorialHandler>(true))
        tutorial->FiveBoolFunc();
    else
        reportOnce("no TutorialHandler in the scene for the zoom step");
}

void GUIManager::InstructionPlay() {
    setShown(actionCam, true, "actionCam");
    setShown(InstructionsPanel, false, "InstructionsPanel");
    Time::SetTimeScale(1);
}

// ---------------------------------------------------------------- level-1 rules

void GUIManager::GameOverConditions() {
    bool finished = SelfDamage::gameOver || Timer::timeOver || GameManager::deers <= 0;
    if (PrefKeys::StartDeerlevelOr0.Get() == 1 && finished && !once && TextTyper::chkTrue && headShotCount <= 0) {
        Invoke("GameOver", kTutorialGameOverDelay);
        once = true;
    }
}

void GUIManager::LevelClearConditions() {
    if (PrefKeys::StartDeerlevelOr0.Get() == 1 && !LvlOnce1 && GameManager::levelsActivated && headShotCount == 2) {
        Invoke("LevelCompleted", kLevelCompleteDelay);
        if (Gun* gun = player.get()) gun->Zooming = false;
        LvlOnce1 = true;
    }
}

}  // namespace quarry
