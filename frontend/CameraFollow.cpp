/*
 * Moves this object part of the way to its target on each physics step.
 */
#include "frontend/CameraFollow.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace quarry {

void CameraFollow::Start() {
    if (!target) {
        SetEnabled(false);
        return;
    }
    thisTransform = Ref<Transform>(transform());
}

void CameraFollow::FixedUpdate() {
    Transform* own = thisTransform.get();
    Transform* followed = target.get();
    if (!own || !followed) return;
    // With a 0.02 s step and factor 5 the blend is 0.1: a tenth of the remaining gap closes.
    own->SetPosition(Vector3::Lerp(own->position(), followed->position(), Time::deltaTime() * followLerpFactor));
}

}  // namespace quarry
