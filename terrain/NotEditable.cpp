/*
 * Resets position, rotation and scale on every selected draw, so edits made in between do not
 * last.
 */
#include "terrain/NotEditable.h"

#include "platform/core/Transform.h"

namespace quarry {

void NotEditable::OnDrawSelected() {
    Transform& t = transform();
    t.SetPosition(Vector3::zero());
    t.SetRotation(Quaternion::identity());
    t.SetLocalScale(Vector3::one());
}

}  // namespace quarry
