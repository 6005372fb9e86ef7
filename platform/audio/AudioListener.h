#pragma once
// The ears of the scene (on the main camera), and the global audio controls: the master
// volume every source is scaled by, and a pause that holds every source. Both are static:
// they belong to the program, not to a scene, and survive scene loads.
#include "platform/core/Component.h"

namespace quarry {

class AudioListener final : public Component {
public:
    /// Master volume, 0 to 1.
    static float volume();
    /// Values are clamped to 0 to 1; a non-finite value is refused with one log line.
    static void SetVolume(float v);
    /// Every source is held while paused (positions do not move).
    static bool pause();
    static void SetPause(bool on);
};

}  // namespace quarry
