#pragma once
// The input state machine. Once per engine frame, BeginFrame turns that frame's raw input
// into held / went-down / went-up states and axis values, which then stay fixed for the
// whole frame: every component sees the same answers whatever the update order.
//
// Virtual inputs (the on-screen touch rig) are set during a frame and count from the next
// BeginFrame, for that one frame: a component holds a virtual button by setting it every
// frame. They are derived from the recorded touches, so they are not recorded themselves.
#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ReportOnce.h"
#include "platform/input/FrameInput.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyCode.h"

namespace quarry {

/// Player settings applied to look input.
struct InputSettings {
    /// Multiplier on "Mouse X" / "Mouse Y" from the mouse.
    float mouseSensitivity = 1.0f;
    /// Multiplier on "Mouse X" / "Mouse Y" from the right stick.
    float gamepadSensitivity = 1.0f;
    /// Moving the mouse or stick up looks down.
    bool invertY = false;
};

class InputSystem {
public:
    /// An analog source (stick, trigger, virtual or injected axis) at least this far from
    /// rest holds the input's button.
    static constexpr float kAnalogPressThreshold = 0.5f;

    InputSystem();

    /// Returns everything to program start: default bindings and settings, nothing held,
    /// no pending virtual input, no remembered diagnostics.
    void Reset();

    /// Starts a frame with its raw input; `unscaledDeltaTime` (seconds) drives axis smoothing.
    /// Call it every frame, with an empty FrameInput when nothing arrived, so that a key held
    /// across frames goes down on the first of them only.
    void BeginFrame(const FrameInput& input, float unscaledDeltaTime);

    // Named inputs. An unknown name logs one error per name and reads as not held / 0.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// Keys ease towards their target by the input's sensitivity and gravity; analog and
    /// pointer sources are taken as they are. The largest magnitude among the sources wins.
    float GetAxis(std::string_view name) const;
    /// As GetAxis without easing: -1, 0 or 1 from keys, raw values from the other sources.
    float GetAxisRaw(std::string_view name) const;

    // Keys, mouse buttons (0 left, 1 right, 2 middle) and gamepad buttons.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    /// Pointer position in pixels, origin bottom-left.
    Vector2 mousePosition() const { return frame_.mousePosition; }
    /// Wheel notches this frame.
    Vector2 mouseScrollDelta() const { return frame_.scrollDelta; }
    int touchCount() const { return static_cast<int>(frame_.touches.size()); }
    /// Touch `index` of this frame; out of range logs once per index and gives a default touch.
    Touch GetTouch(int index) const;
    /// Any key or named button held / gone down this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

    /// The sanitised raw input of the current frame.
    const FrameInput& frame() const { return frame_; }

    // Virtual input for the next frame (see the header comment).
    void SetVirtualButton(std::string_view name, bool held);
    void SetVirtualAxis(std::string_view name, float value);
    void SetVirtualKey(KeyCode key, bool held);

    // Bindings.
    const InputBindings& bindings() const { return bindings_; }
    /// Rebinds the keys of one input; takes effect at the next BeginFrame. Unknown names log.
    bool SetBinding(std::string_view name, std::vector<KeyCode> positive, std::vector<KeyCode> negative = {});
    /// The keys of every input as text, for the settings store.
    std::string SerializeBindings() const { return bindings_.Serialize(); }
    /// Applies text from SerializeBindings; on failure nothing changes and `error` says why.
    bool LoadBindings(std::string_view text, std::string* error) { return bindings_.Parse(text, error); }
    void ResetBindings() { bindings_ = InputBindings::Defaults(); }

    // Settings. Sensitivities must be finite and in (0, 100]; a bad value logs and is ignored.
    const InputSettings& settings() const { return settings_; }
    bool SetMouseSensitivity(float value);
    bool SetGamepadSensitivity(float value);
    void SetInvertY(bool on) { settings_.invertY = on; }

private:
    struct State {
        bool held = false;
        bool wasHeld = false;
        float keyed = 0.0f;  // eased key value
        float axis = 0.0f;
        float axisRaw = 0.0f;
    };
    struct Virtual {
        bool button = false;
        float axis = 0.0f;
    };

    /// Index of a named input, or logs "input: no <kind> named <name>" the first time.
    std::optional<std::size_t> resolve(std::string_view name, std::string_view kind) const;
    /// Logs an error the first time this system sees `message`, so a per-frame mistake
    /// shows once instead of flooding the log.
    void reportOnce(std::string message) const;
    /// Mouse0..Mouse2 for buttons 0..2; logs once for any other number.
    std::optional<KeyCode> mouseKey(int button) const;
    void updateInput(std::size_t index, float dt, const Virtual& virt, const Virtual& injected);
    bool validSensitivity(float value, std::string_view what) const;

    InputBindings bindings_;
    InputSettings settings_;
    FrameInput frame_;
    std::bitset<kKeyCodeCount> keys_;
    std::bitset<kKeyCodeCount> previousKeys_;
    std::bitset<kKeyCodeCount> pendingVirtualKeys_;
    std::vector<State> states_;
    std::vector<Virtual> pendingVirtual_;  // set during this frame, used by the next BeginFrame
    std::vector<Virtual> virtual_;         // scratch for BeginFrame, kept to reuse its storage
    std::vector<Virtual> injected_;        // scratch for BeginFrame
    mutable ReportOnce reported_;
};

}  // namespace quarry
