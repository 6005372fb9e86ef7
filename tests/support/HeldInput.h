#pragma once

// What one frame of a scripted test holds down: named buttons and axes, keys, the wheel.

#include <string>
#include <utility>
#include <vector>

#include "platform/input/KeyCode.h"

namespace quarry::testing {

struct Hold {
    std::vector<std::string> buttons;
    std::vector<std::pair<std::string, float>> axes;
    std::vector<KeyCode> keys;
    float wheel = 0;
};

}  // namespace quarry::testing
