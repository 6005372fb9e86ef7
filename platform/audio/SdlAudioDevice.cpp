/*
 * Opens an SDL output in queue mode and feeds it mixed stereo floats. Open hands back an object
 * only once the card is running, and the destructor closes the card and gives up the audio
 * subsystem. Each Render first reads the queue's length, which decides whether old sound is
 * dropped and how much extra is mixed.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/AudioMixer.h"

namespace quarry {

namespace {
constexpr int kBytesPerFrame = 2 * sizeof(float);
/// Kept queued ahead of the card so an uneven frame does not starve it (about 60 ms).
constexpr double kMarginSeconds = 0.06;
/// Beyond this much queued sound the output has fallen behind the game; start afresh.
constexpr double kBehindSeconds = 0.25;
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued audio
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        // No object exists yet whose destructor would balance the SDL_InitSubSystem above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this call the queue would not drain.
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, have.freq > 0 ? have.freq : want.freq));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::int64_t SdlAudioDevice::queuedFrames() const { return SDL_GetQueuedAudioSize(device_) / kBytesPerFrame; }

void SdlAudioDevice::Render(AudioMixer& mixer, std::span<const Ref<AudioSource>> sources, int frames) {
    std::int64_t queued = queuedFrames();
    if (queued > static_cast<std::int64_t>(kBehindSeconds * sampleRate_)) {
        SDL_ClearQueuedAudio(device_);
        queued = 0;
    }
    auto margin = static_cast<std::int64_t>(kMarginSeconds * sampleRate_);
    // At 48000 Hz with 800 frames asked, an empty queue gives 800 + 2080 = 2880 frames; once 2080
    // or more are waiting, just the 800 are mixed.
    int total = frames + static_cast<int>(std::max<std::int64_t>(0, margin - queued - frames));
    if (total <= 0) return;
    buffer_.resize(static_cast<std::size_t>(total) * 2);
    mixer.Mix(sources, buffer_, total);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<std::uint32_t>(total) * kBytesPerFrame);
}

}  // namespace quarry
