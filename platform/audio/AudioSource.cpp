/*
 * Starts, stops and positions the voices of one source, while AudioMixer advances them and drops
 * those that finish. The source registers itself with AudioSystem once, in Awake or on the first
 * accepted play call. A main voice counts only while its clip is still the source's clip, so
 * swapping the clip makes isPlaying and time ignore the old sound before the mixer removes it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

void AudioSource::Awake() { ensureRegistered(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::ensureRegistered() {
    if (registered_) return;
    registered_ = true;
    AudioSystem::Get().Register(*this);
}

void AudioSource::reportOnce(std::string_view kind, const std::string& message) {
    if (reported_.First(kind)) Debug::LogWarning(Concat("audio source on '", gameObject().name, "': ", message));
}

bool AudioSource::canPlay(const char* what) {
    if (!isActiveAndEnabled()) {
        reportOnce("disabled", Concat(what, " on a disabled source does nothing"));
        return false;
    }
    ensureRegistered();
    return true;
}

void AudioSource::Play() {
    if (!clip) {
        reportOnce("Play without a clip", "Play() without a clip");
        return;
    }
    if (!canPlay("Play()")) return;
    // Replaces a running main voice, so a repeated Play starts over from frame 0; one-shots carry
    // on.
    main_ = Voice{clip, 0, 1};
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        reportOnce("PlayOneShot without a clip", "PlayOneShot() without a clip");
        return;
    }
    // The pause flag is left alone, so a one-shot added to a paused source waits for UnPause or
    // Play.
    if (!canPlay("PlayOneShot()")) return;
    if (!std::isfinite(volumeScale)) volumeScale = 0;
    // At the limit the oldest one-shot, at the front, is cut off to make room.
    if (oneShots_.size() >= static_cast<std::size_t>(kMaxOneShots)) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(oneShot), 0, std::max(0.0f, volumeScale)});
}

void AudioSource::Stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return (main_ && main_->clip == clip) || !oneShots_.empty();
}

float AudioSource::time() const {
    if (!main_ || main_->clip != clip) return 0;
    return static_cast<float>(main_->position / main_->clip->frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!main_ || main_->clip != clip || !std::isfinite(seconds)) return;
    double frames = static_cast<double>(seconds) * main_->clip->frequency();
    // The end itself is allowed: 2 seconds into a 1-second clip at 48000 Hz clamps to frame 48000,
    // where the next mix ends the voice, or wraps it to 0 if looping.
    main_->position = std::clamp(frames, 0.0, static_cast<double>(main_->clip->samples()));
}

}  // namespace quarry
