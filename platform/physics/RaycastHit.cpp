/*
 * Finds a hit's object through its transform.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/GameObject.h"

namespace quarry {

// Null without a transform, so callers must check.
GameObject* RaycastHit::gameObject() const { return transform ? &transform->gameObject() : nullptr; }

}  // namespace quarry
