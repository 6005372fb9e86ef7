/*
 * Publishes one composition area through a static reference that Awake sets; the holder waking
 * again passes the check and just stores itself anew.
 */
#include "platform/terrain/CompositionArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace quarry {

CompositionArea* CompositionArea::Instance() { return instance_.get(); }

void CompositionArea::Awake() {
    if (instance_ && instance_.get() != this) {
        Debug::LogWarning(Concat("a second terrain-composition area '", gameObject().name, "' is ignored"));
        return;
    }
    instance_ = Ref<CompositionArea>(*this);
}

}  // namespace quarry
