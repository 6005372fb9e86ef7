#pragma once
// The software mixer: adds the playing sources into stereo float frames at its sample
// rate, resampling each voice by its pitch (linear interpolation), scaled by the source's
// volume and the master volume, and advances them. Mixing without an output buffer only
// advances, exactly as far, so a silent run keeps the same clock as an audible one.
#include <span>

#include "platform/core/Object.h"

namespace quarry {

class AudioSource;

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = 48000);

    int sampleRate() const { return sampleRate_; }

    /// Mixes `frames` frames of `sources` into `out` (interleaved left/right, overwritten;
    /// it must hold 2 x frames floats) and advances them. With an empty `out` the sources
    /// only advance. Output is clamped to [-1, 1].
    void Mix(std::span<const Ref<AudioSource>> sources, std::span<float> out, int frames);

private:
    int sampleRate_;
};

}  // namespace quarry
