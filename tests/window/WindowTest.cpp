// The window itself: opening without a display, events in, close requests, size.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/DisplaySession.h"
#include "platform/window/FramePacer.h"
#include "platform/window/Window.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

class WindowTest : public EngineTest {
protected:
    // A skip raised in SetUp keeps the test body from running, so each test in this fixture can
    // use window without a null check. On a machine that cannot give an OpenGL window, these tests
    // are skipped, not failed.
    void SetUp() override {
        WindowOptions o;
        o.width = 200;
        o.height = 120;
        o.hidden = true;
        std::string error;
        window = Window::Open(o, &error);
        if (!window) GTEST_SKIP() << "no OpenGL window: " << error;
    }
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, OpensWithAGlContextAndSetsTheScreenSize) {
    EXPECT_EQ(window->size(), (Vector2{200, 120}));
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 120);
    EXPECT_FALSE(window->glDescription().empty());
    FrameInput f;
    EXPECT_TRUE(window->PollEvents(f));
}

TEST_F(WindowTest, KeyEventsReachTheFrameAndAQuitEndsTheLoop) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means it was filtered out and a
    // negative value is an error. The assert stops here because the key check below would mean
    // nothing without a queued event.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    FrameInput f;
    ASSERT_TRUE(window->PollEvents(f));
    EXPECT_TRUE(f.key(KeyCode::Space));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PollEvents(f));
}

TEST_F(WindowTest, RelativeMouseModeIsAskedForAndReleasedSafely) {
    // Either answer is accepted, since a video driver may refuse relative mode. What must hold is
    // that the returned value and relativeMouse() agree.
    bool held = window->SetRelativeMouse(true);
    EXPECT_EQ(window->relativeMouse(), held) << "the offscreen driver may refuse; the state says so";
    EXPECT_TRUE(window->SetRelativeMouse(false));
    EXPECT_FALSE(window->relativeMouse());
}

TEST(FramePacing, FramesAreNeverShownFasterThanTheTargetAndLateOnesDoNotBunchUp) {
    using namespace std::chrono_literals;
    FramePacer pacer;
    const auto t0 = FramePacer::Clock::time_point{} + 10s;
    // The cast drops the fraction of a tick: on a nanosecond clock 1/60 s becomes 16,666,666 ns.
    // The checks below compare time points exactly, so the expected period has to be a whole
    // number of clock ticks.
    const auto period = std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    EXPECT_EQ(pacer.ShowAt(t0, 60), t0) << "the first frame goes at once";
    EXPECT_EQ(pacer.ShowAt(t0 + 1ms, 60), t0 + period) << "a fast frame waits out its period";
    EXPECT_EQ(pacer.ShowAt(t0 + 100ms, 60), t0 + 100ms) << "a late frame goes at once";
    // The previous frame was late and went at 100 ms, so this one is due at about 116.7 ms.
    // Counting on from the old schedule (16.7, 33.3, 50 ms) would find it overdue and show it at
    // once, bunching the frames.
    EXPECT_EQ(pacer.ShowAt(t0 + 101ms, 60), t0 + 100ms + period) << "and the next counts from it";
    EXPECT_EQ(pacer.ShowAt(t0 + 102ms, 0), t0 + 102ms) << "no target: no wait";
}

TEST(WindowOpen, AVisibleWindowKeepsTheTargetFrameRate) {
    WindowOptions o;
    o.width = 64;
    o.height = 64;
    o.offscreen = true;  // visible as far as the window knows, on no display
    std::string error;
    auto window = Window::Open(o, &error);
    if (!window) GTEST_SKIP() << "no OpenGL window: " << error;
    Time::SetTargetFrameRate(30);
    // With vsync off, the wait measured here comes from the target frame rate and not from a
    // display's refresh.
    window->SetVSync(false);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) window->Present();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The target is static state shared through Time, so it is put back before the check and does
    // not slow later tests.
    Time::SetTargetFrameRate(-1);
    // The first frame does not wait, so four frames hold three waits: 3/30 s is 0.1 s, less 2 ms
    // of tolerance. There is no upper bound, because a busy machine may take longer.
    EXPECT_GE(seconds, 3.0 / 30 - 0.002) << "four frames at 30 per second span at least three periods";
}

TEST(WindowOpen, ADisplaySessionDrawsTheEngineUntilItCloses) {
    // Declared before the session so that it is destroyed after it, and can still run a frame once
    // the session is gone.
    Engine engine;
    DisplayOptions o;
    o.window.width = 96;
    o.window.height = 64;
    o.window.hidden = true;
    std::string error;
    auto session = DisplaySession::Open(o, &error);
    if (!session) GTEST_SKIP() << "no OpenGL window: " << error;
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(session->renderer().framesDrawn(), 1);
    EXPECT_EQ(RenderSystem::Get().backend(), &session->renderer());
    FrameInput f;
    EXPECT_TRUE(session->PollEvents(f));
    session->Present();
    session.reset();
    EXPECT_EQ(RenderSystem::Get().backend(), nullptr) << "headless again, nothing dangling";
    engine.RunFrame(1.0 / 60.0);
}

TEST(WindowOpen, ASecondWindowAfterTheFirstClosesWorks) {
    // Each window is local to the loop body, so the first is destroyed before the second is
    // opened.
    for (int i = 0; i < 2; ++i) {
        WindowOptions o;
        o.width = 64;
        o.height = 64;
        o.hidden = true;
        std::string error;
        auto w = Window::Open(o, &error);
        if (!w) GTEST_SKIP() << "no OpenGL window: " << error;
        w->Present();
    }
}

}  // namespace
}  // namespace quarry
