/*
 * Repeats each change to Bullet's overlap list in a second array, so that an index means the same
 * object in both. This relies on both arrays being edited in the same order.
 */
#include "platform/physics/NeighbourList.h"

namespace quarry::detail {

void NeighbourList::addOverlappingObjectInternal(btBroadphaseProxy* otherProxy, btBroadphaseProxy*) {
    auto* other = static_cast<btCollisionObject*>(otherProxy->m_clientObject);
    if (m_overlappingObjects.findLinearSearch(other) != m_overlappingObjects.size()) return;
    m_overlappingObjects.push_back(other);
    neighbours_.push_back({otherProxy, static_cast<const PhysicsHandle*>(other->getUserPointer())});
}

void NeighbourList::removeOverlappingObjectInternal(btBroadphaseProxy* otherProxy, btDispatcher*,
                                                    btBroadphaseProxy*) {
    auto* other = static_cast<btCollisionObject*>(otherProxy->m_clientObject);
    int index = m_overlappingObjects.findLinearSearch(other);
    int last = m_overlappingObjects.size() - 1;
    // The search returns the array's size when the object is absent.
    if (index > last) return;
    m_overlappingObjects[index] = m_overlappingObjects[last];
    m_overlappingObjects.pop_back();
    // The last entry fills the gap, exactly as above; any other order would break the pairing.
    neighbours_[index] = neighbours_[last];
    neighbours_.pop_back();
}

}  // namespace quarry::detail
