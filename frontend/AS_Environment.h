#pragma once
// Marks the scene's environment settings: the wind its scenery sways in.
#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace quarry {

class AS_Environment final : public Component {
public:
    Vector3 WindSpeed{0, 0, 0};
};

}  // namespace quarry
