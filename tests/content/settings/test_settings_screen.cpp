// The settings screen worked through its widgets: what each control stores and what it
// changes in the game, key rebinding across a restart, and the screen over the pause menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/SceneTable.h"
#include "content/settings/SettingsApplier.h"
#include "content/settings/SettingsScreen.h"
#include "hunt/GUIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"
#include "tests/content/menu/test_menu_fixture.h"
#include "tests/support/ScratchDir.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;
using testing::MenuSceneTest;

class SettingsScreenTest : public MenuSceneTest {
public:
    void OpenSettingsScreen() {
        OpenMenu();
        Click("SettingsButton");
        Settle();
        Click("MoreSettingsButton");
        ASSERT_TRUE(Shown("Settings"));
    }
    /// One frame with `key` held, then one with nothing, as a tap.
    void Tap(KeyCode key) {
        FrameInput down;
        down.SetKey(key);
        Input::system().BeginFrame(down, 1.0f / 60);
        frames(1);
        Input::system().BeginFrame({}, 1.0f / 60);
        frames(1);
    }
    /// The axis a frame of this mouse motion gives.
    static float AxisFor(const char* axis, Vector2 mouseDelta) {
        FrameInput f;
        f.mouseDelta = mouseDelta;
        Input::system().BeginFrame(f, 1.0f / 60);
        return Input::GetAxis(axis);
    }
    static std::vector<KeyCode> Keys(const char* input, bool negative = false) {
        const InputBindings& b = Input::system().bindings();
        const InputBinding& binding = b.binding(*b.Find(input));
        return negative ? binding.negative : binding.positive;
    }
};

TEST_F(SettingsScreenTest, EachControlStoresItsKeyAndReachesTheGame) {
    OpenSettingsScreen();
    EXPECT_EQ(AxisFor("Mouse X", {10, 0}), 1.0f);

    // A click lands in the middle of a slider's range.
    Click("Settings/Sensitivity");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("settings.mouse_sensitivity"), 2.55f);
    EXPECT_EQ(TextOf("Settings/SensitivityValue"), "2.55x");
    EXPECT_FLOAT_EQ(AxisFor("Mouse X", {10, 0}), 2.55f);

    Click("Settings/InvertY");
    EXPECT_EQ(Prefs::GetInt("settings.invert_y"), 1);
    EXPECT_LT(AxisFor("Mouse Y", {0, 10}), 0.0f);

    // The zoomed look turns an aimed rig by the factor more (or less).
    Click("Settings/ZoomSensitivity");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("settings.zoom_sensitivity"), 1.1f);
    GameObject& rig = CreateGameObject("Rig");
    SniperRigController& motor = rig.AddComponent<SniperRigController>();
    motor.canWalk = false;
    motor.Look({1, 0});
    const float plain = rig.transform().eulerAngles().y;
    motor.aimingSway = true;
    motor.Look({1, 0});
    EXPECT_NEAR(rig.transform().eulerAngles().y - plain, plain * 1.1f, 1e-3f);

    // The volume scales the music on top of the menu's on/off switch.
    Click("Settings/MusicVolume");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("settings.music_volume"), 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::gain(SoundGroup::Music), 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::gain(SoundGroup::Effects), 1.0f);
    AudioListener::SetVolume(0);  // the music switch off
    EXPECT_EQ(AudioListener::gain(SoundGroup::Music), 0.0f);
    AudioListener::SetVolume(1);

    Click("Settings/HoldToAim");
    EXPECT_EQ(Prefs::GetInt("settings.hold_to_aim"), 1);
    Click("Settings/ResolutionNext");
    EXPECT_EQ(Prefs::GetString("settings.resolution"), "1366x768");
    EXPECT_EQ(TextOf("Settings/ResolutionValue"), "1366 x 768");
    Click("Settings/VSync");
    EXPECT_EQ(Prefs::GetInt("settings.vsync"), 0);

    EXPECT_EQ(UiTesting::Gui().FindText("60 fps"), nullptr);
    Click("Settings/ShowFps");
    EXPECT_EQ(Prefs::GetInt("settings.show_fps"), 1);
    frames(40);
    EXPECT_NE(UiTesting::Gui().FindText("60 fps"), nullptr);

    Click("Settings/Back");
    EXPECT_FALSE(Shown("Settings"));
    // What was set is what a new run loads.
    EXPECT_EQ(PlayerSettings::Load(Prefs::Store()), SettingsApplier::current());
    Click("CloseSettingsButton");
}

