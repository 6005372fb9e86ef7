#include "platform/physics/CharacterController.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/NeighbourList.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Receivers.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

using detail::FromBullet;
using detail::ToBullet;

namespace {

constexpr int kMaxSlides = 4;
/// A sweep stops this far short of what it met, so the next sweep does not start inside it.
constexpr float kBackoff = 0.001f;
/// Terrain penetration shallower than this counts as resting on it.
constexpr float kTerrainTolerance = 0.002f;
constexpr float kMinMotion = 1e-6f;
/// Room the capsule's broadphase box keeps around what one move needs, so the box is
/// placed anew (and the broadphase searched) only every few moves. Not more: every pair
/// the larger box holds is walked by each step, and in a crowd those walks cost more.
constexpr float kNeighbourhoodRoom = 0.5f;

struct ClosestSweepHit final : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        child = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1 ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 1, 0}, point{0, 0, 0};
    int child = -1;
};

/// Equal to the bit (a zero keeps its sign), as a kept answer needs its inputs.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool inHierarchyOf(const Transform& t, const Transform& root) { return &t == &root || t.IsChildOf(root); }

/// A sphere or a capsule standing upright (other characters, mostly): its centre, the half
/// length of its core segment (0 for a sphere) and its radius.
struct Upright {
    Vector3 centre;
    float half = 0, radius = 0;
};

bool asUpright(const btCollisionObject& object, Upright& out) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& t = object.getWorldTransform();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out = {FromBullet(t.getOrigin()), 0, static_cast<const btSphereShape*>(shape)->getRadius()};
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            btVector3 axis = t.getBasis().getColumn(capsule->getUpAxis());
            if (std::fabs(axis.y()) < 1 - 1e-6f) return false;
            out = {FromBullet(t.getOrigin()), capsule->getHalfHeight(), capsule->getRadius()};
            return true;
        }
        default:
            return false;
    }
}

/// Distance at which Bullet's convex cast reports a touch; the closed form uses the same.
constexpr float kCastTolerance = 0.001f;
/// Room the box test below leaves beyond that, for rounding in the transforms.
constexpr float kCullRoom = 0.01f;

/// Whether the capsule (core half length `half`, radius `radius`) moving from `from` to
/// `to` stays clear of the box that bounds `object` in its own frame, by more than any cast
/// could report. Bounds in world axes are loose around a turned box (a rock, a log, an
/// animal's bone); in the object's axes most of the cast misses are settled here without
/// the iterative cast. The core's sweep is boxed in those axes too, and the gap between the
/// two boxes (never more than the gap between what they hold) must exceed the radius.
bool clearOfOwnBounds(const btCollisionObject& object, const btVector3& from, const btVector3& to, float half,
                      float radius) {
    const btTransform& t = object.getWorldTransform();
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 up(0, half, 0);
    const btVector3 ends[4] = {from - up, from + up, to - up, to + up};
    btVector3 sweptLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), sweptHi = -sweptLo;
    for (const btVector3& e : ends) {
        btVector3 local = t.invXform(e);
        sweptLo.setMin(local);
        sweptHi.setMax(local);
    }
    const btScalar reach = radius + kCastTolerance + kCullRoom;
    btScalar gap2 = 0;
    for (int i = 0; i < 3; ++i) {
        btScalar gap = std::max({sweptLo[i] - hi[i], lo[i] - sweptHi[i], btScalar(0)});
        gap2 += gap * gap;
    }
    return gap2 > reach * reach;
}

enum class Sweep { Miss, Hit, Unknown };

