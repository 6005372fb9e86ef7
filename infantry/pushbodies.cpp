#include "infantry/pushbodies.h"

#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

void pushbodies::OnControllerColliderHit(const ControllerColliderHit& hit) {
    Rigidbody* body = hit.rigidbody();
    if (!body || body->isKinematic()) return;
    // Pressing down onto a body (standing on it) does not shove it.
    if (hit.moveDirection.y < -0.3f) return;
    body->SetVelocity(Vector3(hit.moveDirection.x, 0, hit.moveDirection.z) * pushPower);
}

}  // namespace quarry
