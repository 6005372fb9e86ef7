/*
 * Validates raw samples and wraps them in a clip; Create is the way to the private constructor,
 * which relies on its checks.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/core/Log.h"

namespace quarry {

// The division needs a non-zero channel count. Members are initialised in declaration order, so
// frames_ reads the size before data_ takes the vector. Six stereo samples make 3 frames.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels))),
      data_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples, std::string* error) {
    std::string why;
    // Tested first because the modulo below divides by the channel count. An empty vector passes
    // and gives a clip of 0 frames.
    if (channels != 1 && channels != 2) {
        why = Concat(channels, " channels (1 or 2 supported)");
    } else if (frequency < 1000 || frequency > 384000) {
        why = Concat("sample rate ", frequency, " Hz out of range");
    } else if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        why = Concat(samples.size(), " samples is not a whole number of ", channels, "-channel frames");
    }
    if (!why.empty()) {
        if (error) *error = "audio clip '" + name + "': " + why;
        return nullptr;
    }
    for (float& s : samples)
        if (!std::isfinite(s)) s = 0;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

}  // namespace quarry