/// The upright capsule (core half length `half`, radius `radius`) moving from `from` by
/// `motion` against `other`, in closed form. Two upright capsules touch when the point
/// from - other.centre comes within radius + other.radius of a vertical segment as long as
/// both cores together, so this is a ray against one capsule. As Bullet's cast does, a
/// touch at the start counts only when the move goes closer. `normal` points from `other`
/// to the mover; Unknown when the cores start on one line (no normal to give).
Sweep sweepUpright(Vector3 from, Vector3 motion, float half, float radius, const Upright& other, float& fraction,
                   Vector3& normal, Vector3& point) {
    const Vector3 q = from - other.centre;
    const float h = half + other.half;
    const float reach = radius + other.radius + kCastTolerance;
    auto nearestOnCore = [h](Vector3 p) { return Vector3(0, std::clamp(p.y, -h, h), 0); };
    auto finish = [&](float t, Vector3 offset) {
        fraction = t;
        normal = offset.normalized();
        // The touched point on `other`: its core point level with the mover's, out along the normal.
        Vector3 at = q + motion * t;
        float y = std::clamp(at.y, -other.half, other.half);
        point = other.centre + Vector3(0, y, 0) + normal * other.radius;
        return Sweep::Hit;
    };
    Vector3 start = q - nearestOnCore(q);
    float d2 = start.sqrMagnitude();
    if (d2 <= reach * reach) {
        if (d2 < 1e-12f) return Sweep::Unknown;
        return Vector3::Dot(motion, start) < -1e-7f * std::sqrt(d2) ? finish(0, start) : Sweep::Miss;
    }
    float best = 2;
    Vector3 bestOffset;
    // The side: the horizontal distance reaches `reach` while level with the cores.
    float a = motion.x * motion.x + motion.z * motion.z;
    if (a > 1e-12f) {
        float b = q.x * motion.x + q.z * motion.z;
        float c = q.x * q.x + q.z * q.z - reach * reach;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            Vector3 at = q + motion * t;
            if (t >= 0 && t <= 1 && std::fabs(at.y) <= h) {
                best = t;
                bestOffset = {at.x, 0, at.z};
            }
        }
    }
    // The ends: spheres round the top and bottom of the combined core.
    float mm = motion.sqrMagnitude();
    for (float end : {h, -h}) {
        Vector3 p = q - Vector3(0, end, 0);
        float b = Vector3::Dot(p, motion);
        float c = p.sqrMagnitude() - reach * reach;
        float disc = b * b - mm * c;
        if (mm <= 1e-12f || disc < 0) continue;
        float t = (-b - std::sqrt(disc)) / mm;
        Vector3 at = p + motion * t;
        if (t < 0 || t > 1 || t >= best || (end > 0 ? at.y < 0 : at.y > 0)) continue;
        best = t;
        bestOffset = at;
    }
    return best <= 1 ? finish(best, bestOffset) : Sweep::Miss;
}

}  // namespace

struct CharacterController::Geometry {
    float radius = 0.5f;       // scaled
    float halfSegment = 0.5f;  // half the distance between the centres of the two caps
    Vector3 centre;            // world centre of the capsule
};

CharacterController::Geometry CharacterController::geometry() const {
    Vector3 s = transform().lossyScale();
    float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.z));
    float h = std::max(height_ * std::fabs(s.y), 2 * r);
    return {r, 0.5f * h - r, transform().position() + Vector3::Scale(s, center_)};
}

/// One Move: gathers what is near, then runs the up, side and down passes.
class CharacterController::Mover {
public:
    /// Where a run ended; the colliders it touched are in the scratch's hits.
    struct Result {
        Vector3 end;
        CollisionFlags flags = CollisionFlags::None;
        bool landed = false;
    };

    Mover(CharacterController& cc, PhysicsWorld& world, const Geometry& g, Vector3 motion)
        : cc_(cc),
          g_(g),
          reach_(g.radius + cc.skinWidth_),
          cosSlope_(cc.cosSlopeLimit()),
          sweepables_(world.moveScratch().sweepables),
          terrains_(world.moveScratch().terrains),
          hits_(world.moveScratch().hits) {
        gather(world, motion);
        recall();
    }

