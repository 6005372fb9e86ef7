/*
 * Rebuilds the waypoint list from the object's direct children each time the group starts.
 */
#include "hunt/WaypointGroup.h"

namespace quarry {

void WaypointGroup::Start() {
    myTransform_ = transform();
    wayPoints.clear();
    wayPoints.reserve(myTransform_->children().size());
    for (Transform* child : myTransform_->children()) wayPoints.emplace_back(*child);
}

}  // namespace quarry
