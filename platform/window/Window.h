#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context, its events turned into
// the engine's FrameInput, and the frame shown with Present. Without a display (CI, the
// screenshot tool) a hidden window uses SDL's offscreen driver, which draws on EGL.
#include <memory>
#include <string>

#include "platform/core/Vector.h"
#include "platform/input/FrameInput.h"
#include "platform/window/DeviceInput.h"
#include "platform/window/FramePacer.h"

struct SDL_Window;

namespace quarry {

struct WindowOptions {
    std::string title = "Quarry";
    /// Size in pixels (clamped to 1..Screen::kMaxSide).
    int width = 1280;
    int height = 720;
    /// No visible window: draws as usual, for screenshots and tests. Picks SDL's
    /// offscreen driver by itself when there is no display.
    bool hidden = false;
    /// Always SDL's offscreen driver (no X server or compositor is touched).
    bool offscreen = false;
    bool fullscreen = false;
    bool resizable = true;
    /// Wait for the display's refresh in Present.
    bool vsync = true;
};

class Window {
public:
    /// Opens the window and makes its GL context current. Null with `error` set when SDL,
    /// the window or an OpenGL 3.3 core context cannot be had; nothing is left open then.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every waiting event and writes the frame's input into `out`. False once the
    /// player has asked to close the window. Keeps Screen's size equal to the drawing area.
    bool PollEvents(FrameInput& out);
    /// Relative mouse look while playing (pointer hidden and held), a free pointer in menus.
    /// False when the video driver cannot hold the pointer (the offscreen driver).
    bool SetRelativeMouse(bool on);
    bool relativeMouse() const { return relativeMouse_; }
    /// Shows the frame drawn since the last call; a visible window waits first so that it
    /// never runs faster than the game's target frame rate (Time::targetFrameRate).
    void Present();
    /// The drawing area in pixels.
    Vector2 size() const;
    int pixelWidth() const;
    int pixelHeight() const;
    bool SetVSync(bool on);
    bool SetFullscreen(bool on);
    /// Fullscreen in the display mode `width` x `height`, or a window of that size. A mode
    /// the display does not have gives fullscreen at the desktop's size; a window larger
    /// than the desktop shrinks to fit, keeping its shape. Either fallback is logged.
    /// False when SDL refused the change.
    bool SetDisplayMode(bool fullscreen, int width, int height);
    void SetTitle(const std::string& title);
    /// SDL's name for the video driver in use ("x11", "wayland", "offscreen").
    const std::string& videoDriver() const { return driver_; }
    /// The GL renderer and version strings, for the log and for skip messages.
    const std::string& glDescription() const { return glDescription_; }
    /// The driver's own name for its renderer (GL_RENDERER): "llvmpipe (LLVM 15.0.6, 256 bits)", ...
    const std::string& glRenderer() const { return glRenderer_; }
    /// The device events come through, for tests that feed their own.
    DeviceInput& devices() { return devices_; }
    SDL_Window* sdlWindow() const { return window_.get(); }

private:
    /// Starts SDL's video, event and game-controller parts; stops them when destroyed.
    struct SdlVideo {
        bool started = false;
        ~SdlVideo();
    };
    Window() = default;
    void updateSurface();

    // Declared in start-up order, so they are torn down context first, SDL last.
    SdlVideo sdl_;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_{nullptr, nullptr};
    std::unique_ptr<void, void (*)(void*)> context_{nullptr, nullptr};
    bool relativeMouse_ = false;
    bool hidden_ = false;
    FramePacer pacer_;
    std::string driver_;
    std::string glDescription_;
    std::string glRenderer_;
    DeviceInput devices_;
};

}  // namespace quarry