    /// Keeps the floor last read for the next move (see FloorMemo).
    void Remember() const {
        FloorMemo& m = cc_.floorMemo_;
        m.valid = cached_ && terrains_.size() == 1;
        if (!m.valid) return;
        const HeightfieldCollider& t = *terrains_.front();
        m.x = cachedX_;
        m.z = cachedZ_;
        m.reach = reach_;
        m.halfSegment = g_.halfSegment;
        m.terrain = &t;
        m.terrainId = t.handle_.id;
        m.terrainEdits = t.edits();
        m.terrainOrigin = t.transform().position();
        m.floor = cachedFloor_;
    }

    /// The move from `start` (a capsule centre); `stepUp` is the step offset to try.
    Result Run(Vector3 start, Vector3 motion, float stepUp) {
        Result r;
        hits_.clear();
        Vector3 pos = start;
        float rise = std::max(motion.y, 0.0f) + stepUp;
        float stepPart = 0;
        if (rise > kMinMotion) {
            float before = pos.y;
            pos = slide(pos, {0, rise, 0}, Pass::Up, r);
            stepPart = std::clamp(pos.y - before - std::max(motion.y, 0.0f), 0.0f, stepUp);
        }
        Vector3 side{motion.x, 0, motion.z};
        if (side.sqrMagnitude() > kMinMotion * kMinMotion) pos = slide(pos, side, Pass::Side, r);
        float drop = std::max(-motion.y, 0.0f) + stepPart;
        if (drop > kMinMotion) pos = slide(pos, {0, -drop, 0}, Pass::Down, r);
        standOnTerrain(pos);
        r.end = pos;
        return r;
    }

    /// Lifts the capsule out of terrain it starts in (a raised terrain, a grown capsule).
    Vector3 Recover(Vector3 centre) {
        standOnTerrain(centre);
        return centre;
    }

private:
    enum class Pass { Up, Side, Down };

    struct Contact {
        bool hit = false;
        bool terrainLift = false;  // walkable terrain: move the whole way and stand on it
        float fraction = 1;
        float liftTo = 0;
        Vector3 normal{0, 1, 0};
        Vector3 point;
        Collider* collider = nullptr;
    };

    void gather(PhysicsWorld& world, Vector3 motion) {
        sweepables_.clear();
        terrains_.clear();
        float around = reach_ + motion.magnitude() + cc_.stepOffset_ + 0.05f;
        Vector3 ext{around, g_.halfSegment + around, around};
        Vector3 lo = g_.centre - ext, hi = g_.centre + ext;
        if (!cc_.coverInBroadphase(world, lo, hi)) return;
        const Transform& own = cc_.transform();
        int layer = cc_.gameObject().layer;
        const btAlignedObjectArray<detail::NeighbourList::Neighbour>& near =
            static_cast<const detail::NeighbourList&>(*cc_.object_).neighbours();
        for (int i = 0; i < near.size(); ++i) {
            const btBroadphaseProxy* proxy = near[i].proxy;
            // Most neighbours lie outside this move's box: tested first, before reading
            // anything further away in memory than the proxy.
            const btVector3 &min = proxy->m_aabbMin, &max = proxy->m_aabbMax;
            if (max.x() < lo.x || min.x() > hi.x || max.y() < lo.y || min.y() > hi.y || max.z() < lo.z ||
                min.z() > hi.z)
                continue;
            const PhysicsHandle* h = near[i].handle;
            if (!h || h->trigger || h->hollow) continue;
            if (!PhysicsWorld::LayersCollide(layer, h->layer)) continue;
            // A controller never meets its own hierarchy (hit boxes, carried things).
            const Component* owner = h->collider ? static_cast<const Component*>(h->collider)
                                                 : static_cast<const Component*>(h->body);
            if (owner && inHierarchyOf(owner->transform(), own)) continue;
            if (h->heightfield) {
                terrains_.push_back(static_cast<HeightfieldCollider*>(h->collider));
            } else {
                sweepables_.push_back(
                    {static_cast<btCollisionObject*>(proxy->m_clientObject), FromBullet(min), FromBullet(max), h->id});
            }
        }
        // What is met at the same fraction (a capsule pressed against two overlapping hit
        // zones of another animal) goes to the first in the list: list it by registration,
        // so the move does not depend on the order the broadphase happened to pair things in.
        if (sweepables_.size() > 1)
            std::sort(sweepables_.begin(), sweepables_.end(),
                      [](const detail::MoveScratch::Target& a, const detail::MoveScratch::Target& b) { return a.id < b.id; });
        if (terrains_.size() > 1)
            std::sort(terrains_.begin(), terrains_.end(), [](const HeightfieldCollider* a, const HeightfieldCollider* b) {
                return PhysicsWorld::IdOf(*a) < PhysicsWorld::IdOf(*b);
            });
    }

