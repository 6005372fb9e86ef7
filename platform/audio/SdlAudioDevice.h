#pragma once
// The sound card, through SDL2's queued audio: the game thread mixes each frame's share
// and queues it, so no game state is touched from SDL's audio thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace quarry {

class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the default output (48 kHz stereo float, SDL converts for the card). Null,
    /// with SDL's reason in `error`, when there is no usable device.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int sampleRate() const override { return sampleRate_; }
    const char* name() const override { return "SDL"; }
    /// Mixes and queues `frames` frames, topping the queue up to a small safety margin
    /// after an underrun and dropping it when it has fallen far behind.
    void Render(AudioMixer& mixer, std::span<const Ref<AudioSource>> sources, int frames) override;

    /// Frames waiting in SDL's queue.
    std::int64_t queuedFrames() const;

private:
    SdlAudioDevice(std::uint32_t device, int sampleRate) : device_(device), sampleRate_(sampleRate) {}

    std::uint32_t device_;
    int sampleRate_;
    std::vector<float> buffer_;
};

}  // namespace quarry
