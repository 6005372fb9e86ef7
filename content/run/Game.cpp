#include "content/run/Game.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/hunt/HuntScene.h"
#include "content/menu/BootScene.h"
#include "content/fight/RangeFight.h"
#include "content/range/ArsenalDrill.h"
#include "content/range/PracticeTarget.h"
#include "content/range/RangeCourse.h"
#include "content/run/CampaignBot.h"
#include "content/run/FightBot.h"
#include "content/run/HuntBot.h"
#include "content/run/RangeBot.h"
#include "content/run/RunDigest.h"
#include "content/run/RunPlan.h"
#include "content/settings/SettingsApplier.h"
#include "hunt/GUIManager.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "infantry/playercontroller.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ads/AdNetworkPrefs.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/RecordingFormat.h"
#include "platform/prefs/PlayerSettings.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/Connectivity.h"
#include "platform/services/UrlOpener.h"
#include "platform/window/DisplaySession.h"

namespace quarry {
namespace {

/// The engine log, in the data folder.
constexpr const char* kLogFileName = "quarry.log";

bool OpenStore(const GameOptions& options, std::optional<DataDirectoryLock>& lock) {
    std::optional<std::filesystem::path> override;
    if (!options.dataDir.empty()) override = options.dataDir;
    std::filesystem::path dir = ResolveDataDirectory(override);
    std::string error;
    if (!EnsureDirectory(dir, &error)) {
        std::fprintf(stderr, "quarry: cannot use the data folder %s: %s\n", EscapeControl(dir.string()).c_str(),
                     EscapeControl(error).c_str());
        return false;
    }
    // A second copy of the game on the same folder would lose updates to the counters both
    // change; it is refused before it reads anything.
    lock = DataDirectoryLock::Acquire(dir, &error);
    if (!lock) {
        std::fprintf(stderr, "quarry: %s\n", EscapeControl(error).c_str());
        return false;
    }
    Application::SetPersistentDataPath(dir);
    Debug::OpenLogFile(dir / kLogFileName);
    Prefs::Install(PrefsStore::OpenFile(dir));
    return true;
}

void PrintPrefs() {
    for (const auto& [key, value] : Prefs::Store().Entries()) std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

const char* OutcomeName(GUIManager::Outcome o) {
    switch (o) {
        case GUIManager::Outcome::LevelComplete: return "level-complete";
        case GUIManager::Outcome::GameOver: return "game-over";
        case GUIManager::Outcome::Playing: break;
    }
    return "frames-exhausted";
}

void PrintOutcome(const char* outcome, int level, int rifle, long long frames, float countdown) {
    std::printf("outcome: %s level=%d rifle=%d frames=%lld coins=%d score=%d unlocked=%d countdown=%.1f left=%.1f\n",
                outcome, level, rifle, frames, PrefKeys::Coins.Get(), PrefKeys::TotalScore.Get(),
                PrefKeys::DeerLevelCompleted.Get(), static_cast<double>(countdown),
                static_cast<double>(Timer::timeLeft));
    std::fflush(stdout);
}

/// The range's one line: the course's outcome and what the player did on it.
void PrintRangeOutcome(const char* outcome, long long frames) {
    const RangeCourse* course = RangeCourse::Instance.get();
    const playercontroller* player = course ? course->player.get() : nullptr;
    // Shots of every weapon where the arsenal is watched, else the course's own count.
    const ArsenalDrill* arsenal = course ? course->arsenal.get() : nullptr;
    int shots = course ? course->shots() : 0;
    if (arsenal) {
        shots = 0;
        for (int i = 0; i < arsenal->weaponCount(); ++i) shots += arsenal->tally(i).shots;
    }
    std::printf("outcome: %s frames=%lld hp=%d shots=%d hits=%d grenades=%d props=%d weapons=%d\n", outcome, frames,
                player ? static_cast<int>(std::lround(player->hitpoints)) : 0, shots, PracticeTarget::totalHits,
                course ? course->grenadesThrown() : 0, course ? course->propsDestroyed() : 0,
                arsenal ? arsenal->usedCount() : 0);
    std::fflush(stdout);
}

/// The range fight's one line: how it ended and what the player did in it.
void PrintFightOutcome(const char* outcome, long long frames) {
    const RangeFight* fight = RangeFight::Instance.get();
    std::printf("outcome: %s frames=%lld hp=%d soldiers=%d shots=%d hits=%d\n", outcome, frames, fight ? fight->hp() : 0,
                fight ? fight->soldiersKilled() : 0, fight ? fight->shots() : 0, fight ? fight->hits() : 0);
    std::fflush(stdout);
}

/// The window of a run, when it has one. Closing it takes the settings screen's display
/// hook away first, so nothing reaches a window that is gone.
struct RunDisplay {
    std::unique_ptr<DisplaySession> display;
    /// Frames follow the clock and the window's events (not headless).
    bool realTime = false;
    /// A screenshot run draws its last frame only: drawing never feeds back into the game,
    /// so the frames before it run undrawn, as headless ones do.
    bool drawLastOnly = false;

    ~RunDisplay() {
        SettingsApplier::SetDisplayHook(nullptr);
        SettingsApplier::SetRenderScaleHook(nullptr);
    }
};

/// The player's settings; a replay reads its input with the recorded run's look and keys,
/// and the bots press their buttons as toggles.
void ApplyPlayerSettings(const RunPlan& plan, const std::optional<InputReplay>& replay, InputRecorder& recorder) {
    PlayerSettings player = PlayerSettings::Load(Prefs::Store(), SettingsApplier::CheckBindings);
    if (replay) player = SettingsApplier::FromRecording(player, [&](std::string_view k) { return replay->Metadata(k); });
    if (plan.autoplay) player.holdToAim = false;
    SettingsApplier::Apply(player);
    for (const auto& [key, value] : SettingsApplier::RecordingMetadata(player)) recorder.SetMetadata(key, value);
}

/// A window where one is wanted and can be had; screenshots always draw for real. False
/// when the run cannot go on (a screenshot without a window).
bool OpenDisplay(const GameOptions& options, RunDisplay& out) {
    if (options.headless && options.screenshotFile.empty()) return true;
    DisplayOptions display;
    display.window.hidden = options.headless;
    display.renderer.offscreenFrame = !options.screenshotFile.empty();
    display.sound = !options.headless;
    if (!options.headless) {
        display.window.width = SettingsApplier::current().width;
        display.window.height = SettingsApplier::current().height;
        display.window.vsync = SettingsApplier::current().vsync;
    }
    std::string error;
    out.display = DisplaySession::Open(display, &error);
    if (!out.display) {
        std::fprintf(stderr, "quarry: cannot open a window: %s\n", error.c_str());
        if (!options.screenshotFile.empty()) return false;
        std::fprintf(stderr, "quarry: going on without a window\n");
    }
    out.realTime = out.display && !options.headless;
    if (out.realTime) {
        // The display settings reach the window now and whenever the settings screen changes them.
        Window& window = out.display->window();
        SettingsApplier::SetDisplayHook([&window](const PlayerSettings& s) {
            window.SetDisplayMode(s.fullscreen, s.width, s.height);
            window.SetVSync(s.vsync);
        });
        GlRenderer& renderer = out.display->renderer();
        SettingsApplier::SetRenderScaleHook(
            [&renderer](int percent) { renderer.SetRenderScale(static_cast<float>(percent) / 100.0f); });
        // A software rasteriser starts at a lower render scale; the player's choice holds after.
        SettingsApplier::ChooseRenderScale(window.glRenderer());
        SettingsApplier::Apply(SettingsApplier::current());
        UrlOpener::SetMode(UrlOpenMode::Launch);
    }
    return true;
}

/// The set-up: the game's state seeded, the player's settings applied, the scenes
/// registered, the first scene loaded (the hunt, stored as the menu would, for a direct
/// hunt) and the window opened. Returns 0, or the exit code the run stops with.
int SetUpRun(Engine& engine, const GameOptions& options, const RunPlan& plan,
             const std::optional<InputReplay>& replay, InputRecorder& recorder, RunDisplay& display) {
    Random::InitState(plan.seed);
    Input::system().Reset();
    ApplyPlayerSettings(plan, replay, recorder);
    // The ad networks' settings and the device's reachability (headless runs count as
    // online unless a setting says otherwise); a replay goes as its recording went.
    AdNetworkPrefs::Apply(Prefs::Store(), !options.headless);
    if (auto online = replay ? replay->Metadata("online") : std::nullopt)
        Connectivity::SetInternetReachability(*online == "0" ? NetworkReachability::NotReachable
                                                             : NetworkReachability::ReachableViaLocalArea);
    recorder.SetMetadata("online", Connectivity::online() ? "1" : "0");
    RegisterScenes(engine);

    int firstScene = 0;
    if (plan.hunting()) {
        // What the menu would store before loading the hunt.
        PrefKeys::StartDeerlevel.Set(plan.level);
        PrefKeys::Sniper.Set(plan.rifle);
        // The services the boot scene starts before the menu (ad service, music switch).
        if (!StartBootServices(engine)) return 1;
        firstScene = scenes::kHunt.buildIndex;
    } else if (plan.range) {
        firstScene = plan.fight ? scenes::kRangeFight.buildIndex : scenes::kRange.buildIndex;
    }
    if (!engine.LoadSceneNow(firstScene)) return 1;
    if (plan.hunting() && !HuntSceneProblems().empty()) {
        for (const std::string& p : HuntSceneProblems()) std::fprintf(stderr, "quarry: hunt scene: %s\n", p.c_str());
        return 1;
    }
    if (!OpenDisplay(options, display)) return 1;
    // A campaign may end before its last frame, so it draws every frame for its picture.
    display.drawLastOnly = display.display && !display.realTime && !options.screenshotFile.empty() && !plan.campaign;
    if (display.drawLastOnly) RenderSystem::Get().SetBackend(nullptr);
    return 0;
}

/// How the frame loop ended.
struct RunEnd {
    long long ran = 0;
    GUIManager::Outcome outcome = GUIManager::Outcome::Playing;
    bool rangeComplete = false;
    RangeFight::Outcome fightOutcome = RangeFight::Outcome::Fighting;
    bool campaignCleared = false;
    /// The countdown the hunt started with (the last hunt's, in a campaign).
    float countdown = 0;
    int exitCode = 0;
};

/// The frames run so far, and the bots that press the buttons of autoplay.
class FrameLoop {
public:
    FrameLoop(Engine& engine, const GameOptions& options, const RunPlan& plan, std::optional<InputReplay>& replay,
              InputRecorder& recorder, RunDisplay& display)
        : engine_(engine), options_(options), plan_(plan), replay_(replay), recorder_(recorder), display_(display),
          huntBot_(plan.seed), campaignBot_(plan.seed), rangeBot_(plan.seed) {}

    /// Runs frames until the plan's limit, an outcome, the player's quit or a closed window.
    RunEnd Play() {
        RunEnd end;
        end.countdown = plan_.hunting() ? Timer::timeLeft : 0;
        last_ = std::chrono::steady_clock::now();
        for (; end.ran < plan_.frameLimit && !engine_.quitRequested(); ++end.ran) {
            FrameInput frame;
            float dt = kHeadlessFrameSeconds;
            if (!Gather(frame, dt)) break;  // the player closed the window
            // Writes the store could not take (another process held it) go out when it is free.
            Prefs::Store().RetryPendingWrites();
            if (!options_.recordFile.empty()) recorder_.Record(frame, dt);
            Input::system().BeginFrame(frame, dt);
            const bool lastFrame = end.ran + 1 == plan_.frameLimit;
            if (display_.drawLastOnly && lastFrame) display_.display->renderer().Attach();
            engine_.RunFrame(dt);
            // The pointer is held (hidden, moving the view) while the game asks for it, free
            // on panels and menus. Applied between frames, so every event of the next frame
            // comes in under the new mode.
            if (display_.realTime)
                display_.display->window().SetRelativeMouse(Cursor::lockState == CursorLockMode::Locked);
            if (display_.display && (!display_.drawLastOnly || lastFrame)) Present(end);
            if (Finished(end)) {
                ++end.ran;
                break;
            }
        }
        return end;
    }

    const CampaignBot& campaignBot() const { return campaignBot_; }

private:
    /// The frame's input and real time: the window's events, a recorded frame, or the bots.
    bool Gather(FrameInput& frame, float& dt) {
        if (display_.realTime) {
            if (!display_.display->PollEvents(frame)) return false;
            auto now = std::chrono::steady_clock::now();
            // A stopped process (a debugger, a suspend) comes back with one long frame;
            // it counts as the longest a recording may hold, so a replay sees the same.
            dt = ClampFrameSeconds(std::chrono::duration<float>(now - last_).count());
            last_ = now;
        }
        if (replay_) {
            const RecordedFrame& recorded = replay_->Next();
            frame = recorded.input;
            dt = recorded.unscaledDeltaTime > 0 ? recorded.unscaledDeltaTime : kHeadlessFrameSeconds;
        } else if (plan_.autoplay && plan_.campaign) {
            campaignBot_.Press(frame);
        } else if (plan_.autoplay && plan_.hunting()) {
            huntBot_.Press(frame);
        } else if (plan_.autoplay && plan_.fight) {
            fightBot_.Press(frame);
        } else if (plan_.autoplay && plan_.range) {
            rangeBot_.Press(frame);
        }
        return true;
    }

    /// Shows the frame, after writing it as the screenshot when it is the last one.
    void Present(RunEnd& end) {
        if (!options_.screenshotFile.empty() && end.ran + 1 == plan_.frameLimit) {
            std::string error;
            if (!display_.display->Screenshot(options_.screenshotFile, &error)) {
                std::fprintf(stderr, "quarry: cannot write the screenshot: %s\n", EscapeControl(error).c_str());
                end.exitCode = 1;
            }
        }
        display_.display->Present();
    }

    /// True once the campaign is cleared or stuck, or the hunt has its outcome.
    bool Finished(RunEnd& end) {
        if (plan_.campaign) {
            end.countdown = CampaignBot::HuntCountdown();
            end.campaignCleared = CampaignBot::CampaignCleared();
            if (end.campaignCleared || campaignBot_.stuck()) return true;
        }
        if (plan_.fight && options_.screenshotFile.empty()) {
            if (const RangeFight* fight = RangeFight::Instance.get()) end.fightOutcome = fight->outcome();
            return end.fightOutcome != RangeFight::Outcome::Fighting;
        }
        if (plan_.range && options_.screenshotFile.empty()) {
            const RangeCourse* course = RangeCourse::Instance.get();
            end.rangeComplete = course && course->complete();
            // A player at the window keeps the range-complete panel and its Replay and Home.
            if (end.rangeComplete && (!display_.realTime || plan_.autoplay)) {
                if (plan_.autoplay) rangeBot_.Finish();
                return true;
            }
        }
        if (plan_.hunting() && options_.screenshotFile.empty()) {
            if (GUIManager* hud = GUIManager::Instance.get()) end.outcome = hud->outcome();
            if (end.outcome != GUIManager::Outcome::Playing) return true;
        }
        return false;
    }

    Engine& engine_;
    const GameOptions& options_;
    const RunPlan& plan_;
    std::optional<InputReplay>& replay_;
    InputRecorder& recorder_;
    RunDisplay& display_;
    HuntBot huntBot_;
    CampaignBot campaignBot_;
    RangeBot rangeBot_;
    FightBot fightBot_;
    std::chrono::steady_clock::time_point last_;
};

/// The run's last line before its digest: the outcome of a hunt or a campaign, or what ran.
void ReportEnd(const RunPlan& plan, const RunEnd& end, const CampaignBot& campaignBot, bool realTime, int& exitCode) {
    if (plan.campaign) {
        // An explicit frame count (or a recording's) that ran out is no failure.
        bool stopped = !end.campaignCleared && !campaignBot.stuck() && plan.frames && end.ran >= *plan.frames;
        PrintOutcome(end.campaignCleared ? "campaign-complete" : stopped ? "frames-exhausted" : "campaign-stuck",
                     PrefKeys::StartDeerlevelOr0.Get(), PrefKeys::Sniper.Get(), end.ran, end.countdown);
        if (!end.campaignCleared && !stopped) {
            std::fprintf(stderr, "quarry: campaign stuck: %s\n",
                         campaignBot.stuck() ? campaignBot.stuckReason().c_str() : "out of frames");
            exitCode = 1;
        }
    } else if (plan.fight) {
        PrintFightOutcome(end.fightOutcome == RangeFight::Outcome::Cleared ? "range-cleared"
                          : end.fightOutcome == RangeFight::Outcome::Lost  ? "range-lost"
                                                                           : "frames-exhausted",
                          end.ran);
    } else if (plan.range) {
        PrintRangeOutcome(end.rangeComplete ? "range-complete" : "frames-exhausted", end.ran);
    } else if (plan.hunting()) {
        PrintOutcome(OutcomeName(end.outcome), plan.level, plan.rifle, end.ran, end.countdown);
    } else {
        std::printf("quarry: ran %lld %s frames (%.2f s of game time) in scene \"%s\"\n", end.ran,
                    realTime ? "windowed" : "headless", static_cast<double>(Time::time()),
                    SceneManager::GetActiveScene().name.c_str());
    }
}

}  // namespace

int RunGame(const GameOptions& options) {
    std::optional<InputReplay> replay;
    int exitCode = 0;
    std::optional<RunPlan> plan = PlanRun(options, replay, exitCode);
    if (!plan) return exitCode;
    Debug::SetVerbose(options.verbose);
    std::optional<DataDirectoryLock> folderLock;
    if (!OpenStore(options, folderLock)) return 2;
    // The store closes while the folder is still this run's, however the run ends: what it
    // kept is written (or reported) then.
    struct StoreCloser {
        ~StoreCloser() { Prefs::Install(nullptr); }
    } storeCloser;
    InputRecorder recorder;
    RecordPlan(*plan, recorder);

    std::string digest;
    {
        Engine engine;
        RunDisplay display;  // closed before the engine goes
        if (int code = SetUpRun(engine, options, *plan, replay, recorder, display)) return code;
        FrameLoop loop(engine, options, *plan, replay, recorder, display);
        RunEnd end = loop.Play();
        exitCode = end.exitCode;
        digest = RunDigest(engine);
        ReportEnd(*plan, end, loop.campaignBot(), display.realTime, exitCode);
    }
    std::printf("digest: %s\n", digest.c_str());
    if (!options.recordFile.empty()) {
        std::string error;
        if (!recorder.Save(options.recordFile, &error)) {
            std::fprintf(stderr, "quarry: cannot write the recording %s: %s\n",
                         EscapeControl(options.recordFile).c_str(), EscapeControl(error).c_str());
            return 1;
        }
    }
    if (options.printPrefs) PrintPrefs();
    return exitCode;
}

}  // namespace quarry
