#include "content/run/RunPlan.h"

#include <cstdio>
#include <limits>
#include <string>

#include "catalog/Campaign.h"

namespace quarry {
namespace {

constexpr long long kDefaultHeadlessFrames = 600;
/// A hunt run gives up after this many frames without an outcome (an hour of game at 60 fps).
constexpr long long kDefaultHuntFrames = 60LL * 60 * 60;
/// A campaign gives up after this many frames (four hours of game; a campaign takes minutes).
constexpr long long kDefaultCampaignFrames = 4LL * 60 * 60 * 60;

bool ParseNumber(const std::string& text, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

void ReadPlan(const InputReplay& replay, RunPlan& plan) {
    long long n = 0;
    if (auto v = replay.Metadata("seed"); v && ParseNumber(*v, n)) plan.seed = static_cast<std::uint32_t>(n);
    if (auto v = replay.Metadata("level"); v && ParseNumber(*v, n) && n >= 0 && n <= kLevelCount) plan.level = static_cast<int>(n);
    if (auto v = replay.Metadata("rifle"); v && ParseNumber(*v, n) && n >= 1 && n <= kRifleCount) plan.rifle = static_cast<int>(n);
    if (auto v = replay.Metadata("campaign"); v && ParseNumber(*v, n)) plan.campaign = n == 1;
}

long long DefaultFrames(const GameOptions& options, const RunPlan& plan) {
    if (!options.screenshotFile.empty()) return 120;
    if (!options.headless) return std::numeric_limits<long long>::max();
    return plan.campaign ? kDefaultCampaignFrames : plan.hunting() ? kDefaultHuntFrames : kDefaultHeadlessFrames;
}

}  // namespace

std::optional<RunPlan> PlanRun(const GameOptions& options, std::optional<InputReplay>& replay, int& exitCode) {
    RunPlan plan;
    if (options.seed) plan.seed = *options.seed;
    plan.frames = options.frames;
    plan.autoplay = options.autoplay;
    plan.campaign = options.campaign;
    if (options.level) plan.level = *options.level;
    // The bot plays a hunt; without a level it plays the first one, as a new player would.
    if (options.autoplay && !options.campaign && !options.level && options.replayFile.empty()) plan.level = 1;
    if (options.rifle) plan.rifle = *options.rifle;
    if (!options.replayFile.empty()) {
        std::string error;
        replay = InputReplay::Load(options.replayFile, &error);
        if (!replay) {
            std::fprintf(stderr, "quarry: cannot replay %s: %s\n", options.replayFile.c_str(), error.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        ReadPlan(*replay, plan);
        if (!plan.frames) plan.frames = static_cast<long long>(replay->frameCount());
        plan.autoplay = false;  // the recorded frames already hold what the bot pressed
    }
    plan.frameLimit = plan.frames.value_or(DefaultFrames(options, plan));
    return plan;
}

void RecordPlan(const RunPlan& plan, InputRecorder& recorder) {
    recorder.SetMetadata("seed", std::to_string(plan.seed));
    recorder.SetMetadata("level", std::to_string(plan.level));
    recorder.SetMetadata("rifle", std::to_string(plan.rifle));
    recorder.SetMetadata("campaign", plan.campaign ? "1" : "0");
    recorder.SetMetadata("frame_seconds", std::to_string(kHeadlessFrameSeconds));
}

}  // namespace quarry
