#pragma once
// A character controller's collision object. Bullet's ghost object keeps the list of what
// its broadphase box overlaps; this one keeps, side by side, each neighbour's proxy and
// handle, so a move can test a neighbour's box and kind without reading the neighbour's
// collision object (in a crowd, each such read is a cache miss).
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "platform/physics/PhysicsHandle.h"

namespace quarry::detail {

class NeighbourList final : public btGhostObject {
public:
    struct Neighbour {
        const btBroadphaseProxy* proxy = nullptr;
        const PhysicsHandle* handle = nullptr;  // the neighbour's, read once when it pairs
    };

    void addOverlappingObjectInternal(btBroadphaseProxy* otherProxy, btBroadphaseProxy* thisProxy) override;
    void removeOverlappingObjectInternal(btBroadphaseProxy* otherProxy, btDispatcher* dispatcher,
                                         btBroadphaseProxy* thisProxy) override;

    /// In step with getOverlappingPairs(): one entry per object, the same objects.
    const btAlignedObjectArray<Neighbour>& neighbours() const { return neighbours_; }

private:
    btAlignedObjectArray<Neighbour> neighbours_;
};

}  // namespace quarry::detail
