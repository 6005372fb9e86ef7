#pragma once
// Which colliders touch, from one fixed step to the next, and the enter, stay and exit
// calls that follow. A pair leaves (with an exit call) when the contact ends or when
// either collider leaves the physics world.
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/physics/Collision.h"

namespace quarry {

class Collider;
class GameObject;

class ContactTracker {
public:
    /// Touching pairs a busy step holds (and the points one touch carries) without growing
    /// any list: contacts come and go as things move, so storage sized only by what has
    /// happened so far would keep growing now and then long after the start.
    static constexpr std::size_t kPairRoom = 128;
    static constexpr std::size_t kPointRoom = 8;

    ContactTracker();
    /// One touching pair of this step; points are seen from `a` (normals point from b to a).
    struct Touch {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<ContactPoint> points;
    };

    /// Takes this step's touches, the first `count` of `touches` (any order, any
    /// duplicates), and delivers enter and stay calls for them and exit calls for the pairs
    /// that no longer touch. The touches' point lists may be swapped with others of the same
    /// list; once warm, a step allocates nothing.
    void Update(std::vector<Touch>& touches, std::size_t count);
    /// Delivers exits for every pair `c` is in, and forgets them.
    void Drop(Collider& c);
    /// Forgets everything without calls (the world is going away).
    void Clear() { pairs_.clear(); }
    /// Number of touching pairs (for tests and diagnostics).
    int pairCount() const { return static_cast<int>(pairs_.size()); }
    bool Touching(const Collider& a, const Collider& b) const;

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        std::uint64_t idA = 0, idB = 0;
        Ref<Collider> a, b;
        bool trigger = false;
    };
    struct Event {
        Phase phase;
        bool trigger;
        Ref<Collider> a, b;
        const std::vector<ContactPoint>* points;  // the step's touch; null for exits
        Vector3 relativeVelocity;                 // of b relative to a
    };

    void deliver(std::vector<Event>& events);
    void deliverOne(const Event& e);

    std::vector<Pair> pairs_;  // sorted by (idA, idB), idA < idB
    std::vector<Event> queued_;
    bool delivering_ = false;
    // Kept between steps so that a warm step allocates nothing.
    std::vector<Pair> next_;
    std::vector<Event> events_, more_;
    std::vector<std::uint32_t> order_;
    std::vector<ContactPoint> mirrored_;
    Collision forA_, forB_;
};

}  // namespace quarry
