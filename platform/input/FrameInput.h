#pragma once
// The complete raw input of one engine frame as plain data. The platform layer fills one
// from device events, the autoplay bot and tests write one by hand, and a recording is a
// list of them: feeding the same list back reproduces the run.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/input/KeyCode.h"

namespace quarry {

/// Analog gamepad controls. Sticks read -1..1 with right and up positive; triggers 0..1.
enum class GamepadAxis : std::uint8_t { LeftStickX, LeftStickY, RightStickX, RightStickY, LeftTrigger, RightTrigger };
inline constexpr std::size_t kGamepadAxisCount = 6;

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };
inline constexpr std::size_t kTouchPhaseCount = 5;

/// One finger on the screen.
struct Touch {
    std::int32_t fingerId = 0;  ///< stable while the finger stays down
    Vector2 position;           ///< pixels, origin bottom-left
    Vector2 deltaPosition;      ///< pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const Touch&) const = default;
};

struct FrameInput {
    /// Keys, mouse buttons and gamepad buttons held during this frame.
    std::bitset<kKeyCodeCount> keys;
    /// Pointer position in pixels, origin bottom-left.
    Vector2 mousePosition;
    /// Pointer movement since the previous frame in pixels, up positive.
    Vector2 mouseDelta;
    /// Wheel movement this frame in notches; y > 0 is the wheel turned away from the player.
    Vector2 scrollDelta;
    std::array<float, kGamepadAxisCount> gamepadAxes{};
    std::vector<Touch> touches;
    /// Named buttons held by injection (tests, the autoplay bot); false is the same as absent.
    std::map<std::string, bool, std::less<>> injectedButtons;
    /// Named axes moved by injection, in the axis's own units.
    std::map<std::string, float, std::less<>> injectedAxes;

    bool key(KeyCode k) const { return keys.test(KeyIndex(k)); }
    void SetKey(KeyCode k, bool held = true) { keys.set(KeyIndex(k), held); }
    float gamepadAxis(GamepadAxis a) const { return gamepadAxes[static_cast<std::size_t>(a)]; }
    void SetGamepadAxis(GamepadAxis a, float v) { gamepadAxes[static_cast<std::size_t>(a)] = v; }

    bool operator==(const FrameInput&) const = default;
};

/// The frame with every value the input system could not use made harmless: non-finite
/// numbers become 0, gamepad axes are clamped to their range, KeyCode::None is cleared.
/// The input system and the recorder both apply it, so a replay sees what the run saw.
FrameInput SanitizedFrameInput(FrameInput frame);
/// The same, in place.
void SanitizeFrameInput(FrameInput& frame);

}  // namespace quarry
