// SDL events turned into the engine's per-frame input, without a window.
#include <gtest/gtest.h>

#include "platform/window/DeviceInput.h"

namespace quarry {
namespace {

// Only the scancode is filled in, which names the key's physical position and not the letter a
// keyboard layout gives it. The zeroed event keeps the remaining fields predictable.
SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Position and movement are in window units with y growing downwards, as SDL reports them. `which`
// names the mouse; SDL_TOUCH_MOUSEID there marks an event that SDL derived from a touch.
SDL_Event MouseMove(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    return e;
}

// A button event carries a position of its own, so a test that also checks the pointer must pass x
// and y that agree with the last move.
SDL_Event MouseButton(Uint8 button, bool down, Uint32 which = 0, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    return e;
}

// `pad` is the controller's instance id, which keeps the state of several pads apart.
SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// The raw range is -32768..32767, one step longer on the negative side.
SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
}

// Coordinates are fractions of the window, with y growing downwards. The touch device is the same
// for all fingers, so they differ by `id` alone.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

class DeviceInputTest : public ::testing::Test {
protected:
    // The first pair is the window's size and the second its size in pixels. They are equal here,
    // so one window unit is one pixel unless a test sets another surface.
    DeviceInputTest() { in.SetSurface({640, 360, 640, 360}); }
    DeviceInput in;
};

TEST(DeviceInputKeys, PhysicalKeysHaveTheirGameNames) {
    struct Case {
        SDL_Scancode code;
        KeyCode key;
    };
    // The last two rows are the special ones: the keypad's Enter shares Return with the main key,
    // and a key with no game name gives None.
    for (const Case& c : {Case{SDL_SCANCODE_W, KeyCode::W}, Case{SDL_SCANCODE_1, KeyCode::Alpha1},
                          Case{SDL_SCANCODE_0, KeyCode::Alpha0}, Case{SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                          Case{SDL_SCANCODE_LSHIFT, KeyCode::LeftShift}, Case{SDL_SCANCODE_F12, KeyCode::F12},
                          Case{SDL_SCANCODE_KP_ENTER, KeyCode::Return}, Case{SDL_SCANCODE_CAPSLOCK, KeyCode::None}})
        EXPECT_EQ(DeviceInput::KeyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
    // Face buttons are named by where they sit and not by their letter: A is the bottom one, Y the
    // top one.
    EXPECT_EQ(DeviceInput::KeyFromGamepadButton(SDL_CONTROLLER_BUTTON_A), Gamepad::South);
    EXPECT_EQ(DeviceInput::KeyFromGamepadButton(SDL_CONTROLLER_BUTTON_Y), Gamepad::North);
    EXPECT_EQ(DeviceInput::KeyFromGamepadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Gamepad::DPadLeft);
    EXPECT_EQ(DeviceInput::KeyFromGamepadButton(SDL_CONTROLLER_BUTTON_TOUCHPAD), KeyCode::None);
}

TEST_F(DeviceInputTest, AKeyIsHeldUntilReleasedAndATapInsideOneFrameStillCounts) {
    in.HandleEvent(Key(SDL_SCANCODE_W, true));
    // TakeFrame also closes the frame, so each call here stands for one step of the game and
    // calling it twice is not the same as calling it once.
    EXPECT_TRUE(in.TakeFrame().key(KeyCode::W));
    // The system's key repeat must change nothing: the key was held and stays held.
    in.HandleEvent(Key(SDL_SCANCODE_W, true, /*repeat=*/true));
    EXPECT_TRUE(in.TakeFrame().key(KeyCode::W));
    in.HandleEvent(Key(SDL_SCANCODE_W, false));
    EXPECT_FALSE(in.TakeFrame().key(KeyCode::W));
    // Down and up between two frames: held for that one frame.
    in.HandleEvent(Key(SDL_SCANCODE_R, true));
    in.HandleEvent(Key(SDL_SCANCODE_R, false));
    // The release is kept back until this frame has been taken. If it applied at once, a quick tap
    // would never be seen by the game.
    EXPECT_TRUE(in.TakeFrame().key(KeyCode::R));
    EXPECT_FALSE(in.TakeFrame().key(KeyCode::R));
}

TEST_F(DeviceInputTest, LosingFocusLetsGoOfEveryKeyAndButton) {
    in.HandleEvent(Key(SDL_SCANCODE_LSHIFT, true));
    in.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true));
    in.HandleEvent(PadButton(3, SDL_CONTROLLER_BUTTON_A, true));
    // Closes the frame in which the keys went down. Otherwise the rule that a tap lasts one frame
    // could still report them as held after the focus is lost.
    in.TakeFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No release events are sent for the three, so letting go has to come from this event alone.
    in.HandleEvent(focus);
    FrameInput f = in.TakeFrame();
    EXPECT_FALSE(f.key(KeyCode::LeftShift));
    EXPECT_FALSE(f.key(KeyCode::Mouse0));
    EXPECT_FALSE(f.key(Gamepad::South));
}

TEST_F(DeviceInputTest, ThePointerIsInPixelsFromTheBottomLeftAndMovesUpPositive) {
    in.HandleEvent(MouseMove(10, 0, 3, -2));
    in.HandleEvent(MouseMove(12, 5, 2, 5));
    in.HandleEvent(MouseButton(SDL_BUTTON_RIGHT, true, 0, 12, 5));
    FrameInput f = in.TakeFrame();
    // Rows are counted from the bottom starting at 0: 360 - 1 - 5 = 354. The last event's position
    // counts.
    EXPECT_EQ(f.mousePosition, (Vector2{12, 354}));
    // Movements add up over the frame, 3 + 2 = 5 across and -2 + 5 = 3 down, and the vertical sum
    // changes sign because up is positive.
    EXPECT_EQ(f.mouseDelta, (Vector2{5, -3}));
    EXPECT_TRUE(f.key(KeyCode::Mouse1));
    EXPECT_EQ(in.TakeFrame().mouseDelta, Vector2{}) << "movement is per frame";

    // On a high-density screen window units are two pixels.
    in.SetSurface({640, 360, 1280, 720});
    in.HandleEvent(MouseMove(100, 100, 1, 1));
    f = in.TakeFrame();
    // Scaling comes before the flip: 100 units are 200 pixels, and 720 - 1 - 200 = 519. The
    // movement of one unit doubles as well.
    EXPECT_EQ(f.mousePosition, (Vector2{200, 519}));
    EXPECT_EQ(f.mouseDelta, (Vector2{2, -2}));
}

TEST_F(DeviceInputTest, TheWheelCountsNotchesAwayFromThePlayerAsPositive) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.0f;
    in.HandleEvent(wheel);
    in.HandleEvent(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports it mirrored
    wheel.wheel.preciseY = -0.5f;
    in.HandleEvent(wheel);
    // 1 + 1 + 0.5: the flipped event's -0.5 has its sign turned back before it is added, and
    // fractions of a notch are kept.
    EXPECT_FLOAT_EQ(in.TakeFrame().scrollDelta.y, 2.5f);
}

// SDL can send a mouse event alongside a finger event. Taking both would count one touch twice, so
// these leave neither movement nor a held button.
TEST_F(DeviceInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
    in.HandleEvent(MouseMove(50, 50, 20, 20, SDL_TOUCH_MOUSEID));
    in.HandleEvent(MouseButton(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID));
    FrameInput f = in.TakeFrame();
    EXPECT_EQ(f.mouseDelta, Vector2{});
    EXPECT_FALSE(f.key(KeyCode::Mouse0));
}

TEST_F(DeviceInputTest, GamepadsFeedButtonsAndAxesAndLetGoWhenUnplugged) {
    in.HandleEvent(PadButton(7, SDL_CONTROLLER_BUTTON_X, true));
    // The most negative raw value must come out as exactly 1.0, with the sign turned because SDL's
    // stick axes grow downwards.
    in.HandleEvent(PadAxis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768));      // pushed up
    in.HandleEvent(PadAxis(7, SDL_CONTROLLER_AXIS_RIGHTX, 16384));
    in.HandleEvent(PadAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    // Pad 7 holds this axis at about 0.5 and pad 9 at -1. The expected -1.0 shows that the stick
    // pushed further wins, whatever its sign; adding them would give about -0.5.
    in.HandleEvent(PadAxis(9, SDL_CONTROLLER_AXIS_RIGHTX, -32767));     // a second pad pushed further
    FrameInput f = in.TakeFrame();
    EXPECT_TRUE(f.key(Gamepad::West));
    EXPECT_FLOAT_EQ(f.gamepadAxis(GamepadAxis::LeftStickY), 1.0f);
    EXPECT_FLOAT_EQ(f.gamepadAxis(GamepadAxis::RightStickX), -1.0f);
    EXPECT_FLOAT_EQ(f.gamepadAxis(GamepadAxis::RightTrigger), 1.0f);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Only pad 7 goes. Its button and stick must drop to rest without release events, while pad 9
    // keeps its axis.
    removed.cdevice.which = 7;
    in.HandleEvent(removed);
    f = in.TakeFrame();
    EXPECT_FALSE(f.key(Gamepad::West));
    EXPECT_FLOAT_EQ(f.gamepadAxis(GamepadAxis::LeftStickY), 0.0f);
    EXPECT_FLOAT_EQ(f.gamepadAxis(GamepadAxis::RightStickX), -1.0f) << "the other pad stays";
}

TEST_F(DeviceInputTest, FingersGoThroughTheirPhasesWithStableIds) {
    in.HandleEvent(Finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f));
    in.HandleEvent(Finger(SDL_FINGERDOWN, 200, 0.75f, 0.0f));
    FrameInput f = in.TakeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    // 0.25 * 640 = 160 across, and (1 - 0.5) * 360 = 180 up from the bottom. Unlike the mouse no
    // row is subtracted, so the second finger at the very top gives 360.
    EXPECT_EQ(f.touches[0].position, (Vector2{160, 180}));
    EXPECT_EQ(f.touches[1].position, (Vector2{480, 360}));

