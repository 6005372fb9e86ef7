// One headless frame of the training range in play, all thirteen weapons carried (the
// selector's grid, the every-weapon drill watching them): the player walks a circle with the
// model firearm's trigger held (shots, impact marks, spent cases, the look's kick), the
// props, the checklist and the HUD, the physics step. Counters:
//   us_per_frame            the whole engine frame (target <= 250)
//   target_ratio            us_per_frame / 250 (target <= 1)
//   allocs_per_frame        heap allocations inside the range's own updates (the player, its
//                           weapons and their shots, the course, the props) per frame once
//                           warm (target 0); bracketed by two gate components built before
//                           and after the scene, as the hunt's animal benchmark does
//   engine_allocs_per_frame heap allocations of the whole frame, drawing and widgets included
//                           (for reference)
//   shots_per_second        shots fired during the timed frames (the trigger was working)
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/AllocationCount.h"
#include "catalog/Scenes.h"
#include "content/range/RangeCourse.h"
#include "content/range/RangeScene.h"
#include "firearms/GenericShooter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/input/FrameInput.h"
#include "platform/input/Input.h"

namespace quarry {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetMicroseconds = 250;
long long g_ownAllocations = 0;
long long g_frameAllocations = 0;
}  // namespace
bool g_rangeWindow = false;
namespace {
int g_shots = 0;

class GateOpen final : public Component {
public:
    void Update() override {
        g_rangeWindow = true;
        g_frameAllocations = bench::g_allocations.load(std::memory_order_relaxed);
    }
};
class GateClose final : public Component {
public:
    void Update() override {
        g_ownAllocations += bench::g_allocations.load(std::memory_order_relaxed) - g_frameAllocations;
        g_rangeWindow = false;
    }
};

void BM_RangeFrame(benchmark::State& state) {
    Debug::SetConsoleEcho(false);
    SharedStatics::ResetAll();
    {
        Engine engine;
        engine.scenes().Register(scenes::kRange.buildIndex, scenes::kRange.name, [] {
            CreateGameObject("GateOpen").AddComponent<GateOpen>();
            BuildRangeScene();
            CreateGameObject("GateClose").AddComponent<GateClose>();
        });
        engine.LoadSceneNow(scenes::kRange.buildIndex);
        RangeCourse* course = RangeCourse::Instance.get();
        GenericShooter* rifle = course ? course->rifle.get() : nullptr;
        // Walking forward while turning (a circle on the open ground), trigger held.
        FrameInput input;
        input.injectedAxes["Vertical"] = 1;
        input.injectedAxes["Mouse X"] = 0.25f;
        input.injectedButtons["Fire1"] = true;
        auto frame = [&] {
            // The magazine never runs dry: the trigger keeps firing and nothing reloads.
            if (rifle) {
                rifle->currentammo = rifle->clipSize - 1;
                rifle->ammo = 48;
            }
            Input::system().BeginFrame(input, 1.0f / 60.0f);
            engine.RunFrame(1.0 / 60.0);
            if (rifle && rifle->currentammo < rifle->clipSize - 1) ++g_shots;
        };
        // Warm: the rifle comes up, and the rings of marks and cases fill.
        for (int i = 0; i < 1200; ++i) frame();
        g_shots = 0;
        long long n = 0;
        double seconds = 0;
        g_ownAllocations = 0;
        bench::g_allocations.store(0);
        bench::g_countAllocations.store(true);
        for (auto _ : state) {
            auto t0 = Clock::now();
            frame();
            seconds += std::chrono::duration<double>(Clock::now() - t0).count();
            ++n;
        }
        bench::g_countAllocations.store(false);
        const double us = seconds / static_cast<double>(n) * 1e6;
        state.counters["us_per_frame"] = us;
        state.counters["target_ratio"] = us / kTargetMicroseconds;
        state.counters["allocs_per_frame"] = static_cast<double>(g_ownAllocations) / static_cast<double>(n);
        state.counters["engine_allocs_per_frame"] =
            static_cast<double>(bench::g_allocations.load()) / static_cast<double>(n);
        state.counters["shots_per_second"] =
            static_cast<double>(g_shots) / (static_cast<double>(n) / 60.0);
    }
    SharedStatics::ResetAll();
    Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_RangeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarry
