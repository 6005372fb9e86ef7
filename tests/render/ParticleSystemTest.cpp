// Particle emission, playback, seeding and collisions.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

class ParticleSystemTest : public EngineTest {
protected:
    // A start speed of 0 keeps particles where they were emitted. Tests that need movement or
    // deaths set their own speed or lifetime afterwards.
    ParticleSystem& MakeSystem(const char* name = "Sparks") {
        GameObject& go = CreateGameObject(name);
        ParticleSystem& ps = go.AddComponent<ParticleSystem>();
        ps.main.startLifetime = 100;  // nothing dies during the test
        ps.main.startSpeed = 0;
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsByRateInScaledOrUnscaledTime) {
    struct Case {
        const char* what;
        float timeScale;
        bool unscaled;
        int expected;  // after one second of real time at 60 frames a second
    };
    // The expected count is the rate of 10 times the seconds the system sees. At scale 0.5 one
    // real second is half a scaled one, so 5 particles appear; unscaled time ignores the scale and
    // gives 10.
    const Case cases[] = {
        {"scaled time, normal speed", 1.0f, false, 10},
        {"scaled time, paused game", 0.0f, false, 0},
        {"unscaled time, paused game", 0.0f, true, 10},
        {"scaled time, slow motion", 0.5f, false, 5},
        {"unscaled time, slow motion", 0.5f, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem& ps = MakeSystem();
        ps.emission.rateOverTime = 10;
        ps.main.useUnscaledTime = c.unscaled;
        Time::SetTimeScale(c.timeScale);
        frames(60);
        EXPECT_EQ(ps.particleCount(), c.expected);
        Destroy(ps.gameObject());
        // The time scale is shared by the whole engine, so it returns to 1 before the frame that
        // separates this case from the next.
        Time::SetTimeScale(1);
        frames(1);
    }
}

TEST_F(ParticleSystemTest, BurstsLoopingAndStopping) {
    constexpr double kStep = 1.0 / 64;  // exact in binary, so the burst times fall cleanly
    ParticleSystem& ps = MakeSystem();
    ps.emission.rateOverTime = 0;
    // A burst lists its time, particle count, number of cycles and the interval between them. The
    // first gives 5 once; the second gives 2 three times, so a full cycle makes 5 + 2 * 3 = 11.
    ps.emission.bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 2, 3, 0.1f}};
    ps.main.duration = 1;
    ps.main.looping = false;
    // The last burst fires at 0.7 s and its particles live 2 s, until 2.7 s. The 128 frames run
    // after the first second reach 3 s, when all are gone and the system counts as stopped.
    ps.main.startLifetime = 2;
    frames(1, kStep);
    EXPECT_EQ(ps.particleCount(), 5);
    frames(63, kStep);  // 1 s: the second burst fired at 0.5, 0.6 and 0.7
    EXPECT_EQ(ps.particleCount(), 11);
    EXPECT_FALSE(ps.isEmitting()) << "a cycle that does not loop ends";
    EXPECT_TRUE(ps.isPlaying()) << "still playing while particles live";
    frames(128, kStep);
    EXPECT_TRUE(ps.isStopped());

    // Playing again restarts the cycle even while the last one's particles live on
    // (every shot flashes the muzzle).
    ps.Play();
    frames(1, kStep);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Play();
    frames(1, kStep);
    // A restart would have fired the opening burst again and shown 10.
    EXPECT_EQ(ps.particleCount(), 5) << "Play while emitting does not restart";
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    // Clearing takes effect at once: no frame runs between the call and these checks.
    EXPECT_TRUE(ps.isStopped());

    ps.main.looping = true;
    ps.main.startLifetime = 100;
    ps.Play();
    // Three cycles of 64 steps. The long lifetime keeps every particle, so the count adds up to
    // 33. The opening burst of a fourth cycle belongs to the next step.
    frames(64 * 3, kStep);
    EXPECT_EQ(ps.particleCount(), 3 * 11) << "each cycle fires its bursts again";
}

TEST_F(ParticleSystemTest, SimulateAdvancesOnTopOfTheFrameStepWithoutRestarting) {
    // The slow-motion helper drives systems by hand with the real frame time.
    ParticleSystem& ps = MakeSystem();
    // At 60 a second, each step of 1/60 s emits one particle. The time scale of 0 means the frames
    // add none, so all 30 come from Simulate. Its last argument declines a restart, which would
    // keep the count from building up.
    ps.emission.rateOverTime = 60;
    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        ps.Simulate(1.0f / 60.0f, true, false);
        frames(1);
    }
    EXPECT_EQ(ps.particleCount(), 30);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, OwnSeededSequenceIsReproducibleAndLeavesTheGameRandomAlone) {
    // Flattens each particle to three floats, so two systems can be compared exactly, particle by
    // particle and in order.
    auto positions = [](const ParticleSystem& ps) {
        std::vector<float> out;
        for (const Particle& p : ps.particles()) out.insert(out.end(), {p.position.x, p.position.y, p.velocity.z});
        return out;
    };
    ParticleSystem& a = MakeSystem("a");
    ParticleSystem& b = MakeSystem("b");
    // The seed is set before the first Emit, so both sequences start from the same point. The
    // speed range makes velocity depend on a random draw as well.
    for (ParticleSystem* ps : {&a, &b}) {
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 42;
        ps->main.startSpeed = MinMaxFloat(1, 5);
    }
    std::uint64_t before = Random::state();
    a.Emit(20);
    b.Emit(20);
    EXPECT_EQ(positions(a), positions(b));
    EXPECT_EQ(Random::state(), before) << "particles draw from their own sequence";

    // These two keep automatic seeds and a start speed of 0, so only the emitted positions can set
    // them apart.
    ParticleSystem& c = MakeSystem("c");
    ParticleSystem& d = MakeSystem("d");
    c.Emit(5);
    d.Emit(5);
    EXPECT_NE(positions(c), positions(d)) << "automatic seeds differ between systems";
}

