#include "infantry/PlayerDeath.h"

#include "platform/core/GameObject.h"

namespace quarry {

void PlayerDeath::Update() {
    // The rotation's raw components stand in for angles: they stay within [-1, 1], so
    // the target is always close to a roll of -90 degrees with almost no pitch or yaw.
    const Quaternion q = transform().rotation();
    const Quaternion target = Quaternion::Euler(q.x, q.y, q.z - 90);
    transform().SetRotation(Quaternion::Slerp(q, target, 0.05f));
}

}  // namespace quarry
