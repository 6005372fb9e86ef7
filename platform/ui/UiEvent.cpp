/*
 * Delivers one named call to its target, preferring the component over the object, and logs an
 * error when the target is gone or the component lacks the operation.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Log.h"

namespace quarry {

void InvokeUiCall(const UiCall& call, const Arg& value, std::string_view who) {
    std::string from = who.empty() ? std::string("widget") : "widget '" + std::string(who) + "'";
    if (call.component || call.object) {
        if (Component* c = call.component.get()) {
            if (!c->CallOperation(call.operation, value))
                Debug::LogError(Concat(from, ": ", c->typeName(), " on '", c->name(), "' has no operation '",
                                       call.operation, "'"));
            // The object is not tried as a fallback: a live component without the operation ends
            // the call here.
            return;
        }
        if (GameObject* go = call.object.get()) {
            go->SendMessage(call.operation, value, SendMessageOptions::RequireReceiver);
            return;
        }
    }
    Debug::LogError(Concat(from, ": the target of '", call.operation, "' is gone"));
}

}  // namespace quarry
