#include "hunt/Timer.h"

#include <cmath>
#include <cstdio>

#include "hunt/SceneFadeInOut.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace quarry {

namespace {
/// Far beyond any countdown; keeps the conversion to an integer defined.
constexpr float kLongestShown = 1.0e7f;
}  // namespace

long Timer::DisplayedSeconds(float secondsLeft) {
    if (!(secondsLeft > 0)) return 0;
    return std::lround(std::fmin(secondsLeft, kLongestShown));
}

std::string Timer::ClockText(float secondsLeft) {
    // Rounding the whole time before splitting it carries 59.5 s and more into the next minute.
    long total = DisplayedSeconds(secondsLeft);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld", total / 60, total % 60);
    return buffer;
}

void Timer::Start() {
    txt = GetComponent<Text>();
    if (!txt) Debug::LogError("Timer on '" + gameObject().name + "': no Text on its object; the countdown is not shown");
    timeOver = false;
}

void Timer::show(const std::string& text) {
    if (Text* label = txt.get()) label->text = text;
}

void Timer::Update() {
    if (timeLeft > 0) {
        timeLeft -= Time::deltaTime();
        if (timeLeft > 0) {
            long total = DisplayedSeconds(timeLeft);
            min = static_cast<float>(total / 60);
            sec = static_cast<float>(total % 60);
            fraction = std::fmod(timeLeft * 10.0f, 10.0f);
            show(ClockText(timeLeft));
            if (timeLeft < kWarningSeconds && clockAnim && !clockAnim->enabled()) clockAnim->SetEnabled(true);
            return;
        }
    }
    // Out of time, from the very frame it runs out: the display never reads below zero.
    timeLeft = 0;
    min = sec = fraction = 0;
    show("00:00");
    SceneFadeInOut* overlay = SceneFadeInOut::InScene();
    if (!overlay) {
        reported_.Error("Timer: no fade overlay (SceneFadeInOut) in the scene; time over is never raised");
        return;
    }
    overlay->sceneStarting = false;
    if (overlay->readyForEndPanel()) timeOver = true;
}

}  // namespace quarry
