/*
 * Mixes a block by walking each source's main voice and one-shots through RenderVoice, which adds
 * samples to the output and moves the voice on. Finished voices are removed here, which is what
 * turns AudioSource::isPlaying false. Volume, pitch and mute are read once per block, so they are
 * constant within it.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Mathf.h"

namespace quarry {

namespace {
constexpr float kMaxPitch = 3.0f;

/// Plays one voice for `frames` frames into `out` (if any) and moves it on. Positions are
/// computed from the start of the block, not summed sample by sample, so mixing and
/// advancing without output end at the same place. Returns false once the voice is done.
template <typename Voice>
bool RenderVoice(Voice& v, bool loop, double step, float gain, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const std::int64_t n = clip.samples();
    // An empty clip is done at once; going on would also take fmod by 0.
    if (n <= 0) return false;
    const double length = static_cast<double>(n);
    const double start = v.position;
    // A silent voice skips the sample loop but still moves on below, so it is at the right place
    // when unmuted.
    if (out && gain > 0) {
        for (int i = 0; i < frames; ++i) {
            double p = start + step * i;
            if (p >= length) {
                if (!loop) break;
                // fmod rather than one subtraction, as a short clip can be passed several times
                // within a block.
                p = std::fmod(p, length);
            }
            auto i0 = static_cast<std::int64_t>(p);
            auto f = static_cast<float>(p - static_cast<double>(i0));
            // The last frame blends towards frame 0 when looping, otherwise it holds. With n = 4
            // and p = 3.5, i1 is 0 or 3.
            std::int64_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : n - 1);
            float l0 = clip.Sample(i0, 0), r0 = clip.Sample(i0, 1);
            float l = l0 + (clip.Sample(i1, 0) - l0) * f;
            float r = r0 + (clip.Sample(i1, 1) - r0) * f;
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
        }
    }
    double end = start + step * frames;
    if (end >= length) {
        if (!loop) return false;
        end = std::fmod(end, length);
    }
    v.position = end;
    return true;
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

void AudioMixer::Mix(std::span<const Ref<AudioSource>> sources, std::span<float> out, int frames) {
    if (frames <= 0) return;
    float* buffer = nullptr;
    if (out.size() >= static_cast<std::size_t>(frames) * 2) {
        buffer = out.data();
        // Cleared before the pause test, so a paused block comes out as silence and not as old
        // data.
        std::fill(out.begin(), out.begin() + frames * 2, 0.0f);
    }
    if (AudioListener::pause()) return;
    // Indexed by the group's value below, so the order must match the enumerators.
    const float gains[kSoundGroupCount] = {AudioListener::gain(SoundGroup::Effects),
                                           AudioListener::gain(SoundGroup::Music)};
    for (const Ref<AudioSource>& ref : sources) {
        AudioSource* src = ref.get();
        if (!src || src->paused_) continue;
        // Negative pitch becomes 0, which holds the voice where it is; playback never runs
        // backwards.
        float pitch = std::isfinite(src->pitch) ? std::clamp(src->pitch, 0.0f, kMaxPitch) : 1.0f;
        float volume = std::isfinite(src->volume) ? Mathf::Clamp01(src->volume) : 0.0f;
        auto group = static_cast<std::size_t>(src->group);
        float gain = src->mute ? 0.0f : volume * gains[group < kSoundGroupCount ? group : 0];
        // Clip frames per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz steps by 0.5.
        auto step = [&](const AudioClip& c) { return static_cast<double>(pitch) * c.frequency() / sampleRate_; };

        // A clip swapped under a playing source ends the old sound.
        if (src->main_ && src->main_->clip != src->clip) src->main_.reset();
        if (src->main_ && !RenderVoice(*src->main_, src->loop, step(*src->main_->clip), gain, buffer, frames))
            src->main_.reset();
        std::erase_if(src->oneShots_, [&](auto& v) {
            return !RenderVoice(v, false, step(*v.clip), gain * v.volumeScale, buffer, frames);
        });
    }
    // Clamped only after all voices are summed: two at 0.8 make 1.6, cut to 1.
    if (buffer)
        for (int i = 0; i < frames * 2; ++i) buffer[i] = std::clamp(buffer[i], -1.0f, 1.0f);
}

}  // namespace quarry
