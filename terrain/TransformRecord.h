#pragma once
// The placement a serialized transform carries: world position, world rotation and
// local scale (a transform under a scaled parent keeps its local scale).
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector.h"

namespace quarry {

struct TransformRecord {
    Vector3 position;
    Quaternion rotation;
    Vector3 localScale{1, 1, 1};

    static TransformRecord Of(const Transform& t) { return {t.position(), t.rotation(), t.localScale()}; }
    /// Writes the three parts back in the order they were read.
    void ApplyTo(Transform& t) const {
        t.SetPosition(position);
        t.SetRotation(rotation);
        t.SetLocalScale(localScale);
    }
    bool operator==(const TransformRecord&) const = default;
};

}  // namespace quarry
