#pragma once
// Plays a clip once, at a pitch drawn at random, when its object first becomes active.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class AudioClip;
class AudioSource;

class randompitch final : public Component {
public:
    /// The source that plays (this object's when left empty).
    Ref<AudioSource> myaudio;
    std::shared_ptr<const AudioClip> clip;
    float maxpitch = 0.8f;
    float minpitch = 0.2f;

    void Start() override;
};

}  // namespace quarry
