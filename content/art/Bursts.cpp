/*
 * Sets up a particle system for a single burst: the whole count leaves at time zero, and nothing
 * follows because the steady rate is zero and looping is off.
 */
#include "content/art/Bursts.h"

#include "platform/core/GameObject.h"

namespace quarry {

ParticleSystem& Burst(GameObject& go, int count, MinMaxFloat lifetime, MinMaxFloat speed, MinMaxFloat size, Color color,
                      float gravity, ParticleShape shape, float angle) {
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.main.looping = false;
    ps.main.duration = 0.1f;
    ps.main.startLifetime = lifetime;
    ps.main.startSpeed = speed;
    ps.main.startSize = size;
    ps.main.startColor = color;
    ps.main.gravityModifier = gravity;
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // The cap equals the burst, so the burst fits whole and no room is kept beyond it.
    ps.main.maxParticles = count;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {ParticleBurst{0, count, 1, 0.01f}};
    ps.shape.shape = shape;
    ps.shape.angle = angle;
    ps.shape.radius = 0.05f;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.start = Color::white();
    ps.colorOverLifetime.end = Color(1, 1, 1, 0);
    return ps;
}

}  // namespace quarry
