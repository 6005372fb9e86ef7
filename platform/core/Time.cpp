/*
 * Answers time queries from one shared TimeState and checks the settings written to it. While
 * inFixedStep is set, the delta and current-time getters switch to the fixed-step values, so the
 * same game code works in both kinds of update. The unscaled clock and the level-load time ignore
 * that switch.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Log.h"

namespace quarry {
namespace detail {
TimeState& Clock() {
    static TimeState state;
    return state;
}
}  // namespace detail

using detail::Clock;

float Time::deltaTime() {
    const auto& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    const auto& c = Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.unscaledDeltaTime;
}
float Time::time() {
    const auto& c = Clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
// Prefer this to time() in long runs: from 131072 seconds on, neighbouring floats are 1/64 second
// apart.
double Time::timeAsDouble() {
    const auto& c = Clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Clock().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(Clock().time - Clock().levelLoadTime); }
std::int64_t Time::frameCount() { return Clock().frameCount; }
float Time::timeScale() { return Clock().timeScale; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
float Time::fixedUnscaledDeltaTime() {
    const auto& c = Clock();
    // A step of 0.02 at time scale 0.5 spans 0.04 real seconds. At scale 0 the plain step is
    // returned, which avoids dividing by zero.
    return c.timeScale > 0 ? c.fixedDeltaTime / c.timeScale : c.fixedDeltaTime;
}
bool Time::inFixedTimeStep() { return Clock().inFixedStep; }
float Time::maximumDeltaTime() { return Clock().maximumDeltaTime; }
int Time::targetFrameRate() { return Clock().targetFrameRate; }

void Time::SetTimeScale(float scale) {
    // The isfinite test also stops NaN, which would pass the comparison with 0.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Debug::LogError(Concat("time scale ", scale, " refused: it must be a finite value of at least 0"));
        return;
    }
    Clock().timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0.0f) {
        Debug::LogError(Concat("fixed time step ", step, " refused: it must be a finite value above 0"));
        return;
    }
    // Very small steps would make one frame run thousands of physics steps.
    Clock().fixedDeltaTime = step < 0.0001f ? 0.0001f : step;
}

// Zero and negative rates are all stored as -1.
void Time::SetTargetFrameRate(int fps) { Clock().targetFrameRate = fps <= 0 ? -1 : fps; }

}  // namespace quarry
