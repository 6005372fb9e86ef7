#pragma once
// Turns its object to face the player: the second child of the object tagged "Player".
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Transform;

class MuzzleLookAt final : public Component {
public:
    /// What to face; found at start.
    Ref<Transform> lookobj;

    /// Child of the player that is faced.
    static constexpr int kLookChild = 1;

    void Start() override;
    void Update() override;
};

}  // namespace quarry
