#pragma once
// The scene at build index 0: the engine's first frames, before the menu exists.
// A marker walks where the named inputs steer it, so a headless run shows that
// input, time and the scene work end to end.
#include <cstdint>

#include "platform/core/Random.h"

namespace quarry {

class Engine;
struct FrameInput;

void RegisterBootScene(Engine& engine);

/// Presses the named inputs as a player idling around would, from its own random
/// source (never the game's, so a replay without the bot sees the same game numbers).
class BootBot {
public:
    explicit BootBot(std::uint32_t seed) : random_(seed ^ 0x9e3779b9u) {}
    void Press(FrameInput& frame);

private:
    RandomSource random_;
    float horizontal_ = 0, vertical_ = 0;
    int hold_ = 0;
};

}  // namespace quarry
