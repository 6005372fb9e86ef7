// The hunt's animals: one frame of N animals (movement decisions, the character controller's
// move over a heightfield terrain, ground checks) on one level. Counters:
//   us_per_animal    microseconds of the animals' own updates per animal (target <= 10)
//   scaling_vs_10    us_per_animal against a 10-animal scene timed in the same run (target <= 1.5)
//   allocs_per_frame heap allocations inside the animals' updates per frame (target 0)
//   allocs_per_move  heap allocations of one character-controller move, measured on its own
//                    right after the timed frames (so allocs_per_frame / N - allocs_per_move
//                    is what the animals' own code allocates)
//   us_per_frame     the whole engine frame, physics step and animation included
//   us_per_animal_frame  us_per_frame per animal (target at 1000: us_per_frame <= 1000)
//   frame_scaling_vs_10  us_per_animal_frame against the 10-animal scene of the same run
//                    (target <= 1.5 at 10000: the whole frame stays linear in the animals)
// The animals' updates are bracketed by two gate components attached before and after them,
// so the window holds exactly their Update calls and the contact callbacks of their moves.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "hunt/DeerMovement.h"
#include "hunt/WaypointGroup.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/SphereCollider.h"

using quarry::bench::g_allocations;
using quarry::bench::g_countAllocations;

