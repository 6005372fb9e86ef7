#pragma once
// The size of the game's drawing area in pixels. The window layer sets it when the
// window opens or resizes; headless runs keep the 1280x720 default.
namespace quarry {

struct Screen {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    /// Largest side accepted (bigger values are a configuration fault, not a screen).
    static constexpr int kMaxSide = 16384;

    /// Width in pixels.
    static int width();
    /// Height in pixels.
    static int height();
    /// Sets the drawing area; sizes outside 1..kMaxSide are refused with one log line.
    static bool SetResolution(int width, int height);
    /// Back to 1280x720 (also done by SharedStatics::ResetAll between tests).
    static void Reset();
};

}  // namespace quarry
