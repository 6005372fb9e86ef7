/*
 * Checks the time scale afresh each frame, so the extra particle step stops by itself once the
 * scale is back at 1.
 */
#include "frontend/UnscaledTimeParticle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

namespace quarry {

void UnscaledTimeParticle::Update() {
    if (Time::timeScale() >= 1.0f) return;
    if (ParticleSystem* particles = GetComponent<ParticleSystem>())
        particles->Simulate(Time::unscaledDeltaTime(), true, false);
}

}  // namespace quarry
