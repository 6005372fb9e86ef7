#pragma once
// Where mixed sound goes: a sound card, or nowhere (headless runs and tests). Either way
// the device advances the sources by the frames it is given, so playback keeps time.
#include <span>

#include "platform/core/Object.h"

namespace quarry {

class AudioMixer;
class AudioSource;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Output sample rate in Hz.
    virtual int sampleRate() const = 0;
    /// Short description for log lines.
    virtual const char* name() const = 0;
    /// Plays (or, silently, just advances) `frames` frames of `sources` through `mixer`.
    virtual void Render(AudioMixer& mixer, std::span<const Ref<AudioSource>> sources, int frames) = 0;
};

}  // namespace quarry
