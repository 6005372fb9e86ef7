/*
 * Brings up SDL, the window and the GL context in that order, handing each to an owning member
 * once it exists, so an early return from Open undoes just what was started. Each frame,
 * PollEvents drains SDL's queue into the device input, and Present paces and swaps. Resizes and
 * mode changes go through updateSurface, which gives the new size to both the input devices and
 * the global Screen, so that pointer positions and rendering work from the same surface.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/window/DriverPin.h"

namespace quarry {
namespace {

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

void fail(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// Needs a current GL context. glGetString may return null, which must not reach the std::string
// constructor, hence the "?".
std::string glString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
}

}  // namespace

// SDL counts subsystem starts, so the flags here must match those given to SDL_InitSubSystem in
// Open. Without `started`, a failed start would be undone as if it had worked.
Window::SdlVideo::~SdlVideo() {
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    std::unique_ptr<Window> w(new Window());

    // A hidden window with no display to show it on draws offscreen on EGL rather than
    // failing over every other driver SDL knows first.
    bool noDisplay = !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY");
    // With hidden set and all three variables unset this is true; naming a driver in
    // SDL_VIDEODRIVER leaves the choice to SDL unless options.offscreen is set.
    bool offscreen = options.offscreen || (options.hidden && noDisplay && !envSet("SDL_VIDEODRIVER"));
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The game reads fingers as touches; SDL's pretend mouse events from them are dropped anyway.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    // Hints are process-wide and outlive this window, so the driver hint is dropped once the start
    // has used it; a later window then picks its driver afresh.
    if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        fail(error, Concat("cannot start SDL video: ", SDL_GetError()));
        return nullptr;
    }
    w->sdl_.started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    w->driver_ = driver ? driver : "?";

    // These attributes are global to SDL and must be set before SDL_CreateWindow, because the
    // window's pixel format is chosen from them. The reset clears whatever earlier GL code asked
    // for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int width = std::clamp(options.width, 1, Screen::kMaxSide);
    int height = std::clamp(options.height, 1, Screen::kMaxSide);
    // With high DPI allowed, the drawing area can have more pixels than the window's nominal size:
    // at a scale of 2, a 1280x720 window draws 2560x1440. That is why updateSurface asks for both
    // sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* raw = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, flags);
    if (!raw) {
        fail(error, Concat("cannot open a ", width, "x", height, " window (video driver ", w->driver_,
                           "): ", SDL_GetError()));
        return nullptr;
    }
    // Owned from here on, so each later return closes the window without a call of its own.
    w->window_ = {raw, SDL_DestroyWindow};

    SDL_GLContext ctx = SDL_GL_CreateContext(raw);
    if (!ctx) {
        fail(error, Concat("no OpenGL 3.3 core context (video driver ", w->driver_, "): ", SDL_GetError()));
        return nullptr;
    }
    w->context_ = {ctx, SDL_GL_DeleteContext};
    if (SDL_GL_MakeCurrent(raw, ctx) != 0) {
        fail(error, Concat("cannot use the OpenGL context: ", SDL_GetError()));
        return nullptr;
    }
    // The driver stays mapped to the end, so its static data never reads as leaked.
    PinGraphicsDrivers();
    // Epoxy can only answer with the context current. It gives ten times the major version plus
    // the minor, so 3.3 is 33; the second test turns away OpenGL ES.
    int version = epoxy_gl_version();
    if (version < 33 || epoxy_is_desktop_gl() == 0) {
        fail(error, Concat("OpenGL 3.3 core is needed; the driver gives ", glString(GL_VERSION)));
        return nullptr;
    }
    w->glRenderer_ = glString(GL_RENDERER);
    w->glDescription_ = w->glRenderer_ + " / OpenGL " + glString(GL_VERSION);
    // SDL can end up on the offscreen driver without Open asking for it. Only a caller who
    // expected a visible window is warned.
    if (!offscreen && w->driver_ == "offscreen" && !options.hidden)
        Debug::LogWarning("no display: the window draws offscreen and is not visible");

    // The result is ignored on purpose: a driver that refuses a swap interval still gives a usable
    // window, and FramePacer limits a visible one anyway.
    w->SetVSync(options.vsync);
    w->hidden_ = options.hidden;
    // Sets Screen and the devices before the first frame, without waiting for a size event.
    w->updateSurface();
    return w;
}

// Runs before the members are destroyed, so SDL is still up when the pointer is released.
Window::~Window() {
    if (relativeMouse_) SDL_SetRelativeMouseMode(SDL_FALSE);
}

// The devices get the sizes as SDL reports them; only Screen's copy is clamped, so it stays at 1
// or more even if the drawing area is reported as 0.
void Window::updateSurface() {
    SurfaceSize s;
    SDL_GetWindowSize(window_.get(), &s.windowWidth, &s.windowHeight);
    SDL_GL_GetDrawableSize(window_.get(), &s.pixelWidth, &s.pixelHeight);
    devices_.SetSurface(s);
    Screen::SetResolution(std::clamp(s.pixelWidth, 1, Screen::kMaxSide), std::clamp(s.pixelHeight, 1, Screen::kMaxSide));
}

// A close request does not end the loop: the queue is still drained and `out` filled on the call
// that returns false.
bool Window::PollEvents(FrameInput& out) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            // Done before HandleEvent, so this event and those after it in the queue are handled
            // with the new size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSurface();
        }
        devices_.HandleEvent(e);
    }
    out = devices_.TakeFrame();
    return open;
}

// Repeating the current state does nothing and succeeds. A refusal to turn the mode off is still
// recorded as off and returns true; only a refused capture is reported.
bool Window::SetRelativeMouse(bool on) {
    if (on == relativeMouse_) return true;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) {
        if (on) return false;  // the driver cannot hold the pointer: it stays free
    }
    relativeMouse_ = on;
    return true;
}

// The wait comes before the swap, since the swap is what shows the frame. The target rate is read
// on each call, so a change takes effect at the next frame. At 50 fps, a frame ready 5 ms after
// the last was shown waits 15 ms more.
void Window::Present() {
    // Hidden windows (screenshots, tests) draw as fast as they can.
    if (!hidden_) std::this_thread::sleep_until(pacer_.ShowAt(FramePacer::Clock::now(), Time::targetFrameRate()));
    SDL_GL_SwapWindow(window_.get());
}

Vector2 Window::size() const { return {static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())}; }

// Asks SDL each time instead of keeping a copy. The floor of 1 lets callers divide by the result.
int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    return std::max(1, w);
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    return std::max(1, h);
}

// The interval belongs to the current GL context, so Open calls this only after making its own
// current. An interval of -1 fails where adaptive sync is unsupported, and plain sync is tried
// next.
bool Window::SetVSync(bool on) {
    // Adaptive sync first (a late frame tears instead of waiting a whole refresh).
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

bool Window::SetFullscreen(bool on) {
    bool ok = SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    // Refreshed at once, even after a refusal, so Screen does not lag until the next PollEvents.
    updateSurface();
    return ok;
}

bool Window::SetDisplayMode(bool fullscreen, int width, int height) {
    SDL_Window* w = window_.get();
    width = std::clamp(width, 1, Screen::kMaxSide);
    height = std::clamp(height, 1, Screen::kMaxSide);
    // SDL gives a negative index on error; the first display is used then.
    int display = std::max(0, SDL_GetWindowDisplayIndex(w));
    bool ok = true;
    if (fullscreen) {
        SDL_DisplayMode want{};
        want.w = width;
        want.h = height;
        SDL_DisplayMode got{};
        // SDL may return a larger mode than the one asked for, so the size must match exactly. The
        // zeroed format and refresh rate in `want` leave those to SDL.
        if (SDL_GetClosestDisplayMode(display, &want, &got) && got.w == width && got.h == height) {
            // The mode is set first because entering real fullscreen switches the display to it.
            ok = SDL_SetWindowDisplayMode(w, &got) == 0 && SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) == 0;
        } else {
            Debug::LogWarning(Concat("window: the display has no ", width, "x", height,
                                     " mode; fullscreen at the desktop size instead"));
            ok = SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
        }
    } else {
        // Leaves fullscreen before sizing, so that the size and position below apply to an
        // ordinary window.
        ok = SDL_SetWindowFullscreen(w, 0) == 0;
        SDL_Rect usable{};
        // The offscreen driver's pretend display has no real bounds to respect.
        if (driver_ != "offscreen" && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 &&
            usable.h > 0 && (width > usable.w || height > usable.h)) {
            // The smaller ratio makes both sides fit: 1600x1200 on a usable 1600x900 gives min(1,
            // 0.75), so 1200x900.
            float scale = std::min(static_cast<float>(usable.w) / static_cast<float>(width),
                                   static_cast<float>(usable.h) / static_cast<float>(height));
            int fitW = std::max(1, static_cast<int>(static_cast<float>(width) * scale));
            int fitH = std::max(1, static_cast<int>(static_cast<float>(height) * scale));
            Debug::LogWarning(Concat("window: ", width, "x", height, " does not fit the display (", usable.w, "x",
                                     usable.h, "); using ", fitW, "x", fitH));
            width = fitW;
            height = fitH;
        }
        SDL_SetWindowSize(w, width, height);
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    if (!ok) Debug::LogWarning(Concat("window: cannot change the display mode: ", SDL_GetError()));
    updateSurface();
    return ok;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_.get(), title.c_str()); }

}  // namespace quarry
