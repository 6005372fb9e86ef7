#include "content/Game.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "content/BootScene.h"
#include "content/RunDigest.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace quarry {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
constexpr long long kDefaultHeadlessFrames = 600;

/// Opens the preference store in the data folder; false (with a message) if the folder is unusable.
bool OpenStore(const GameSettings& settings) {
    std::optional<std::filesystem::path> override;
    if (!settings.dataDir.empty()) override = settings.dataDir;
    std::filesystem::path dir = ResolveDataDirectory(override);
    std::string error;
    if (!EnsureDirectory(dir, &error)) {
        std::fprintf(stderr, "quarry: cannot use the data folder %s: %s\n", dir.c_str(), error.c_str());
        return false;
    }
    Application::SetPersistentDataPath(dir);
    Prefs::Install(PrefsStore::OpenFile(dir));
    return true;
}

void PrintPrefs() {
    for (const auto& [key, value] : Prefs::Store().Entries()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

/// The run as the recording remembers it: a replay takes these from the file.
struct RunPlan {
    std::uint32_t seed = static_cast<std::uint32_t>(RandomSource::kDefaultSeed);
    long long frames = kDefaultHeadlessFrames;
    bool autoplay = false;
};

bool ParseNumber(const std::string& text, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

int RunGame(const GameSettings& settings) {
    std::optional<InputReplay> replay;
    RunPlan plan;
    if (settings.seed) plan.seed = *settings.seed;
    if (settings.frames) plan.frames = *settings.frames;
    plan.autoplay = settings.autoplay;
    if (!settings.replayFile.empty()) {
        std::string error;
        replay = InputReplay::Load(settings.replayFile, &error);
        if (!replay) {
            std::fprintf(stderr, "quarry: cannot replay %s: %s\n", settings.replayFile.c_str(), error.c_str());
            return 2;
        }
        long long n = 0;
        if (auto seed = replay->Metadata("seed"); seed && ParseNumber(*seed, n)) plan.seed = static_cast<std::uint32_t>(n);
        if (!settings.frames) plan.frames = static_cast<long long>(replay->frameCount());
        plan.autoplay = false;  // the recorded frames already hold what the bot pressed
    }
    if (!OpenStore(settings)) return 2;

    InputRecorder recorder;
    recorder.SetMetadata("seed", std::to_string(plan.seed));
    recorder.SetMetadata("frame_seconds", std::to_string(kHeadlessFrameSeconds));

    std::string digest;
    {
        Engine engine;
        Random::InitState(plan.seed);
        Input::system().Reset();
        RegisterBootScene(engine);
        if (!engine.LoadSceneNow(0)) return 1;

        BootBot bot(plan.seed);
        long long ran = 0;
        for (; ran < plan.frames && !engine.quitRequested(); ++ran) {
            FrameInput frame;
            float dt = kHeadlessFrameSeconds;
            if (replay) {
                const RecordedFrame& recorded = replay->Next();
                frame = recorded.input;
                dt = recorded.unscaledDeltaTime > 0 ? recorded.unscaledDeltaTime : kHeadlessFrameSeconds;
            } else if (plan.autoplay) {
                bot.Press(frame);
            }
            if (!settings.recordFile.empty()) recorder.Record(frame, dt);
            Input::system().BeginFrame(frame, dt);
            engine.RunFrame(dt);
        }
        digest = RunDigest(engine);
        std::printf("quarry: ran %lld headless frames (%.2f s of game time) in scene \"%s\"\n", ran,
                    static_cast<double>(Time::time()), SceneManager::GetActiveScene().name.c_str());
    }
    std::printf("digest: %s\n", digest.c_str());
    if (!settings.recordFile.empty()) {
        std::string error;
        if (!recorder.Save(settings.recordFile, &error)) {
            std::fprintf(stderr, "quarry: cannot write the recording %s: %s\n", settings.recordFile.c_str(),
                         error.c_str());
            return 1;
        }
    }
    if (settings.printPrefs) PrintPrefs();
    return 0;
}

}  // namespace quarry
