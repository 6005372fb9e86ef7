/*
 * Turns one bullet hit into a sound, particles and a decay effect, each a separate object with its
 * own timed removal. OnHit runs the three helpers in turn, and a helper whose clip or template is
 * unset spawns nothing.
 */
#include "platform/sniperkit/HitReaction.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/sniperkit/RayBullet.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace quarry {

void HitReaction::OnHit(const RaycastHit& hit, RayBullet& bullet) {
    PlayHitSound(hit.point);
    SpawnHitParticles(hit);
    SpawnDecay(hit.point, DecayForward(bullet));
}

// A level direction (0, 0, 1) becomes (0, -0.2, 1), about 11 degrees downward; the result is not
// normalised.
Vector3 HitReaction::DecayForward(const RayBullet& bullet) { return bullet.direction - Vector3::up() * 0.2f; }

GameObject* HitReaction::PlayHitSound(Vector3 point) {
    if (Sounds.empty()) return nullptr;
    // Never the same clip twice in a row: the last one waits at index 0.
    if (Sounds.size() >= 2) {
        // The swap puts the previous clip back among the candidates: [A, B, C] with pick 2 becomes
        // [C, B, A], so the next draw is between B and A.
        const int pick = Random::Range(1, static_cast<int>(Sounds.size()));
        std::swap(Sounds[0], Sounds[static_cast<std::size_t>(pick)]);
    }
    std::shared_ptr<const AudioClip> clip = Sounds[0];
    if (!clip) return nullptr;
    GameObject* made = nullptr;
    Engine::current().Build([&] {
        GameObject& go = CreateGameObject("HitSound");
        go.transform().SetPosition(point);
        AudioSource& source = go.AddComponent<AudioSource>();
        source.clip = clip;
        source.playOnAwake = true;
        source.spatialBlend = 1.0f;
        made = &go;
    });
    // made is dereferenced here, so Build has to run its callback before returning. A 2 s clip
    // keeps its object for 2.1 s.
    Destroy(*made, clip->length() + 0.1f);
    return made;
}

GameObject* HitReaction::SpawnDecay(Vector3 point, Vector3 forward) {
    if (!DecayFX) return nullptr;
    GameObject& go = Instantiate(*DecayFX, point, Quaternion::LookRotation(forward));
    Destroy(go, std::max(0.0f, DecayDuration));
    return &go;
}

void HitReaction::SpawnHitParticles(const RaycastHit& hit) {
    const Quaternion facing = Quaternion::LookRotation(hit.normal);
    if (ParticleHit) {
        GameObject& go = Instantiate(*ParticleHit, hit.point, facing);
        Destroy(go, std::max(0.0f, ParticleLifeTime));
    }
    if (ParticleFlow) {
        // Without a collider there is no part to attach to, and the flow is spawned with a null
        // parent.
        Transform* part = hit.collider ? &hit.collider->transform() : nullptr;
        GameObject& go = Instantiate(*ParticleFlow, hit.point, facing, part);
        Destroy(go, std::max(0.0f, ParticleParticleFlowLifeTime));
    }
}

}  // namespace quarry
