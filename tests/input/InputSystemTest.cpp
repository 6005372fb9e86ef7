/*
 * Feeds hand-built FrameInput snapshots to an InputSystem, one BeginFrame per simulated frame, and
 * checks the button edges, axis values, settings and log lines that result. Edges and eased axes
 * depend on the frames before, so the order of BeginFrame calls inside a test is part of what it
 * checks. SetVirtual calls queue input that the next BeginFrame picks up. The facade test works on
 * the process-wide system and resets it before and after, while the other tests build their own.
 */
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace quarry {
namespace {

constexpr float kDt = 0.1f;

// A snapshot states what is held now, not what changed, so a test releases a key by leaving it out
// of the next frame. Mouse buttons go in the same list, as they are KeyCodes too.
FrameInput keys(std::initializer_list<KeyCode> held) {
    FrameInput f;
    for (KeyCode k : held) f.SetKey(k);
    return f;
}

// The value is the raw deflection, before the system applies its dead zone or clamping.
FrameInput pad(GamepadAxis axis, float value) {
    FrameInput f;
    f.SetGamepadAxis(axis, value);
    return f;
}

// Presses a button by its logical name, so no key binding is involved.
FrameInput injectedButton(const std::string& name) {
    FrameInput f;
    f.injectedButtons[name] = true;
    return f;
}

FrameInput mouseDelta(float x, float y) {
    FrameInput f;
    f.mouseDelta = {x, y};
    return f;
}

struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};

// Lets gtest print readable values when a comparison fails; it must stay in the namespace of Edges
// to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Edges& e) {
    return out << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}

// Each source of a button goes through the same held / down / up machine.
TEST(InputSystemTest, ButtonEdgesFollowHeldStateAcrossFrames) {
    // The two vectors run in parallel: expected[i] is read right after frames[i] is fed in, so a
    // row needs as many expectations as frames.
    struct Case {
        const char* label;
        std::string button;
        std::vector<FrameInput> frames;
        std::vector<Edges> expected;
    };
    FrameInput none;
    // Edges belong to the button as a whole, not to one source. In the two-key row, control joins
    // while the mouse button is held and then takes over from it, which gives neither a second
    // down nor an early up. In the trigger row, 0.3 is below half way, 0.8 presses, 0.6 still
    // holds and 0.2 releases.
    const std::vector<Case> cases = {
        {"key",
         "Reload",
         {none, keys({KeyCode::R}), keys({KeyCode::R}), keys({KeyCode::R}), none, none, keys({KeyCode::R})},
         {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 0}}},
        {"either of two keys",
         "Fire1",
         {keys({KeyCode::Mouse0}), keys({KeyCode::Mouse0, KeyCode::LeftControl}), keys({KeyCode::LeftControl}), none},
         {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"trigger past half way",
         "Fire1",
         {pad(GamepadAxis::RightTrigger, 0.3f), pad(GamepadAxis::RightTrigger, 0.8f),
          pad(GamepadAxis::RightTrigger, 0.6f), pad(GamepadAxis::RightTrigger, 0.2f)},
         {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"injected",
         "Jump",
         {injectedButton("Jump"), injectedButton("Jump"), none},
         {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"negative key of an axis",
         "Horizontal",
         {keys({KeyCode::A}), none},
         {{1, 1, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new system per row, because several rows expect a down edge on their first frame and
        // that needs nothing held before it.
        InputSystem input;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            input.BeginFrame(c.frames[i], kDt);
            Edges got{input.GetButton(c.button), input.GetButtonDown(c.button), input.GetButtonUp(c.button)};
            EXPECT_EQ(got, c.expected[i]) << "frame " << i;
        }
    }
}

TEST(InputSystemTest, KeyAndMouseButtonEdges) {
    InputSystem input;
    input.BeginFrame(keys({KeyCode::Escape, KeyCode::Mouse1}), kDt);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.anyKeyDown());

    // A frame with the same input (a headless frame with nothing new) is no new press.
    input.BeginFrame(keys({KeyCode::Escape, KeyCode::Mouse1}), kDt);
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.anyKey());
    EXPECT_FALSE(input.anyKeyDown());

    input.BeginFrame(FrameInput{}, kDt);
    // The up edge comes from comparing with the previous frame, so the empty snapshot has to
    // follow directly after one that held the key.
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_FALSE(input.anyKey());
}

TEST(InputSystemTest, KeyedAxisEasesTowardsTargetAndSnapsOnReversal) {
    // Horizontal moves 3 units per second (0.3 per 0.1 s frame) and snaps to 0 on reversal.
    struct Step {
        FrameInput input;
        float axis, raw;
    };
    // The keyed value carries over from row to row. The fourth D frame would reach 1.2 and stops
    // at 1. Pressing A at 0.7 would give 0.4 by plain easing, but the snap to 0 comes first, hence
    // -0.3. With A and D together the target is 0, and one 0.3 step brings -0.3 back to it.
    const std::vector<Step> steps = {
        {keys({KeyCode::D}), 0.3f, 1.0f},
        {keys({KeyCode::D}), 0.6f, 1.0f},
        {keys({KeyCode::D}), 0.9f, 1.0f},
        {keys({KeyCode::D}), 1.0f, 1.0f},  // clamped at the target
        {FrameInput{}, 0.7f, 0.0f},        // gravity back towards 0
        {keys({KeyCode::A}), -0.3f, -1.0f},  // reversal restarts from 0
        {keys({KeyCode::A, KeyCode::D}), 0.0f, 0.0f},  // both directions cancel, gravity applies
        {keys({KeyCode::LeftArrow}), -0.3f, -1.0f},
    };
    InputSystem input;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        input.BeginFrame(steps[i].input, kDt);
        // The eased value is a sum of float steps and needs a tolerance; the raw value is the
        // target itself and is compared exactly.
        EXPECT_NEAR(input.GetAxis("Horizontal"), steps[i].axis, 1e-5f) << "frame " << i;
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), steps[i].raw) << "frame " << i;
    }
}

