#pragma once
// A component that plays clips on its object: one main clip (Play, loop, pause, time) and
// any number of overlapping one-shots (PlayOneShot). The mixer advances it by real frame
// time times its pitch, so sounds keep playing while the game is paused at time scale 0
// unless paused explicitly (Pause, or AudioListener::SetPause).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundGroup.h"
#include "platform/core/Component.h"
#include "platform/core/ReportOnce.h"

namespace quarry {

class AudioSource final : public Component {
public:
    /// The main clip, played by Play(). Giving the source another clip stops the one
    /// that was playing.
    std::shared_ptr<const AudioClip> clip;
    /// Loudness, 0 to 1 (values outside are clamped when mixed).
    float volume = 1;
    /// Playback rate: 2 plays an octave up and twice as fast; 0 to 3 (clamped when mixed).
    float pitch = 1;
    /// The main clip starts again at its end.
    bool loop = false;
    /// Play the main clip whenever the source becomes enabled and active.
    bool playOnAwake = true;
    /// Silent, but still advancing.
    bool mute = false;
    /// Which of the player's volume settings scales it (AudioListener::groupVolume).
    SoundGroup group = SoundGroup::Effects;
    /// 0 = flat 2D, 1 = fully positioned in 3D. Stored; the mixer plays every source flat.
    float spatialBlend = 0;

    void Awake() override;
    void OnEnable() override;
    /// A source that is disabled, or whose object is deactivated, stops.
    void OnDisable() override;

    /// Plays the main clip from its start (restarting it if it was playing). Without a
    /// clip, or on a disabled source, nothing plays (logged once).
    void Play();
    /// Plays `oneShot` over whatever is playing, at volume x volumeScale. At most
    /// kMaxOneShots overlap; a further one replaces the oldest.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Holds everything where it is; UnPause resumes.
    void Pause();
    void UnPause();
    /// Something (the main clip or a one-shot) is playing and not paused.
    bool isPlaying() const;
    /// Position of the main clip in seconds (0 when it is not playing).
    float time() const;
    /// Moves the main clip to `seconds` (clamped to the clip); ignored when it is not
    /// playing or paused, or the value is not finite.
    void SetTime(float seconds);

    static constexpr int kMaxOneShots = 32;

private:
    friend class AudioMixer;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in the clip's sample frames
        float volumeScale = 1;
    };
    bool canPlay(const char* what);
    void ensureRegistered();
    void reportOnce(std::string_view kind, const std::string& message);

    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool registered_ = false;
    ReportOnce reported_;
};

}  // namespace quarry
