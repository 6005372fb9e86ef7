/*
 * Places the camera behind and above its target in LateUpdate, easing yaw and height from the
 * camera's own current transform, so no other state is kept between frames.
 */
#include "platform/sniperkit/SmoothFollow.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace quarry {

void SmoothFollow::LateUpdate() {
    const Transform* t = target.get();
    if (!t) return;
    const float dt = Time::deltaTime();
    const Vector3 goal = t->position();

    // Ease the heading and the height separately: turning lags more than climbing.
    const float wantedYaw = t->eulerAngles().y;
    // Turns the shorter way round: from 350 to 10 degrees with damping 3 and dt 0.02, the yaw
    // moves 1.2 degrees to 351.2.
    float yaw = Mathf::LerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    float y = Mathf::Lerp(transform().position().y, goal.y + height, heightDamping * dt);

    Vector3 position = goal - Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
    position.y = y;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
    transform().SetPosition(position);
    // With camera and target at the same point there is no direction to look along.
    if ((goal - position).sqrMagnitude() > 1e-8f) transform().LookAt(goal);
}

}  // namespace quarry
