// Soldiers: one frame of N soldiers (mode latches, wandering, chasing, aiming and firing
// rays, ground probes and the capsule's move) on a wide flat field round the player.
// Counters:
//   us_per_soldier   microseconds of the soldiers' own updates per soldier (target <= 10)
//   scaling_vs_10    us_per_soldier against a 10-soldier field timed in the same run
//                    (target <= 1.5)
//   allocs_per_frame heap allocations inside the soldiers' updates per frame (target 0)
//   us_per_frame     the whole engine frame, physics step and clips included (for reference)
// The soldiers' updates are bracketed by two gate components created before and after
// them, so the window holds exactly their Update calls and the callbacks of their moves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/AllocationCount.h"
#include "infantry/Enemy.h"
#include "infantry/EnemyHealth.h"
#include "infantry/SelfDamage.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace quarry {
namespace {

using bench::g_allocations;
using bench::g_countAllocations;
using Clock = std::chrono::steady_clock;

struct Window {
    Clock::time_point opened;
    double seconds = 0;
    long long allocations = 0;
};
Window g_window;

class SoldierWindowOpen final : public Component {
public:
    void Update() override {
        g_allocations.store(0, std::memory_order_relaxed);
        g_window.opened = Clock::now();
        g_countAllocations.store(true, std::memory_order_relaxed);
    }
};

class SoldierWindowClose final : public Component {
public:
    void Update() override {
        g_countAllocations.store(false, std::memory_order_relaxed);
        g_window.seconds += std::chrono::duration<double>(Clock::now() - g_window.opened).count();
        g_window.allocations += g_allocations.load(std::memory_order_relaxed);
    }
};

// The field: soldiers spread over it at the density of a busy range, so each has about
// the same neighbours whatever their number.
constexpr float kAreaPerSoldier = 400.0f;

/// A field of `count` soldiers round a player standing in its middle: three in four
/// chase and fire on the move, the rest stand and fire on sight.
void BuildField(int count) {
    const float side = std::sqrt(kAreaPerSoldier * static_cast<float>(count)) + 40;
    Engine::current().Build([&] {
        GameObject& ground = CreateGameObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({side + 1100, 1, side + 1100});

        GameObject& player = CreateGameObject("Player");
        player.tag = "Player";
        CapsuleCollider& body = player.AddComponent<CapsuleCollider>();
        body.SetRadius(0.4f);
        body.SetHeight(2);
        body.SetCenter({0, 1, 0});
        CreateGameObject("Camera", &player.transform()).transform().SetLocalPosition({0, 1.75f, 0});
        SelfDamage& display = player.AddComponent<SelfDamage>();
        display.healthFill = CreateGameObject("HealthBar").AddComponent<Image>();

        std::vector<std::shared_ptr<const AnimationClip>> clips;
        for (const char* pose : {"Run", "Idle", "aimPose", "Death"})
            clips.push_back(std::make_shared<AnimationClip>(pose, 1.0f, WrapMode::Loop));

        CreateGameObject("WindowOpen").AddComponent<SoldierWindowOpen>();
        RandomSource place(11);
        for (int i = 0; i < count; ++i) {
            const float x = place.Range(-side / 2, side / 2), z = place.Range(-side / 2, side / 2);
            GameObject& root = CreateGameObject("Soldier(Clone)");
            root.transform().SetPosition({x, 0.05f, z});
            CharacterController& cc = root.AddComponent<CharacterController>();
            cc.SetRadius(0.35f);
            cc.SetHeight(1.8f);
            cc.SetCenter({0, 0.9f, 0});
            GameObject& model = CreateGameObject("Model", &root.transform());
            Animation& anim = model.AddComponent<Animation>();
            for (const auto& clip : clips) anim.AddClip(clip);
            GameObject& muzzle = CreateGameObject("Muzzle", &root.transform());
            muzzle.transform().SetLocalPosition({0, 1.45f, 0.6f});
            Enemy& soldier = root.AddComponent<Enemy>();
            soldier.Myself = model;
            soldier.MoveAndShoot = (i % 4) != 3;
            soldier.chaseDistance = 30;
            soldier.shootDistance = 12;
            soldier.shootOnSightDist = 40;
            soldier.bulletRange = 60;
            soldier.shootTime = 1;
            soldier.playerDamage = 0.0f;
            soldier.muzzlePoint = muzzle;
            soldier.muzzleFlash = muzzle.AddComponent<MeshRenderer>();
            root.AddComponent<EnemyHealth>();
        }
        CreateGameObject("WindowClose").AddComponent<SoldierWindowClose>();
    });
}

struct Measured {
    double usPerSoldier = 0, usPerFrame = 0, allocsPerFrame = 0;
};

/// Settles a fresh field of `count` soldiers, then runs `frames` frames (or the
/// benchmark's iterations) and measures them.
Measured RunField(int count, int frames, benchmark::State* state) {
    SharedStatics::ResetAll();
    Debug::SetConsoleEcho(false);
    Measured m;
    {
        Engine engine;
        BuildField(count);
        for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 60.0);  // land, pick destinations, spot the player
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
        m.usPerSoldier = g_window.seconds / static_cast<double>(n) / count * 1e6;
        m.usPerFrame = frameSeconds / static_cast<double>(n) * 1e6;
        m.allocsPerFrame = static_cast<double>(g_window.allocations) / static_cast<double>(n);
    }
    Debug::SetConsoleEcho(true);
    SharedStatics::ResetAll();
    return m;
}

void BM_SoldiersFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Measured baseline = RunField(10, 600, nullptr);
    const Measured m = RunField(count, 0, &state);
    state.counters["us_per_soldier"] = m.usPerSoldier;
    state.counters["scaling_vs_10"] = m.usPerSoldier / baseline.usPerSoldier;
    state.counters["allocs_per_frame"] = m.allocsPerFrame;
    state.counters["us_per_frame"] = m.usPerFrame;
}
BENCHMARK(BM_SoldiersFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarry
