#pragma once
// The player's footfalls: while the controller walks on the ground, a step every stride,
// drawn from `footsteps` so the same one never plays twice in a row; quicker when running.
#include <memory>
#include <vector>

#include "infantry/RandomSounds.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class AudioClip;
class AudioSource;
class playercontroller;

class Footsteps final : public Component {
public:
    Ref<playercontroller> player;
    Ref<AudioSource> source;
    std::vector<std::shared_ptr<const AudioClip>> footsteps;
    /// Ground covered per step (units).
    float stride = 1.6f;

    void Update() override;

private:
    RandomSounds draw_;
    float travelled_ = 0;
};

}  // namespace quarry
