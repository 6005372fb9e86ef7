#pragma once
// A camera that trails a target: it stays `distance` behind the target's heading and
// `height` above it, easing its height and its turn about the vertical axis, and always
// looks at the target. It moves after all per-frame updates, so the target has settled.
//
// The follow distance and height are shared by every follow camera (static settings):
// the action camera sets them once for whichever camera is following. Per-camera damping
// stays on each instance.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"

namespace quarry {

class Transform;

class SmoothFollow final : public Component {
public:
    /// What to follow; nothing moves while it is empty.
    Ref<Transform> target;
    /// How fast the height catches up (1/s).
    float heightDamping = 2.0f;
    /// How fast the heading catches up (1/s).
    float rotationDamping = 3.0f;

    /// Distance behind the target on the ground plane, shared by every follow camera.
    static inline float distance = 10.0f;
    /// Height above the target, shared by every follow camera.
    static inline float height = 5.0f;
    QUARRY_STATICS_RESET(SmoothFollow, [] {
        distance = 10.0f;
        height = 5.0f;
    });

    void LateUpdate() override;
};

}  // namespace quarry
