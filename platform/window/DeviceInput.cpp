/*
 * Collects SDL events into running state and turns that state into one FrameInput per frame.
 * HandleEvent updates held keys, pads, fingers and the mouse as events come in; TakeFrame reads
 * them all, then clears just what belongs to a single frame: fresh presses, mouse movement and
 * scrolling. Keys and mouse buttons share one set of bits, while each pad keeps its own, and the
 * sets are merged when the frame is taken. SetSurface should be called before pointer events
 * arrive and after each resize, because positions are converted to pixels on arrival and not when
 * they are read.
 */
#include "platform/window/DeviceInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace quarry {
namespace {

constexpr float kStickRange = 32767.0f;

// A Sint16 reaches -32768, one step further than its positive end, so the full negative push
// divides to slightly less than -1 and the clamp brings it back.
float stickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / kStickRange, -1.0f, 1.0f); }

}  // namespace

DeviceInput::DeviceInput() = default;
DeviceInput::~DeviceInput() = default;

// Sizes are raised to at least 1 because toPixels and the mouse movement divide by the window
// size, which can be zero. Positions already stored are not converted again; they keep the old
// scale until their next event.
void DeviceInput::SetSurface(SurfaceSize size) {
    size.windowWidth = std::max(1, size.windowWidth);
    size.windowHeight = std::max(1, size.windowHeight);
    size.pixelWidth = std::max(1, size.pixelWidth);
    size.pixelHeight = std::max(1, size.pixelHeight);
    surface_ = size;
}

// The letter and F-key ranges are mapped by offset, so KeyCode must keep A to Z and F1 to F12
// consecutive and in SDL's order.
KeyCode DeviceInput::KeyFromScancode(SDL_Scancode sc) {
    // Physical positions, not layout letters: the movement keys stay where the hand is on
    // any keyboard layout.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9, so the digits 1 to 9 form the range and 0 has its own case below.
    // SDL_SCANCODE_3 gives AlphaKey(1 + 2).
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return AlphaKey(1 + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        // Both Enter keys give the same code and so share one bit in held_.
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

KeyCode DeviceInput::KeyFromGamepadButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Gamepad::South;
        case SDL_CONTROLLER_BUTTON_B: return Gamepad::East;
        case SDL_CONTROLLER_BUTTON_X: return Gamepad::West;
        case SDL_CONTROLLER_BUTTON_Y: return Gamepad::North;
        case SDL_CONTROLLER_BUTTON_BACK: return Gamepad::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return Gamepad::Guide;
        case SDL_CONTROLLER_BUTTON_START: return Gamepad::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Gamepad::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Gamepad::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Gamepad::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Gamepad::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Gamepad::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Gamepad::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Gamepad::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Gamepad::DPadRight;
        default: return KeyCode::None;
    }
}

// None is dropped here, so callers can pass the result of a lookup without checking it. A release
// clears held_ but leaves pressedThisFrame_ set; that is how a key pressed and released between
// two frames still shows as down for one.
void DeviceInput::press(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    std::size_t i = KeyIndex(key);
    held_.set(i, down);
    if (down) pressedThisFrame_.set(i);
}

// With a 1280x720 window on 2560x1440 pixels, the point (100, 0) in the top row becomes (200,
// 1439). The height less one is used because rows are numbered from 0.
Vector2 DeviceInput::toPixels(float x, float y) const {
    float sx = static_cast<float>(surface_.pixelWidth) / static_cast<float>(surface_.windowWidth);
    float sy = static_cast<float>(surface_.pixelHeight) / static_cast<float>(surface_.windowHeight);
    // SDL counts rows from the top; the game counts pixel rows from the bottom.
    return {x * sx, static_cast<float>(surface_.pixelHeight - 1) - y * sy};
}

// Finger coordinates arrive as fractions of the window, so only the pixel size matters: (0.25,
// 0.25) on 2560x1440 gives (640, 1080). A value that is not finite becomes 0 first, since clamp
// would let a NaN through.
Vector2 DeviceInput::fingerToPixels(float nx, float ny) const {
    nx = std::isfinite(nx) ? std::clamp(nx, 0.0f, 1.0f) : 0.0f;
    ny = std::isfinite(ny) ? std::clamp(ny, 0.0f, 1.0f) : 0.0f;
    return {nx * static_cast<float>(surface_.pixelWidth), (1.0f - ny) * static_cast<float>(surface_.pixelHeight)};
}

std::int32_t DeviceInput::freeFingerId() const {
    // The lowest number no finger on the screen uses, as touch code expects of finger ids.
    for (std::int32_t id = 0;; ++id) {
        // A finger that has lifted but has not been reported as Ended is still in the map and
        // keeps its number. With 0 and 2 taken the answer is 1; the loop ends because the map is
        // finite.
        bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; });
        if (!used) return id;
    }
}

void DeviceInput::openPad(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are passed over without a warning.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Debug::LogWarning(Concat("cannot open gamepad ", deviceIndex, ": ", SDL_GetError()));
        return;
    }
    // Later events name the pad by this instance id and not by the device index, so it has to be
    // the map key.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    Pad& p = pads_[id];
    // The pointer and its closing function are set together because a new Pad has neither. From
    // here the map entry owns the controller, and erasing the entry closes it.
    p.controller = {c, SDL_GameControllerClose};
}

// Creates the entry when the id is unknown, so button and stick events are recorded even if no
// controller was opened for that id.
DeviceInput::Pad& DeviceInput::pad(SDL_JoystickID id) { return pads_[id]; }

void DeviceInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is ignored, otherwise a key still held down would count as pressed again
            // after ReleaseAll.
            if (e.key.repeat == 0) press(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Touches also arrive as pretend mouse events; the fingers are reported as
            // touches instead, so a thumb on the look pad does not also fire "Fire1".
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mousePosition_ = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Movement adds up over all events of the frame. It is scaled like a position but
            // without the offset, and y is negated because SDL's rows grow downwards. The cast to
            // float comes first, which keeps the division from being an integer one.
            mouseDelta_ += Vector2{static_cast<float>(e.motion.xrel) * surface_.pixelWidth / surface_.windowWidth,
                                   -static_cast<float>(e.motion.yrel) * surface_.pixelHeight / surface_.windowHeight};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            KeyCode key = e.button.button == SDL_BUTTON_LEFT     ? KeyCode::Mouse0
                          : e.button.button == SDL_BUTTON_RIGHT  ? KeyCode::Mouse1
                          : e.button.button == SDL_BUTTON_MIDDLE ? KeyCode::Mouse2
                                                                 : KeyCode::None;
            // Other mouse buttons give None and press nothing, yet the position below is still
            // updated.
            press(key, e.type == SDL_MOUSEBUTTONDOWN);
            mousePosition_ = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With a flipped wheel SDL reports the opposite sign, so multiplying by -1 restores
            // the usual direction.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            scrollDelta_ += Vector2{e.wheel.preciseX, e.wheel.preciseY} * flip;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL gives the device index here, while for a removed one it
            // gives the instance id, which is why the removal can erase by it directly.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Its buttons and sticks go with it; a pad pulled out mid-press must not hold them.
            pads_.erase(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            KeyCode key = KeyFromGamepadButton(e.cbutton.button);
            if (key == KeyCode::None) break;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Kept on the pad and not in held_, so that removing the pad also removes its held
            // buttons and two pads cannot release each other's.
            pad(e.cbutton.which).buttons.set(KeyIndex(key), down);
            if (down) pressedThisFrame_.set(KeyIndex(key));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad& p = pad(e.caxis.which);
            float v = stickValue(e.caxis.value);
            auto set = [&p](GamepadAxis a, float value) { p.axes[static_cast<std::size_t>(a)] = value; };
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: set(GamepadAxis::LeftStickX, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: set(GamepadAxis::LeftStickY, -v); break;  // SDL: down is positive
                case SDL_CONTROLLER_AXIS_RIGHTX: set(GamepadAxis::RightStickX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: set(GamepadAxis::RightStickY, -v); break;
                // Triggers have one direction, so anything below zero is cut to 0.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: set(GamepadAxis::LeftTrigger, std::max(0.0f, v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: set(GamepadAxis::RightTrigger, std::max(0.0f, v)); break;
                default: break;
            }
            break;
        }
        case SDL_FINGERDOWN: {
            FingerKey key{e.tfinger.touchId, e.tfinger.fingerId};
            auto it = fingers_.find(key);
            if (it != fingers_.end() && !it->second.ended) break;  // a repeated down changes nothing
            // The old entry goes before freeFingerId is called, so its number is free to be given
            // out again.
            if (it != fingers_.end()) fingers_.erase(it);          // lifted and down again in one frame
            Finger f;
            f.id = freeFingerId();
            f.position = f.lastReported = fingerToPixels(e.tfinger.x, e.tfinger.y);
            fingers_[key] = f;
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(FingerKey{e.tfinger.touchId, e.tfinger.fingerId});
            // Motion or a lift is ignored for a finger that never went down or has already lifted.
            if (it == fingers_.end() || it->second.ended) break;
            it->second.position = fingerToPixels(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERUP) it->second.ended = true;
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        default:
            break;
    }
}

// Presses already noted for this frame stay in pressedThisFrame_, so the next TakeFrame still
// reports them once.
void DeviceInput::ReleaseAll() {
    held_.reset();
    for (auto& [id, p] : pads_) p.buttons.reset();
}

FrameInput DeviceInput::TakeFrame() {
    FrameInput f;
    f.keys = held_ | pressedThisFrame_;
    for (const auto& [id, p] : pads_) {
        f.keys |= p.buttons;
        // Several pads: the one pushed furthest wins each axis.
        for (std::size_t a = 0; a < kGamepadAxisCount; ++a)
            if (std::fabs(p.axes[a]) > std::fabs(f.gamepadAxes[a])) f.gamepadAxes[a] = p.axes[a];
    }
    f.mousePosition = mousePosition_;
    f.mouseDelta = mouseDelta_;
    f.scrollDelta = scrollDelta_;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& finger = it->second;
        Touch t;
        t.fingerId = finger.id;
        t.position = finger.position;
        t.deltaPosition = finger.began ? Vector2{} : finger.position - finger.lastReported;
        // Began is tested first so that a tap that starts and ends within one frame is reported as
        // Began now and as Ended in the next frame.
        if (finger.began)
            t.phase = TouchPhase::Began;
        else if (finger.ended)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        f.touches.push_back(t);
        finger.lastReported = finger.position;
        // Must be worked out before began is cleared, or a quick tap would be dropped here without
        // its Ended report.
        bool drop = !finger.began && finger.ended;
        finger.began = false;
        it = drop ? fingers_.erase(it) : std::next(it);
    }
    // The map is ordered by SDL's device and finger numbers, so the touches are sorted again by
    // the ids given out here.
    std::sort(f.touches.begin(), f.touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    pressedThisFrame_.reset();
    mouseDelta_ = {};
    scrollDelta_ = {};
    return f;
}

}  // namespace quarry
