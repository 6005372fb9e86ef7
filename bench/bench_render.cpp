// Drawing through OpenGL at 1280x720. BM_RenderFrame is the level-10 hunt in play, built
// as the game builds it: the briefing closed through its button, animals walking, the rig
// at its firing position with the HUD, the touch controls and the minimap; BM_RenderMenu is
// the main menu as the game starts on it. BM_RenderBoxes
// is a fixed synthetic load (2,000 lit boxes, instanced, on a 129 x 129 terrain, with fog;
// /1 adds the sun's shadows) that does not move when the content changes. The baseline,
// measured in the same run and the same context, is a frame of the same size that draws
// only the sky. Mesa's software rasteriser is told to use two threads unless
// LP_NUM_THREADS says otherwise: the target is 60 fps on a 2-core machine.
//
// Counters:
//   fps            frames back to back, as the game loop runs them (the rasteriser works on
//                  one frame while the engine prepares the next)
//   ratio_vs_boxes fps over that of the 2,000-box frame (BM_RenderBoxes/0) measured back to
//                  back in the same run (target for the hunt and the menu: at least 0.75,
//                  about 60 fps where the box frame runs at 79)
//   fps_serial     each frame finished before the next starts (what a window whose buffer
//                  swap waits for the rasteriser gets)
//   submit_ms      wall time of the engine frame, with every GL call queued
//   logic_ms       wall time of the same frames with no renderer attached (the game alone)
//   draw_submit_ms submit_ms - logic_ms: what drawing costs the submitting thread
//   cpu_main_ms    CPU time of the submitting thread per frame
//   cpu_raster_ms  CPU time of the rasteriser's threads per frame
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/hunt/HuntScene.h"
#include "hunt/TextTyper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/input/FrameInput.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/UiTesting.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"

