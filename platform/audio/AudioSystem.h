#pragma once
// Runs the sources of the live engine through a device at the end of every frame, by the
// frame's real (unscaled) time. Without a sound device it plays silently on the same clock.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace quarry {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    /// The system of the running engine, added (with the silent device) on first use.
    static AudioSystem& Get();

    AudioSystem();
    ~AudioSystem() override;

    void Register(AudioSource& source);
    const std::vector<Ref<AudioSource>>& sources() const { return sources_; }

    /// Opens the sound card. When that fails, logs one line and keeps playing silently;
    /// returns whether sound is audible.
    bool OpenDevice();
    /// Back to the silent device.
    void CloseDevice();
    bool soundDeviceOpen() const { return audible_; }
    AudioDevice& device() { return *device_; }

    /// Advances playback by `realSeconds` (the frame loop calls it with each frame's
    /// unscaled time).
    void Advance(double realSeconds);
    void EndFrame() override;

private:
    void useDevice(std::unique_ptr<AudioDevice> device, bool audible);

    std::unique_ptr<AudioDevice> device_;
    AudioMixer mixer_;
    std::vector<Ref<AudioSource>> sources_;
    double elapsed_ = 0;         // real seconds played on this device
    std::int64_t framesDone_ = 0;  // frames rendered on this device
    bool audible_ = false;
};

/// Game-facing face of the audio system.
struct Audio {
    /// Opens the sound card for a windowed run (see AudioSystem::OpenDevice).
    static bool OpenDevice() { return AudioSystem::Get().OpenDevice(); }
    static void CloseDevice() { AudioSystem::Get().CloseDevice(); }
    static bool deviceOpen() { return AudioSystem::Get().soundDeviceOpen(); }
};

}  // namespace quarry