    /// Starts with the floor the last move ended on when this move starts there and nothing
    /// it was read from has changed (the same bits throughout: the answer is then the one
    /// sampling would give).
    void recall() {
        const FloorMemo& m = cc_.floorMemo_;
        if (!m.valid || terrains_.size() != 1 || !sameBits(m.x, g_.centre.x) || !sameBits(m.z, g_.centre.z)) return;
        const HeightfieldCollider& t = *terrains_.front();
        if (m.terrain != &t || m.terrainId != t.handle_.id || m.terrainEdits != t.edits()) return;
        Vector3 origin = t.transform().position();
        if (!sameBits(m.reach, reach_) || !sameBits(m.halfSegment, g_.halfSegment) ||
            !sameBits(m.terrainOrigin.x, origin.x) || !sameBits(m.terrainOrigin.y, origin.y) ||
            !sameBits(m.terrainOrigin.z, origin.z))
            return;
        cachedFloor_ = m.floor;
        cachedX_ = m.x;
        cachedZ_ = m.z;
        cached_ = true;
    }

    /// The terrain floor under a capsule centre. It depends only on x and z, and the passes
    /// of one move keep asking about the same point (the side pass's end is the down pass's
    /// start), so the last answer is kept.
    Floor floorAt(Vector3 centre) const {
        if (cached_ && centre.x == cachedX_ && centre.z == cachedZ_) return cachedFloor_;
        cachedFloor_ = sampleFloor(centre);
        cachedX_ = centre.x;
        cachedZ_ = centre.z;
        cached_ = true;
        return cachedFloor_;
    }

    Floor sampleFloor(Vector3 centre) const {
        Floor best;
        Vector3 foot{centre.x, centre.y - g_.halfSegment, centre.z};
        for (HeightfieldCollider* t : terrains_) {
            Vector3 contact, normal;
            float y = t->SphereSupport(foot, reach_, contact, normal);
            if (y == -std::numeric_limits<float>::infinity()) continue;
            float c = y + g_.halfSegment;
            if (c > best.centreY) best = {true, c, contact, normal, t};
        }
        return best;
    }

    void standOnTerrain(Vector3& pos) const {
        if (terrains_.empty()) return;
        Floor f = floorAt(pos);
        if (f.valid && pos.y < f.centreY) pos.y = f.centreY;
    }

    bool walkable(Vector3 n) const { return n.y > 1e-4f && n.y >= cosSlope_ - 1e-5f; }