TEST_F(SettingsScreenTest, TheRenderScaleIsChosenOnceFromTheRendererAndTheRowChangesIt) {
    std::vector<int> applied;
    SettingsApplier::SetRenderScaleHook([&](int percent) { applied.push_back(percent); });
    // A first start on a software rasteriser: chosen, applied and stored.
    EXPECT_TRUE(SettingsApplier::ChooseRenderScale("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_EQ(Prefs::GetInt("settings.render_scale"), PlayerSettings::kSoftwareRenderScale);
    EXPECT_EQ(applied, std::vector<int>{PlayerSettings::kSoftwareRenderScale});

    OpenSettingsScreen();
    EXPECT_EQ(TextOf("Settings/RenderScaleValue"), "50%");
    // The keys (and the pad's D-pad, the same path) move it one step a press.
    UiSystem::Get().SetFocus(GameObject::Find("Settings/RenderScale")->GetComponent<Slider>());
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Prefs::GetInt("settings.render_scale"), 55);
    EXPECT_EQ(TextOf("Settings/RenderScaleValue"), "55%");
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::LeftArrow);
    EXPECT_EQ(Prefs::GetInt("settings.render_scale"), 55);
    // A click (a finger's or the mouse's) lands in the middle of the range.
    Click("Settings/RenderScale");
    EXPECT_EQ(Prefs::GetInt("settings.render_scale"), 75);
    EXPECT_EQ(TextOf("Settings/RenderScaleValue"), "75%");
    EXPECT_EQ(applied, (std::vector<int>{50, 55, 60, 55, 75}));
    Click("Settings/Back");

    // The player's choice holds: the next start on the same renderer chooses nothing.
    PrefKeys::RenderScale.Set(100);
    SettingsApplier::LoadAndApply();
    EXPECT_FALSE(SettingsApplier::ChooseRenderScale("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_EQ(SettingsApplier::current().renderScale, 100);
    EXPECT_EQ(applied.back(), 100);
    SettingsApplier::SetRenderScaleHook(nullptr);
    Click("CloseSettingsButton");
}

TEST_F(SettingsScreenTest, ARebindingIsStoredAndSurvivesARestart) {
    ::quarry::testing::ScratchDir dir("quarry-settings");
    Prefs::Install(PrefsStore::OpenFile(dir.path()));
    SettingsApplier::LoadAndApply();
    OpenSettingsScreen();
    EXPECT_EQ(TextOf("Settings/Bind/Jump/JumpCaption"), "Space");

    // Escape gives up waiting and leaves the keys (and the screen) as they were.
    Click("Settings/Bind/Jump");
    EXPECT_TRUE(Shown("Settings/Prompt"));
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Shown("Settings/Prompt"));
    EXPECT_TRUE(Shown("Settings"));
    EXPECT_FALSE(Prefs::HasKey("settings.key_bindings"));

    Click("Settings/Bind/Jump");
    Tap(KeyCode::K);
    EXPECT_EQ(TextOf("Settings/Bind/Jump/JumpCaption"), "K");
    EXPECT_EQ(Keys("Jump"), (std::vector<KeyCode>{KeyCode::K, KeyCode::JoystickButton0}));
    // A key another action holds moves to the new one.
    Click("Settings/Bind/Horizontal-");
    Tap(KeyCode::K);
    EXPECT_EQ(TextOf("Settings/Bind/Jump/JumpCaption"), "-");
    EXPECT_EQ(Keys("Horizontal", true), std::vector<KeyCode>{KeyCode::K});
    const std::string stored = Prefs::GetString("settings.key_bindings");
    EXPECT_NE(stored.find("Horizontal=D,RightArrow|K"), std::string::npos) << stored;

    // A new engine on the same folder: the keys come back from the file.
    engine.reset();
    SharedStatics::ResetAll();
    EXPECT_EQ(Keys("Horizontal", true), (std::vector<KeyCode>{KeyCode::A, KeyCode::LeftArrow}));
    Prefs::Install(PrefsStore::OpenFile(dir.path()));
    engine = std::make_unique<Engine>();
    RegisterScenes(*engine);
    SettingsApplier::LoadAndApply();
    EXPECT_EQ(Keys("Horizontal", true), std::vector<KeyCode>{KeyCode::K});
    FrameInput k;
    k.SetKey(KeyCode::K);
    Input::system().BeginFrame(k, 1.0f / 60);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FALSE(Input::GetButton("Jump"));

    OpenSettingsScreen();
    EXPECT_EQ(TextOf("Settings/Bind/Horizontal-/Horizontal-Caption"), "K");
    Click("Settings/Defaults");
    EXPECT_EQ(Prefs::GetString("settings.key_bindings", "unset"), "");
    EXPECT_EQ(Keys("Jump"), (std::vector<KeyCode>{KeyCode::Space, KeyCode::JoystickButton0}));
    EXPECT_EQ(TextOf("Settings/Bind/Jump/JumpCaption"), "Space");
    Prefs::ResetForTests();  // closes the file before its folder goes
}

// The range's own actions can share a key with a hunt-only one (the two are never played at
// once) but not with an action both play; the arrows reach their rows from the look column.
TEST_F(SettingsScreenTest, ARangeKeyIsTakenOnlyFromActionsPlayedBesideIt) {
    ::quarry::testing::ScratchDir dir("quarry-settings");
    Prefs::Install(PrefsStore::OpenFile(dir.path()));
    SettingsApplier::LoadAndApply();
    OpenSettingsScreen();
    EXPECT_EQ(TextOf("Settings/Bind/Crouch/CrouchCaption"), "C");

    struct Case {
        const char* row;
        KeyCode key;
        const char* holder;      // the input that held the key
        bool taken;              // whether it loses it
    };
    for (const Case& c : {Case{"Crouch", KeyCode::T, "Thermal", false},      // hunt only: kept
                          Case{"Crouch", KeyCode::Space, "Jump", true},      // both: taken
                          Case{"Thermal", KeyCode::G, "ThrowGrenade", false},  // range only: kept
                          Case{"Reload", KeyCode::G, "ThrowGrenade", true}}) {
        SCOPED_TRACE(std::string(c.row) + " <- " + c.holder);
        Click("Settings/Defaults");
        Click(std::string("Settings/Bind/") + c.row);
        Tap(c.key);
        const std::vector<KeyCode> held = Keys(c.holder);
        EXPECT_EQ(std::find(held.begin(), held.end(), c.key) == held.end(), c.taken);
        EXPECT_EQ(Keys(c.row).front(), c.key);
    }
    // Stored with the rest, so the range reads it on its next start.
    EXPECT_NE(Prefs::GetString("settings.key_bindings").find("Reload=G"), std::string::npos)
        << Prefs::GetString("settings.key_bindings");

    // Down from the last look setting walks into the range rows.
    Click("Settings/Defaults");
    UiSystem::Get().SetFocus(GameObject::Find("Settings/HoldToAim")->GetComponent<Toggle>());
    Tap(KeyCode::DownArrow);
    Selectable* focus = UiSystem::Get().focused();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->gameObject().name, "AimPad");  // the pad column lies straight below the toggle
    Prefs::ResetForTests();
}

class PauseSettingsTest : public HuntSceneTest {
public:
    void Tap(KeyCode key) {
        FrameInput down;
        down.SetKey(key);
        step(down);
        step();
    }
};

TEST_F(PauseSettingsTest, EscapeClosesTheScreenAndLeavesTheHuntPaused) {
    ASSERT_TRUE(load(1));
    ASSERT_TRUE(closeBriefing());
    step();
    Tap(KeyCode::Escape);
    GUIManager& gui = *GUIManager::Instance;
    ASSERT_TRUE(gui.pause);
    for (int i = 0; i < 30; ++i) step();
    ASSERT_TRUE(UiTesting::Click("HUD/PauseMenu/Settings"));
    step();
    SettingsScreen& screen = *FindObjectOfType<SettingsScreen>();
    ASSERT_TRUE(screen.isOpen());

    Tap(KeyCode::Escape);
    EXPECT_FALSE(screen.isOpen());
    EXPECT_TRUE(gui.pause) << "the key that closed the screen also resumed the hunt";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(gui.enabled());

    Tap(KeyCode::Escape);
    EXPECT_FALSE(gui.pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace quarry
