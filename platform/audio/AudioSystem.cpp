#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace quarry {

namespace {
/// A frame longer than this (a load, a stall) is not all mixed: the sources skip ahead
/// silently and only the last part is rendered, so the card is not flooded.
constexpr double kMaxRenderedSeconds = 0.25;
}  // namespace

AudioSystem& AudioSystem::Get() {
    Engine& engine = Engine::current();
    if (auto* s = engine.GetSystem<AudioSystem>()) return *s;
    auto made = std::make_shared<AudioSystem>();
    AudioSystem& ref = *made;
    engine.AddSystem(std::move(made));
    return ref;
}

AudioSystem::AudioSystem() : device_(std::make_unique<SilentAudioDevice>()), mixer_(device_->sampleRate()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Register(AudioSource& source) { sources_.emplace_back(source); }

void AudioSystem::useDevice(std::unique_ptr<AudioDevice> device, bool audible) {
    device_ = std::move(device);
    mixer_ = AudioMixer(device_->sampleRate());
    audible_ = audible;
    elapsed_ = 0;
    framesDone_ = 0;
}

bool AudioSystem::OpenDevice() {
    if (audible_) return true;
    std::string error;
    if (auto sdl = SdlAudioDevice::Open(error)) {
        useDevice(std::move(sdl), true);
        return true;
    }
    Debug::LogWarning("no sound device (" + error + "); playing silently");
    return false;
}

void AudioSystem::CloseDevice() {
    if (audible_) useDevice(std::make_unique<SilentAudioDevice>(), false);
}

void AudioSystem::Advance(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds <= 0) return;
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    // Frame counts come from the running total, so rounding never drifts from real time.
    elapsed_ += realSeconds;
    auto target = static_cast<std::int64_t>(std::llround(elapsed_ * device_->sampleRate()));
    std::int64_t frames = target - framesDone_;
    framesDone_ = target;
    auto limit = static_cast<std::int64_t>(kMaxRenderedSeconds * device_->sampleRate());
    if (frames > limit) {
        std::int64_t skipped = frames - limit;
        while (skipped > 0) {  // in blocks, to keep int arithmetic in range
            int block = static_cast<int>(std::min<std::int64_t>(skipped, 1 << 24));
            mixer_.Mix(sources_, {}, block);
            skipped -= block;
        }
        frames = limit;
    }
    if (frames > 0) device_->Render(mixer_, sources_, static_cast<int>(frames));
}

void AudioSystem::EndFrame() { Advance(Time::unscaledDeltaTime()); }

}  // namespace quarry
