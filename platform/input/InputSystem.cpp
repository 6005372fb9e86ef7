/*
 * Merges keys, pointer motion, gamepad axes, virtual inputs and injected inputs into one state per
 * named input, once per frame. BeginFrame copies and sanitises the raw frame, shifts the current
 * keys to the previous ones, takes over the virtual input set since the last frame, and then
 * updates the inputs one by one. Getters for named inputs find their entry through resolve. The
 * state, virtual and injected lists are laid out in the order of the bindings, so one index serves
 * them all.
 */
#include "platform/input/InputSystem.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace quarry {
namespace {

bool anyHeld(const std::vector<KeyCode>& keys, const std::bitset<kKeyCodeCount>& held) {
    for (KeyCode k : keys) {
        if (held.test(KeyIndex(k))) return true;
    }
    return false;
}

// The source furthest from rest; earlier sources win ties, so keys beat an idle stick.
float largestMagnitude(std::initializer_list<float> values) {
    float best = 0.0f;
    for (float v : values) {
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// Stick travel inside the dead zone reads 0; the rest is stretched back to the full range.
float withDeadZone(float v, float deadZone) {
    float magnitude = std::fabs(v);
    if (magnitude <= deadZone) return 0.0f;
    // With a dead zone of 0.19, -0.595 becomes (0.595 - 0.19) / 0.81, about 0.5, and then about
    // -0.5, right at the press threshold.
    float scaled = deadZone < 1.0f ? (magnitude - deadZone) / (1.0f - deadZone) : 0.0f;
    return std::copysign(Mathf::Clamp01(scaled), v);
}

}  // namespace

InputSystem::InputSystem() { Reset(); }

void InputSystem::Reset() {
    bindings_ = InputBindings::Defaults();
    settings_ = InputSettings{};
    frame_ = FrameInput{};
    keys_.reset();
    previousKeys_.reset();
    pendingVirtualKeys_.reset();
    previousFrameKeys_.reset();
    states_.assign(bindings_.size(), State{});
    pendingVirtual_.assign(bindings_.size(), Virtual{});
    virtual_.clear();
    injected_.clear();
    lastDevice_ = InputDevice::KeyboardMouse;
    reported_.Clear();
}

void InputSystem::BeginFrame(const FrameInput& input, float unscaledDeltaTime) {
    // Assigned over last frame's copy, whose map nodes and touch list are reused.
    frame_ = input;
    SanitizeFrameInput(frame_);
    float dt = std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;

    // Saved before keys_ is replaced; the other way round, GetKeyDown and GetKeyUp would never see
    // a change.
    previousKeys_ = keys_;
    keys_ = frame_.keys | pendingVirtualKeys_;
    pendingVirtualKeys_.reset();

    injected_.assign(bindings_.size(), Virtual{});
    for (const auto& [name, held] : frame_.injectedButtons) {
        if (auto i = resolve(name, "button")) injected_[*i].button = injected_[*i].button || held;
    }
    for (const auto& [name, value] : frame_.injectedAxes) {
        if (auto i = resolve(name, "axis")) injected_[*i].axis = value;
    }

    // The swap makes the requests set since the last frame current, and clearing the pending list
    // then gives each of them a life of one frame unless it is set again.
    virtual_.swap(pendingVirtual_);
    pendingVirtual_.assign(bindings_.size(), Virtual{});
    for (std::size_t i = 0; i < bindings_.size(); ++i) updateInput(i, dt, virtual_[i], injected_[i]);
    updateDevice();
}

void InputSystem::updateDevice() {
    // Only the frame's own raw input counts: virtual keys come from the touch rig, injected
    // inputs from tests and the bot, and neither says which device the player holds.
    constexpr float kPointerTravel = 3.0f;  // pixels: a nudged desk is no choice of device
    const std::size_t firstPad = KeyIndex(KeyCode::JoystickButton0);
    bool padPressed = false, keyPressed = false;
    for (std::size_t i = 1; i < kKeyCodeCount; ++i) {
        // Only a fresh press counts, so a key that stays down does not take the choice back from
        // another device.
        if (!frame_.keys.test(i) || previousFrameKeys_.test(i)) continue;
        (i >= firstPad ? padPressed : keyPressed) = true;
    }
    previousFrameKeys_ = frame_.keys;
    for (float a : frame_.gamepadAxes)
        if (std::fabs(a) >= kAnalogPressThreshold) padPressed = true;
    // Touch goes before the gamepad and the gamepad before keyboard and mouse; a frame with none
    // of them leaves lastDevice_ as it was.
    if (!frame_.touches.empty())
        lastDevice_ = InputDevice::Touch;
    else if (padPressed)
        lastDevice_ = InputDevice::Gamepad;
    else if (keyPressed || frame_.scrollDelta != Vector2{} || frame_.mouseDelta.magnitude() > kPointerTravel)
        lastDevice_ = InputDevice::KeyboardMouse;
}

void InputSystem::updateInput(std::size_t index, float dt, const Virtual& virt, const Virtual& injected) {
    const InputBinding& b = bindings_.binding(index);
    State& s = states_[index];

    bool up = anyHeld(b.positive, keys_) || virt.button || injected.button;
    bool down = anyHeld(b.negative, keys_);
    // Both directions held cancel out to 0, so the value falls back by gravity although the button
    // still counts as held.
    float target = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    if (target != 0.0f) {
        // A negative product means the value lies on the opposite side: at 0.4 with target -1 it
        // drops to 0 first, then moves down.
        if (b.snap && s.keyed * target < 0.0f) s.keyed = 0.0f;
        s.keyed = Mathf::MoveTowards(s.keyed, target, b.sensitivity * dt);
    } else {
        s.keyed = Mathf::MoveTowards(s.keyed, 0.0f, b.gravity * dt);
    }

    bool lookY = b.pointer == PointerAxis::Y;
    float invert = lookY && settings_.invertY ? -1.0f : 1.0f;
    float pointer = 0.0f;
    switch (b.pointer) {
        case PointerAxis::X: pointer = frame_.mouseDelta.x * b.pointerScale * settings_.mouseSensitivity; break;
        case PointerAxis::Y: pointer = frame_.mouseDelta.y * b.pointerScale * settings_.mouseSensitivity; break;
        case PointerAxis::ScrollWheel: pointer = frame_.scrollDelta.y * b.pointerScale; break;
        case PointerAxis::None: break;
    }
    pointer *= invert;

    float deflection = b.gamepad ? withDeadZone(frame_.gamepadAxis(*b.gamepad), b.deadZone) : 0.0f;
    float pad = deflection;
    // As a speed, the stick has to be scaled by dt: half deflection at rate 20, sensitivity 1 and
    // 0.02 s adds 0.2. Inversion applies to the stick on this path only; one read as plain
    // deflection keeps its sign.
    if (b.gamepadRate > 0.0f) pad = deflection * b.gamepadRate * settings_.gamepadSensitivity * dt * invert;

    s.wasHeld = s.held;
    // Tests deflection and not pad, which scaling by dt can leave far below the threshold. Pointer
    // motion is left out, so moving the mouse does not hold a named button.
    s.held = up || down || std::fabs(deflection) >= kAnalogPressThreshold ||
             std::fabs(virt.axis) >= kAnalogPressThreshold || std::fabs(injected.axis) >= kAnalogPressThreshold;
    s.axis = largestMagnitude({s.keyed, pointer, pad, virt.axis, injected.axis});
    s.axisRaw = largestMagnitude({target, pointer, pad, virt.axis, injected.axis});
    s.axisWithoutPointer = largestMagnitude({s.keyed, pad, virt.axis, injected.axis});
}

void InputSystem::reportOnce(std::string message) const {
    reported_.Error(message);
}

// The message is what makes a report unique, so a name asked for both as a button and as an axis
// is reported once for each.
std::optional<std::size_t> InputSystem::resolve(std::string_view name, std::string_view kind) const {
    if (auto i = bindings_.Find(name)) return i;
    reportOnce(Concat("input: no ", kind, " named ", name));
    return std::nullopt;
}

bool InputSystem::GetButton(std::string_view name) const {
    auto i = resolve(name, "button");
    return i && states_[*i].held;
}

// Compares the merged state, so pressing a second key of an input that is already held is not a
// new press.
bool InputSystem::GetButtonDown(std::string_view name) const {
    auto i = resolve(name, "button");
    return i && states_[*i].held && !states_[*i].wasHeld;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    auto i = resolve(name, "button");
    return i && !states_[*i].held && states_[*i].wasHeld;
}

// Goes back to the separate sources, because states_ keeps only their merged result. True if
// anything other than `key` holds the input, whether another bound key, the stick past the
// threshold, or a virtual or injected input.
bool InputSystem::GetButtonWithout(std::string_view name, KeyCode key) const {
    auto i = resolve(name, "button");
    if (!i) return false;
    const InputBinding& b = bindings_.binding(*i);
    auto heldOther = [&](const std::vector<KeyCode>& keys) {
        for (KeyCode k : keys)
            if (k != key && keys_.test(KeyIndex(k))) return true;
        return false;
    };
    if (heldOther(b.positive) || heldOther(b.negative)) return true;
    if (b.gamepad && std::fabs(withDeadZone(frame_.gamepadAxis(*b.gamepad), b.deadZone)) >= kAnalogPressThreshold)
        return true;
    for (const std::vector<Virtual>* source : {&virtual_, &injected_}) {
        // Both lists are empty between Reset and the first BeginFrame.
        if (*i >= source->size()) continue;
        const Virtual& v = (*source)[*i];
        if (v.button || std::fabs(v.axis) >= kAnalogPressThreshold) return true;
    }
    return false;
}

float InputSystem::GetAxis(std::string_view name) const {
    auto i = resolve(name, "axis");
    return i ? states_[*i].axis : 0.0f;
}

float InputSystem::GetAxisWithoutPointer(std::string_view name) const {
    auto i = resolve(name, "axis");
    return i ? states_[*i].axisWithoutPointer : 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    auto i = resolve(name, "axis");
    return i ? states_[*i].axisRaw : 0.0f;
}

// The range test comes first because bitset::test throws on an index outside the set.
bool InputSystem::GetKey(KeyCode key) const { return KeyIndex(key) < kKeyCodeCount && keys_.test(KeyIndex(key)); }

bool InputSystem::GetKeyDown(KeyCode key) const {
    return KeyIndex(key) < kKeyCodeCount && keys_.test(KeyIndex(key)) && !previousKeys_.test(KeyIndex(key));
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    return KeyIndex(key) < kKeyCodeCount && !keys_.test(KeyIndex(key)) && previousKeys_.test(KeyIndex(key));
}

std::optional<KeyCode> InputSystem::mouseKey(int button) const {
    constexpr int kMouseButtons = 3;
    if (button < 0 || button >= kMouseButtons) {
        reportOnce(Concat("input: no mouse button ", button));
        return std::nullopt;
    }
    // Relies on the three mouse keys being consecutive in KeyCode.
    return static_cast<KeyCode>(KeyIndex(KeyCode::Mouse0) + static_cast<std::size_t>(button));
}

bool InputSystem::GetMouseButton(int button) const {
    auto key = mouseKey(button);
    return key && GetKey(*key);
}

bool InputSystem::GetMouseButtonDown(int button) const {
    auto key = mouseKey(button);
    return key && GetKeyDown(*key);
}

bool InputSystem::GetMouseButtonUp(int button) const {
    auto key = mouseKey(button);
    return key && GetKeyUp(*key);
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        reportOnce(Concat("input: no touch at index ", index));
        return Touch{};
    }
    return frame_.touches[static_cast<std::size_t>(index)];
}

// keys_ finds keys that no input is bound to, and states_ finds inputs held by a stick, a virtual
// button or an injected one.
bool InputSystem::anyKey() const {
    if (keys_.any()) return true;
    for (const State& s : states_) {
        if (s.held) return true;
    }
    return false;
}

bool InputSystem::anyKeyDown() const {
    if ((keys_ & ~previousKeys_).any()) return true;
    for (const State& s : states_) {
        if (s.held && !s.wasHeld) return true;
    }
    return false;
}

void InputSystem::SetVirtualButton(std::string_view name, bool held) {
    if (auto i = resolve(name, "button")) pendingVirtual_[*i].button = held;
}

void InputSystem::SetVirtualAxis(std::string_view name, float value) {
    // An infinite value would win every comparison in largestMagnitude.
    if (auto i = resolve(name, "axis")) pendingVirtual_[*i].axis = Mathf::FiniteOrZero(value);
}

// Passing false only clears the pending request; a key held in the raw input stays down, since
// BeginFrame ORs the two sets.
void InputSystem::SetVirtualKey(KeyCode key, bool held) {
    if (key != KeyCode::None && KeyIndex(key) < kKeyCodeCount) pendingVirtualKeys_.set(KeyIndex(key), held);
}

bool InputSystem::SetBinding(std::string_view name, std::vector<KeyCode> positive, std::vector<KeyCode> negative) {
    std::string error;
    if (bindings_.SetKeys(name, std::move(positive), std::move(negative), &error)) return true;
    Debug::LogError("input: " + error);
    return false;
}

// The value is a plain factor in updateInput: 0 would switch the look input off and a negative one
// would reverse it. 100 itself passes.
bool InputSystem::validSensitivity(float value, std::string_view what) const {
    if (std::isfinite(value) && value > 0.0f && value <= 100.0f) return true;
    Debug::LogError(Concat("input: ", what, " must be a number in (0, 100], got ", value));
    return false;
}

bool InputSystem::SetMouseSensitivity(float value) {
    if (!validSensitivity(value, "mouse sensitivity")) return false;
    settings_.mouseSensitivity = value;
    return true;
}

bool InputSystem::SetGamepadSensitivity(float value) {
    if (!validSensitivity(value, "gamepad sensitivity")) return false;
    settings_.gamepadSensitivity = value;
    return true;
}

}  // namespace quarry
