/*
 * Start plays the sound and launches a coroutine that later pushes and damages what is in the
 * sphere, while PushBodiesInSphere offers the push alone.
 */
#include "infantry/explosionForce.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

void PushBodiesInSphere(Vector3 centre, float radius, float power, float upwardsModifier) {
    for (Collider* c : Physics::OverlapSphere(centre, radius))
        if (auto* body = c->gameObject().GetComponent<Rigidbody>())
            body->AddExplosionForce(power, centre, radius, upwardsModifier);
}

void explosionForce::Start() {
    myaudio = GetComponent<AudioSource>();
    // The lifetime must stay longer than kDelay, or the object would go before its blast.
    Destroy(gameObject(), kLifetime);
    if (myaudio && explodeSound) {
        myaudio->clip = explodeSound;
        myaudio->loop = false;
        // Gives a pitch from 0.8 to 1.
        myaudio->pitch = 0.8f + 0.2f * Random::value();
        myaudio->Play();
    }
    StartCoroutine(blast());
}

Routine explosionForce::blast() {
    co_await Wait(kDelay);
    // Read after the wait, so a moving object bursts where it is now.
    const Vector3 p = transform().position();
    // One message per collider, so a body with several colliders in the sphere is hit several times.
    for (Collider* c : Physics::OverlapSphere(p, radius)) {
        GameObject& struck = c->gameObject();
        if (auto* body = struck.GetComponent<Rigidbody>()) body->AddExplosionForce(power, p, radius, kUpwardsModifier);
        // Sent even when there is no body to push.
        struck.SendMessageUpwards("Damage", damage);
    }
}

}  // namespace quarry
