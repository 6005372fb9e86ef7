// Widgets worked without a pointer: the arrows, Tab, Return and Escape and the pad's D-pad,
// stick, South and back buttons, with a ring drawn round the focused widget; nothing moves
// while the pointer is held for looking.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetBuilder.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

class NavigationTest : public testing::EngineTest {
protected:
    NavigationTest() { Input::system().Reset(); }
    ~NavigationTest() override {
        Input::system().Reset();
        Cursor::lockState = CursorLockMode::None;
    }

    const WidgetBuilder ui{{{20, TextAnchor::MiddleCenter, Color::white()}, {Color::white(), nullptr, {24}, ""}}};
    std::string pressed;

    /// A dialog: two buttons side by side, a third below the right one, a slider at the bottom, and
    /// a BACK that Escape presses; behind it a button the dialog's backing covers.
    void Build() {
        engine->Build([&] {
            GameObject& back = WidgetBuilder::MakeCanvas("Behind", 0);
            button(back, "Covered", {0, 0});
            GameObject& canvas = WidgetBuilder::MakeCanvas("Dialog", 10);
            ui.AddPanel(canvas, "Backing", WidgetRect::Stretched(), Color(0, 0, 0, 0.5f));
            button(canvas, "Left", {-150, 150});
            button(canvas, "Right", {150, 150});
            button(canvas, "Below", {100, 0});
            ui.AddSlider(canvas, "Volume", WidgetRect::Anchored({0.5f, 0.5f}, {0, -150}, {300, 30}), Color::white())
                .SetMaxValue(1);
            button(canvas, "Close", {-300, -250}).cancels = true;  // drawn first: under Back
            button(canvas, "Gone", {0, 600});                      // slid off the top of the screen
            button(canvas, "Back", {300, -250}).cancels = true;
        });
        step();
    }
    Button& button(GameObject& parent, const std::string& name, Vector2 at) {
        Button& b = ui.AddButton(parent, name, WidgetRect::Anchored({0.5f, 0.5f}, at, {160, 60}), name);
        b.onClick.AddListener([this, name] { pressed = name; });
        return b;
    }
    void step(const FrameInput& input = {}) {
        Input::system().BeginFrame(input, 1.0f / 60);
        engine->RunFrame(1.0 / 60);
    }
    void tap(KeyCode key) {
        FrameInput f;
        f.SetKey(key);
        step(f);
        step();
    }
    std::string focus() {
        Selectable* f = UiSystem::Get().focused();
        return f ? f->gameObject().name : "none";
    }
};

TEST_F(NavigationTest, ArrowsTabAndThePadMoveTheFocusAndConfirmPressesIt) {
    Build();
    tap(KeyCode::Return);
    EXPECT_EQ(focus(), "none") << "confirm without a focus picks nothing unseen";
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(UiSystem::Get().canvasFrame().FindBySource("FocusRing"), nullptr);

    struct Move {
        KeyCode key;
        const char* to;
    };
    // The covered button behind the dialog and the one off the screen are never reached.
    for (Move m : {Move{KeyCode::DownArrow, "Left"}, {KeyCode::RightArrow, "Right"}, {KeyCode::DownArrow, "Below"},
                   {KeyCode::UpArrow, "Right"}, {KeyCode::Tab, "Below"}, {Gamepad::DPadDown, "Volume"},
                   {Gamepad::DPadRight, "Volume"}, {KeyCode::Tab, "Close"}, {KeyCode::Tab, "Back"},
                   {KeyCode::Tab, "Left"}}) {
        tap(m.key);
        EXPECT_EQ(focus(), m.to) << "after " << KeyCodeName(m.key);
    }
    Slider* volume = GameObject::Find("Dialog/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume->value(), 0.05f) << "right on a focused slider steps its value";
    EXPECT_NE(UiSystem::Get().canvasFrame().FindBySource("FocusRing"), nullptr) << "the focus is drawn";

    FrameInput stick;
    stick.SetGamepadAxis(GamepadAxis::LeftStickX, 0.9f);
    step(stick);
    step(stick);  // held: one move per push
    EXPECT_EQ(focus(), "Right");
    step();
    tap(Gamepad::South);
    EXPECT_EQ(pressed, "Right");
    tap(KeyCode::Return);
    EXPECT_EQ(pressed, "Right");
    pressed.clear();

    // Escape presses the topmost back widget; the pad's East is Escape from the next frame on.
    tap(KeyCode::Escape);
    EXPECT_EQ(pressed, "Back");
    pressed.clear();
    FrameInput east;
    east.SetKey(Gamepad::East);
    step(east);
    EXPECT_EQ(pressed, "");
    step();
    EXPECT_EQ(pressed, "Back");

    // A pointer press hides the ring; while the pointer is held for looking the keys are the game's.
    FrameInput click;
    click.SetKey(KeyCode::Mouse0);
    step(click);
    step();
    EXPECT_EQ(focus(), "none");
    Cursor::lockState = CursorLockMode::Locked;
    tap(KeyCode::DownArrow);
    EXPECT_EQ(focus(), "none");
    pressed.clear();
    tap(KeyCode::Escape);
    EXPECT_EQ(pressed, "");
}

}  // namespace
}  // namespace quarry
