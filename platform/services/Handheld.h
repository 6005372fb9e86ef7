#pragma once
// The device's vibration motor. A desktop has none, so a request is counted (tests and
// the run's end read the count) and otherwise does nothing.
#include "platform/core/Statics.h"

namespace quarry {

struct Handheld {
    /// Asks the device to vibrate once.
    static void Vibrate() { ++vibrations_; }
    /// Vibrations asked for since the program started (or the statics were reset).
    static int vibrations() { return vibrations_; }

private:
    static inline int vibrations_ = 0;
    QUARRY_STATICS_RESET(Handheld, [] { vibrations_ = 0; });
};

}  // namespace quarry
