// From a fresh data folder into level 1 without a pointer: frames made by the device layer
// from keyboard events, or from a pad (SDL's virtual joystick), recorded and replayed
// through the game's own run. The replay reaches the hunt, closes the briefing, and play
// begins with the view the briefing left.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "content/run/Game.h"
#include "content/run/GameOptions.h"
#include "platform/core/Statics.h"
#include "platform/input/InputRecorder.h"
#include "platform/window/DeviceInput.h"
#include "tests/support/ScratchDir.h"

namespace quarry {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Frames as the window's device layer makes them from SDL's events.
class DeviceFrames {
public:
    std::vector<FrameInput> frames;
    DeviceInput device;

    void wait(int n) {
        for (int i = 0; i < n; ++i) {
            pump();
            frames.push_back(device.TakeFrame());
        }
    }
    /// A key pressed for two frames, then a second to see what it did.
    void key(SDL_Scancode code, int after = 60) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        device.HandleEvent(e);
        wait(2);
        e.type = SDL_KEYUP;
        device.HandleEvent(e);
        wait(after);
    }
    /// A pad button likewise, through the virtual joystick's own events.
    void button(SDL_GameControllerButton b, int after = 60) {
        SDL_JoystickSetVirtualButton(pad_, b, 1);
        wait(2);
        SDL_JoystickSetVirtualButton(pad_, b, 0);
        wait(after);
    }
    /// The pad's left stick pushed (down or right) and back to rest.
    void stickDown(int after = 60) { stick(SDL_CONTROLLER_AXIS_LEFTY, after); }
    void stickRight(int after = 60) { stick(SDL_CONTROLLER_AXIS_LEFTX, after); }
    void stick(SDL_GameControllerAxis axis, int after) {
        SDL_JoystickSetVirtualAxis(pad_, axis, 32767);
        wait(2);
        SDL_JoystickSetVirtualAxis(pad_, axis, 0);
        wait(after);
    }
    bool attachPad(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            error = SDL_GetError();
            return false;
        }
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) {
            error = SDL_GetError();
            return false;
        }
        index_ = index;
        pad_ = SDL_JoystickOpen(index);
        if (!pad_) error = SDL_GetError();
        return pad_ != nullptr;
    }
    ~DeviceFrames() {
        if (pad_) SDL_JoystickClose(pad_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        if (index_ >= 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

private:
    void pump() {
        if (!pad_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) device.HandleEvent(e);
    }
    SDL_Joystick* pad_ = nullptr;
    int index_ = -1;
};

struct RunResult {
    int code = 0;
    std::string out, log;
};

/// Saves the frames as a recording and replays it through the game's run, headless, on a
/// fresh data folder.
RunResult Replay(const std::vector<FrameInput>& frames, const testing::ScratchDir& dir) {
    InputRecorder recorder;
    recorder.SetMetadata("seed", "1");
    recorder.SetMetadata("level", "0");
    recorder.SetMetadata("rifle", "1");
    recorder.SetMetadata("campaign", "0");
    recorder.SetMetadata("online", "0");
    for (const FrameInput& f : frames) recorder.Record(f, kFrame);
    std::string error;
    EXPECT_TRUE(recorder.Save(dir / "run.rec", &error)) << error;

    GameOptions options;
    options.headless = true;
    options.replayFile = (dir / "run.rec").string();
    options.dataDir = (dir / "data").string();
    RunResult r;
    ::testing::internal::CaptureStdout();
    r.code = RunGame(options);
    r.out = ::testing::internal::GetCapturedStdout();
    SharedStatics::ResetAll();
    std::ifstream log(dir / "data" / "quarry.log");
    std::stringstream text;
    text << log.rdbuf();
    r.log = text.str();
    return r;
}

/// The yaw and pitch logged at `moment`.
std::string ViewAt(const std::string& log, const std::string& moment) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex(moment + ": (yaw [-0-9.]+ pitch [-0-9.]+)"))) return "(none)";
    return m[1];
}

void ExpectIntoLevelOne(const RunResult& r) {
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("in scene \"_Gameplay\""), std::string::npos) << r.out;
    EXPECT_NE(ViewAt(r.log, "briefing closed"), "(none)") << r.log;
    EXPECT_EQ(ViewAt(r.log, "play begins"), ViewAt(r.log, "briefing closed"))
        << "play begins with the view the briefing left";
}

TEST(DeviceReplayTest, TheKeyboardAloneGetsFromTheMenuIntoLevelOneAndPastTheBriefing) {
    testing::ScratchDir dir("quarry-keys");
    DeviceFrames keys;
    keys.wait(120);                  // the boot scene and the menu's first frames
    keys.key(SDL_SCANCODE_DOWN);     // the focus comes on at the first widget: PLAY
    keys.key(SDL_SCANCODE_RETURN);   // PLAY: the weapon panel
    keys.key(SDL_SCANCODE_TAB);      // the focus onto the panel's first widget: BACK
    keys.key(SDL_SCANCODE_DOWN);     // the rifle card's "<"
    keys.key(SDL_SCANCODE_RIGHT);    // SELECT
    keys.key(SDL_SCANCODE_RETURN);   // the level panel
    keys.key(SDL_SCANCODE_TAB);      // level 1
    keys.key(SDL_SCANCODE_RETURN);
    keys.key(SDL_SCANCODE_RIGHT);    // HUNT!
    keys.key(SDL_SCANCODE_RETURN, 1500);  // the loading screen, the hunt, the briefing typed
    keys.key(SDL_SCANCODE_RETURN, 120);   // closes the briefing
    ExpectIntoLevelOne(Replay(keys.frames, dir));
}

TEST(DeviceReplayTest, APadAloneGetsFromTheMenuIntoLevelOneAndPastTheBriefing) {
    testing::ScratchDir dir("quarry-pad");
    DeviceFrames pad;
    std::string error;
    if (!pad.attachPad(error)) GTEST_SKIP() << "no virtual pad: " << error;
    pad.wait(120);
    ASSERT_EQ(pad.device.gamepadCount(), 1) << "the virtual pad is open as a game controller";
    pad.stickDown();                                      // the focus comes on: PLAY
    pad.button(SDL_CONTROLLER_BUTTON_A);                  // the weapon panel
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);          // BACK, the panel's first widget
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);          // the rifle card's "<"
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);         // SELECT
    pad.button(SDL_CONTROLLER_BUTTON_A);                  // the level panel
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);          // level 1
    pad.button(SDL_CONTROLLER_BUTTON_A);
    pad.stickRight();                                     // HUNT!
    pad.button(SDL_CONTROLLER_BUTTON_A, 1500);            // the loading screen, the hunt, the briefing
    pad.button(SDL_CONTROLLER_BUTTON_A, 120);             // closes the briefing
    ExpectIntoLevelOne(Replay(pad.frames, dir));
}

}  // namespace
}  // namespace quarry
