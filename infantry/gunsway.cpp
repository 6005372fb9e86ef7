#include "infantry/gunsway.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

namespace quarry {

void gunsway::Start() {
    if (!root) return;
    Vector3 e = root->transform().eulerAngles();
    oldX = e.x;
    oldY = e.y;
}

void gunsway::FixedUpdate() {
    if (!root) return;
    const Vector3 e = root->transform().eulerAngles();
    x = Mathf::DeltaAngle(e.x, oldX) / -150;
    y = Mathf::DeltaAngle(e.y, oldY) / -150;
    const Quaternion current = transform().localRotation();
    // Raw components, not normalised: the blend treats it as a small tilt against the turn.
    const Quaternion target(x, y, -y, current.w);
    transform().SetLocalRotation(Quaternion::Slerp(current, target, Time::deltaTime() * speed));
    oldY = e.y;
    oldX = e.x;
}

}  // namespace quarry
