// The rifle in the real hunt scene, pressed as a player presses it: through the mouse on
// the widgets and on the view, and through "Fire1" from the other controls.
#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/TextTyper.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

class RifleInputTest : public HuntSceneTest {
protected:
    Gun& gun() { return *manager().finalSniper->transform().GetChild(2)->GetChild(2)->gameObject().GetComponent<Gun>(); }

    /// The left button held for two frames at `at`, then let go, as a hand clicks.
    void click(Vector2 at) {
        for (bool down : {true, true, false}) {
            FrameInput f;
            f.mousePosition = at;
            f.SetKey(KeyCode::Mouse0, down);
            step(f);
        }
    }
    Vector2 centreOf(const char* path) {
        GameObject* widget = GameObject::Find(path);
        EXPECT_NE(widget, nullptr) << path;
        return widget ? widget->GetComponent<RectTransform>()->screenRect().center() : Vector2();
    }
    /// "Fire1" held for `frames` frames through the other controls (the touch rig, the pad).
    void holdFire(int frames) {
        for (int i = 0; i < frames; ++i) {
            FrameInput f;
            f.injectedButtons["Fire1"] = true;
            step(f);
        }
    }
};

TEST_F(RifleInputTest, TheRifleFiresOnlyInPlayAndNeverForAPressOnAWidget) {
    ASSERT_TRUE(load(5));  // a buffalo hunt: a shot before play would kill one
    const int animals = 5;
    Gun& rifle = gun();
    ASSERT_TRUE(until([] { return GameObject::Find("HUD/Briefing/Close") != nullptr; }, 1200));
    holdFire(30);
    EXPECT_EQ(rifle.timefire, 0.0f) << "no shot while the briefing is read";

    click(centreOf("HUD/Briefing/Close"));
    EXPECT_FALSE(TextTyper::chkTrue);
    holdFire(10);
    EXPECT_EQ(rifle.timefire, 0.0f) << "neither the close click nor the handover fires";
    ASSERT_TRUE(until([] { return TextTyper::chkTrue; }, 60));
    step();
    EXPECT_EQ(GameManager::deers, animals) << "every animal is still standing when play begins";

    click(centreOf("HUD/ActionCam/PauseButton"));
    ASSERT_TRUE(GUIManager::Instance->pause);
    holdFire(10);
    ASSERT_TRUE(until([] { return GameObject::Find("HUD/PauseMenu/Resume") != nullptr; }, 30));
    click(centreOf("HUD/PauseMenu/Resume"));
    EXPECT_FALSE(GUIManager::Instance->pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(rifle.timefire, 0.0f) << "neither the pause button, the pause menu nor RESUME fires";

    // A click on the view itself is a shot.
    click(Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f));
    EXPECT_GT(rifle.timefire, 0.0f);
}

// The pointer travels to the briefing's button, round the pause menu and to RESUME: none of
// it turns the view, whose yaw and pitch are the ones the player left; once play has held
// the pointer for a frame its movement looks again.
TEST_F(RifleInputTest, TheViewTurnsOnlyInPlayWithThePointerHeld) {
    ASSERT_TRUE(load(1));
    SniperRigController& look = *manager().finalSniper->GetComponent<SniperRigController>();
    auto yaw = [&] { return manager().finalSniper->transform().eulerAngles().y; };
    // The left button at `at` (held or not) with the pointer moving as a hand moves it.
    auto travel = [&](Vector2 at, bool held) {
        FrameInput f;
        f.mousePosition = at;
        f.mouseDelta = {37, -23};
        f.SetKey(KeyCode::Mouse0, held);
        step(f);
    };
    auto clickWhileMoving = [&](Vector2 at) {
        for (int i = 0; i < 10; ++i) travel(at, false);
        for (bool down : {true, true, false}) travel(at, down);
    };
    ASSERT_TRUE(until([] { return GameObject::Find("HUD/Briefing/Close") != nullptr; }, 1200));
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None) << "the pointer is free while the briefing is read";
    const float yaw0 = yaw(), pitch0 = look.pitch();
    clickWhileMoving(centreOf("HUD/Briefing/Close"));
    while (!TextTyper::chkTrue && Time::time() < 600) travel(centreOf("HUD/Briefing/Close"), false);
    travel({}, false);  // the first frame of play still carries the free pointer's travel
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FLOAT_EQ(yaw(), yaw0);
    EXPECT_FLOAT_EQ(look.pitch(), pitch0);

    travel({}, false);
    EXPECT_NE(yaw(), yaw0) << "the held pointer looks";
    const float yaw1 = yaw(), pitch1 = look.pitch();

    click(centreOf("HUD/ActionCam/PauseButton"));
    ASSERT_TRUE(until([] { return GameObject::Find("HUD/PauseMenu/Resume") != nullptr; }, 30));
    step();
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None) << "the pause menu frees the pointer";
    for (const char* button : {"HUD/PauseMenu/Home", "HUD/PauseMenu/Replay"})
        for (int i = 0; i < 10; ++i) travel(centreOf(button), false);
    clickWhileMoving(centreOf("HUD/PauseMenu/Resume"));
    travel({}, false);
    EXPECT_FALSE(GUIManager::Instance->pause);
    EXPECT_FLOAT_EQ(yaw(), yaw1);
    EXPECT_FLOAT_EQ(look.pitch(), pitch1);
}

// Keys and the pad work the rifle's other actions: the thermal toggle (which keeps the
// HUD's IR button in step), zoom steps that the zoom slider follows, and the next rifle.
TEST_F(RifleInputTest, KeysAndThePadReachTheThermalViewAndTheZoomSteps) {
    ASSERT_TRUE(load(1));
    ASSERT_TRUE(until([] { return GameObject::Find("HUD/Briefing/Close") != nullptr; }, 1200));
    auto tap = [&](KeyCode key) {
        FrameInput f;
        f.SetKey(key);
        step(f);
        step();
    };
    tap(KeyCode::Return);  // the briefing closes by key
    ASSERT_TRUE(until([] { return TextTyper::chkTrue; }, 60));
    Toggle* thermal = GameObject::Find("HUD/ActionCam/ThermalToggle")->GetComponent<Toggle>();
    ASSERT_NE(thermal, nullptr);
    EXPECT_FALSE(thermal->isOn());
    const bool off = manager().infraCheck;
    tap(KeyCode::T);
    EXPECT_TRUE(thermal->isOn());
    EXPECT_NE(manager().infraCheck, off) << "the thermal view switched";
    tap(Gamepad::RightShoulder);
    EXPECT_FALSE(thermal->isOn());
    EXPECT_EQ(manager().infraCheck, off);

    tap(KeyCode::Mouse1);  // zoom in
    ASSERT_TRUE(gun().Zooming);
    Slider* slider = GameObject::Find("HUD/ActionCam/ZoomSlider")->GetComponent<Slider>();
    tap(KeyCode::E);
    tap(KeyCode::E);
    EXPECT_EQ(gun().IndexZoom, 2);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f) << "the slider follows the keys";
    tap(KeyCode::F);
    EXPECT_EQ(gun().IndexZoom, 1);
    tap(Gamepad::DPadUp);
    EXPECT_EQ(gun().IndexZoom, 2);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f) << "and the pad";
}

}  // namespace
}  // namespace quarry
