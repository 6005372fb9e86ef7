/*
 * Draws random clips without immediate repeats. The order of the caller's array is the only record
 * of the last clip, so it has to be kept between draws.
 */
#include "infantry/RandomSounds.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace quarry {

std::shared_ptr<const AudioClip> RandomSounds::Draw(std::vector<std::shared_ptr<const AudioClip>>& clips,
                                                    std::string_view owner) {
    const int n = static_cast<int>(clips.size());
    if (n < 2) {
        if (!warned_)
            Debug::LogError(Concat(owner, ": needs at least two sounds to draw from, has ", n, "; none plays"));
        warned_ = true;
        return nullptr;
    }
    // With [A, B, C], a is 1 or 2; drawing 2 returns C and leaves [C, B, A].
    const int a = Random::Range(1, n);
    std::shared_ptr<const AudioClip> clip = clips[static_cast<std::size_t>(a)];
    std::swap(clips[static_cast<std::size_t>(a)], clips[0]);
    return clip;
}

}  // namespace quarry
