#pragma once
// What one run will play, decided before the engine starts: from the command line, or
// from a recording's metadata when it replays one.
#include <cstdint>
#include <optional>

#include "content/run/GameOptions.h"
#include "platform/core/Random.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"

namespace quarry {

/// Real seconds of one headless frame (and of a recorded frame without its own time).
inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

/// The run as the recording remembers it: a replay takes these from the file.
struct RunPlan {
    std::uint32_t seed = static_cast<std::uint32_t>(RandomSource::kDefaultSeed);
    std::optional<long long> frames;
    bool autoplay = false;
    int level = 0;  // 0: no direct hunt
    int rifle = 1;
    bool campaign = false;  // from the menu to the last level
    /// Frames the run may take at most (the options', the recording's or a default).
    long long frameLimit = 0;

    bool hunting() const { return level > 0; }
};

/// The plan for `options`. A replay is loaded into `replay` and its metadata wins over the
/// options; an unreadable recording prints the reason and gives exit code 2 in `exitCode`.
std::optional<RunPlan> PlanRun(const GameOptions& options, std::optional<InputReplay>& replay, int& exitCode);

/// Writes the plan into a recording's metadata, so that its replay plays the same run.
void RecordPlan(const RunPlan& plan, InputRecorder& recorder);

}  // namespace quarry
