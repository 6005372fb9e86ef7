#pragma once
// Marks a waypoint object of the scene.
#include "platform/core/Component.h"

namespace quarry {

class wayps final : public Component {};

}  // namespace quarry
