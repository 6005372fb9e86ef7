#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Receivers.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {
namespace {

std::uint64_t idOf(const Collider& c) { return PhysicsWorld::IdOf(c); }
Vector3 velocityOf(const Collider& c) { return PhysicsWorld::VelocityOf(c); }

// Who hears about a collider's contacts: its own object and, when it moves with a body on
// another object, that object too.
template <typename Call>
void forEachObjectOf(Collider& c, Call&& call) {
    GameObject& own = c.gameObject();
    call(own);
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &own) call(rb->gameObject());
}

}  // namespace

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    std::uint64_t ia = idOf(a), ib = idOf(b);
    if (ia > ib) std::swap(ia, ib);
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.idA == ia && p.idB == ib; });
}

void ContactTracker::Update(std::vector<Touch>& touches) {
    // Canonical order: the collider with the smaller id first.
    for (Touch& t : touches) {
        if (idOf(*t.a) > idOf(*t.b)) {
            std::swap(t.a, t.b);
            for (ContactPoint& p : t.points) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        }
    }
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        std::uint64_t xa = idOf(*x.a), ya = idOf(*y.a);
        return xa != ya ? xa < ya : idOf(*x.b) < idOf(*y.b);
    });

    std::vector<Pair> next;
    std::vector<Event> events;
    next.reserve(touches.size());
    std::size_t old = 0;
    auto exitOld = [&](const Pair& p) {
        if (p.a && p.b) events.push_back({Phase::Exit, p.trigger, p.a, p.b, {}, {}});
    };
    for (std::size_t i = 0; i < touches.size();) {
        // Merge the points of duplicate touches (one pair seen in several manifolds).
        Touch& t = touches[i];
        std::uint64_t ia = idOf(*t.a), ib = idOf(*t.b);
        std::size_t j = i + 1;
        while (j < touches.size() && touches[j].a == t.a && touches[j].b == t.b) {
            t.points.insert(t.points.end(), touches[j].points.begin(), touches[j].points.end());
            ++j;
        }
        while (old < pairs_.size() && (pairs_[old].idA < ia || (pairs_[old].idA == ia && pairs_[old].idB < ib)))
            exitOld(pairs_[old++]);
        bool known = old < pairs_.size() && pairs_[old].idA == ia && pairs_[old].idB == ib;
        if (known) ++old;
        bool trigger = t.a->isTrigger() || t.b->isTrigger();
        next.push_back({ia, ib, Ref<Collider>(*t.a), Ref<Collider>(*t.b), trigger});
        events.push_back({known ? Phase::Stay : Phase::Enter, trigger, Ref<Collider>(*t.a), Ref<Collider>(*t.b),
                          std::move(t.points), velocityOf(*t.b) - velocityOf(*t.a)});
        i = j;
    }
    while (old < pairs_.size()) exitOld(pairs_[old++]);
    pairs_ = std::move(next);
    deliver(events);
}

void ContactTracker::Drop(Collider& c) {
    std::vector<Event> events;
    auto gone = [&](const Pair& p) { return p.a.get() == &c || p.b.get() == &c; };
    for (const Pair& p : pairs_)
        if (gone(p) && p.a && p.b) events.push_back({Phase::Exit, p.trigger, p.a, p.b, {}, {}});
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
    if (events.empty()) return;
    if (delivering_) {
        // Inside a contact hook: the outer delivery sends these once it is done.
        for (Event& e : events) queued_.push_back(std::move(e));
        return;
    }
    deliver(events);
}

void ContactTracker::deliver(std::vector<Event>& events) {
    bool outer = !delivering_;
    delivering_ = true;
    for (const Event& e : events) deliverOne(e);
    if (outer) {
        // Hooks may disable colliders, which queues more exits; send until none are left.
        while (!queued_.empty()) {
            std::vector<Event> more = std::move(queued_);
            queued_.clear();
            for (const Event& e : more) deliverOne(e);
        }
        delivering_ = false;
    }
}

void ContactTracker::deliverOne(const Event& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    if (e.trigger) {
        auto send = [&](Collider& self, Collider& other) {
            forEachObjectOf(self, [&](GameObject& go) {
                detail::ForEachReceiver(go, [&](Component& c) {
                    switch (e.phase) {
                        case Phase::Enter: c.OnTriggerEnter(other); break;
                        case Phase::Stay: c.OnTriggerStay(other); break;
                        case Phase::Exit: c.OnTriggerExit(other); break;
                    }
                });
            });
        };
        send(*a, *b);
        if (e.b.get() && e.a.get()) send(*b, *a);
        return;
    }
    auto makeCollision = [](Collider& other, std::vector<ContactPoint> points, Vector3 relative) {
        Collision col;
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
        col.contacts = std::move(points);
        col.relativeVelocity = relative;
        return col;
    };
    auto send = [&](Collider& self, const Collision& col) {
        forEachObjectOf(self, [&](GameObject& go) {
            detail::ForEachReceiver(go, [&](Component& c) {
                switch (e.phase) {
                    case Phase::Enter: c.OnCollisionEnter(col); break;
                    case Phase::Stay: c.OnCollisionStay(col); break;
                    case Phase::Exit: c.OnCollisionExit(col); break;
                }
            });
        });
    };
    // a's view: the points as stored (normals towards a); b's view: mirrored.
    std::vector<ContactPoint> mirrored = e.points;
    for (ContactPoint& p : mirrored) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    Collision forA = makeCollision(*b, e.points, e.relativeVelocity);
    send(*a, forA);
    if (!e.a.get() || !e.b.get()) return;
    Collision forB = makeCollision(*a, std::move(mirrored), -e.relativeVelocity);
    send(*b, forB);
}

}  // namespace quarry
