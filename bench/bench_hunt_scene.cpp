// One headless frame of the level-10 hunt in play: animals walking, the rifle's aim probe
// and cycle, the HUD, the physics step.
#include <benchmark/benchmark.h>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/run/HuntBot.h"
#include "content/hunt/HuntScene.h"
#include "hunt/TextTyper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/input/FrameInput.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefKeys.h"

namespace {

using namespace quarry;

void BM_HuntFrame(benchmark::State& state) {
    Debug::SetConsoleEcho(false);
    SharedStatics::ResetAll();
    {
        Engine engine;
        PrefKeys::StartDeerlevel.Set(10);
        PrefKeys::Sniper.Set(1);
        RegisterScenes(engine);
        engine.LoadSceneNow(scenes::kHunt.buildIndex);
        // The bot closes the briefing; then the hunt runs on with nobody at the rifle.
        HuntBot bot(1);
        for (int i = 0; i < 1200 && !TextTyper::chkTrue; ++i) {
            FrameInput frame;
            bot.Press(frame);
            Input::system().BeginFrame(frame, 1.0f / 60.0f);
            engine.RunFrame(1.0 / 60.0);
        }
        FrameInput idle;
        for (auto _ : state) {
            Input::system().BeginFrame(idle, 1.0f / 60.0f);
            engine.RunFrame(1.0 / 60.0);
        }
        state.counters["ms_per_frame"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3, benchmark::Counter::kIsRate |
                                                                                    benchmark::Counter::kInvert);
        state.counters["in_play"] = TextTyper::chkTrue ? 1 : 0;
    }
    SharedStatics::ResetAll();
    Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_HuntFrame)->Unit(benchmark::kMillisecond);

}  // namespace
