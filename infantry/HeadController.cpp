/*
 * Chooses a clip array and its matching RandomSounds by the tag of the ground below, then plays
 * the drawn clip. The defaults for footnormal are set first, so a probe that misses needs no
 * branch of its own.
 */
#include "infantry/HeadController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace quarry {

void HeadController::playfootsound() {
    Clips* clips = &footnormal;
    // Array and draw state must be switched together, since each RandomSounds remembers whether it
    // has already logged its own array as too short.
    RandomSounds* draw = &normalDraw_;
    const char* name = "HeadController footnormal";
    RaycastHit hit;
    if (Physics::Raycast(transform().position(), Vector3::down(), hit, kProbeLength, mask.value)) {
        const GameObject* ground = hit.gameObject();
        const std::string& tag = ground ? ground->tag : std::string("Untagged");
        if (tag == "Untagged") {
        } else if (tag == "dirt") {
            clips = &footdirt, draw = &dirtDraw_, name = "HeadController footdirt";
        } else if (tag == "wood") {
            clips = &footwood, draw = &woodDraw_, name = "HeadController footwood";
        } else if (tag == "metal") {
            clips = &footmetal, draw = &metalDraw_, name = "HeadController footmetal";
        } else {
            return;  // a surface without step sounds
        }
    }
    std::shared_ptr<const AudioClip> clip = draw->Draw(*clips, name);
    // The draw has already reordered the array by now, even when there is no source to play on.
    if (!clip || !footaudiosource) return;
    footaudiosource->clip = std::move(clip);
    footaudiosource->pitch = Random::Range(0.8f, 1.2f);
    footaudiosource->Play();
}

}  // namespace quarry
