#pragma once
// Footsteps by surface: a walk clip's events call playfootsound, which looks straight
// down for what the foot is on and plays one of that surface's clips at a varied pitch.
#include <memory>
#include <vector>

#include "infantry/RandomSounds.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"

namespace quarry {

class AudioClip;
class AudioSource;

class HeadController final : public Component {
public:
    static void DeclareOperations(Operations<HeadController>& ops) {
        ops.add("playfootsound", &HeadController::playfootsound);
    }
    using Clips = std::vector<std::shared_ptr<const AudioClip>>;

    /// How far below the object the foot looks for the ground.
    static constexpr float kProbeLength = 1.5f;

    /// Layers the ground probe can strike.
    LayerMask mask;
    Ref<AudioSource> footaudiosource;
    /// Step sounds for "Untagged" (and no ground found), "wood", "metal" and "dirt"; a
    /// draw never repeats the last clip, so each needs two or more.
    Clips footnormal, footwood, footmetal, footdirt;

    /// Plays one step on the surface below; other surface tags are silent.
    void playfootsound();

private:
    RandomSounds normalDraw_, woodDraw_, metalDraw_, dirtDraw_;
};

}  // namespace quarry
