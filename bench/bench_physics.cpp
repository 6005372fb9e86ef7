// Physics queries and character moves on a hunting-ground-sized world: a 257 × 257
// heightfield with 1,000 static boxes on it.
// BM_Raycast: random rays of length 100 through Physics::Raycast against Bullet's own
//   rayTest with its closest-hit callback on the same world, timed in the same run;
//   ratio_vs_bullet = our rays per second / Bullet's (target: at least 0.8).
// BM_CharacterMove: 200 controllers walking over the terrain among the boxes;
//   us_per_move (target: at most 10), and ratio_vs_bullet_sweep = one of our moves /
//   one plain Bullet sweep of the same capsule over the same motion.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/Stopwatch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

namespace quarry {
namespace {

constexpr int kGroundResolution = 257;
constexpr float kSize = 256;
constexpr int kBoxes = 1000;
constexpr int kRaysPerBatch = 1000;
constexpr int kControllers = 200;

using bench::Clock;
using bench::since;

/// The scene both benchmarks use; the engine lives as long as it does.
struct Ground {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    HeightfieldCollider* terrain = nullptr;

    Ground() {
        Debug::SetConsoleEcho(false);
        GameObject& t = CreateGameObject("terrain");
        terrain = &t.AddComponent<HeightfieldCollider>();
        std::vector<float> h(static_cast<std::size_t>(kGroundResolution) * kGroundResolution);
        for (int z = 0; z < kGroundResolution; ++z)
            for (int x = 0; x < kGroundResolution; ++x)
                h[static_cast<std::size_t>(z) * kGroundResolution + x] =
                    0.6f * PerlinNoise(x * 0.02f, z * 0.02f) + 0.2f * PerlinNoise(x * 0.11f + 7, z * 0.11f + 3);
        terrain->SetHeights(kGroundResolution, std::move(h), {kSize, 40, kSize});
        RandomSource rng(11);
        for (int i = 0; i < kBoxes; ++i) {
            Vector3 size{rng.Range(0.5f, 3.0f), rng.Range(0.5f, 3.0f), rng.Range(0.5f, 3.0f)};
            Vector3 at{rng.Range(2.0f, kSize - 2), 0, rng.Range(2.0f, kSize - 2)};
            at.y = terrain->SampleHeight(at) + size.y * 0.3f;
            GameObject& go = CreateGameObject("box");
            go.transform().SetPosition(at);
            go.transform().SetRotation(Quaternion::AngleAxis(rng.Range(0.0f, 90.0f), Vector3::up()));
            go.AddComponent<BoxCollider>().SetSize(size);
        }
        Physics::SyncTransforms();
    }
    ~Ground() { Debug::SetConsoleEcho(true); }
};

void BM_Raycast(benchmark::State& state) {
    Ground ground;
    btCollisionWorld& world = PhysicsWorld::current().bullet();
    RandomSource rng(5);
    struct Ray3 {
        Vector3 origin, direction;
    };
    std::vector<Ray3> rays(kRaysPerBatch);
    for (Ray3& r : rays) {
        r.origin = {rng.Range(0.0f, kSize), rng.Range(10.0f, 45.0f), rng.Range(0.0f, kSize)};
        // Mostly downward and sideways, as aim rays, ground probes and bullets are.
        r.direction = Vector3(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 0.2f), rng.Range(-1.0f, 1.0f)).normalized();
    }
    constexpr float kLength = 100;
    double ours = 0, raw = 0;
    int oursHits = 0, rawHits = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const Ray3& r : rays) {
            RaycastHit hit;
            oursHits += Physics::Raycast(r.origin, r.direction, hit, kLength) ? 1 : 0;
        }
        ours += since(t0);
        t0 = Clock::now();
        for (const Ray3& r : rays) {
            btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            Vector3 e = r.origin + r.direction * kLength;
            btVector3 to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            rawHits += cb.hasHit() ? 1 : 0;
        }
        raw += since(t0);
    }
    double n = static_cast<double>(state.iterations()) * kRaysPerBatch;
    state.counters["rays_per_s"] = n / ours;
    state.counters["bullet_rays_per_s"] = n / raw;
    state.counters["ratio_vs_bullet"] = raw / ours;
    state.counters["hit_fraction"] = oursHits / n;
    state.counters["same_hits"] = oursHits == rawHits ? 1 : 0;
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMillisecond);

void BM_CharacterMove(benchmark::State& state) {
    Ground ground;
    RandomSource rng(9);
    std::vector<CharacterController*> walkers;
    std::vector<float> headings;
    for (int i = 0; i < kControllers; ++i) {
        GameObject& go = CreateGameObject("walker");
        Vector3 at{rng.Range(20.0f, kSize - 20), 0, rng.Range(20.0f, kSize - 20)};
        at.y = ground.terrain->SampleHeight(at) + 0.5f;
        go.transform().SetPosition(at);
        auto& cc = go.AddComponent<CharacterController>();
        cc.SetRadius(0.4f);
        cc.SetHeight(1.8f);
        cc.SetCenter({0, 0.9f, 0});
        walkers.push_back(&cc);
        headings.push_back(rng.Range(0.0f, 360.0f));
    }
    ground.engine->RunFrame(1.0 / 60.0);
    constexpr float kStepLength = 0.05f;  // 3 units/s at 60 moves per second
    auto motion = [&](std::size_t i) {
        float a = headings[i] * Mathf::Deg2Rad;
        return Vector3(std::sin(a) * kStepLength, -0.1f, std::cos(a) * kStepLength);
    };
    // Settle everyone on the ground first.
    for (int k = 0; k < 30; ++k)
        for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->Move(motion(i));

    btCapsuleShape capsule(0.48f, 1.0f);
    btCollisionWorld& world = PhysicsWorld::current().bullet();
    double ours = 0, raw = 0;
    long moves = 0;
    for (auto _ : state) {
        // Turn now and then, and turn back from the edges, so the walk covers boxes and hills.
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            Vector3 p = walkers[i]->transform().position();
            if (p.x < 10 || p.z < 10 || p.x > kSize - 10 || p.z > kSize - 10)
                headings[i] = std::atan2(kSize / 2 - p.x, kSize / 2 - p.z) * Mathf::Rad2Deg;
            else if (rng.Range(0, 60) == 0)
                headings[i] += rng.Range(-90.0f, 90.0f);
        }
        auto t0 = Clock::now();
        for (std::size_t i = 0; i < walkers.size(); ++i) walkers[i]->Move(motion(i));
        ours += since(t0);
        moves += static_cast<long>(walkers.size());
        t0 = Clock::now();
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            Vector3 c = walkers[i]->transform().position() + Vector3(0, 0.9f, 0);
            Vector3 e = c + motion(i);
            btTransform from(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z));
            btTransform to(btQuaternion::getIdentity(), btVector3(e.x, e.y, e.z));
            btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
            world.convexSweepTest(&capsule, from, to, cb);
            benchmark::DoNotOptimize(cb.m_closestHitFraction);
        }
        raw += since(t0);
    }
    state.counters["us_per_move"] = ours / static_cast<double>(moves) * 1e6;
    state.counters["ratio_vs_bullet_sweep"] = ours / raw;
    int grounded = 0;
    for (CharacterController* cc : walkers) grounded += cc->isGrounded() ? 1 : 0;
    state.counters["grounded_fraction"] = static_cast<double>(grounded) / kControllers;
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarry
