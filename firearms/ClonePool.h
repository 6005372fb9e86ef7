#pragma once
// Recycled clones of a template: impact marks and spent cases are made far more often than
// they are needed at once, so each template keeps a ring of at most `capacity` clones and
// the oldest is moved to the new place once the ring is full. No allocation once the ring
// is full. One pool per engine, shared by every weapon. A reused clone gets the named
// message "OnRecycled" (no argument) so that its components can start over.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Template.h"
#include "platform/core/Vector.h"

namespace quarry {

/// Marks a clone that belongs to a ring: its own removal puts it back instead.
class PooledClone final : public Component {
public:
    /// A clone with a body waits for reuse parked out of the way and held still, rather than
    /// deactivated: switching a body off and on again re-registers it with the physics world.
    bool parked = false;
    /// The body's own kinematic setting, restored on reuse (parked bodies are held kinematic).
    bool wasKinematic = false;
    /// The clone's scale as made, before a parent's scale was taken into it: a reuse starts
    /// from it again, so marks on scaled props do not grow with every reuse.
    Vector3 freshScale{1, 1, 1};
};

class ClonePool final : public EngineSystem {
public:
    /// A clone of `t` placed at `position`, `rotation` (world) and made a child of `parent`
    /// (keeping that placement). A recycled clone is deactivated and activated again, so its
    /// components see OnDisable and OnEnable (particles and sounds restart).
    static GameObject& Spawn(const TemplateRef& t, Vector3 position, Quaternion rotation, Transform* parent,
                             int capacity);
    /// Ends a clone's visit: a pooled one waits for reuse (deactivated, or parked at
    /// kParking and held still when it has a body), any other is destroyed.
    static void Retire(GameObject& clone);
    /// Where pooled clones with a body wait, far below any scene.
    static constexpr Vector3 kParking{0, -10000, 0};
    /// How many clones of `t` exist in the ring (for tests and benchmarks).
    static int CountOf(const TemplateRef& t);

private:
    struct Ring {
        TemplateRef keep;
        std::vector<Ref<GameObject>> slots;
        int next = 0;
    };
    static ClonePool& current();
    Ring& ringOf(const TemplateRef& t);
    // Rings stay put while a clone's own start-up may add another ring.
    std::vector<std::unique_ptr<Ring>> rings_;
};

}  // namespace quarry