    Contact cast(Vector3 from, Vector3 motion, bool withTerrain) const {
        Contact best;
        float length = motion.magnitude();
        Vector3 to = from + motion;
        if (!sweepables_.empty()) {
            Vector3 grow{reach_, g_.halfSegment + reach_, reach_};
            Vector3 lo = Vector3::Min(from, to) - grow, hi = Vector3::Max(from, to) + grow;
            btTransform a(btQuaternion::getIdentity(), ToBullet(from));
            btTransform b(btQuaternion::getIdentity(), ToBullet(to));
            ClosestSweepHit cb;
            for (const detail::MoveScratch::Target& s : sweepables_) {
                if (s.max.x < lo.x || s.min.x > hi.x || s.max.y < lo.y || s.min.y > hi.y || s.max.z < lo.z ||
                    s.min.z > hi.z)
                    continue;
                // Spheres and upright capsules (other characters, mostly) in closed form; the
                // rest, and the rare case the closed form cannot settle, by Bullet's cast.
                Upright other;
                if (asUpright(*s.object, other)) {
                    float t = 1;
                    Vector3 n, p;
                    float radius = std::fmax(cc_.sweepRadius_, 1e-4f);  // as the sweep shape is built
                    Sweep r = sweepUpright(from, motion, g_.halfSegment, radius, other, t, n, p);
                    if (r == Sweep::Miss) continue;
                    if (r == Sweep::Hit) {
                        if (t < cb.m_closestHitFraction) {
                            cb.m_closestHitFraction = t;
                            cb.object = s.object;
                            cb.normal = ToBullet(n);
                            cb.point = ToBullet(p);
                            cb.child = -1;
                        }
                        continue;
                    }
                }
                if (clearOfOwnBounds(*s.object, a.getOrigin(), b.getOrigin(), g_.halfSegment,
                                     std::fmax(cc_.sweepRadius_, 1e-4f)))
                    continue;
                btCollisionWorld::objectQuerySingle(cc_.sweepShape_.get(), a, b, s.object,
                                                    s.object->getCollisionShape(), s.object->getWorldTransform(), cb,
                                                    0);
            }
            if (cb.object) {
                Vector3 n = FromBullet(cb.normal).normalized();
                if (Vector3::Dot(n, motion) > 0) n = -n;
                best.hit = true;
                best.fraction = std::max(0.0f, cb.m_closestHitFraction - kBackoff / length);
                best.normal = n;
                best.point = FromBullet(cb.point);
                best.collider = PhysicsWorld::ColliderOf(cb.object, cb.child);
            }
        }
        if (withTerrain && !terrains_.empty()) {
            Vector3 end = from + motion * best.fraction;
            Floor f = floorAt(end);
            if (f.valid && end.y < f.centreY - kTerrainTolerance) {
                Contact t;
                t.hit = true;
                t.normal = f.normal;
                t.point = f.contact;
                t.collider = f.collider;
                if (walkable(f.normal)) {
                    t.terrainLift = true;
                    t.fraction = best.fraction;
                    t.liftTo = f.centreY;
                } else {
                    // Steep terrain is a wall: stop where the clearance runs out on the way.
                    Floor start = floorAt(from);
                    float g0 = start.valid ? std::max(0.0f, from.y - start.centreY) : 0.0f;
                    float g1 = end.y - f.centreY;
                    t.fraction = best.fraction * std::clamp(g0 / (g0 - g1), 0.0f, 1.0f);
                }
                best = t;
            }
        }
        return best;
    }

    Vector3 slide(Vector3 pos, Vector3 motion, Pass pass, Result& r) {
        bool withTerrain = pass != Pass::Up;  // rising never enters a heightfield
        for (int i = 0; i < kMaxSlides; ++i) {
            float length = motion.magnitude();
            if (length < kMinMotion) break;
            Contact c = cast(pos, motion, withTerrain);
            if (!c.hit) {
                pos += motion;
                break;
            }
            Vector3 travelled = motion * c.fraction;
            pos += travelled;
            if (c.terrainLift) {
                pos.y = std::max(pos.y, c.liftTo);
            } else if (c.fraction < 1 && c.collider && c.collider->handle_.heightfield) {
                // Stopped by steep terrain part way, where the floor was only interpolated.
                standOnTerrain(pos);
            }
            record(c, motion / length, length * c.fraction);
            Vector3 rest = motion - travelled;
            bool ground = walkable(c.normal);
            if (pass == Pass::Up) {
                r.flags = r.flags | (c.normal.y < 0 ? CollisionFlags::Above : CollisionFlags::Sides);
                break;
            }
            if (pass == Pass::Down && ground) {
                r.flags = r.flags | CollisionFlags::Below;
                r.landed = true;
                break;
            }
            if (pass == Pass::Side && ground) {
                // Walkable ground met while walking: follow it (up a ramp, over terrain).
                if (!c.terrainLift) rest = Vector3::ProjectOnPlane(rest, c.normal);
            } else if (pass == Pass::Side) {
                // A wall, or a slope too steep to climb: slide along it, never up it.
                r.flags = r.flags | (c.normal.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides);
                Vector3 flat{c.normal.x, 0, c.normal.z};
                if (flat.sqrMagnitude() < 1e-8f) break;
                flat = flat.normalized();
                rest -= flat * std::min(0.0f, Vector3::Dot(rest, flat));
            } else {
                // Falling onto a steep slope: slide down it.
                r.flags = r.flags | CollisionFlags::Sides;
                rest -= c.normal * std::min(0.0f, Vector3::Dot(rest, c.normal));
            }
            motion = rest;
        }
        return pos;
    }