TEST(InputSystemTest, ButtonsReadAsInstantAxes) {
    InputSystem input;
    // The short frame tells the two behaviours apart: easing at 3 units per second would reach
    // just 0.05 here, while a button axis jumps to 1.
    input.BeginFrame(keys({KeyCode::Mouse0}), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Fire1"), 1.0f);
    input.BeginFrame(FrameInput{}, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Fire1"), 0.0f);
}

TEST(InputSystemTest, AnalogAndPointerSourcesAreNotEased) {
    InputSystem input;
    // Stick outside the 0.19 dead zone is rescaled to the full range; inside it reads 0.
    input.BeginFrame(pad(GamepadAxis::LeftStickX, 0.595f), kDt);
    // (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5.
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 0.5f, 1e-5f);
    input.BeginFrame(pad(GamepadAxis::LeftStickX, -0.15f), kDt);
    // The stick read 0.5 a frame ago, so gravity easing would leave 0.2; an exact 0 shows that
    // analog values are not eased on the way down either.
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);

    // Pointer motion: 0.1 per pixel, this frame only.
    input.BeginFrame(mouseDelta(25.0f, -10.0f), kDt);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 2.5f);
    input.BeginFrame(FrameInput{}, kDt);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);

    FrameInput wheel;
    wheel.scrollDelta = {0.0f, -2.0f};
    input.BeginFrame(wheel, kDt);
    // The axis applies the 0.1 scale to the wheel, whereas mouseScrollDelta reports the unscaled
    // amount.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -0.2f);
    EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, -2.0f);
}

TEST(InputSystemTest, LookSettingsScaleAndInvertOnlyTheLookAxes) {
    InputSystem input;
    ASSERT_TRUE(input.SetMouseSensitivity(2.0f));
    input.SetInvertY(true);
    FrameInput f = mouseDelta(10.0f, 10.0f);
    f.scrollDelta = {0.0f, 1.0f};
    input.BeginFrame(f, kDt);
    // 10 pixels × 0.1 × sensitivity 2 gives 2, and inversion negates the vertical one. The wheel
    // stays at 1 × 0.1, untouched by either setting.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.1f);

    // The right stick is a turning speed: 20 units per second at full deflection.
    ASSERT_TRUE(input.SetGamepadSensitivity(0.5f));
    input.BeginFrame(pad(GamepadAxis::RightStickY, 1.0f), kDt);
    // 20 units per second × 0.1 s × 0.5 = 1, negated by the inversion that is still on. The mouse
    // sensitivity of 2 must not enter here, or the result would be -2.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
}

