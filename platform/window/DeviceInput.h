#pragma once
// The keyboard, mouse, gamepads and touch screen as SDL reports them, gathered into the
// FrameInput of each engine frame. Events arrive one by one between frames; TakeFrame
// hands over what the frame saw and starts the next one. No window is needed to feed it,
// so tests drive it with hand-made events.
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/input/FrameInput.h"
#include "platform/input/KeyCode.h"

namespace quarry {

/// The window's size in SDL's coordinates and in pixels (they differ on high-density
/// screens); pointer and touch positions are turned into pixels with it.
struct SurfaceSize {
    int windowWidth = 1;
    int windowHeight = 1;
    int pixelWidth = 1;
    int pixelHeight = 1;
};

class DeviceInput {
public:
    DeviceInput();
    ~DeviceInput();
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    void SetSurface(SurfaceSize size);
    /// Takes one SDL event; events that are no input are ignored.
    void HandleEvent(const SDL_Event& event);
    /// The input of the frame that just ended; the next frame starts empty except for what
    /// is still held (keys, buttons, sticks, fingers).
    FrameInput TakeFrame();
    /// Lets go of every key and button (the window lost the keyboard: their releases will
    /// never arrive). Sticks and fingers are kept.
    void ReleaseAll();

    /// Gamepads currently open.
    int gamepadCount() const { return static_cast<int>(pads_.size()); }

    /// The key code of a physical key (SDL scancode); None for keys the game has no name for.
    static KeyCode KeyFromScancode(SDL_Scancode scancode);
    /// The key code of a game-controller button; None for buttons without one.
    static KeyCode KeyFromGamepadButton(int button);

private:
    struct Pad {
        std::unique_ptr<SDL_GameController, void (*)(SDL_GameController*)> controller{nullptr, nullptr};
        std::bitset<kKeyCodeCount> buttons;
        std::array<float, kGamepadAxisCount> axes{};
    };
    struct Finger {
        std::int32_t id = 0;
        Vector2 position;
        Vector2 lastReported;
        bool began = true;   // not reported yet
        bool ended = false;  // lifted: reported once as Ended, then dropped
    };
    /// SDL names a finger by its touch device and its number on that device.
    using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;

    void press(KeyCode key, bool down);
    Vector2 toPixels(float windowX, float windowY) const;
    Vector2 fingerToPixels(float normalisedX, float normalisedY) const;
    std::int32_t freeFingerId() const;
    void openPad(int deviceIndex);
    Pad& pad(SDL_JoystickID id);

    SurfaceSize surface_;
    std::bitset<kKeyCodeCount> held_;
    std::bitset<kKeyCodeCount> pressedThisFrame_;  // so a tap inside one frame is not lost
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    Vector2 scrollDelta_;
    std::map<SDL_JoystickID, Pad> pads_;
    std::map<FingerKey, Finger> fingers_;
};

}  // namespace quarry
