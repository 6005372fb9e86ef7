// The terrain file's hot paths. A 4097 x 4097 height grid through the field serializer
// (save: into the byte list; load: from it) against memcpy of the same bytes, timed in the
// same run: ratio_vs_memcpy = memcpy time / serializer time, so 1 means as fast as a plain
// copy (target: at least 0.5). Then a whole generated 1025 terrain with splat maps and
// 10,000 trees saved to and loaded from a file, in MB/s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/terrain/StandardTerrain.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainSynthesis.h"
#include "terrain/FieldReader.h"
#include "terrain/R_SerializationHelper.h"
#include "terrain/TerrainSerialization.h"

namespace quarry {
namespace {

using Clock = std::chrono::steady_clock;
// 4097 x 4097 floats come to 16,785,409 elements, or 67,141,636 bytes for each copy the two height
// benchmarks time.
constexpr int kHeightSide = 4097;

// Fills the grid once, on the first call, and hands both height benchmarks the same read-only copy
// before their loops start, so the fill is never timed. The fixed seed gives the same heights on
// every run.
const Array2D<float>& BigHeights() {
    static const Array2D<float> grid = [] {
        Array2D<float> g(kHeightSide, kHeightSide);
        RandomSource rng(1);
        for (float& h : g.elements()) h = rng.value();
        return g;
    }();
    return grid;
}

// Turns times summed over all iterations into rates, with `bytes` being the size one iteration
// handles. If the serializer took 40 ms and memcpy 30 ms in total, the ratio is 30 / 40 = 0.75. A
// zero duration gives a counter of 0 instead of a division by zero.
void ReportAgainstMemcpy(benchmark::State& state, Clock::duration ours, Clock::duration copy, std::size_t bytes) {
    const double oursS = std::chrono::duration<double>(ours).count();
    const double copyS = std::chrono::duration<double>(copy).count();
    const double n = static_cast<double>(state.iterations());
    state.counters["serializer_MBps"] = oursS > 0 ? static_cast<double>(bytes) * n / oursS / 1e6 : 0.0;
    state.counters["memcpy_MBps"] = copyS > 0 ? static_cast<double>(bytes) * n / copyS / 1e6 : 0.0;
    state.counters["ratio_vs_memcpy"] = oursS > 0 ? copyS / oursS : 0.0;
}

void BM_TerrainHeightsSave(benchmark::State& state) {
    const Array2D<float>& grid = BigHeights();
    // The 8 extra bytes leave room in front of the floats, matching the offset the load benchmark
    // skips in the serialized list.
    std::vector<std::uint8_t> bytes, copy(grid.size() * 4 + 8);
    // Both sides write into buffers that already hold the pages, as a save after the first does.
    R_SerializationHelper::Serialize2DFloatArray(bytes, grid);
    Clock::duration ours{}, baseline{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        // clear() empties the list but keeps its allocation, so the timed call does not pay for
        // growing the vector again.
        bytes.clear();
        R_SerializationHelper::Serialize2DFloatArray(bytes, grid);
        auto t1 = Clock::now();
        std::memcpy(copy.data() + 8, grid.elements().data(), grid.size() * 4);
        auto t2 = Clock::now();
        // These follow t2, so keeping the compiler from discarding the writes adds nothing to
        // either measured span.
        benchmark::DoNotOptimize(bytes.data());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        ours += t1 - t0;
        baseline += t2 - t1;
        // Only the serializer's share counts as the iteration's time; the memcpy beside it shows
        // up in the counters alone.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    ReportAgainstMemcpy(state, ours, baseline, bytes.size());
}
BENCHMARK(BM_TerrainHeightsSave)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TerrainHeightsLoad(benchmark::State& state) {
    const Array2D<float>& grid = BigHeights();
    std::vector<std::uint8_t> bytes;
    R_SerializationHelper::Serialize2DFloatArray(bytes, grid);
    Array2D<float> into(kHeightSide, kHeightSide);
    std::vector<float> copy(grid.size());
    Clock::duration ours{}, baseline{};
    bool failed = false;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // A new reader each time starts again at the head of the list, while `into` is reused so
        // its allocation stays out of the timing.
        FieldReader reader(bytes);
        reader.ReadFloatGridInto("height map", into);
        auto t1 = Clock::now();
        std::memcpy(copy.data(), bytes.data() + 8, grid.size() * 4);
        auto t2 = Clock::now();
        failed |= !reader.ok();
        benchmark::DoNotOptimize(into.elements().data());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        ours += t1 - t0;
        baseline += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // The full comparison runs once, after the timing, and sees only what the last iteration read;
    // `failed` covers the earlier ones.
    if (failed || into != grid) state.SkipWithError("the grid did not read back");
    ReportAgainstMemcpy(state, ours, baseline, bytes.size());
}
BENCHMARK(BM_TerrainHeightsLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TerrainFile(benchmark::State& state) {
    Debug::SetConsoleEcho(false);
    Engine engine;
    TerrainRecipe recipe = StandardTerrain::Recipe(1, 1025, 10'000);
    GameObject& go = Terrain::CreateTerrainGameObject(TerrainSynthesis::Generate(recipe, "Bench data"), "Bench");
    const std::vector<Ref<Terrain>> terrains = {Ref<Terrain>(*go.GetComponent<Terrain>())};
    // The process id keeps two benchmark processes running at once from writing to the same file.
    const auto dir = std::filesystem::temp_directory_path() / ("quarry-bench-terrain-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "MyTerrain.dat").string();

    Clock::duration saving{}, loading{};
    bool failed = false;
    for (auto _ : state) {
        auto t0 = Clock::now();
        failed |= !TerrainSerialization::SaveTerrains(path, terrains);
        auto t1 = Clock::now();
        std::vector<Ref<Terrain>> loaded = TerrainSerialization::LoadTerrain(path);
        auto t2 = Clock::now();
        failed |= loaded.size() != 1;
        saving += t1 - t0;
        loading += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        // Removes this iteration's terrains and runs a frame after t2, untimed, so that loaded
        // copies do not pile up in the engine between iterations.
        for (const Ref<Terrain>& t : loaded) engine.Destroy(t->gameObject());
        engine.RunFrame(1.0 / 60);
    }
    std::error_code ec;
    // The size has to be read before the folder is removed.
    const double mb = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    const double n = static_cast<double>(state.iterations());
    std::filesystem::remove_all(dir, ec);
    if (failed) state.SkipWithError("a save or load failed");
    state.counters["file_MB"] = mb;
    // With a 20 MB file, 5 iterations and 0.5 s of saving in total, this gives 20 * 5 / 0.5 = 200
    // MB/s.
    state.counters["save_MBps"] = mb * n / std::chrono::duration<double>(saving).count();
    state.counters["load_MBps"] = mb * n / std::chrono::duration<double>(loading).count();
    Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_TerrainFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace quarry
