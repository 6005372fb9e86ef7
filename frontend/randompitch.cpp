/*
 * Falls back to this object's source when none is set, then assigns clip and pitch before playing;
 * without a source nothing happens.
 */
#include "frontend/randompitch.h"

#include "platform/core/GameObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

namespace quarry {

void randompitch::Start() {
    if (!myaudio) myaudio = Ref<AudioSource>(GetComponent<AudioSource>());
    AudioSource* source = myaudio.get();
    if (!source) return;
    source->clip = clip;
    source->pitch = Random::Range(minpitch, maxpitch);
    source->Play();
}

}  // namespace quarry
