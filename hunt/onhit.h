#pragma once
// A colliding bullet: pushed forward every frame; kills what is named "Enemy" on contact
// and is removed on scenery or a non-target figure.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace quarry {

class Rigidbody;

class onhit final : public Component {
public:
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    int Damage = 100;
    /// Set when a bullet hits scenery or a non-target; cleared when a bullet starts.
    static inline bool hitincocent = false;

    QUARRY_STATICS_RESET(onhit, [] { hitincocent = false; });

    /// Forward push applied every frame.
    static constexpr float kPush = 200.0f;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<Rigidbody> body_;
};

}  // namespace quarry
