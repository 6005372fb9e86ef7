#pragma once
// Calling contact hooks on the components of an object. Contacts reach the components of
// active objects, enabled or not (a disabled behaviour may want to wake on a contact),
// and never an object that is being destroyed.
#include <cstddef>

#include "platform/core/GameObject.h"

namespace quarry::detail {

/// True when the object or one of its parents is marked for destruction.
bool GoingAway(const GameObject& go);

/// Calls `call(component)` on each component of `go` that may receive contacts.
template <typename Call>
void ForEachReceiver(GameObject& go, Call&& call) {
    if (!go.activeInHierarchy() || GoingAway(go)) return;
    // Index loop: a hook may add components to the object.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        // Skips only components torn down earlier in this frame (enabled, active, yet not live).
        if (c->enabled() && !c->isActiveAndEnabled()) continue;
        call(*c);
        if (!go.activeInHierarchy()) return;
    }
}

}  // namespace quarry::detail
