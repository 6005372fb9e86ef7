/*
 * Hands out clones from one ring per template and takes them back for reuse. Spawn fills a ring up
 * to its capacity, then walks round it and resets the clone it lands on, whether or not that one
 * was retired. Retire leaves a pooled clone in its slot, and the PooledClone on it carries the
 * state that the next Spawn restores.
 */
#include "firearms/ClonePool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

ClonePool& ClonePool::current() {
    Engine& engine = Engine::current();
    if (auto* pool = engine.GetSystem<ClonePool>()) return *pool;
    auto pool = std::make_shared<ClonePool>();
    engine.AddSystem(pool);
    return *pool;
}

ClonePool::Ring& ClonePool::ringOf(const TemplateRef& t) {
    for (const auto& r : rings_)
        if (r->keep.get() == t.get()) return *r;
    rings_.push_back(std::make_unique<Ring>(Ring{t, {}, 0}));
    return *rings_.back();
}

GameObject& ClonePool::Spawn(const TemplateRef& t, Vector3 position, Quaternion rotation, Transform* parent,
                             int capacity) {
    Ring& ring = current().ringOf(t);
    if (capacity < 1) capacity = 1;
    auto fresh = [&]() -> GameObject& {
        GameObject& clone = Instantiate(*t, position, rotation, nullptr);
        // The scale is read before parenting, which rewrites it to keep the world size: a clone of
        // scale 1 under a parent of scale 2 ends at local 0.5.
        clone.AddComponent<PooledClone>().freshScale = clone.transform().localScale();
        if (parent) clone.transform().SetParent(parent, true);
        return clone;
    };
    if (static_cast<int>(ring.slots.size()) < capacity) {
        GameObject& clone = fresh();
        ring.slots.emplace_back(clone);
        return clone;
    }
    // next stays 0 while the ring first fills, so reuse begins with the oldest: with 3 slots the
    // fourth spawn gets slot 0 and sets next to 1, the sixth gets slot 2 and wraps next to 0.
    const auto index = static_cast<std::size_t>(ring.next % static_cast<int>(ring.slots.size()));
    ring.next = (ring.next + 1) % static_cast<int>(ring.slots.size());
    // A clone that went with what it was stuck to (or was destroyed some other way) is made anew.
    if (!ring.slots[index] || ring.slots[index]->destroying()) {
        GameObject& clone = fresh();
        ring.slots[index] = clone;
        return clone;
    }
    GameObject& clone = *ring.slots[index];
    Rigidbody* body = clone.GetComponent<Rigidbody>();
    // Without a body, off and on again restarts its particles and sounds; a body is moved
    // and woken instead (see PooledClone::parked).
    if (!body) clone.SetActive(false);
    clone.transform().SetParent(nullptr, false);
    if (auto* made = clone.GetComponent<PooledClone>()) clone.transform().SetLocalScale(made->freshScale);
    clone.transform().SetPositionAndRotation(position, rotation);
    if (parent) clone.transform().SetParent(parent, true);
    auto* pooled = clone.GetComponent<PooledClone>();
    const bool wasParked = pooled && pooled->parked;
    if (pooled) pooled->parked = false;
    // Activated after the move, so OnEnable already finds the new place and parent.
    if (!clone.activeSelf()) clone.SetActive(true);
    if (body) {
        // wasKinematic is up to date just for a parked body; one recycled while still in use keeps
        // its present setting.
        if (wasParked) body->SetIsKinematic(pooled->wasKinematic);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->WakeUp();
    }
    clone.SendMessage("OnRecycled");
    return clone;
}

void ClonePool::Retire(GameObject& clone) {
    if (clone.destroying()) return;
    auto* pooled = clone.GetComponent<PooledClone>();
    if (!pooled) {
        Engine::current().Destroy(clone);
        return;
    }
    auto* body = clone.GetComponent<Rigidbody>();
    if (!body) {
        clone.SetActive(false);
        return;
    }
    clone.transform().SetParent(nullptr, false);
    clone.transform().SetPosition(kParking);
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    // Saved before the next line overwrites it.
    pooled->wasKinematic = body->isKinematic();
    body->SetIsKinematic(true);
    pooled->parked = true;
}

// Gives 0 without an engine or pool and adds neither; destroyed clones are left out, retired ones
// still count.
int ClonePool::CountOf(const TemplateRef& t) {
    Engine* engine = Engine::tryCurrent();
    ClonePool* pool = engine ? engine->GetSystem<ClonePool>() : nullptr;
    if (!pool) return 0;
    for (const auto& r : pool->rings_)
        if (r->keep.get() == t.get()) {
            int n = 0;
            for (const Ref<GameObject>& s : r->slots) n += s ? 1 : 0;
            return n;
        }
    return 0;
}

}  // namespace quarry
