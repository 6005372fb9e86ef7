#pragma once
// One run of the game: the engine with its systems, the scenes, and the frame loop.
#include "content/run/GameOptions.h"

namespace quarry {

/// Runs the game to its end; returns the process exit code (0 normal end, 1 internal error).
int RunGame(const GameOptions& options);

}  // namespace quarry
