#pragma once
// A camera that glides towards its target's position each physics step (a linear blend;
// the rotation is left alone).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quarry {

class Transform;

class CameraFollow final : public Component {
public:
    Ref<Transform> target;
    /// Blend per second of physics time.
    float followLerpFactor = 5.0f;
    /// This object's transform, remembered at start.
    Ref<Transform> thisTransform;

    /// Switches itself off without a target.
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace quarry
