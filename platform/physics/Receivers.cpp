/*
 * Climbs from the object to its root and stops at the first destruction mark.
 */
#include "platform/physics/Receivers.h"

#include "platform/core/Transform.h"

namespace quarry::detail {

bool GoingAway(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().destroying()) return true;
    return false;
}

}  // namespace quarry::detail