/// Counts particle hits, as the damage component does.
class HitCounter : public Component {
public:
    // One entry per callback, so the size counts reports and not particles.
    std::vector<std::string> hits;
    void OnParticleCollision(GameObject& other) override { hits.push_back(other.name); }
};

TEST_F(ParticleSystemTest, CollisionReportsTheStruckObjectOncePerFrameToBothSides) {
    GameObject& wall = CreateGameObject("Wall");
    auto& wallHits = wall.AddComponent<HitCounter>();
    // A wall across z = 2, standing in for the physics world's line cast.
    int queries = 0;
    RenderSystem::Get().SetParticleCollisionQuery([&](Vector3 from, Vector3 to, int, ParticleHit& hit) {
        ++queries;
        // Only a step that crosses z = 2 going up counts. A step ending exactly at 2 is a hit, and
        // the next one, starting at 2, is not, so one crossing is never found twice.
        if (!(from.z < 2 && to.z >= 2)) return false;
        // The fraction of the step at which the plane is met: from 1.9 to 2.1 it is 0.5, which
        // puts the hit point at z = 2. The normal points back towards the emitter.
        float t = (2 - from.z) / (to.z - from.z);
        hit = {Ref<GameObject>(wall), Vector3::LerpUnclamped(from, to, t), {0, 0, -1}};
        return true;
    });

    ParticleSystem& ps = MakeSystem("Flame");
    auto& ownHits = ps.gameObject().AddComponent<HitCounter>();
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main.startSpeed = 10;
    ps.shape.enabled = false;  // straight along +z
    ps.emission.rateOverTime = 0;
    ps.collision.enabled = true;
    ps.collision.lifetimeLoss = 1;  // a hit ends the particle

    // The eight start together at one speed, so they arrive in the same frame and their hits merge
    // into one report for each side.
    ps.Emit(8);
    frames(18);  // 0.3 s at 10 units/s: every particle reaches the wall within one step
    EXPECT_EQ(wallHits.hits, std::vector<std::string>{"Flame"}) << "eight particles, one report";
    EXPECT_EQ(ownHits.hits, std::vector<std::string>{"Wall"});
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_GT(queries, 0);

    ps.collision.enabled = false;
    ps.collision.lifetimeLoss = 0;
    ps.Emit(1);
    frames(18);
    EXPECT_EQ(wallHits.hits.size(), 1u) << "without the module particles pass through";
    EXPECT_GT(ps.particles()[0].position.z, 2.0f);
}

TEST_F(ParticleSystemTest, ParticlesStrikeColliderOfThePhysicsWorld) {
    GameObject& wall = CreateGameObject("Wall");
    wall.transform().SetPosition({0, 0, 5});
    // Centred at z = 5 and 1 deep, the box has its near face at 4.5, where the hits are expected.
    wall.AddComponent<BoxCollider>().SetSize({10, 10, 1});
    auto& wallHits = wall.AddComponent<HitCounter>();

    ParticleSystem& ps = MakeSystem("Sparks");
    auto& ownHits = ps.gameObject().AddComponent<HitCounter>();
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main.startSpeed = 20;
    ps.shape.enabled = false;
    ps.emission.rateOverTime = 0;
    ps.collision.enabled = true;
    ps.collision.bounce = 1;
    ps.Emit(3);
    // 4.5 units at 20 a second take 0.225 s, about 14 frames. The limit of 30 ends the loop if no
    // hit ever comes.
    int frame = 0;
    while (wallHits.hits.empty() && frame++ < 30) frames(1);
    // The hits of that frame, for decals and sounds.
    auto events = ps.GetCollisionEvents(&wall);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NEAR(events[0].intersection.z, 4.5f, 1e-3f);
    EXPECT_NEAR(events[0].normal.z, -1.0f, 1e-4f);
    // Five more frames carry the particles away from the wall, so the reports must stay at one for
    // each side.
    frames(5);
    EXPECT_EQ(wallHits.hits, std::vector<std::string>{"Sparks"});
    EXPECT_EQ(ownHits.hits, std::vector<std::string>{"Wall"});
    ASSERT_EQ(ps.particleCount(), 3);
    // With a bounce of 1 the particles turn back instead of ending, so all three are left, moving
    // towards negative z.
    for (const Particle& p : ps.particles()) {
        EXPECT_LT(p.position.z, 4.5f) << "bounced off the near face";
        EXPECT_LT(p.velocity.z, 0.0f);
    }
    EXPECT_TRUE(ps.GetCollisionEvents().empty()) << "no hits in the last frame";
}

}  // namespace
}  // namespace quarry
