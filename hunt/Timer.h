#pragma once
// The hunt's countdown display; raises the time-over flag once the fade has reached 0.7.
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

namespace quarry {

class Timer final : public Component {
public:
    /// Seconds left; set by the level manager from the level plan.
    static inline float timeLeft = 0;
    /// Time has run out and the fade to black has reached 0.7.
    static inline bool timeOver = false;

    QUARRY_STATICS_RESET(Timer, [] { timeLeft = 0; timeOver = false; });
};

}  // namespace quarry
