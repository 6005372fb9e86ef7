#pragma once
// The engine clock. Game time is scaled by the time scale; the fixed physics step
// accumulates scaled time, so a time scale of 0 runs no fixed steps at all.
#include <cstdint>

namespace quarry {

struct Time {
    /// Scaled seconds since the last frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since start (the fixed clock inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static std::int64_t frameCount();

    static float timeScale();
    /// Negative or non-finite values are refused with one log line.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    /// Values not above zero or non-finite are refused with one log line.
    static void SetFixedDeltaTime(float step);
    static float fixedTime();
    static float fixedUnscaledDeltaTime();
    static bool inFixedTimeStep();
    /// Longest frame the game clock accepts; longer frames are cut to it.
    static float maximumDeltaTime();

    /// Frames per second the window loop aims for (-1: as fast as the display allows).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

namespace detail {
/// The clock's state; owned by the engine, reset with it.
struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0, levelLoadTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};
TimeState& Clock();
}  // namespace detail

}  // namespace quarry
