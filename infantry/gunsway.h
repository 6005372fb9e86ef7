#pragma once
// The held weapon lags a little behind quick turns of `root` and settles back.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class gunsway final : public Component {
public:
    /// The object whose turning the weapon lags behind.
    Ref<GameObject> root;
    /// Easing rate per second.
    float speed = 3;
    /// Current lag terms.
    float x = 0;
    float y = 0;
    /// root's world yaw and pitch at the previous step (degrees).
    float oldY = 0;
    float oldX = 0;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace quarry
