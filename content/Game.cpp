/*
 * Runs the game from its settings to an exit code, in a window or headless, with input from a
 * player, a bot or a recording. The settings and any recording are first merged into one plan;
 * then the data folder is opened, since the player's settings and the chosen level go through the
 * preferences. The engine lives in an inner block, where each frame gathers input, records it,
 * hands it to the input system and only then steps the engine. The outcome and digest are taken
 * while the engine is alive; the recording is written after it is gone.
 */
#include "content/Game.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "content/CampaignBot.h"
#include "content/DemoScene.h"
#include "content/FrontendScenes.h"
#include "content/HuntBot.h"
#include "content/HuntScene.h"
#include "content/RunDigest.h"
#include "content/SettingsApplier.h"
#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/kits/UrlOpener.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/DisplaySession.h"

#include <chrono>
#include <limits>

namespace quarry {
namespace {

// Headless runs step by this fixed amount instead of the clock, so their game time depends only on
// the frame count.
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// Ten seconds of game time at the fixed step.
constexpr long long kDefaultHeadlessFrames = 600;
/// A hunt run gives up after this many frames without an outcome (an hour of game at 60 fps).
constexpr long long kDefaultHuntFrames = 60LL * 60 * 60;
// Has to equal the hunt's build index in the scene catalog: it picks the scene for a direct hunt
// and tells the loop when the mouse may be captured.
constexpr int kHuntScene = 2;
/// A campaign gives up after this many frames (four hours of game; a campaign takes minutes).
constexpr long long kDefaultCampaignFrames = 4LL * 60 * 60 * 60;

// Must succeed before anything touches the preferences, because it installs the store they read
// and write. An empty folder setting passes no override, which leaves the choice to
// ResolveDataDirectory.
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
    std::optional<long long> frames;
    bool autoplay = false;
    int level = 0;  // 0: no direct hunt
    int rifle = 1;
    bool campaign = false;  // from the menu to the last level
};

// Accepts only text that is a number to its end: "12x" stops after 2 of 3 characters and is
// refused. stoll throws when there are no digits or the value does not fit, and both become false.
// `out` may already be overwritten when this returns false, so use it only after true.
bool ParseNumber(const std::string& text, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Lays the recorded values over the plan. An entry that is absent, malformed or out of range
// leaves the plan's value alone, so a level of "13" is ignored. The bounds repeat the campaign's
// 12 levels and 4 rifles and have to move with them.
void ReadPlan(const InputReplay& replay, RunPlan& plan) {
    long long n = 0;
    if (auto v = replay.Metadata("seed"); v && ParseNumber(*v, n)) plan.seed = static_cast<std::uint32_t>(n);
    if (auto v = replay.Metadata("level"); v && ParseNumber(*v, n) && n >= 0 && n <= 12) plan.level = static_cast<int>(n);
    if (auto v = replay.Metadata("rifle"); v && ParseNumber(*v, n) && n >= 1 && n <= 4) plan.rifle = static_cast<int>(n);
    if (auto v = replay.Metadata("campaign"); v && ParseNumber(*v, n)) plan.campaign = n == 1;
}

// Playing at the end means that the loop stopped without seeing a result, hence the last name.
// Screenshot runs end this way too, as they do not poll the outcome.
const char* OutcomeName(GUIManager::Outcome o) {
    switch (o) {
        case GUIManager::Outcome::LevelComplete: return "level-complete";
        case GUIManager::Outcome::GameOver: return "game-over";
        case GUIManager::Outcome::Playing: break;
    }
    return "frames-exhausted";
}

// Coins, score and progress come from the preferences at the moment of printing, and the time left
// from the hunt's timer, so call this before the engine is torn down.
void PrintOutcome(const char* outcome, int level, int rifle, long long frames, float countdown) {
    std::printf("outcome: %s level=%d rifle=%d frames=%lld coins=%d score=%d unlocked=%d countdown=%.1f left=%.1f\n",
                outcome, level, rifle, frames, Prefs::GetInt("Coins"), Prefs::GetInt("TotalScore"),
                Prefs::GetInt("DeerLevelCompleted"), static_cast<double>(countdown),
                static_cast<double>(Timer::timeLeft));
    std::fflush(stdout);
}

}  // namespace

// Returns 2 when the recording or the data folder cannot be used, before any engine exists. Later
// failures, such as a scene that does not load, a stuck campaign or an unwritable output file,
// give 1.
int RunGame(const GameSettings& settings) {
    std::optional<InputReplay> replay;
    RunPlan plan;
    if (settings.seed) plan.seed = *settings.seed;
    plan.frames = settings.frames;
    plan.autoplay = settings.autoplay;
    plan.campaign = settings.campaign;
    if (settings.level) plan.level = *settings.level;
    // The bot plays a hunt; without a level it plays the first one, as a new player would.
    if (settings.autoplay && !settings.campaign && !settings.level && settings.replayFile.empty()) plan.level = 1;
    if (settings.rifle) plan.rifle = *settings.rifle;
    if (!settings.replayFile.empty()) {
        std::string error;
        replay = InputReplay::Load(settings.replayFile, &error);
        if (!replay) {
            std::fprintf(stderr, "quarry: cannot replay %s: %s\n", settings.replayFile.c_str(), error.c_str());
            return 2;
        }
        // Comes after the command line's values so the recording wins for seed, level, rifle and
        // campaign. The frame count works the other way round: an explicit one stays, and the
        // recording's length only fills the gap.
        ReadPlan(*replay, plan);
        if (!plan.frames) plan.frames = static_cast<long long>(replay->frameCount());
        plan.autoplay = false;  // the recorded frames already hold what the bot pressed
    }
    // Opened after the recording is read, so an unreadable recording leaves the data folder
    // untouched.
    if (!OpenStore(settings)) return 2;
    bool hunting = plan.level > 0;
    // Later lines override earlier ones, and an explicit frame count beats them all. A headless
    // campaign gets 864,000 frames, a windowed run no practical limit, and a screenshot 120
    // frames.
    long long defaultFrames = plan.campaign ? kDefaultCampaignFrames : hunting ? kDefaultHuntFrames : kDefaultHeadlessFrames;
    if (!settings.headless && settings.screenshotFile.empty()) defaultFrames = std::numeric_limits<long long>::max();
    if (!settings.screenshotFile.empty()) defaultFrames = 120;
    long long frameLimit = plan.frames.value_or(defaultFrames);

    InputRecorder recorder;
    // The names seed, level, rifle and campaign must match those ReadPlan asks for, or a replay
    // would silently keep its own values.
    recorder.SetMetadata("seed", std::to_string(plan.seed));
    recorder.SetMetadata("level", std::to_string(plan.level));
    recorder.SetMetadata("rifle", std::to_string(plan.rifle));
    recorder.SetMetadata("campaign", plan.campaign ? "1" : "0");
    recorder.SetMetadata("frame_seconds", std::to_string(kHeadlessFrameSeconds));

    // Declared outside the block because it is computed while the engine lives and printed after
    // its destruction.
    std::string digest;
    int exitCode = 0;
    {
        Engine engine;
        // Seeded before a scene is built, so random numbers drawn while loading repeat along with
        // the rest of the run.
        Random::InitState(plan.seed);
        Input::system().Reset();
        {
            // The player's settings; a replay reads its input with the recorded run's look and keys,
            // and the bots press their buttons as toggles.
            PlayerSettings player = PlayerSettings::Load(Prefs::Store(), SettingsApplier::CheckBindings);
            if (replay)
                player = SettingsApplier::FromRecording(player, [&](std::string_view k) { return replay->Metadata(k); });
            if (plan.autoplay) player.holdToAim = false;
            SettingsApplier::Apply(player);
            for (const auto& [key, value] : SettingsApplier::RecordingMetadata(player)) recorder.SetMetadata(key, value);
        }
        RegisterFrontendScenes(engine);
        RegisterHuntScene(engine);
        RegisterDemoScene(engine);

        int firstScene = 0;
        if (hunting) {
            // What the menu would store before loading the hunt.
            Prefs::SetInt("StartDeerlevel", plan.level);
            // Both values have to be stored before LoadSceneNow below builds the hunt.
            Prefs::SetInt("Sniper", plan.rifle);
            firstScene = kHuntScene;
        }
        if (!engine.LoadSceneNow(firstScene)) return 1;
        if (hunting && !HuntSceneProblems().empty()) {
            for (const std::string& p : HuntSceneProblems()) std::fprintf(stderr, "quarry: hunt scene: %s\n", p.c_str());
            return 1;
        }

        // A window where one is wanted and can be had; screenshots always draw for real.
        std::unique_ptr<DisplaySession> display;
        // A headless screenshot still needs a window to draw with; it is opened hidden and without
        // sound.
        bool wantWindow = !settings.headless || !settings.screenshotFile.empty();
        if (wantWindow) {
            DisplayOptions options;
            options.window.hidden = settings.headless;
            options.renderer.offscreenFrame = !settings.screenshotFile.empty();
            options.sound = !settings.headless;
            if (!settings.headless) {
                options.window.width = SettingsApplier::current().width;
                options.window.height = SettingsApplier::current().height;
                options.window.vsync = SettingsApplier::current().vsync;
            }
            std::string error;
            display = DisplaySession::Open(options, &error);
            if (!display) {
                std::fprintf(stderr, "quarry: cannot open a window: %s\n", error.c_str());
                // A screenshot cannot be made without a display, so that run ends here, while a
                // windowed one continues undrawn.
                if (!settings.screenshotFile.empty()) return 1;
                std::fprintf(stderr, "quarry: going on without a window\n");
            }
        }
        // Also false when the window failed to open, which puts the run back on the fixed step.
        bool realTime = display && !settings.headless;
        // A screenshot needs only its last frame drawn: drawing never feeds back into the
        // game, so the frames before it run undrawn, as headless ones do.
        const bool drawLastOnly = display && !realTime && !settings.screenshotFile.empty();
        // Takes the renderer off until Attach() in the loop puts it back. With a limit of 120,
        // frames 0 to 118 run undrawn and frame 119 is drawn.
        if (drawLastOnly) RenderSystem::Get().SetBackend(nullptr);
        // The display settings reach the window now and whenever the settings screen changes them.
        struct DisplayHookGuard {
            // The hook holds a reference to the display's window. This guard is declared after
            // `display` and so is destroyed before it, which clears the hook on every way out of
            // the block.
            ~DisplayHookGuard() { SettingsApplier::SetDisplayHook(nullptr); }
        } displayHookGuard;
        if (realTime) {
            Window& window = display->window();
            SettingsApplier::SetDisplayHook([&window](const PlayerSettings& s) {
                window.SetDisplayMode(s.fullscreen, s.width, s.height);
                window.SetVSync(s.vsync);
            });
            // The first Apply ran before the hook existed; this second one carries the display
            // mode and vsync to the window.
            SettingsApplier::Apply(SettingsApplier::current());
        }
        // Taken just before the loop so that the first frame's step leaves out scene loading and
        // window opening.
        auto last = std::chrono::steady_clock::now();

        if (realTime) UrlOpener::SetMode(UrlOpenMode::Launch);
        HuntBot huntBot(plan.seed);
        CampaignBot campaignBot(plan.seed);
        bool campaignCleared = false;
        // Read after the hunt scene has loaded. In a campaign the loop refreshes it every frame
        // instead.
        float countdown = hunting ? Timer::timeLeft : 0;
        long long ran = 0;
        GUIManager::Outcome outcome = GUIManager::Outcome::Playing;
        // `ran` counts finished frames. A break after RunFrame skips the loop's own increment and
        // therefore adds one by hand; closing the window breaks before the frame runs and adds
        // nothing.
        for (; ran < frameLimit && !engine.quitRequested(); ++ran) {
            FrameInput frame;
            float dt = kHeadlessFrameSeconds;
            if (realTime) {
                if (!display->PollEvents(frame)) break;  // the player closed the window
                auto now = std::chrono::steady_clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
                // Look with the mouse while playing; the pointer is free on panels and menus.
                // The hunt may have been reached from the menu, so ask the scene, not the plan.
                GUIManager* hud = GUIManager::Instance.get();
                // The null test on `hud` must stay ahead of the outcome call. A time scale of 0
                // also frees the pointer, so a paused hunt can be clicked.
                bool playing = SceneManager::GetActiveScene().buildIndex == kHuntScene && hud &&
                               hud->outcome() == GUIManager::Outcome::Playing && TextTyper::chkTrue &&
                               Time::timeScale() > 0;
                display->window().SetRelativeMouse(playing);
            }
            // Replaces whatever the window delivered, though polling it still lets the player
            // close it. The recorded step replaces the clock's too; one that is zero or negative
            // falls back to 1/60 s.
            if (replay) {
                const RecordedFrame& recorded = replay->Next();
                frame = recorded.input;
                dt = recorded.unscaledDeltaTime > 0 ? recorded.unscaledDeltaTime : kHeadlessFrameSeconds;
            } else if (plan.autoplay && plan.campaign) {
                campaignBot.Press(frame);
            } else if (plan.autoplay && hunting) {
                huntBot.Press(frame);
            }
            // Recorded after the replay or bot has filled the frame and before the engine sees it,
            // so the file holds exactly the input and step that the frame runs with.
            if (!settings.recordFile.empty()) recorder.Record(frame, dt);
            Input::system().BeginFrame(frame, dt);
            if (drawLastOnly && ran + 1 == frameLimit) display->renderer().Attach();
            engine.RunFrame(dt);
            if (display && (!drawLastOnly || ran + 1 == frameLimit)) {
                if (!settings.screenshotFile.empty() && ran + 1 == frameLimit) {
                    std::string error;
                    if (!display->Screenshot(settings.screenshotFile, &error)) {
                        std::fprintf(stderr, "quarry: cannot write the screenshot: %s\n", error.c_str());
                        exitCode = 1;
                    }
                }
                display->Present();
            }
            if (plan.campaign) {
                countdown = CampaignBot::HuntCountdown();
                campaignCleared = CampaignBot::CampaignCleared();
                if (campaignCleared || campaignBot.stuck()) {
                    ++ran;
                    break;
                }
            }
            // Screenshot runs skip this check, because ending on an outcome would stop them before
            // the frame that is to be saved.
            if (hunting && settings.screenshotFile.empty()) {
                // With no HUD present the previous outcome stands.
                if (GUIManager* hud = GUIManager::Instance.get()) outcome = hud->outcome();
                if (outcome != GUIManager::Outcome::Playing) {
                    ++ran;
                    break;
                }
            }
        }
        digest = RunDigest(engine);
        if (plan.campaign) {
            // An explicit frame count (or a recording's) that ran out is no failure.
            bool stopped = !campaignCleared && !campaignBot.stuck() && plan.frames && ran >= *plan.frames;
            PrintOutcome(campaignCleared ? "campaign-complete" : stopped ? "frames-exhausted" : "campaign-stuck",
                         Prefs::GetInt("StartDeerlevel"), Prefs::GetInt("Sniper"), ran, countdown);
            // Running out of the default limit counts as stuck, since plan.frames is then empty:
            // exit code 1 and "out of frames". With an explicit 5,000 that ran out, `stopped` is
            // true and the exit code stays as it was.
            if (!campaignCleared && !stopped) {
                std::fprintf(stderr, "quarry: campaign stuck: %s\n",
                             campaignBot.stuck() ? campaignBot.stuckReason().c_str() : "out of frames");
                exitCode = 1;
            }
        } else if (hunting)
            PrintOutcome(OutcomeName(outcome), plan.level, plan.rifle, ran, countdown);
        else
            std::printf("quarry: ran %lld %s frames (%.2f s of game time) in scene \"%s\"\n", ran,
                        realTime ? "windowed" : "headless", static_cast<double>(Time::time()),
                        SceneManager::GetActiveScene().name.c_str());
    }
    std::printf("digest: %s\n", digest.c_str());
    // A failed write returns at once, so the preferences are not printed and any earlier exit code
    // is replaced by 1.
    if (!settings.recordFile.empty()) {
        std::string error;
        if (!recorder.Save(settings.recordFile, &error)) {
            std::fprintf(stderr, "quarry: cannot write the recording %s: %s\n", settings.recordFile.c_str(),
                         error.c_str());
            return 1;
        }
    }
    // Printed last, so the list shows the store as the whole run left it, engine teardown
    // included.
    if (settings.printPrefs) PrintPrefs();
    return exitCode;
}

}  // namespace quarry
