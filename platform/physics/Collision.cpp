/*
 * Finds the other side's object through its transform, or null.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"

namespace quarry {

GameObject* Collision::gameObject() const { return transform ? &transform->gameObject() : nullptr; }

}  // namespace quarry
