#pragma once
// The hunt's countdown display; raises the time-over flag once the fade has reached 0.7.
// It runs only while its object is active (from the end of the briefing) and on game time.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/core/Statics.h"
#include "platform/ui/Text.h"

namespace quarry {

class Timer final : public Component {
public:
    /// Seconds left below which the clock's warning animation runs.
    static constexpr float kWarningSeconds = 10.0f;

    /// Seconds left; set by the level manager from the level plan.
    static inline float timeLeft = 0;
    /// The clock's warning animation, switched on below 10 seconds.
    Ref<Animator> clockAnim;
    /// Displayed seconds (0 to 59) and minutes.
    float sec = 0, min = 0;
    /// Tenths of a second; not displayed.
    float fraction = 0;
    /// The display; found on this object at start.
    Ref<Text> txt;
    /// Time has run out and the fade to black has reached 0.7.
    static inline bool timeOver = false;

    QUARRY_STATICS_RESET(Timer, [] { timeLeft = 0; timeOver = false; });

    void Start() override;
    void Update() override;

    /// Whole seconds shown for `secondsLeft`: rounded half away from zero; 0 for anything
    /// not above 0 (or not a number).
    static long DisplayedSeconds(float secondsLeft);
    /// "mm:ss" for `secondsLeft`, the seconds carried into the minutes (119.7 -> "02:00").
    static std::string ClockText(float secondsLeft);

private:
    void show(const std::string& text);
    ReportOnce reported_;
};

}  // namespace quarry
