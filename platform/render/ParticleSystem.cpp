/*
 * Simulates short-lived particles on the CPU. FrameStep and Simulate both lead to advance, which
 * cuts the time into steps; each step emits first, then moves, ages and collides the particles and
 * removes the dead ones. emitting_ marks a running cycle, playing_ lasts until a finished cycle
 * has no particles left or Stop is called, and paused_ holds back FrameStep but not Simulate. Hits
 * gather in newCollisions_ until TakeNewCollisions moves them to the list that GetCollisionEvents
 * reads.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"

namespace quarry {

namespace {
/// Longest single integration step; longer advances are cut into equal steps.
constexpr float kMaxStep = 1.0f / 30.0f;
/// Most steps one advance takes: a very long Simulate gets coarser, never slower.
constexpr int kMaxSteps = 256;
/// Most bursts fired in one step, whatever the burst settings ask.
constexpr int kMaxBurstsPerStep = 10000;

// Replaces NaN and infinite settings before they reach the arithmetic, where one such value would
// spread into positions and velocities.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void ParticleSystem::Awake() {
    RenderSystem::Get().Register(*this);
    ensureSeeded();
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) playSelf();
}

// Clearing emitting_ as well makes the next playSelf begin a new cycle instead of resuming this
// one.
void ParticleSystem::OnDisable() {
    particles_.clear();
    playing_ = paused_ = emitting_ = false;
}

void ParticleSystem::ensureSeeded() {
    // Seed settings may be changed after Awake: a fixed seed takes effect before the next
    // particle, an automatic one is drawn once.
    if (!useAutoRandomSeed) {
        // A fixed seed already in use is left alone; seeding again here would give every particle
        // the same draws, since emitOne calls this each time.
        if (seeded_ && !seededAuto_ && seededWith_ == randomSeed) return;
        random_.InitState(randomSeed);
        seededWith_ = randomSeed;
        seededAuto_ = false;
    } else {
        if (seeded_ && seededAuto_) return;
        random_.InitState(RenderSystem::Get().NextParticleSeed());
        seededAuto_ = true;
    }
    seeded_ = true;
}

template <typename Fn>
void ParticleSystem::forEach(bool withChildren, Fn fn) {
    // This system alone needs no list (weapons play their muzzle systems on every shot).
    if (!withChildren) {
        fn(*this);
        return;
    }
    // The targets are gathered as Refs before the first call, and one that no longer resolves is
    // skipped.
    Ref<ParticleSystem> self(*this);
    std::vector<Ref<ParticleSystem>> targets{self};
    // Systems below that are active; an inactive one is cleared and starts over when it
    // becomes active again.
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>())
        if (ps != this) targets.emplace_back(*ps);
    for (const Ref<ParticleSystem>& r : targets)
        if (ParticleSystem* ps = r.get()) fn(*ps);
}

// Rewinds the clock, the emission carry, the burst counts and the delay. Living particles are not
// touched, so those of the previous cycle fade out beside the new ones.
void ParticleSystem::restartCycle() {
    ensureSeeded();
    if (!useAutoRandomSeed) random_.InitState(randomSeed);  // every cycle replays the same sequence
    time_ = 0;
    emitCarry_ = 0;
    burstsFired_.assign(emission.bursts.size(), 0);
    delayLeft_ = std::max(0.0f, Finite(main.startDelay, 0));
    emitting_ = true;
}

void ParticleSystem::playSelf() {
    paused_ = false;
    playing_ = true;
    // A paused or running cycle carries on where it was; only a stopped or finished one starts
    // over.
    if (!emitting_) restartCycle();
}

void ParticleSystem::Play(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) { ps.playSelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    forEach(withChildren, [behavior](ParticleSystem& ps) {
        // Clearing paused_ lets the remaining particles live out their time, because FrameStep
        // keeps going while there are any.
        ps.emitting_ = ps.playing_ = ps.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) {
        if (ps.playing_ || !ps.particles_.empty()) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

// Works on a stopped system too. The count is cut at maxParticles, and an attempt that draws no
// lifetime still uses up one of the count.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) emitOne();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    forEach(withChildren, [seconds, restart](ParticleSystem& ps) {
        if (restart) {
            ps.particles_.clear();
            ps.playing_ = true;
            // Stays false only until restartCycle, which sets it again. Without a restart, a
            // stopped system merely ages the particles it has.
            ps.emitting_ = false;
            ps.restartCycle();
        }
        ps.advance(seconds);
    });
}

void ParticleSystem::FrameStep(float scaledDelta, float unscaledDelta) {
    if (paused_ || (!playing_ && particles_.empty())) return;
    float dt = main.useUnscaledTime ? unscaledDelta : scaledDelta;
    advance(dt * Finite(main.simulationSpeed, 1.0f));
}

std::vector<ParticleCollisionEvent> ParticleSystem::TakeNewCollisions() {
    lastCollisions_ = std::move(newCollisions_);
    // A moved-from vector has no promised contents, so it is emptied explicitly. The returned list
    // is a copy; lastCollisions_ keeps the hits until the next call.
    newCollisions_.clear();
    return lastCollisions_;
}

std::vector<ParticleCollisionEvent> ParticleSystem::GetCollisionEvents(const GameObject* other) const {
    std::vector<ParticleCollisionEvent> out;
    for (const auto& e : lastCollisions_)
        if (!other || e.other.get() == other) out.push_back(e);
    return out;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World ? p.position
                                                                         : transform().TransformPoint(p.position);
}

void ParticleSystem::advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // 0.05 s becomes 2 steps of 0.025 s. 60 s would need 1800 steps and gets 256 of about 0.23 s.
    int n = std::clamp(static_cast<int>(std::ceil(seconds / kMaxStep)), 1, kMaxSteps);
    float h = seconds / static_cast<float>(n);
    for (int i = 0; i < n; ++i) step(h);
}

float ParticleSystem::draw(const MinMaxFloat& range) {
    float lo = Finite(range.min, 0), hi = Finite(range.max, 0);
    // A range of one value draws no random number, so it does not shift the sequence for the draws
    // after it.
    return lo == hi ? lo : random_.Range(lo, hi);
}

void ParticleSystem::emitOne() {
    ensureSeeded();
    if (particleCount() >= main.maxParticles) return;
    // The order of the draws (lifetime, shape, speed, size, rotation) is part of what a fixed seed
    // replays; reordering them changes the look of every seeded effect.
    float lifetime = draw(main.startLifetime);
    if (!(lifetime > 0)) return;  // a particle with no lifetime would never be seen

    Vector3 pos, dir = Vector3::forward();
    float radius = std::fabs(Finite(shape.radius, 0));
    switch (shape.enabled ? shape.shape : ParticleShape::Point) {
        case ParticleShape::Cone: {
            Vector2 d = random_.insideUnitCircle();
            // The same disc point sets both place and lean: the centre flies straight ahead, the
            // rim leans most. At 30 degrees spread is 0.5, so a rim particle moves half a unit
            // sideways for each unit forward.
            float spread = std::sin(Mathf::Clamp(Finite(shape.angle, 0), 0.0f, 90.0f) * Mathf::Deg2Rad);
            pos = {d.x * radius, d.y * radius, 0};
            dir = Vector3{d.x * spread, d.y * spread, 1.0f}.normalized();
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vector3 u = random_.onUnitSphere();
            if (shape.shape == ParticleShape::Hemisphere) u.z = std::fabs(u.z);
            // The direction is the same u, so particles fly straight away from the centre whatever
            // their starting distance.
            pos = u * (radius * random_.value());
            dir = u;
            break;
        }
        case ParticleShape::Box: {
            Vector3 s = shape.boxSize;
            pos = {(random_.value() - 0.5f) * Finite(s.x, 0), (random_.value() - 0.5f) * Finite(s.y, 0),
                   (random_.value() - 0.5f) * Finite(s.z, 0)};
            break;
        }
        case ParticleShape::Point:
            break;
    }

    Particle p;
    float speed = draw(main.startSpeed);
    p.startLifetime = p.remainingLifetime = lifetime;
    p.startSize = p.size = draw(main.startSize);
    p.rotation = draw(main.startRotation);
    p.startColor = p.color = main.startColor;
    // In world space the object's transform is applied once, at birth, and later movement of the
    // object leaves the particle behind. In local space WorldPosition applies it at each query, so
    // the particle follows.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::step(float h) {
    if (emitting_) {
        if (delayLeft_ > 0) {
            // The step that uses up the delay emits nothing; the cycle's clock starts with the
            // next one.
            delayLeft_ -= h;
        } else {
            // The floor keeps fmod below from dividing by zero.
            float duration = Finite(main.duration, 0) > 1e-4f ? main.duration : 1e-4f;
            time_ += h;
            if (emission.enabled) {
                float rate = Finite(emission.rateOverTime, 0);
                // Fractions carry over between steps: a rate of 10 with steps of 0.03 s adds 0.3
                // each time, so the fourth step reaches 1.2, emits one and keeps 0.2.
                emitCarry_ += rate > 0 ? static_cast<double>(rate) * h : 0.0;
                // A hair of tolerance so that rate x frames that sum to a whole number emit it.
                double whole = std::floor(emitCarry_ + 1e-9);
                // The tolerance can round up past the carry, leaving a tiny negative remainder,
                // which is taken as 0.
                emitCarry_ = std::max(0.0, emitCarry_ - whole);
                // Particles that find no room are lost rather than owed, since they have already
                // left the carry. Limiting before the cast also keeps a huge rate within int.
                int room = std::max(0, main.maxParticles - particleCount());
                Emit(static_cast<int>(std::min<double>(whole, room)));
                // The burst list may be edited during a cycle; added entries start with no
                // firings.
                if (burstsFired_.size() != emission.bursts.size()) burstsFired_.resize(emission.bursts.size(), 0);
                for (std::size_t j = 0; j < emission.bursts.size(); ++j) {
                    const ParticleBurst& b = emission.bursts[j];
                    float interval = std::max(1e-4f, Finite(b.interval, 1e-4f));
                    for (int guard = 0; guard < kMaxBurstsPerStep; ++guard) {
                        int fired = burstsFired_[j];
                        if (b.cycles > 0 && fired >= b.cycles) break;
                        // Firing k is due at time + k x interval: 0.5, 0.7, 0.9 for time 0.5 and
                        // interval 0.2. A step that passes several fires them all, and a cycle
                        // count of 0 or less repeats until the cycle ends.
                        if (!(Finite(b.time, 0) + fired * interval <= time_)) break;
                        Emit(b.count);
                        ++burstsFired_[j];
                    }
                }
            }
            if (time_ >= duration) {
                if (main.looping) {
                    // Keeps the overshoot so loops do not drift: with a duration of 1, a time of
                    // 1.02 continues at 0.02.
                    time_ = std::fmod(time_, duration);
                    std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
                } else {
                    time_ = duration;
                    emitting_ = false;
                }
            }
        }
    }

    Vector3 gravity = Physics::gravity() * Finite(main.gravityModifier, 0);
    // Velocities are stored in simulation space, so gravity is turned into it once here for all
    // particles.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) updateParticle(p, h, gravity);
    // Removal waits until the loop is over, as erasing inside it would upset the iteration.
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0); });
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::updateParticle(Particle& p, float h, Vector3 gravity) {
    p.remainingLifetime -= h;
    if (!(p.remainingLifetime > 0)) return;
    // Velocity changes before position, so the move already uses this step's gravity.
    p.velocity += gravity * h;
    Vector3 from = p.position;
    p.position += p.velocity * h;

    // Age runs from 0 at birth to 1 at death: 1.5 s left of 2 gives 0.25. emitOne admits only
    // positive lifetimes, so the division is sound.
    float t = 1.0f - p.remainingLifetime / p.startLifetime;
    p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.size.Evaluate(t) : p.startSize;
    p.color = colorOverLifetime.enabled ? p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, t)
                                        : p.startColor;

    if (!collision.enabled) return;
    bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Vector3 worldFrom = local ? transform().TransformPoint(from) : from;
    Vector3 worldTo = local ? transform().TransformPoint(p.position) : p.position;
    ParticleHit hit;
    // Tests the whole path of the step, not just its end, so a fast particle does not skip over a
    // thin surface.
    if (!RenderSystem::Get().QueryParticleSegment(worldFrom, worldTo, collision.collidesWith, hit)) return;

    Vector3 n = hit.normal.normalized();
    Vector3 worldVelocity = local ? transform().TransformDirection(p.velocity) : p.velocity;
    Vector3 normalPart = n * Vector3::Dot(worldVelocity, n);
    Vector3 along = worldVelocity - normalPart;
    // Only the part along the normal is reversed. Velocity (3, -4, 0) on a floor with bounce 0.5
    // becomes (3, 2, 0), and dampen 0.5 then halves it to (1.5, 1, 0).
    Vector3 after = (along - normalPart * Finite(collision.bounce, 1)) * (1.0f - Mathf::Clamp01(collision.dampen));
    // Rest a hair off the surface so the next step does not start inside it.
    Vector3 rest = hit.point + n * 1e-3f;
    p.position = local ? transform().InverseTransformPoint(rest) : rest;
    p.velocity = local ? transform().InverseTransformDirection(after) : after;
    // The loss is a share of the starting lifetime, so a value of 1 ends the particle at the
    // removal in this same step.
    p.remainingLifetime -= p.startLifetime * Mathf::Clamp01(Finite(collision.lifetimeLoss, 0));
    // A bound on the hits kept between two reports, so a system driven by hand outside
    // the frame loop cannot grow without limit.
    if (collision.sendCollisionMessages && hit.object && newCollisions_.size() < 4096)
        newCollisions_.push_back({hit.object, hit.point, n, worldVelocity});
}

}  // namespace quarry