    in.HandleEvent(Finger(SDL_FINGERMOTION, 100, 0.5f, 0.5f));
    f = in.TakeFrame();
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    // The change since the last frame in pixels: (0.5 - 0.25) * 640 = 160.
    EXPECT_EQ(f.touches[0].deltaPosition, (Vector2{160, 0}));
    // The second finger sent no event this frame but is still listed, since it is still down.
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Stationary);

    in.HandleEvent(Finger(SDL_FINGERUP, 100, 0.5f, 0.5f));
    f = in.TakeFrame();
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    // A lifted finger is reported as Ended for one frame and then leaves the list, which frees its
    // id.
    EXPECT_EQ(in.TakeFrame().touches.size(), 1u);

    // A new finger takes the lowest free id; a tap inside one frame shows Began then Ended.
    in.HandleEvent(Finger(SDL_FINGERDOWN, 300, 0.1f, 0.1f));
    // Both events arrive before the frame is taken. Began is shown first and Ended waits for the
    // next frame, so the game does not miss the start of the touch.
    in.HandleEvent(Finger(SDL_FINGERUP, 300, 0.1f, 0.1f));
    f = in.TakeFrame();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    f = in.TakeFrame();
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.TakeFrame().touches.size(), 1u);
}

TEST_F(DeviceInputTest, BadFingerCoordinatesStayOnTheScreen) {
    in.HandleEvent(Finger(SDL_FINGERDOWN, 1, std::nanf(""), 7.0f));
    FrameInput f = in.TakeFrame();
    ASSERT_EQ(f.touches.size(), 1u);
    // NaN across becomes 0, and 7.0 is limited to 1.0, the bottom edge, which is y 0 from the
    // bottom.
    EXPECT_EQ(f.touches[0].position, (Vector2{0, 0}));
}

}  // namespace
}  // namespace quarry