namespace {

using namespace quarry;
using Clock = std::chrono::steady_clock;

constexpr int kBoxes = 2000;
constexpr int kTerrainResolution = 129;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kHuntLevel = 10;

void addCamera() {
    GameObject& go = CreateGameObject("Main Camera");
    go.tag = "MainCamera";
    go.transform().SetPosition({0, 8, -20});
    go.transform().SetEulerAngles({14, 0, 0});
    go.AddComponent<Camera>().SetFarClipPlane(400);
}

void buildBoxScene() {
    addCamera();
    GameObject& sunObject = CreateGameObject("Sun");
    sunObject.transform().SetEulerAngles({45, 35, 0});
    Light& sun = sunObject.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.shadows = LightShadows::Hard;

    std::vector<float> heights(kTerrainResolution * kTerrainResolution);
    for (int z = 0; z < kTerrainResolution; ++z)
        for (int x = 0; x < kTerrainResolution; ++x)
            heights[z * kTerrainResolution + x] = 0.5f + 0.25f * std::sin(x * 0.11f) + 0.25f * std::cos(z * 0.07f);
    GameObject& terrain = CreateGameObject("Terrain");
    terrain.transform().SetPosition({0, -2, 100});
    terrain.AddComponent<MeshFilter>().mesh = MeshShapes::Heightfield(heights, kTerrainResolution, {300, 4, 300});
    auto ground = std::make_shared<Material>();
    ground->SetColor({0.35f, 0.55f, 0.25f});
    terrain.AddComponent<MeshRenderer>().SetSharedMaterial(ground);

    // One mesh, a few materials: the renderer batches by mesh and texture and instances.
    auto box = MeshShapes::Box();
    std::vector<std::shared_ptr<Material>> paints;
    for (int i = 0; i < 5; ++i) {
        auto m = std::make_shared<Material>();
        m->SetColor({0.5f + 0.1f * i, 0.4f, 0.3f});
        paints.push_back(m);
    }
    for (int i = 0; i < kBoxes; ++i) {
        GameObject& go = CreateGameObject("Box");
        int col = i % 50, row = i / 50;
        go.transform().SetPosition({(col - 25) * 2.2f + (row % 2) * 1.1f, 1.0f, row * 2.5f});
        go.transform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        go.AddComponent<MeshFilter>().mesh = box;
        go.AddComponent<MeshRenderer>().SetSharedMaterial(paints[static_cast<std::size_t>(i % 5)]);
    }
}

double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Timing {
    double frameSeconds = 0;   // submit and finish
    double submitSeconds = 0;  // the engine frame, GL calls queued
    double mainCpu = 0;
    double processCpu = 0;     // every thread: adds the rasteriser's
    long frames = 0;

    void Add(const Timing& o) {
        frameSeconds += o.frameSeconds;
        submitSeconds += o.submitSeconds;
        mainCpu += o.mainCpu;
        processCpu += o.processCpu;
        frames += o.frames;
    }
    double perFrame(double total) const { return total / static_cast<double>(std::max(1L, frames)); }
};

/// One engine frame with no input (nobody at the rifle; the animals go on walking).
void gameFrame(Engine& engine) {
    Input::system().BeginFrame(FrameInput{}, static_cast<float>(kFrameSeconds));
    engine.RunFrame(kFrameSeconds);
}

/// Runs `frames` frames, each finished before the next starts.
Timing runSerial(Engine& engine, Window& window, long frames) {
    Timing t;
    double main0 = cpuSeconds(RUSAGE_THREAD), all0 = cpuSeconds(RUSAGE_SELF);
    for (long i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        gameFrame(engine);
        auto t1 = Clock::now();
        window.Present();
        glFinish();
        auto t2 = Clock::now();
        t.submitSeconds += std::chrono::duration<double>(t1 - t0).count();
        t.frameSeconds += std::chrono::duration<double>(t2 - t0).count();
        ++t.frames;
    }
    t.mainCpu = cpuSeconds(RUSAGE_THREAD) - main0;
    t.processCpu = cpuSeconds(RUSAGE_SELF) - all0;
    return t;
}

/// Seconds per frame with frames back to back, waiting for the GPU only at the end.
double runBackToBack(Engine& engine, Window& window, long frames) {
    auto t0 = Clock::now();
    for (long i = 0; i < frames; ++i) {
        gameFrame(engine);
        window.Present();
    }
    glFinish();
    return std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(frames);
}

/// Seconds per frame of the game alone, the renderer detached.
double runUndrawn(Engine& engine, long frames) {
    auto t0 = Clock::now();
    for (long i = 0; i < frames; ++i) gameFrame(engine);
    return std::chrono::duration<double>(Clock::now() - t0).count() / static_cast<double>(frames);
}

/// The window and renderer every case draws with, made once: a 1280x720 hidden window.
struct Display {
    std::unique_ptr<Window> window;
    std::shared_ptr<GlRenderer> renderer;
    std::string error;
    double skyFrameSeconds = 0;  // the baseline, measured on first use
    double boxesFrameSeconds = 0;  // BM_RenderBoxes/0's frame, back to back, once asked for
};

Display& display() {
    static Display d = [] {
        Display out;
        setenv("LP_NUM_THREADS", "2", /*overwrite=*/0);
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.hidden = true;
        options.vsync = false;
        options.resizable = false;
        out.window = Window::Open(options, &out.error);
        if (out.window) out.renderer = GlRenderer::Create({}, &out.error);
        if (out.renderer) {
            // Baseline: the sky alone, same size, same context.
            Engine engine;
            out.renderer->Attach();
            addCamera();
            runSerial(engine, *out.window, 5);
            Timing sky = runSerial(engine, *out.window, 60);
            out.skyFrameSeconds = sky.perFrame(sky.frameSeconds);
            RenderSystem::Get().SetBackend(nullptr);
        }
        return out;
    }();
    return d;
}

/// Seconds per frame of the 2,000-box scene back to back (what BM_RenderBoxes/0 reports as
/// fps), measured once in the run for the ratios of the other cases.
double boxesFrameSeconds(Display& d) {
    if (d.boxesFrameSeconds > 0) return d.boxesFrameSeconds;
    Debug::SetConsoleEcho(false);
    {
        Engine engine;
        d.renderer->Attach();
        d.renderer->environment() = RenderEnvironment{};
        engine.Build(buildBoxScene);
        runSerial(engine, *d.window, 5);
        d.boxesFrameSeconds = runBackToBack(engine, *d.window, 180);
        RenderSystem::Get().SetBackend(nullptr);
    }
    Debug::SetConsoleEcho(true);
    return d.boxesFrameSeconds;
}

/// Measures the scene `build` sets up in `engine` (built, warmed up, renderer attached).
void measure(benchmark::State& state, Engine& engine, Display& d, const std::string& label) {
    GlRenderer& renderer = *d.renderer;
    runSerial(engine, *d.window, 5);  // uploads and first-use costs
    Timing timed;
    for (auto _ : state) timed.Add(runSerial(engine, *d.window, 1));
    double backToBack = runBackToBack(engine, *d.window, 180);
    GlFrameStats stats = renderer.lastFrameStats();
    RenderSystem::Get().SetBackend(nullptr);
    double logic = runUndrawn(engine, 60);
    renderer.Attach();

    double frame = timed.perFrame(timed.frameSeconds);
    double submit = timed.perFrame(timed.submitSeconds);
    state.counters["fps"] = 1.0 / backToBack;
    state.counters["fps_serial"] = 1.0 / frame;
    state.counters["fps_vs_60"] = 1.0 / backToBack / 60.0;
    if (d.boxesFrameSeconds > 0) state.counters["ratio_vs_boxes"] = d.boxesFrameSeconds / backToBack;
    state.counters["ratio_vs_sky_only_frame"] = frame / d.skyFrameSeconds;
    state.counters["sky_only_ms"] = d.skyFrameSeconds * 1e3;
    state.counters["submit_ms"] = submit * 1e3;
    state.counters["logic_ms"] = logic * 1e3;
    state.counters["draw_submit_ms"] = std::max(0.0, submit - logic) * 1e3;
    state.counters["cpu_main_ms"] = timed.perFrame(timed.mainCpu) * 1e3;
    state.counters["cpu_raster_ms"] = timed.perFrame(timed.processCpu - timed.mainCpu) * 1e3;
    state.counters["cameras"] = stats.cameras;
    state.counters["image_passes"] = stats.imagePasses;
    state.counters["draw_calls"] = stats.scene.drawCalls;
    state.counters["instances"] = stats.scene.instances;
    state.counters["triangles"] = stats.scene.triangles;
    state.counters["gui_draw_calls"] = stats.guiDrawCalls;
    state.counters["scene_width"] = stats.sceneWidth;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(d.window->glDescription() + ", LP_NUM_THREADS=" + (threads ? threads : "?") + label);
}

bool openDisplay(benchmark::State& state, Display*& out) {
    out = &display();
    if (out->renderer) return true;
    state.SkipWithError(("no OpenGL context, benchmark skipped: " + out->error).c_str());
    return false;
}

void BM_RenderFrame(benchmark::State& state) {
    Display* d = nullptr;
    if (!openDisplay(state, d)) return;
    boxesFrameSeconds(*d);
    Debug::SetConsoleEcho(false);
    SharedStatics::ResetAll();
    {
        Engine engine;
        PrefKeys::StartDeerlevel.Set(kHuntLevel);
        PrefKeys::Sniper.Set(1);
        RegisterScenes(engine);
        engine.LoadSceneNow(scenes::kHunt.buildIndex);
        // Through the briefing undrawn, as fast as the game goes; its button starts play.
        bool closed = false;
        for (int i = 0; i < 2400 && !TextTyper::chkTrue; ++i) {
            if (!closed && GameObject::Find("HUD/Briefing/Close")) closed = UiTesting::Click("HUD/Briefing/Close").clicked;
            gameFrame(engine);
        }
        if (!TextTyper::chkTrue) {
            state.SkipWithError("the level-10 hunt never reached play");
        } else {
            for (int i = 0; i < 90; ++i) gameFrame(engine);  // the opening fade clears
            d->renderer->Attach();
            const auto percent = static_cast<int>(state.range(0));
            d->renderer->SetRenderScale(static_cast<float>(percent) / 100.0f);
            measure(state, engine, *d, Concat(", level 10 hunt, render scale ", percent, "%"));
            d->renderer->SetRenderScale(1.0f);
        }
        RenderSystem::Get().SetBackend(nullptr);
    }
    SharedStatics::ResetAll();
    Input::system().Reset();
    Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_RenderFrame)->Arg(100)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

/// The main menu as the game shows it at start: booted, the menu loaded and settled.
void BM_RenderMenu(benchmark::State& state) {
    Display* d = nullptr;
    if (!openDisplay(state, d)) return;
    boxesFrameSeconds(*d);
    Debug::SetConsoleEcho(false);
    SharedStatics::ResetAll();
    {
        Engine engine;
        RegisterScenes(engine);
        engine.LoadSceneNow(scenes::kBoot.buildIndex);
        for (int i = 0; i < 120; ++i) gameFrame(engine);  // through the boot scene into the menu
        d->renderer->Attach();
        measure(state, engine, *d, ", main menu");
        RenderSystem::Get().SetBackend(nullptr);
    }
    SharedStatics::ResetAll();
    Input::system().Reset();
    Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_RenderMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_RenderBoxes(benchmark::State& state) {
    Display* d = nullptr;
    if (!openDisplay(state, d)) return;
    const bool shadows = state.range(0) != 0;
    Debug::SetConsoleEcho(false);
    {
        Engine engine;
        d->renderer->Attach();
        d->renderer->environment() = RenderEnvironment{};
        d->renderer->environment().shadows = shadows;
        engine.Build(buildBoxScene);
        measure(state, engine, *d, std::string(", 2,000 boxes") + (shadows ? ", shadows" : ""));
        d->renderer->environment() = RenderEnvironment{};
        RenderSystem::Get().SetBackend(nullptr);
    }
    Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_RenderBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
