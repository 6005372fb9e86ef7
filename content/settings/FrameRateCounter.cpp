/*
 * Sums unscaled frame times and takes an average once a window fills; drawing only reads the last
 * average.
 */
#include "content/settings/FrameRateCounter.h"

#include <cmath>
#include <string>

#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/GUI.h"

namespace quarry {

QUARRY_SHARED_STATICS(FrameRateCounter, [] { FrameRateCounter::shown = false; });

void FrameRateCounter::Update() {
    float dt = Time::unscaledDeltaTime();
    // A NaN added to elapsed_ would keep the window from ever closing.
    if (!std::isfinite(dt) || dt <= 0) return;
    elapsed_ += dt;
    ++frames_;
    if (elapsed_ >= kWindowSeconds) {
        // Divides by the time really elapsed, which can overshoot the window: 31 frames in 0.51 s
        // give 60.8, drawn as 61.
        fps_ = static_cast<float>(frames_) / elapsed_;
        elapsed_ = 0;
        frames_ = 0;
    }
}

void FrameRateCounter::OnGUI() {
    if (!shown) return;
    constexpr float kWidth = 120, kHeight = 30, kMargin = 8;
    const float x = static_cast<float>(Screen::width()) - kWidth - kMargin;
    GUI::skin.box.fontSize = 18;
    GUI::skin.box.alignment = TextAnchor::MiddleCenter;
    GUI::Box({x, kMargin, kWidth, kHeight}, std::to_string(static_cast<int>(std::lround(fps_))) + " fps");
}

}  // namespace quarry