    void record(const Contact& c, Vector3 direction, float length) {
        if (!c.collider) return;
        for (const ControllerColliderHit& h : hits_)
            if (h.collider == c.collider) return;
        ControllerColliderHit h;
        h.controller = &cc_;
        h.collider = c.collider;
        h.point = c.point;
        h.normal = c.normal;
        h.moveDirection = direction;
        h.moveLength = length;
        hits_.push_back(h);
    }

    CharacterController& cc_;
    Geometry g_;
    float reach_;  // radius grown by the skin width
    float cosSlope_;
    // The world's scratch buffers, cleared and refilled by this move.
    std::vector<detail::MoveScratch::Target>& sweepables_;
    std::vector<HeightfieldCollider*>& terrains_;
    std::vector<ControllerColliderHit>& hits_;
    mutable Floor cachedFloor_;
    mutable float cachedX_ = 0, cachedZ_ = 0;
    mutable bool cached_ = false;
};

// ---------------------------------------------------------------- component

CharacterController::CharacterController() {
    handle_.controller = true;
    handle_.eventCapable = true;
}

CharacterController::~CharacterController() = default;

void CharacterController::SetRadius(float r) {
    if (!std::isfinite(r) || r < 0) return LogRefused("a non-finite or negative radius");
    radius_ = r;
    MarkShapeChanged();
}

void CharacterController::SetHeight(float h) {
    if (!std::isfinite(h) || h < 0) return LogRefused("a non-finite or negative height");
    height_ = h;
    MarkShapeChanged();
}

void CharacterController::SetCenter(Vector3 c) {
    if (!c.isFinite()) return LogRefused("a non-finite centre");
    center_ = c;
    MarkShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!std::isfinite(degrees)) return LogRefused("a non-finite slope limit");
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}

void CharacterController::SetStepOffset(float h) {
    if (!std::isfinite(h) || h < 0) return LogRefused("a non-finite or negative step offset");
    stepOffset_ = h;
}

void CharacterController::SetSkinWidth(float w) {
    if (!std::isfinite(w) || w < 0) return LogRefused("a non-finite or negative skin width");
    skinWidth_ = w;
}

float CharacterController::cosSlopeLimit() {
    if (!sameBits(cosSlopeFor_, slopeLimit_)) {
        cosSlope_ = std::cos(slopeLimit_ * Mathf::Deg2Rad);
        cosSlopeFor_ = slopeLimit_;
    }
    return cosSlope_;
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vector3 scale) const {
    float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z));
    float h = std::max(height_ * std::fabs(scale.y), 2 * r);
    return std::make_unique<btCapsuleShape>(std::fmax(r, 1e-4f), h - 2 * r);
}

