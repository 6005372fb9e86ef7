// Engine core: the cost of the per-frame update dispatch against a plain loop of
// virtual calls over the same number of objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace {

using namespace quarry;

class Spinner final : public Component {
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner final : PlainBase {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
struct PlainDrifter final : PlainBase {
    float offset = 0;
    void Update() override { offset -= 0.25f; }
};

/// Made out of the compiler's sight, so the baseline really calls through the vtable
/// instead of being devirtualised into a plain loop of additions.
[[gnu::noinline]] std::unique_ptr<PlainBase> MakePlain(int kind) {
    if (kind == 1) return std::make_unique<PlainDrifter>();
    return std::make_unique<PlainSpinner>();
}

constexpr int kComponents = 10000;

double secondsPerPass(const std::function<void()>& pass, int passes) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i) pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / passes;
}

void BM_ComponentUpdate(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kComponents; ++i) CreateGameObject("spinner").AddComponent<Spinner>();
    engine.RunFrame(1.0 / 60.0);  // Start every component

    std::vector<std::unique_ptr<PlainBase>> plain;
    int kind = static_cast<int>(state.range(0));  // always 0: a spinner, as in the engine
    for (int i = 0; i < kComponents; ++i) plain.push_back(MakePlain(kind));
    auto plainPass = [&] {
        for (auto& p : plain) p->Update();
        benchmark::ClobberMemory();
    };

    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame(1.0 / 60.0);
        engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        plainSeconds += secondsPerPass(plainPass, 1);
    }
    state.counters["ratio_vs_virtual_loop"] = engineSeconds / plainSeconds;
    state.counters["us_per_frame"] = engineSeconds / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_ComponentUpdate)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
