/*
 * Turns each step's touches into enter, stay and exit callbacks by comparing them with the pairs
 * kept from the step before. Update sorts the touches by collider id, walks them alongside the
 * equally sorted pairs_, replaces pairs_ and then delivers the events. Drop removes one collider's
 * pairs between updates and sends their exits, or queues them when a delivery is already running.
 * Events hold Ref handles, checked again before each side is told, because hooks can destroy
 * colliders.
 */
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
    // The comparison keeps a body on the collider's own object from hearing the same contact
    // twice.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &own) call(rb->gameObject());
}

}  // namespace

// Room is taken up front, so steps that stay within kPairRoom pairs do not make these lists grow.
ContactTracker::ContactTracker() {
    pairs_.reserve(kPairRoom);
    next_.reserve(kPairRoom);
    events_.reserve(kPairRoom);
    order_.reserve(kPairRoom);
    mirrored_.reserve(kPointRoom);
    forA_.contacts.reserve(kPointRoom);
    forB_.contacts.reserve(kPointRoom);
}

bool ContactTracker::Touching(const Collider& a, const Collider& b) const {
    std::uint64_t ia = idOf(a), ib = idOf(b);
    // Pairs are stored with the smaller id first, so the arguments are put in that order and may
    // be passed either way round.
    if (ia > ib) std::swap(ia, ib);
    return std::any_of(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.idA == ia && p.idB == ib; });
}

void ContactTracker::Update(std::vector<Touch>& touches, std::size_t count) {
    // Only the first `count` entries are read, so the vector may be longer than the touches in
    // use.
    count = std::min(count, touches.size());
    // Canonical order: the collider with the smaller id first.
    for (std::size_t i = 0; i < count; ++i) {
        Touch& t = touches[i];
        // Swapping the sides also turns the normals, which must point towards `a`: ids 7 and 3
        // become 3 and 7, and a normal of (0, 1, 0) becomes (0, -1, 0).
        if (idOf(*t.a) > idOf(*t.b)) {
            std::swap(t.a, t.b);
            for (ContactPoint& p : t.points) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        }
    }
    // Sorted through an index list, ties kept in arrival order (a stable sort would want a
    // buffer of its own every step).
    order_.resize(count);
    for (std::size_t i = 0; i < count; ++i) order_[i] = static_cast<std::uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) {
        const Touch& tx = touches[x];
        const Touch& ty = touches[y];
        std::uint64_t xa = idOf(*tx.a), ya = idOf(*ty.a);
        if (xa != ya) return xa < ya;
        std::uint64_t xb = idOf(*tx.b), yb = idOf(*ty.b);
        return xb != yb ? xb < yb : x < y;
    });

    next_.clear();
    events_.clear();
    std::size_t old = 0;
    auto exitOld = [&](const Pair& p) {
        // A pair with a destroyed collider ends without an exit. The trigger kind is the one
        // recorded with the pair.
        if (p.a && p.b) events_.push_back({Phase::Exit, p.trigger, p.a, p.b, nullptr, {}});
    };
    for (std::size_t i = 0; i < count;) {
        // Merge the points of duplicate touches (one pair seen in several manifolds).
        Touch& t = touches[order_[i]];
        std::uint64_t ia = idOf(*t.a), ib = idOf(*t.b);
        std::size_t j = i + 1;
        while (j < count && touches[order_[j]].a == t.a && touches[order_[j]].b == t.b) {
            const Touch& dup = touches[order_[j]];
            t.points.insert(t.points.end(), dup.points.begin(), dup.points.end());
            ++j;
        }
        // Both lists are in id order, so one pass is enough. With old pairs (1,2), (1,5), (3,4)
        // and touches (1,5), (2,6), pair (1,2) exits, (1,5) stays, (2,6) enters, and (3,4) exits
        // in the loop after this one.
        while (old < pairs_.size() && (pairs_[old].idA < ia || (pairs_[old].idA == ia && pairs_[old].idB < ib)))
            exitOld(pairs_[old++]);
        bool known = old < pairs_.size() && pairs_[old].idA == ia && pairs_[old].idB == ib;
        if (known) ++old;
        bool trigger = t.a->isTrigger() || t.b->isTrigger();
        next_.push_back({ia, ib, Ref<Collider>(*t.a), Ref<Collider>(*t.b), trigger});
        // The event points into `touches`, so the caller's vector must not be resized or cleared
        // until Update returns. The velocity is b's as seen from a: 1 for a and -2 for b along one
        // axis gives -3.
        events_.push_back({known ? Phase::Stay : Phase::Enter, trigger, Ref<Collider>(*t.a), Ref<Collider>(*t.b),
                           &t.points, velocityOf(*t.b) - velocityOf(*t.a)});
        i = j;
    }
    while (old < pairs_.size()) exitOld(pairs_[old++]);
    // pairs_ is replaced before any hook runs, so Touching and Drop called from a hook work on
    // this step's pairs.
    std::swap(pairs_, next_);
    deliver(events_);
}

void ContactTracker::Drop(Collider& c) {
    std::vector<Event> events;
    auto gone = [&](const Pair& p) { return p.a.get() == &c || p.b.get() == &c; };
    for (const Pair& p : pairs_)
        if (gone(p) && p.a && p.b) events.push_back({Phase::Exit, p.trigger, p.a, p.b, nullptr, {}});
    // The pairs go before their exits are sent, so the next Update cannot report the same exit
    // again.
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
            // Hooks run from this loop may append to queued_, so the batch is moved to more_
            // first; appending to the list being walked could invalidate the iteration.
            std::swap(more_, queued_);
            queued_.clear();
            for (const Event& e : more_) deliverOne(e);
            more_.clear();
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
        // Hooks on a's side may have destroyed either collider, so both are checked again before
        // b's side is told.
        if (e.b.get() && e.a.get()) send(*b, *a);
        return;
    }
    // The collisions handed out are members, their point lists refilled in place: hooks
    // that disable colliders only queue exits, so deliveries never nest.
    static const std::vector<ContactPoint> kNoPoints;
    // Exit events carry no point list, and this gives them an empty one to refer to.
    const std::vector<ContactPoint>& points = e.points ? *e.points : kNoPoints;
    auto makeCollision = [](Collision& col, Collider& other, const std::vector<ContactPoint>& points,
                            Vector3 relative) -> const Collision& {
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
        col.contacts.assign(points.begin(), points.end());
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
    mirrored_.assign(points.begin(), points.end());
    for (ContactPoint& p : mirrored_) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    send(*a, makeCollision(forA_, *b, points, e.relativeVelocity));
    if (!e.a.get() || !e.b.get()) return;
    // b's side sees the motion the other way round, so -3 for a becomes 3 for b.
    send(*b, makeCollision(forB_, *a, mirrored_, -e.relativeVelocity));
}

}  // namespace quarry
