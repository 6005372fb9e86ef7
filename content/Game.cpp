#include "content/Game.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace quarry {
namespace {

constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

void RegisterScenes(Engine& engine) {
    engine.scenes().Register(0, "Boot", [] { CreateGameObject("Boot"); });
}

}  // namespace

int RunGame(const GameSettings& settings) {
    Engine engine;
    RegisterScenes(engine);
    if (!engine.LoadSceneNow(0)) return 1;

    long long frames = settings.frames.value_or(600);
    long long ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) engine.RunFrame(kHeadlessFrameSeconds);
    std::printf("quarry: ran %lld headless frames (%.2f s of game time) in scene \"%s\"\n", ran,
                static_cast<double>(Time::time()), SceneManager::GetActiveScene().name.c_str());
    return 0;
}

}  // namespace quarry