TEST(InputSystemTest, BadSensitivitiesAreRefusedAndLeaveTheSetting) {
    InputSystem input;
    // A value other than the default 1, so that a refused call that reset the setting would be
    // noticed.
    ASSERT_TRUE(input.SetMouseSensitivity(1.5f));
    LogCapture log;
    // Covers both ends of the range and the non-finite values. NaN needs its own entry because it
    // compares false with both limits, so a check written as "too small or too large" would let it
    // through.
    for (float bad : {0.0f, -1.0f, 101.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(input.SetMouseSensitivity(bad)) << bad;
        EXPECT_FALSE(input.SetGamepadSensitivity(bad)) << bad;
    }
    EXPECT_EQ(input.settings().mouseSensitivity, 1.5f);
    EXPECT_EQ(input.settings().gamepadSensitivity, 1.0f);
    // Five bad values times two setters: these refusals are logged on every call, unlike unknown
    // names.
    EXPECT_EQ(log.count("sensitivity must be a number in (0, 100]"), 10);
}

TEST(InputSystemTest, UnknownNamesAreLoggedOnceAndReadAsIdle) {
    InputSystem input;
    LogCapture log;
    FrameInput f = keys({KeyCode::Mouse0});
    // Injecting under an unknown name does not create a button of that name.
    f.injectedButtons["Fire3"] = true;
    for (int frame = 0; frame < 3; ++frame) {
        input.BeginFrame(f, kDt);
        EXPECT_FALSE(input.GetButton("Fire3"));
        EXPECT_FALSE(input.GetButtonDown("Fire3"));
        EXPECT_EQ(input.GetAxis("Strafe"), 0.0f);
        EXPECT_EQ(input.GetAxisRaw("Strafe"), 0.0f);
        EXPECT_FALSE(input.GetButton("fire1"));  // names are case-sensitive
        EXPECT_FALSE(input.GetMouseButton(7));
        EXPECT_EQ(input.GetTouch(0).fingerId, 0);
        input.SetVirtualButton("Shoot", true);
    }
    EXPECT_EQ(log.count("error: input: no button named Fire3"), 1);
    EXPECT_EQ(log.count("error: input: no axis named Strafe"), 1);
    EXPECT_EQ(log.count("error: input: no button named fire1"), 1);
    EXPECT_EQ(log.count("error: input: no button named Shoot"), 1);
    EXPECT_EQ(log.count("error: input: no mouse button 7"), 1);
    EXPECT_EQ(log.count("error: input: no touch at index 0"), 1);
    // The exact total catches repeats across the three frames and between GetButton and
    // GetButtonDown, which share one message per name.
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(input.GetButton("Fire1"));  // the rest of the frame is unaffected
}

TEST(InputSystemTest, VirtualButtonsCountFromTheNextFrameAndCombineWithDevices) {
    InputSystem input;
    input.BeginFrame(FrameInput{}, kDt);
    input.SetVirtualButton("Fire1", true);
    EXPECT_FALSE(input.GetButton("Fire1"));  // this frame's answers stay as they were

    input.BeginFrame(FrameInput{}, kDt);
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
    EXPECT_FLOAT_EQ(input.GetAxis("Fire1"), 1.0f);  // a pressed button drives its axis too

    // Held by the rig and the mouse; the rig letting go is no release while the mouse holds.
    input.SetVirtualButton("Fire1", true);
    input.BeginFrame(keys({KeyCode::Mouse0}), kDt);
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_FALSE(input.GetButtonDown("Fire1"));
    // The virtual press was not renewed, so the mouse alone carries the button through this frame.
    input.BeginFrame(keys({KeyCode::Mouse0}), kDt);
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_FALSE(input.GetButtonUp("Fire1"));
    input.BeginFrame(FrameInput{}, kDt);
    EXPECT_TRUE(input.GetButtonUp("Fire1"));

    // Virtual input lasts one frame: not set again, it is released.
    input.SetVirtualKey(KeyCode::Escape, true);
    input.BeginFrame(FrameInput{}, kDt);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    input.BeginFrame(FrameInput{}, kDt);
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
}

TEST(InputSystemTest, VirtualAxesTakeTheLargestMagnitude) {
    struct Case {
        const char* label;
        FrameInput device;
        float virtualValue;
        float axis;
        bool held;
    };
    // On the first frame a held D has eased to 0.3, which is what the virtual value competes with:
    // 0.4 and -0.9 win by magnitude, 0.2 loses. The button is held by a bound key whatever the
    // axis reads, or by a value past half way, so 0.3 counts as held with D down but not as a
    // virtual value alone.
    const std::vector<Case> cases = {
        {"virtual beats an eased key", keys({KeyCode::D}), 0.4f, 0.4f, true},
        {"key beats a small virtual value", keys({KeyCode::D}), 0.2f, 0.3f, true},
        {"opposite virtual value wins by size", keys({KeyCode::D}), -0.9f, -0.9f, true},
        {"virtual past half way holds the button", FrameInput{}, 0.6f, 0.6f, true},
        {"small virtual value does not", FrameInput{}, 0.3f, 0.3f, false},
        {"stick against virtual", pad(GamepadAxis::LeftStickX, 1.0f), -0.5f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        InputSystem input;
        input.SetVirtualAxis("Horizontal", c.virtualValue);
        input.BeginFrame(c.device, kDt);
        EXPECT_NEAR(input.GetAxis("Horizontal"), c.axis, 1e-5f);
        EXPECT_EQ(input.GetButton("Horizontal"), c.held);
    }
}

TEST(InputSystemTest, InjectedAxisAndNonFiniteValuesAreSafe) {
    InputSystem input;
    FrameInput f;
    f.injectedAxes["Vertical"] = -0.75f;
    f.injectedAxes["Mouse X"] = std::numeric_limits<float>::quiet_NaN();
    f.mouseDelta = {std::numeric_limits<float>::infinity(), 0.0f};
    f.SetGamepadAxis(GamepadAxis::LeftStickY, 7.0f);  // clamped to full deflection
    input.SetVirtualAxis("Mouse Y", std::numeric_limits<float>::quiet_NaN());
    input.BeginFrame(f, std::numeric_limits<float>::quiet_NaN());
    // The stick's 7 is clamped to 1 and then outweighs the injected -0.75. The NaN frame time does
    // not reach the result.
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
    // The snapshot handed back by frame() is cleaned as well, not just the axes computed from it.
    EXPECT_EQ(input.frame().mouseDelta.x, 0.0f);
}

TEST(InputSystemTest, RebindingChangesWhichKeysHoldAButton) {
    InputSystem input;
    LogCapture log;
    ASSERT_TRUE(input.SetBinding("Jump", {KeyCode::K}));
    input.BeginFrame(keys({KeyCode::Space}), kDt);
    EXPECT_FALSE(input.GetButton("Jump"));
    input.BeginFrame(keys({KeyCode::K}), kDt);
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    // The gamepad still jumps: rebinding replaces keys, not analog sources.
    ASSERT_TRUE(input.SetBinding("Horizontal", {KeyCode::L}, {KeyCode::J}));
    input.BeginFrame(keys({KeyCode::J}), kDt);
    // The first key list drives the axis positive and the second negative, so J gives -1.
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    input.BeginFrame(pad(GamepadAxis::LeftStickX, 1.0f), kDt);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);

    // Rebinding works on existing names; an unknown one is refused rather than added.
    EXPECT_FALSE(input.SetBinding("Teleport", {KeyCode::T}));
    EXPECT_EQ(log.count("error: input: no input named \"Teleport\""), 1);

    std::string saved = input.SerializeBindings();
    // Going back to defaults between saving and loading makes the final K check prove that the
    // saved text restored the binding.
    input.ResetBindings();
    input.BeginFrame(keys({KeyCode::Space}), kDt);
    EXPECT_TRUE(input.GetButton("Jump"));
    std::string error;
    ASSERT_TRUE(input.LoadBindings(saved, &error)) << error;
    input.BeginFrame(keys({KeyCode::K}), kDt);
    EXPECT_TRUE(input.GetButton("Jump"));
}

TEST(InputSystemTest, ResetReturnsToProgramStart) {
    InputSystem input;
    LogCapture log;
    input.SetBinding("Jump", {KeyCode::K});
    input.SetMouseSensitivity(3.0f);
    input.SetInvertY(true);
    input.GetButton("Nope");
    input.BeginFrame(keys({KeyCode::K}), kDt);
    input.SetVirtualButton("Fire1", true);

    input.Reset();
    // Read without a new BeginFrame, so Reset itself has to drop the current frame's held keys.
    EXPECT_FALSE(input.anyKey());
    EXPECT_EQ(input.SerializeBindings(), InputBindings::Defaults().Serialize());
    EXPECT_EQ(input.settings().mouseSensitivity, 1.0f);
    EXPECT_FALSE(input.settings().invertY);
    input.BeginFrame(FrameInput{}, kDt);
    EXPECT_FALSE(input.GetButton("Fire1"));  // pending virtual input is gone too
    input.GetButton("Nope");
    // One line from before Reset and one from after: the memory of names already reported is
    // cleared too.
    EXPECT_EQ(log.count("no button named Nope"), 2);
}

TEST(InputSystemTest, TouchesAndPointerPositionPassThrough) {
    InputSystem input;
    FrameInput f;
    f.mousePosition = {320.0f, 40.0f};
    f.touches = {{3, {10.0f, 20.0f}, {1.0f, 0.0f}, TouchPhase::Moved}, {5, {50.0f, 60.0f}, {}, TouchPhase::Began}};
    input.BeginFrame(f, kDt);
    EXPECT_EQ(input.touchCount(), 2);
    // GetTouch takes an index into the frame's list, not a finger id, so index 1 is finger 5.
    EXPECT_EQ(input.GetTouch(1).fingerId, 5);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.mousePosition(), Vector2(320.0f, 40.0f));
}

TEST(InputFacadeTest, ReadsTheProcessWideSystem) {
    InputSystem& system = Input::system();
    // The system outlives a single test, so held keys or bindings left by earlier code would
    // change the down edge expected below.
    system.Reset();
    FrameInput f = keys({KeyCode::Space});
    f.mousePosition = {12.0f, 34.0f};
    system.BeginFrame(f, kDt);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::mousePosition(), Vector3(12.0f, 34.0f, 0.0f));
    system.Reset();
    EXPECT_FALSE(Input::GetButton("Jump"));
}

}  // namespace
}  // namespace quarry
