#pragma once
// Holds a visible window to the game's target frame rate: a frame is never shown sooner
// than one period after the one before (the display's refresh may hold it longer). A late
// frame is shown at once and the next period counts from it, so frames never bunch up to
// catch up.
#include <algorithm>
#include <chrono>

namespace quarry {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// The moment the frame presented `now` may be shown, for a target of `fps` frames per
    /// second (0 or less: no target, shown at once).
    Clock::time_point ShowAt(Clock::time_point now, int fps) {
        if (fps <= 0 || !started_) {
            started_ = fps > 0;
            last_ = now;
            return now;
        }
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        last_ = std::max(last_ + period, now);
        return last_;
    }

private:
    bool started_ = false;
    Clock::time_point last_{};
};

}  // namespace quarry
