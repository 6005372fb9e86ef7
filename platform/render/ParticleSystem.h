#pragma once
// A particle emitter simulated on the CPU: the particles are plain data that the renderer
// draws as camera-facing quads. Systems advance once per frame after the late updates by
// the scaled frame time (or the unscaled one with main.useUnscaledTime), and can be driven
// by hand with Simulate. Random draws come from the system's own seeded sequence, so a
// run is reproducible and emitting particles never disturbs the game's random numbers.
//
// With the collision module on, each moving particle's step is tested as a segment
// against the physics world; a struck object and the system's own object then receive
// OnParticleCollision once per frame and pair of objects, however many particles hit.
#include <cstdint>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Vector.h"

namespace quarry {

class GameObject;

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleShape { Cone, Sphere, Hemisphere, Box, Point };

/// A value that is constant (min == max) or drawn uniformly from [min, max] per particle.
struct MinMaxFloat {
    float min = 0, max = 0;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a plain number reads as a constant
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
};

/// `count` particles at `time` seconds into the cycle, repeated `cycles` times (0: every
/// `interval` seconds for the rest of the cycle).
struct ParticleBurst {
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct Particle {
    /// In world space, or in the system's space for Local simulation.
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    /// Current size (start size times the size-over-lifetime curve).
    float size = 1;
    Color startColor = Color::white();
    /// Current colour (start colour times the colour over lifetime).
    Color color = Color::white();
    /// Degrees about the view axis.
    float rotation = 0;
    /// Seconds since birth.
    float age() const { return startLifetime - remainingLifetime; }
};

/// One particle's hit in the last step.
struct ParticleCollisionEvent {
    Ref<GameObject> other;
    Vector3 intersection;
    Vector3 normal;
    Vector3 velocity;
};

class ParticleSystem final : public Component {
public:
    struct MainModule {
        /// Length of one emission cycle, in seconds.
        float duration = 5.0f;
        bool looping = true;
        /// Seconds between Play and the first emission.
        float startDelay = 0.0f;
        MinMaxFloat startLifetime = 5.0f;
        MinMaxFloat startSpeed = 5.0f;
        MinMaxFloat startSize = 1.0f;
        MinMaxFloat startRotation = 0.0f;
        Color startColor = Color::white();
        /// Multiplier on the physics world's gravity.
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        /// Multiplier on the time the system advances by.
        float simulationSpeed = 1.0f;
        /// Advance by the real frame time, ignoring the time scale (pause, slow motion).
        bool useUnscaledTime = false;
        /// Start playing whenever the system becomes active.
        bool playOnAwake = true;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        /// Particles per second.
        float rateOverTime = 10.0f;
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shape = ParticleShape::Cone;
        /// Cone half-angle in degrees.
        float angle = 25.0f;
        float radius = 1.0f;
        Vector3 boxSize{1, 1, 1};
    };
    struct CollisionModule {
        bool enabled = false;
        /// Layers particles collide with.
        int collidesWith = ~0;
        /// Part of the speed across the surface kept after a hit (1 bounces fully).
        float bounce = 1.0f;
        /// Part of the speed lost on a hit.
        float dampen = 0.0f;
        /// Part of the start lifetime lost on a hit (1 kills the particle).
        float lifetimeLoss = 0.0f;
        /// Report hits through OnParticleCollision.
        bool sendCollisionMessages = true;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        /// Size multiplier over normalised age (0 birth, 1 death).
        AnimationCurve size = AnimationCurve::Linear(0, 1, 1, 0);
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        /// Colour multiplier blended from `start` at birth to `end` at death.
        Color start = Color::white();
        Color end{1, 1, 1, 0};
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    CollisionModule collision;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    /// With false, every restart replays the same sequence from `randomSeed`.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ----- playback (withChildren: also every system on descendant objects) -----
    /// Starts emitting (from the start of a cycle unless resuming from a pause).
    void Play(bool withChildren = true);
    /// Stops emitting; the particles live out their lifetimes unless cleared.
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes the system until Play.
    void Pause(bool withChildren = true);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not (negative counts do nothing).
    void Emit(int count);
    /// Advances by `seconds` at once, on top of the per-frame advance and paused or not;
    /// with `restart` the system first starts over from an empty cycle.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// World position of a particle, whatever the simulation space.
    Vector3 WorldPosition(const Particle& p) const;
    /// The hits of the last step against `other` (every hit when `other` is null).
    std::vector<ParticleCollisionEvent> GetCollisionEvents(const GameObject* other = nullptr) const;

    /// The per-frame advance (the render system calls it after the late updates).
    void FrameStep(float scaledDelta, float unscaledDelta);
    /// Hands the hits gathered since the last call to the render system, which reports them;
    /// they stay readable through GetCollisionEvents until the next call.
    std::vector<ParticleCollisionEvent> TakeNewCollisions();

private:
    void playSelf();
    void restartCycle();
    void advance(float seconds);
    void step(float h);
    void emitOne();
    void updateParticle(Particle& p, float h, Vector3 gravity);
    void ensureSeeded();
    float draw(const MinMaxFloat& range);
    template <typename Fn>
    void forEach(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    std::vector<ParticleCollisionEvent> newCollisions_;   // since the last report
    std::vector<ParticleCollisionEvent> lastCollisions_;  // the last report
    std::vector<int> burstsFired_;
    RandomSource random_;
    double emitCarry_ = 0;
    float time_ = 0;
    float delayLeft_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    bool seededAuto_ = false;
    std::uint32_t seededWith_ = 0;
};

}  // namespace quarry
