#pragma once
// A blast: 0.2 s after it appears, every collider in the sphere is pushed (when its own
// object has a body) and sent the full "Damage"; the blast object goes 6 s later.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace quarry {

class AudioClip;
class AudioSource;

class explosionForce final : public Component {
public:
    /// Seconds from the blast's appearance to its push and damage, and to its removal.
    static constexpr float kDelay = 0.2f, kLifetime = 6, kUpwardsModifier = 3;

    /// Sphere of the push and the damage (scene units).
    float radius = 5;
    /// Strength of the push at the centre.
    float power = 200;
    /// Sent with "Damage" to every collider in the sphere, at any distance inside it.
    float damage = 150;
    Ref<AudioSource> myaudio;
    std::shared_ptr<const AudioClip> explodeSound;

    void Start() override;

private:
    Routine blast();
};

/// Pushes every body whose own object has a collider in the sphere (the destructible props
/// burst this way too); returns nothing and damages nothing.
void PushBodiesInSphere(Vector3 centre, float radius, float power, float upwardsModifier);

}  // namespace quarry
