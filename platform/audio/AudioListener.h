#pragma once
// The ears of the scene (on the main camera), and the global audio controls: the master
// volume every source is scaled by, the player's volume settings, and a pause that holds
// every source. All are static: they belong to the program, not to a scene, and survive
// scene loads.
#include "platform/audio/SoundGroup.h"
#include "platform/core/Component.h"

namespace quarry {

class AudioListener final : public Component {
public:
    /// Master volume, 0 to 1.
    static float volume();
    /// Values are clamped to 0 to 1; a non-finite value is refused with one log line.
    static void SetVolume(float v);
    /// The player's own volume, 0 to 1, applied on top of volume() (which the game's
    /// music switch turns on and off). Clamped; non-finite values are refused with a log line.
    static float settingsVolume();
    static void SetSettingsVolume(float v);
    /// The player's volume of one group of sounds, 0 to 1, on top of the two above.
    static float groupVolume(SoundGroup group);
    static void SetGroupVolume(SoundGroup group, float v);
    /// What a source of `group` is scaled by: volume() x settingsVolume() x groupVolume().
    static float gain(SoundGroup group);
    /// Every source is held while paused (positions do not move).
    static bool pause();
    static void SetPause(bool on);
};

}  // namespace quarry
