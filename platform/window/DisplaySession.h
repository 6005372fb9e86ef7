#pragma once
// Everything a windowed run needs, opened in one call: the window with its GL context,
// the renderer attached to the running engine, and sound through the audio system's SDL
// device (silence, with one warning, when there is no sound card). Headless runs make
// none of this and keep the engine's headless rendering and silent audio.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/input/FrameInput.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"

namespace quarry {

struct DisplayOptions {
    WindowOptions window;
    GlRendererOptions renderer;
    /// Open the sound card.
    bool sound = true;
};

class DisplaySession {
public:
    /// Opens the window and renderer for the running engine (Engine::current()). Null with
    /// `error` set when no window or GL context can be had; nothing stays open then.
    static std::unique_ptr<DisplaySession> Open(const DisplayOptions& options, std::string* error);
    /// Detaches the renderer and closes the sound device, if the engine is still there.
    ~DisplaySession();
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    /// See Window::PollEvents: false once the player has closed the window.
    bool PollEvents(FrameInput& out) { return window_->PollEvents(out); }
    /// Shows the frame the engine drew last.
    void Present() { window_->Present(); }
    /// Writes the last frame as a PNG (call between the frame and Present, or at any time
    /// with `renderer.offscreenFrame`).
    bool Screenshot(const std::filesystem::path& path, std::string* error) const {
        return renderer_->Screenshot(path, error);
    }

    Window& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    bool soundOpen() const { return soundOpen_; }

private:
    DisplaySession() = default;

    // The renderer's GL objects go before the window's context.
    std::unique_ptr<Window> window_;
    std::shared_ptr<GlRenderer> renderer_;
    bool soundOpen_ = false;
};

}  // namespace quarry
