/*
 * Times a spent case from each activation or reuse and hands it to ClonePool when its time is up,
 * while contacts change its layer and play a click. OnEnable and OnRecycled share one reset, so
 * both routes restart the clock.
 */
#include "firearms/shell.h"

#include <bit>

#include "firearms/ClonePool.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace quarry {

int shell::LayerOf(LayerMask m) {
    const auto bits = static_cast<unsigned>(m.value);
    // Mask 40 (binary 101000) gives 3. Zero is caught first, since countr_zero would return the
    // bit width for it.
    return bits == 0 ? -1 : std::countr_zero(bits);
}

void shell::OnEnable() {
    OnRecycled();
}

void shell::OnRecycled() {
    // Counted from each reuse, so a recycled case lives as long as a fresh one.
    removeAt_ = Time::timeAsDouble() + waitTime;
    retired_ = false;
}

void shell::Update() {
    if (retired_ || Time::timeAsDouble() < removeAt_) return;
    // Keeps later frames from retiring the case again until OnRecycled clears it.
    retired_ = true;
    ClonePool::Retire(gameObject());
}

void shell::OnCollisionEnter(const Collision&) {
    const int wanted = LayerOf(desiredmask);
    if (wanted >= 0 && gameObject().layer != wanted) gameObject().layer = wanted;
    // A contact during a click adds no second sound.
    if (!myAudioSource || myAudioSource->isPlaying()) return;
    if (shellsounds.empty()) {
        if (!warnedNoSounds_) Debug::LogError("shell on '" + gameObject().name + "': no contact sounds; none plays");
        warnedNoSounds_ = true;
        return;
    }
    myAudioSource->clip = shellsounds[static_cast<std::size_t>(Random::Range(0, static_cast<int>(shellsounds.size())))];
    myAudioSource->Play();
}

}  // namespace quarry
