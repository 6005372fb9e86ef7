#pragma once
// The catalogue of named inputs ("Fire1", "Horizontal", "Mouse X", ...) and what feeds
// each one. Every name is both a button and an axis: keys give the axis -1/0/1 and make
// the button held; analog sources give the axis a value and hold the button past half way.
// The default table is documented for players in docs/controls.md.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/FrameInput.h"
#include "platform/input/KeyCode.h"

namespace quarry {

/// Pointer motion that can feed an input; it is reported per frame and never smoothed.
enum class PointerAxis : std::uint8_t { None, X, Y, ScrollWheel };

struct InputBinding {
    /// Keys that push the value to +1 (player-rebindable).
    std::vector<KeyCode> positive;
    /// Keys that push the value to -1 (player-rebindable).
    std::vector<KeyCode> negative;
    /// Pointer motion added to the axis, times `pointerScale` (units per pixel or notch).
    PointerAxis pointer = PointerAxis::None;
    float pointerScale = 0.1f;
    /// Gamepad control feeding the axis.
    std::optional<GamepadAxis> gamepad;
    /// Stick travel ignored around rest (fraction of full travel); the rest is rescaled to 0..1.
    float deadZone = 0.19f;
    /// 0: the axis reads the stick's deflection. Otherwise the stick is a speed: full
    /// deflection adds this many units per second, so it matches per-frame pointer motion.
    float gamepadRate = 0.0f;
    /// How fast the keyed value moves towards +-1 and back to 0 (units per second).
    float sensitivity = 1000.0f;
    float gravity = 1000.0f;
    /// Pressing the opposite direction restarts from 0 instead of sliding through it.
    bool snap = false;
};

class InputBindings {
public:
    /// The engine's default catalogue (keyboard and mouse plus a standard gamepad).
    static InputBindings Defaults();

    std::size_t size() const { return entries_.size(); }
    const std::string& name(std::size_t index) const { return entries_[index].name; }
    const InputBinding& binding(std::size_t index) const { return entries_[index].binding; }
    /// Index of a named input; names are case-sensitive.
    std::optional<std::size_t> Find(std::string_view name) const;

    /// Replaces the keys of one input (duplicates and KeyCode::None dropped). Fails, with a
    /// reason in `error`, for an unknown name.
    bool SetKeys(std::string_view name, std::vector<KeyCode> positive, std::vector<KeyCode> negative,
                 std::string* error);

    /// The keys of every input, one line each: "Horizontal=D,RightArrow|A,LeftArrow".
    std::string Serialize() const;
    /// Applies text written by Serialize. Inputs it does not mention keep their keys. All or
    /// nothing: on any bad line nothing changes and `error` names the line and the cause.
    bool Parse(std::string_view text, std::string* error);

    /// Longest text Parse accepts; a settings value is never near this.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

private:
    struct Entry {
        std::string name;
        InputBinding binding;
    };
    void add(std::string name, InputBinding binding);
    std::vector<Entry> entries_;
};

}  // namespace quarry
