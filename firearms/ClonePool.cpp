#include "firearms/ClonePool.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace quarry {

ClonePool& ClonePool::current() {
    Engine& engine = Engine::current();
    if (auto* pool = engine.GetSystem<ClonePool>()) return *pool;
    auto pool = std::make_shared<ClonePool>();
    engine.AddSystem(pool);
    return *pool;
}

ClonePool::Ring& ClonePool::ringOf(const TemplateRef& t) {
    for (Ring& r : rings_)
        if (r.keep.get() == t.get()) return r;
    rings_.push_back(Ring{t, {}, 0});
    return rings_.back();
}

GameObject& ClonePool::Spawn(const TemplateRef& t, Vector3 position, Quaternion rotation, Transform* parent,
                             int capacity) {
    Ring& ring = current().ringOf(t);
    if (capacity < 1) capacity = 1;
    auto fresh = [&]() -> GameObject& {
        GameObject& clone = Instantiate(*t, position, rotation, nullptr);
        clone.AddComponent<PooledClone>();
        if (parent) clone.transform().SetParent(parent, true);
        return clone;
    };
    if (static_cast<int>(ring.slots.size()) < capacity) {
        GameObject& clone = fresh();
        ring.slots.emplace_back(clone);
        return clone;
    }
    Ref<GameObject>& slot = ring.slots[static_cast<std::size_t>(ring.next % static_cast<int>(ring.slots.size()))];
    ring.next = (ring.next + 1) % static_cast<int>(ring.slots.size());
    // A clone that went with what it was stuck to (or was destroyed some other way) is made anew.
    if (!slot || slot->destroying()) {
        GameObject& clone = fresh();
        slot = clone;
        return clone;
    }
    GameObject& clone = *slot;
    clone.SetActive(false);
    clone.transform().SetParent(nullptr, false);
    clone.transform().SetPositionAndRotation(position, rotation);
    if (parent) clone.transform().SetParent(parent, true);
    clone.SetActive(true);
    return clone;
}

void ClonePool::Retire(GameObject& clone) {
    if (clone.GetComponent<PooledClone>())
        clone.SetActive(false);
    else
        Engine::current().Destroy(clone);
}

int ClonePool::CountOf(const TemplateRef& t) {
    Engine* engine = Engine::tryCurrent();
    ClonePool* pool = engine ? engine->GetSystem<ClonePool>() : nullptr;
    if (!pool) return 0;
    for (const Ring& r : pool->rings_)
        if (r.keep.get() == t.get()) {
            int n = 0;
            for (const Ref<GameObject>& s : r.slots) n += s ? 1 : 0;
            return n;
        }
    return 0;
}

}  // namespace quarry
