#pragma once
// The device of headless runs and tests: no output, no sound library, same clock.
#include "platform/audio/AudioDevice.h"

namespace quarry {

class SilentAudioDevice final : public AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    int sampleRate() const override { return kSampleRate; }
    const char* name() const override { return "silent"; }
    void Render(AudioMixer& mixer, std::span<const Ref<AudioSource>> sources, int frames) override;
};

}  // namespace quarry
