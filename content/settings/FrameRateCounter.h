#pragma once
// A small frame-rate counter in the top-right corner of the screen, shown while the
// player's "show frame rate" setting is on. It counts frames against real time over
// half-second windows, so the number is steady enough to read.
#include "platform/core/Component.h"

namespace quarry {

class FrameRateCounter final : public Component {
public:
    /// The player's setting (program-wide; the settings applier writes it).
    static inline bool shown = false;
    /// Seconds of real time each reading covers.
    static constexpr float kWindowSeconds = 0.5f;

    void Update() override;
    void OnGUI() override;

    /// Frames per second of the last complete window (0 before the first one).
    float framesPerSecond() const { return fps_; }

private:
    float elapsed_ = 0;
    int frames_ = 0;
    float fps_ = 0;
};

}  // namespace quarry