namespace quarry {
namespace {

// Heap allocations are counted only while the window is open.
using bench::g_allocations;
using bench::g_countAllocations;
using Clock = std::chrono::steady_clock;

struct Window {
    Clock::time_point opened;
    double seconds = 0;
    long long allocations = 0;
};
Window g_window;

class WindowOpen final : public Component {
public:
    void Update() override {
        g_allocations.store(0, std::memory_order_relaxed);
        g_window.opened = Clock::now();
        g_countAllocations.store(true, std::memory_order_relaxed);
    }
};

class WindowClose final : public Component {
public:
    void Update() override {
        g_countAllocations.store(false, std::memory_order_relaxed);
        g_window.seconds += std::chrono::duration<double>(Clock::now() - g_window.opened).count();
        g_window.allocations += g_allocations.load(std::memory_order_relaxed);
    }
};

constexpr float kWorld = 400.0f;
constexpr int kResolution = 257;
constexpr float kTop = 12.0f;

float hills(float x, float z) {
    return 0.5f * kTop * (1.0f + 0.6f * std::sin(x * 0.031f) * std::cos(z * 0.027f)) * 0.8f;
}

/// One level: terrain, a waypoint group spread over it and `count` animals (half of them
/// runners) between a pair of gates.
void BuildLevel(int count) {
    Engine& engine = Engine::current();
    engine.Build([&] {
        GameObject& ground = CreateGameObject("Terrain");
        std::vector<float> heights(static_cast<std::size_t>(kResolution) * kResolution);
        float spacing = kWorld / static_cast<float>(kResolution - 1);
        for (int z = 0; z < kResolution; ++z)
            for (int x = 0; x < kResolution; ++x)
                heights[static_cast<std::size_t>(z) * kResolution + x] = hills(x * spacing, z * spacing) / kTop;
        ground.AddComponent<HeightfieldCollider>().SetHeights(kResolution, std::move(heights), {kWorld, kTop, kWorld});

        GameObject& group = CreateGameObject("Waypoints");
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 5; ++k) {
                float x = 40.0f + 80.0f * static_cast<float>(i), z = 40.0f + 80.0f * static_cast<float>(k);
                CreateGameObject("wp", &group.transform()).transform().SetPosition({x, hills(x, z), z});
            }
        group.AddComponent<WaypointGroup>();

        std::vector<std::shared_ptr<const AnimationClip>> clips;
        for (const char* pose : {"Run", "Idle", "aimPose"})
            clips.push_back(std::make_shared<AnimationClip>(pose, 1.0f, WrapMode::Loop));

        CreateGameObject("WindowOpen").AddComponent<WindowOpen>();
        RandomSource place(7);
        for (int i = 0; i < count; ++i) {
            float x = place.Range(10.0f, kWorld - 10.0f), z = place.Range(10.0f, kWorld - 10.0f);
            GameObject& root = CreateGameObject("Dear(Clone)");
            root.transform().SetPosition({x, hills(x, z) + 0.3f, z});
            auto& cc = root.AddComponent<CharacterController>();
            cc.SetRadius(0.4f);
            cc.SetHeight(1.6f);
            cc.SetCenter({0, 0.8f, 0});
            auto& body = root.AddComponent<SphereCollider>();
            body.SetRadius(0.5f);
            body.SetCenter({0, 0.8f, 0});
            auto& move = root.AddComponent<DeerMovement>();
            move.moveSpeed = 2;
            move.runSpeed = 6;
            move.minDist = 2;
            move.running = (i % 2) == 1;
            auto& anim = CreateGameObject("model", &root.transform()).AddComponent<Animation>();
            for (const auto& clip : clips) anim.AddClip(clip);
        }
        CreateGameObject("WindowClose").AddComponent<WindowClose>();
    });
}

struct Measured {
    double usPerAnimal = 0, usPerFrame = 0, allocsPerFrame = 0, allocsPerMove = 0;
};

/// Each animal's controller moves once more by the animal's last motion, counted on its own.
double AllocationsPerMove() {
    std::vector<DeerMovement*> animals = FindObjectsOfType<DeerMovement>();
    if (animals.empty()) return 0;
    const float dt = 1.0f / 60.0f;
    g_allocations.store(0);
    g_countAllocations.store(true);
    for (DeerMovement* m : animals)
        if (CharacterController* cc = m->characterController.get())
            cc->Move(m->moveDirection * (m->running ? m->runSpeed : m->moveSpeed) * dt);
    g_countAllocations.store(false);
    return static_cast<double>(g_allocations.load()) / static_cast<double>(animals.size());
}

/// Settles a fresh level of `count` animals, then runs `frames` frames (or the benchmark's
/// iterations) and measures them.
Measured RunLevel(int count, int frames, benchmark::State* state) {
    SharedStatics::ResetAll();
    Debug::SetConsoleEcho(false);
    Measured m;
    {
        Engine engine;
        BuildLevel(count);
        for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 60.0);  // land and start roaming
        g_window = {};
        double frameSeconds = 0;
        long long n = 0;
        auto frame = [&] {
            auto t0 = Clock::now();
            engine.RunFrame(1.0 / 60.0);
            frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            ++n;
        };
        if (state) {
            for (auto _ : *state) frame();
        } else {
            for (int i = 0; i < frames; ++i) frame();
        }
        m.usPerAnimal = g_window.seconds / static_cast<double>(n) / count * 1e6;
        m.usPerFrame = frameSeconds / static_cast<double>(n) * 1e6;
        m.allocsPerFrame = static_cast<double>(g_window.allocations) / static_cast<double>(n);
        m.allocsPerMove = AllocationsPerMove();
    }
    Debug::SetConsoleEcho(true);
    SharedStatics::ResetAll();
    return m;
}

void BM_HuntFrameAnimals(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Measured baseline = RunLevel(10, 600, nullptr);
    const Measured m = RunLevel(count, 0, &state);
    state.counters["us_per_animal"] = m.usPerAnimal;
    state.counters["scaling_vs_10"] = m.usPerAnimal / baseline.usPerAnimal;
    state.counters["allocs_per_frame"] = m.allocsPerFrame;
    state.counters["allocs_per_move"] = m.allocsPerMove;
    state.counters["us_per_frame"] = m.usPerFrame;
    state.counters["us_per_animal_frame"] = m.usPerFrame / count;
    state.counters["frame_scaling_vs_10"] = (m.usPerFrame / count) / (baseline.usPerFrame / 10);
}
BENCHMARK(BM_HuntFrameAnimals)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarry
