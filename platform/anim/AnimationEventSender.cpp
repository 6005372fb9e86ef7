/*
 * Calls each event's operation on all components of the player's object, testing the player again
 * before each event because a receiver can disable or destroy it.
 */
#include "platform/anim/AnimationEventSender.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

void AnimationEventSender::Send(Component& player, const std::vector<const AnimationEvent*>& events) {
    Ref<Component> self(player);
    for (const AnimationEvent* e : events) {
        if (!self || !self->isActiveAndEnabled() || self->gameObject().destroying()) return;
        // The receivers present when the event fires get it; a receiver may add more.
        int receivers = 0;
        for (Component* c : self->gameObject().GetComponents<Component>())
            if (c->CallOperation(e->functionName, e->arg)) ++receivers;
        // The player is tested again because the calls above may have destroyed it, and the name
        // is marked as reported only if nothing received the event.
        if (receivers == 0 && self && reported_.First(e->functionName))
            Debug::LogError(Concat("animation event '", e->functionName, "' on '", self->gameObject().name,
                                   "' has no receiver"));
    }
}

}  // namespace quarry