void CharacterController::ShapePose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    scale = transform().lossyScale();
    position = transform().position() + Vector3::Scale(scale, center_);
    rotation = Quaternion::identity();  // always upright
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!motion.isFinite()) {
        LogRefused("a non-finite move");
        return CollisionFlags::None;
    }
    if (!isActiveAndEnabled()) {
        if (reported_.First("inactive"))
            Debug::LogWarning(
                Concat("CharacterController on '", gameObject().name, "': Move called while disabled or inactive"));
        return CollisionFlags::None;
    }
    PhysicsWorld& world = PhysicsWorld::current();
    world.Flush();
    world.SyncLayer(*this);  // what it meets (its list of neighbours) follows its layer
    Geometry g = geometry();
    float reach = g.radius + skinWidth_;
    if (!sweepShape_ || sweepRadius_ != reach || sweepHalfSegment_ != g.halfSegment) {
        sweepShape_ = std::make_unique<btCapsuleShape>(std::fmax(reach, 1e-4f), 2 * g.halfSegment);
        sweepRadius_ = reach;
        sweepHalfSegment_ = g.halfSegment;
    }

    Mover mover(*this, world, g, motion);
    Vector3 start = g.centre;
    Vector3 from = mover.Recover(start);
    Mover::Result result;
    Vector3 side{motion.x, 0, motion.z};
    bool tryStep = isGrounded() && stepOffset_ > 0 && motion.y <= 0 && side.sqrMagnitude() > 1e-12f;
    if (tryStep) {
        result = mover.Run(from, motion, stepOffset_);
        // A step that ends higher without standing on walkable ground climbed something too
        // steep: take the move again without stepping.
        if (!result.landed && result.end.y > from.y + 1e-4f) tryStep = false;
    }
    if (!tryStep) result = mover.Run(from, motion, 0);

    flags_ = result.flags;
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? (result.end - start) / dt : Vector3::zero();
    mover.Remember();
    afterMove(world, result.end, start);

    // Hooks run last, once the controller is in its new place. They may move this or
    // another controller, which refills the scratch, so the hits are taken out of it
    // meanwhile (a swap: no copy, no allocation) and the buffer goes back afterwards.
    std::vector<ControllerColliderHit>& scratch = world.moveScratch().hits;
    std::vector<ControllerColliderHit> hits;
    hits.swap(scratch);
    for (const ControllerColliderHit& h : hits) {
        if (!h.collider || !h.collider->gameObject().activeInHierarchy()) continue;
        detail::ForEachReceiver(gameObject(), [&](Component& c) { c.OnControllerColliderHit(h); });
    }
    hits.clear();
    if (hits.capacity() > scratch.capacity()) hits.swap(scratch);
    return flags_;
}

bool CharacterController::coverInBroadphase(PhysicsWorld& world, Vector3 lo, Vector3 hi) {
    if (!inWorld_) return false;
    // The world's broadphase is a dynamic box tree; a proxy is paired by its leaf's box.
    auto* proxy = static_cast<btDbvtProxy*>(object_->getBroadphaseHandle());
    if (!proxy) return false;
    if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(ToBullet(lo), ToBullet(hi)))) return true;
    // A larger box is paired at once with what it overlaps, so the list is complete before
    // the move reads it. The capsule's own box, placed after the move, fits inside, and
    // the leaf keeps the larger size until a move needs more again.
    Vector3 room{kNeighbourhoodRoom, kNeighbourhoodRoom, kNeighbourhoodRoom};
    btCollisionWorld& bullet = world.bullet();
    bullet.getBroadphase()->setAabb(proxy, ToBullet(lo - room), ToBullet(hi + room), bullet.getDispatcher());
    return true;
}

void CharacterController::afterMove(PhysicsWorld& world, Vector3 newCentre, Vector3 oldCentre) {
    Vector3 delta = newCentre - oldCentre;
    Transform& t = transform();
    t.SetPosition(t.position() + delta);
    if (!inWorld_) return;
    Vector3 p, s;
    Quaternion q;
    ShapePose(p, q, s);
    object_->setWorldTransform(ToBullet(p, q));
    syncedVersion_ = t.placementVersion();
    syncedPosition_ = p;
    syncedRotation_ = q;
    world.bullet().updateSingleAabb(object_.get());
}

bool CharacterController::SimpleMove(Vector3 speed) {
    if (!speed.isFinite()) {
        LogRefused("a non-finite speed");
        return isGrounded();
    }
    float dt = Time::deltaTime();
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

}  // namespace quarry
