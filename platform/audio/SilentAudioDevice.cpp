/*
 * Runs the mixer with an empty output, so sources advance without sound.
 */
#include "platform/audio/SilentAudioDevice.h"

#include "platform/audio/AudioMixer.h"

namespace quarry {

void SilentAudioDevice::Render(AudioMixer& mixer, std::span<const Ref<AudioSource>> sources, int frames) {
    mixer.Mix(sources, {}, frames);
}

}  // namespace quarry
