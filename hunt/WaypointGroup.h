#pragma once
// A set of waypoints the animals roam between: the direct children of its object.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace quarry {

class WaypointGroup final : public Component {
public:
    /// Editor display only.
    bool drawWaypoints = true;
    /// The waypoints, in child order; filled when the group starts.
    std::vector<Ref<Transform>> wayPoints;

    void Start() override;

private:
    Ref<Transform> myTransform_;
};

}  // namespace quarry
