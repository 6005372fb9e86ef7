#pragma once
// A short-lived projectile: it removes itself 1.5 s after it appears, or at once when it
// strikes something tagged "Finish".
#include "platform/core/Component.h"

namespace quarry {

class enemyBullet final : public Component {
public:
    /// Seconds a bullet lives when it strikes nothing that stops it.
    static constexpr float kLifetime = 1.5f;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace quarry
