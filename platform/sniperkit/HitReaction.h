#pragma once
// Base of the components that make a target react to a bullet (the animals' hit
// reactions derive from it). The bullet's hit rules find it on the struck object's root
// and call OnHit; the base offers the common effects: a random hit sound at the point,
// impact particles, and the decay effect left on the target.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;
class RayBullet;
struct RaycastHit;

class HitReaction : public Component {
public:
    /// Spawned at the hit point facing out of the surface, removed after ParticleLifeTime.
    TemplateRef ParticleHit;
    /// Spawned at the hit point and attached to the struck part (a flow that moves with
    /// it), removed after ParticleParticleFlowLifeTime.
    TemplateRef ParticleFlow;
    float ParticleLifeTime = 5.0f;
    float ParticleParticleFlowLifeTime = 5.0f;
    /// The target's root object.
    Ref<GameObject> RootObject;
    /// Left where the bullet went in, removed after DecayDuration.
    TemplateRef DecayFX;
    float DecayDuration = 10.0f;
    /// Hit sounds. With two or more, index 0 holds the one played last and a draw from
    /// index 1 upward never repeats it; a single sound always plays.
    std::vector<std::shared_ptr<const AudioClip>> Sounds;

    /// The reaction to one bullet. The base plays a hit sound, spawns the particles and
    /// the decay effect; game reactions override it and use the helpers below.
    virtual void OnHit(const RaycastHit& hit, RayBullet& bullet);

    // ----- helpers for reactions -----
    /// Plays a random clip of Sounds at `point` from a short-lived object; null when
    /// there is no clip to play.
    GameObject* PlayHitSound(Vector3 point);
    /// Clones DecayFX at `point` facing `forward`, removed after DecayDuration; null
    /// without DecayFX.
    GameObject* SpawnDecay(Vector3 point, Vector3 forward);
    /// Clones ParticleHit and ParticleFlow (whichever are set) at the hit.
    void SpawnHitParticles(const RaycastHit& hit);
    /// The decay direction the reactions share: the bullet's direction tipped down a little.
    static Vector3 DecayForward(const RayBullet& bullet);
};

}  // namespace quarry
