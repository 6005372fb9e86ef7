#pragma once
// A sound: float PCM samples, mono or stereo, at a sample rate. Clips are immutable once
// made and shared between the sources that play them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarry {

class AudioClip {
public:
    /// Makes a clip from interleaved samples (L R L R ... for stereo). Refused (null, the
    /// cause in `error`) for a channel count other than 1 or 2, a rate outside 1000 to
    /// 384000 Hz, or a sample count that is not a whole number of frames. Samples that
    /// are not finite become 0.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    /// Length in sample frames (one sample per channel each).
    std::int64_t samples() const { return frames_; }
    /// Length in seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
    /// Interleaved samples.
    const std::vector<float>& data() const { return data_; }
    /// Sample of `channel` (0 left, 1 right; a mono clip answers both) at `frame`.
    float Sample(std::int64_t frame, int channel) const {
        return data_[static_cast<std::size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
    }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    std::string name_;
    int channels_;
    int frequency_;
    std::int64_t frames_;
    std::vector<float> data_;
};

}  // namespace quarry
