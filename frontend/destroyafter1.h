#pragma once
// A short-lived object: it removes itself a moment after it first becomes active.
#include "platform/core/Component.h"

namespace quarry {

class destroyafter1 final : public Component {
public:
    /// Seconds of game time the object lives.
    static constexpr float kLifetime = 0.2f;

    void Start() override;
};

}  // namespace quarry
