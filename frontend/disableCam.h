#pragma once
// Switches the camera of its object off during slow motion (time scale strictly between 0
// and 1) and on otherwise, a full pause included.
#include "platform/core/Component.h"

namespace quarry {

class disableCam final : public Component {
public:
    void Update() override;
};

}  // namespace quarry
