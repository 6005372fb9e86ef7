#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/NeighbourList.h"
#include "platform/physics/Rigidbody.h"

namespace quarry {

namespace {

using detail::FromBullet;
using detail::ToBullet;

/// Manifold points farther apart than this are near misses, not contacts.
constexpr float kTouchDistance = 0.001f;

/// The handle of the object a broadphase proxy stands for.
const PhysicsHandle* handleOf(const btBroadphaseProxy* proxy) {
    return PhysicsWorld::HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

/// Whether two objects are of kinds that ever meet in the narrow phase: a simulated body
/// with anything, or a trigger with a body or a controller. This depends only on what the
/// objects are, which stays fixed while they have their broadphase proxies (see PhysicsHandle).
bool kindsMeet(const PhysicsHandle* a, const PhysicsHandle* b) {
    if (!a || !b || a == b || a->hollow || b->hollow) return false;
    return a->dynamic || b->dynamic || ((a->trigger || b->trigger) && (a->eventCapable || b->eventCapable));
}

bool pairWanted(const PhysicsHandle* a, const PhysicsHandle* b) {
    // Most pairs the broadphase meets neither simulate nor trigger (animals side by side,
    // kept only as neighbours of controllers): refused before the layer and owner checks.
    if (!kindsMeet(a, b)) return false;
    if (!PhysicsWorld::LayersCollide(a->layer, b->layer)) return false;
    // Parts of one body, or two colliders of one object, never touch each other.
    if (a->owner && a->owner == b->owner) return false;
    return !(a->collider && b->collider && &a->collider->gameObject() == &b->collider->gameObject());
}

/// Whether `inner` sits in the hierarchy below (or on) `top`.
bool below(const Collider& inner, const Collider& top) {
    const Transform* root = &top.transform();
    for (const Transform* t = &inner.transform(); t; t = t->parent())
        if (t == root) return true;
    return false;
}

/// Whether a controller's capsule is tested against `other` in the step: never against
/// colliders of its own hierarchy (an animal's hit zones and startle trigger ride with it,
/// so the pair would only cost a narrow-phase test every step). The broadphase keeps such
/// pairs, so a collider taken out of the hierarchy pairs again at once.
bool ownPart(const PhysicsHandle* a, const PhysicsHandle* b) {
    if (a->controller && b->collider && a->collider && below(*b->collider, *a->collider)) return true;
    return b->controller && a->collider && b->collider && below(*a->collider, *b->collider);
}

/// Whether a controller keeps `other` in its list of neighbours: anything solid on a layer
/// it meets, outside its own object. Each move re-checks the rest (its own hierarchy).
bool neighbourOf(const PhysicsHandle& controller, const PhysicsHandle& other) {
    if (other.hollow || other.trigger) return false;
    if (!PhysicsWorld::LayersCollide(controller.layer, other.layer)) return false;
    return !(other.collider && &other.collider->gameObject() == &controller.collider->gameObject());
}

/// Decides which pairs the broadphase keeps: a simulated body with anything, a trigger with
/// a body or a controller, and a controller with what it may walk into. That last kind only
/// keeps the controller's list of neighbours up to date; like every other pair without a
/// body or trigger it never reaches the narrow phase (see FilteringDispatcher), which keeps
/// capsule-against-terrain tests out of the step.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsHandle* a = handleOf(p0);
        const PhysicsHandle* b = handleOf(p1);
        if (pairWanted(a, b)) return true;
        if (!a || !b || a == b) return false;
        return (a->controller && neighbourOf(*a, *b)) || (b->controller && neighbourOf(*b, *a));
    }
};

/// What the step writes into a pair (Bullet's spare per-pair word, 0 in a new pair) once it
/// finds that the pair's kinds never meet: see FilteringDispatcher and IslandManager.
constexpr int kPairNeverMeets = 1;

/// Re-checks the pairing rules per step, so a changed layer matrix applies at once.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const PhysicsHandle* ha = PhysicsWorld::HandleOf(a);
        const PhysicsHandle* hb = PhysicsWorld::HandleOf(b);
        return btCollisionDispatcher::needsCollision(a, b) && pairWanted(ha, hb) && !ownPart(ha, hb);
    }

    /// Walks the pairs as Bullet does, but a pair whose kinds never meet (in a crowd, nearly
    /// all of them: controllers' neighbours) is looked at once and marked, so later steps
    /// pass it without reading its two objects, each read a likely cache miss.
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher*) override {
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        btNearCallback nearCallback = getNearCallback();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            if (pair.m_internalTmpValue == kPairNeverMeets) continue;
            if (!kindsMeet(handleOf(pair.m_pProxy0), handleOf(pair.m_pProxy1))) {
                pair.m_internalTmpValue = kPairNeverMeets;  // nothing else writes it
                continue;
            }
            nearCallback(pair, *this, info);
        }
    }

};

// ----- query filtering shared by the callbacks -----

bool queryAccepts(const btBroadphaseProxy* proxy, const detail::QueryFilter& f) {
    if ((proxy->m_collisionFilterGroup & f.layerMask) == 0) return false;
    const PhysicsHandle* h = handleOf(proxy);
    if (!h || h->hollow) return false;
    if (h->trigger && !f.hitTriggers) return false;
    return h->collider || h->body;
}

/// The collider a result names, or null when the filter refuses it.
Collider* resolve(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info,
                  const detail::QueryFilter& f) {
    const PhysicsHandle* h = PhysicsWorld::HandleOf(object);
    if (!h) return nullptr;
    if (h->collider) return h->collider;
    // A body's compound: the child index, when the child is convex; else the only child.
    int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : 0;
    Collider* c = PhysicsWorld::ColliderOf(object, child);
    if (!c || !LayerMask(f.layerMask).Contains(c->gameObject().layer)) return nullptr;
    return c;
}

int triangleOf(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info) return -1;
    int type = object->getCollisionShape()->getShapeType();
    return type == TRIANGLE_MESH_SHAPE_PROXYTYPE ? info->m_triangleIndex : -1;
}

RaycastHit makeHit(Collider& c, Vector3 point, Vector3 normal, float distance, int triangle) {
    RaycastHit hit;
    hit.collider = &c;
    hit.rigidbody = c.attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c.transform();
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.triangleIndex = triangle;
    return hit;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    explicit ClosestRay(const detail::QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = resolve(r.m_collisionObject, r.m_localShapeInfo, filter);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = triangleOf(r.m_collisionObject, r.m_localShapeInfo);
        return r.m_hitFraction;
    }
    const detail::QueryFilter& filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    int triangle = -1;
};

struct AllRays final : btCollisionWorld::RayResultCallback {
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
        int triangle;
    };
    explicit AllRays(const detail::QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = resolve(r.m_collisionObject, r.m_localShapeInfo, filter);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;  // marks the callback as having hit
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // One hit per collider, its nearest.
        for (Found& f : found)
            if (f.collider == c) {
                if (r.m_hitFraction < f.fraction) f = {c, r.m_hitFraction, n, triangleOf(r.m_collisionObject, r.m_localShapeInfo)};
                return m_closestHitFraction;
            }
        found.push_back({c, r.m_hitFraction, n, triangleOf(r.m_collisionObject, r.m_localShapeInfo)});
        return m_closestHitFraction;
    }
    const detail::QueryFilter& filter;
    std::vector<Found> found;
};

struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
    explicit ClosestSweep(const detail::QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Colliders the sphere overlaps where it starts are not reported.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        Collider* c = resolve(r.m_hitCollisionObject, r.m_localShapeInfo, filter);
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = triangleOf(r.m_hitCollisionObject, r.m_localShapeInfo);
        return r.m_hitFraction;
    }
    const detail::QueryFilter& filter;
    Collider* collider = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};
    int triangle = -1;
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const detail::QueryFilter& f, const btCollisionObject& q) : filter(f), query(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, filter); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool firstIsQuery = w0->getCollisionObject() == &query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = firstIsQuery ? index1 : index0;
        btCollisionWorld::LocalShapeInfo info{-1, index};
        Collider* c = resolve(other, &info, filter);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const detail::QueryFilter& filter;
    const btCollisionObject& query;
    std::vector<Collider*> found;
};

struct CollectBodies final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (const PhysicsHandle* h = PhysicsWorld::HandleOf(object); h && h->body && h->dynamic) found.push_back(object);
        return true;
    }
    std::vector<btCollisionObject*> found;
};

/// Whether a ray input is usable; logs the non-finite ones (a caller's fault).
bool usableRay(Vector3 origin, Vector3& direction, float& maxDistance, const char* what) {
    if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) {
        Debug::LogError(std::string("physics: refused a ") + what + " with a non-finite origin, direction or length");
        return false;
    }
    float length = direction.magnitude();
    if (!(length > 1e-12f) || !(maxDistance > 0)) return false;
    direction = direction / length;
    return true;
}

bool samePose(Vector3 p, Quaternion q, Vector3 p2, Quaternion q2) { return p == p2 && q == q2; }

}  // namespace

/// Where a collider's shape sits in its body's frame, composed from the local placements
/// between the two objects: exact, so an unchanged child compares equal step after step
/// however far from the origin the body is.
void PhysicsWorld::relativePose(const Collider& c, const Rigidbody& b, Vector3& position, Quaternion& rotation,
                                Vector3& scale) {
    Vector3 wp;
    Quaternion wq;
    c.ShapePose(wp, wq, scale);
    const Transform& top = b.transform();
    Vector3 p = c.shapeOffset();
    Quaternion q = Quaternion::identity();
    const Transform* t = &c.transform();
    bool reached = dynamic_cast<const HeightfieldCollider*>(&c) == nullptr;
    for (; reached && t != &top; t = t->parent()) {
        if (!t) {
            reached = false;
            break;
        }
        p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
        q = t->localRotation() * q;
    }
    if (!reached) {
        // Not below the body in the usual way: go through world space.
        btTransform local = ToBullet(top.position(), top.rotation()).inverse() * ToBullet(wp, wq);
        position = FromBullet(local.getOrigin());
        rotation = FromBullet(local.getRotation());
        return;
    }
    position = Vector3::Scale(top.lossyScale(), p);
    rotation = q.normalized();
}

namespace {

}  // namespace

/// Bullet's island building, except that a pair marked as never meeting is passed without
/// reading its objects. Such a pair joins no islands in Bullet either: the pair cache holds
/// no pair with a hollow body or an object without a handle (PairFilter), so neither side of
/// a marked pair is a simulated body; each is static or kinematic.
class IslandManager final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher*) override {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        int index = 0;
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& pair = pairs[i];
            if (pair.m_internalTmpValue == kPairNeverMeets) continue;
            auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (a && a->mergesSimulationIslands() && b && b->mergesSimulationIslands())
                getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }
};

/// Bullet keeps the speculative contacts it makes for fast (continuous) bodies until the start
/// of the next step, even when one of the two leaves the world in between; a body destroyed
/// after its step would leave them pointing at freed memory. The world lets us drop them once
/// the step's contacts are read.
class SteppedWorld final : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // Ours instead of the one the world made (which it would free; ours is a member).
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }
    void DropPredictiveContacts() { releasePredictiveContacts(); }

    /// Only bodies move in the step. A standalone collider's box is placed by the world when
    /// its transform moves, a controller's by its own move, so the step does not walk every
    /// object (a crowd's worth of cache misses) to place those boxes again.
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (m_forceUpdateAllAabbs || body->isActive()) updateSingleAabb(body);
        }
    }

    /// Kinematic bodies are among the non-static ones: Bullet would look at every object.
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(dt);
        }
    }

private:
    IslandManager islands_;
};

struct PhysicsWorld::Bullet {
    btGhostPairCallback neighbourLists;  // first: the pair cache reports to it to the end
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    Bullet() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // A controller's object keeps the list of its pairs (its neighbours), which the
        // broadphase updates as pairs come and go. Pairs are found the moment a box moves,
        // not at the next step: controllers read their lists between steps.
        world.getPairCache()->setInternalGhostPairCallback(&neighbourLists);
        broadphase.m_deferedcollide = false;
        // Static colliders sleep and keep their bounds until the world moves them itself.
        world.setForceUpdateAllAabbs(false);
    }
};

// ---------------------------------------------------------------- life

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
    // Room for a crowded move from the start, so moves hardly ever grow these.
    moveScratch_.sweepables.reserve(32);
    moveScratch_.terrains.reserve(4);
    moveScratch_.hits.reserve(16);
    // Touch slots for a busy step, each with room for its points, made once.
    touches_.resize(ContactTracker::kPairRoom);
    for (ContactTracker::Touch& t : touches_) t.points.reserve(ContactTracker::kPointRoom);
    met_.reserve(ContactTracker::kPointRoom);
    appliedGravity_ = Physics::gravity();
    bt_->world.setGravity(ToBullet(appliedGravity_));
    matrixVersion_ = detail::LayerMatrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left already (objects die before systems); anything
    // still here is taken out so Bullet never touches it again.
    contacts_.Clear();
    for (Collider* c : colliders_) {
        if (c->inWorld_) bt_->world.removeCollisionObject(c->object_.get());
        c->inWorld_ = false;
        c->registered_ = false;
        c->compoundOf_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->registered_ = false;
        b->children_.clear();
    }
}

PhysicsWorld* PhysicsWorld::find() {
    Engine* e = Engine::tryCurrent();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    Engine& e = Engine::current();
    if (auto* w = e.GetSystem<PhysicsWorld>()) return *w;
    auto w = std::make_shared<PhysicsWorld>();
    PhysicsWorld& ref = *w;
    e.AddSystem(std::move(w));
    return ref;
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bt_->world; }

PhysicsHandle* PhysicsWorld::HandleOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsHandle*>(object->getUserPointer()) : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    PhysicsHandle* h = HandleOf(object);
    if (!h) return nullptr;
    if (h->collider) return h->collider;
    if (!h->body) return nullptr;
    const auto& children = h->body->children_;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size()))
        return children.size() == 1 ? children[0] : nullptr;
    return children[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) { return detail::LayersCollide(layerA, layerB); }

std::uint64_t PhysicsWorld::IdOf(const Collider& c) { return c.handle_.id; }

Vector3 PhysicsWorld::VelocityOf(const Collider& c) {
    if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    if (Rigidbody* rb = c.attachedRigidbody()) return rb->stepStartVelocity_;
    return Vector3::zero();
}

void PhysicsWorld::ComponentDestroyed(Component& c) {
    // Disabling normally unregistered it already; this covers a component torn down
    // without a disable call.
    if (auto* col = dynamic_cast<Collider*>(&c); col && col->registered_) Unregister(*col);
    if (auto* rb = dynamic_cast<Rigidbody*>(&c); rb && rb->registered_) Unregister(*rb);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.registered_) return;
    if (c.handle_.id == 0) c.handle_.id = nextId_++;
    c.registered_ = true;
    colliders_.push_back(&c);
    topologyDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.registered_) return;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    c.registered_ = false;
    if (c.compoundOf_) {
        Rigidbody& body = *c.compoundOf_;
        leaveCompound(c);
        if (body.registered_) rebuildCompound(body);
    }
    removeStandalone(c);
    c.attached_.reset();
    c.handle_.owner = nullptr;
    // Exits last: the hooks they call may change the world again.
    contacts_.Drop(c);
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.registered_) return;
    if (b.handle_.id == 0) b.handle_.id = nextId_++;
    b.registered_ = true;
    bodies_.push_back(&b);
    topologyDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (!b.registered_) return;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    b.registered_ = false;
    removeBody(b);
    for (Collider* c : b.children_) {
        c->compoundOf_ = nullptr;
        c->childIndex_ = -1;
    }
    b.children_.clear();
    for (Collider* c : colliders_)
        if (c->handle_.owner == &b) c->handle_.owner = nullptr;
    b.body_->setCollisionShape(b.placeholder_.get());
    b.compound_.reset();
    b.direct_ = false;
    b.compoundDirty_ = true;
    // Its colliders find their new place (standalone or a parent body) at the next flush.
    topologyDirty_ = true;
}

void PhysicsWorld::ShapeChanged(Collider& c) {
    c.shapeDirty_ = true;
    if (!c.registered_) return;
    if (c.compoundOf_)
        rebuildCompound(*c.compoundOf_);
    else if (c.inWorld_)
        rebuildShape(c);
}

void PhysicsWorld::BodyModeChanged(Rigidbody& b) {
    if (!b.registered_) return;
    b.compoundDirty_ = true;
    rebuildCompound(b);
}

Rigidbody* PhysicsWorld::bodyAbove(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->registered_) return rb;
    }
    return nullptr;
}

void PhysicsWorld::Flush() {
    if (detail::LayerMatrixVersion() != matrixVersion_) {
        // Pairs were made under the old matrix: let the broadphase pair everything afresh.
        matrixVersion_ = detail::LayerMatrixVersion();
        auto& objects = bt_->world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) bt_->world.refreshBroadphaseProxy(objects[i]);
    }
    if (!topologyDirty_) return;
    topologyDirty_ = false;
    for (Collider* c : colliders_) {
        bool controller = c->handle_.controller;
        Rigidbody* follow = controller ? nullptr : bodyAbove(*c);
        Rigidbody* compound = c->isTrigger_ ? nullptr : follow;
        c->attached_ = follow ? Ref<Rigidbody>(*follow) : Ref<Rigidbody>();
        c->handle_.owner = follow;
        bool eventCapable = controller || follow != nullptr;
        if (c->compoundOf_ != compound) {
            if (c->compoundOf_) leaveCompound(*c);
            removeStandalone(*c);
            if (compound) {
                compound->children_.push_back(c);
                c->compoundOf_ = compound;
                compound->compoundDirty_ = true;
            }
        }
        if (!compound) {
            if (c->inWorld_ && c->handle_.eventCapable != eventCapable) {
                c->handle_.eventCapable = eventCapable;
                bt_->world.refreshBroadphaseProxy(c->object_.get());
            }
            c->handle_.eventCapable = eventCapable;
            if (!c->inWorld_) addStandalone(*c);
        }
    }
    for (Rigidbody* b : bodies_)
        if (b->compoundDirty_ || !b->inWorld_) rebuildCompound(*b);
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    for (Collider* c : colliders_)
        if (!c->compoundOf_) syncStandalone(*c);
    float dt = Time::fixedDeltaTime();
    for (Rigidbody* b : bodies_) syncBody(*b, dt);
}

// ---------------------------------------------------------------- standalone colliders

void PhysicsWorld::addStandalone(Collider& c) {
    if (c.inWorld_) return;
    Vector3 p, s;
    Quaternion q;
    c.ShapePose(p, q, s);
    if (c.shapeDirty_ || !c.shape_ || s != c.syncedScale_) {
        c.shape_ = c.BuildShape(s);
        c.shapeDirty_ = false;
    }
    if (!c.object_) {
        if (c.handle_.controller)
            c.object_ = std::make_unique<detail::NeighbourList>();  // also lists what is near it
        else
            c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setFriction(0.7746f);  // combined by product: 0.6 between two defaults
    }
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c.handle_);
    int flags = c.handle_.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Controllers are always awake (they meet triggers and bodies); other standalone
    // colliders never move by themselves, so they sleep and Bullet skips their bounds.
    o.forceActivationState(c.handle_.controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setWorldTransform(ToBullet(p, q));
    c.syncedVersion_ = c.transform().placementVersion();
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    c.syncedScale_ = s;
    c.handle_.collider = &c;
    c.handle_.body = nullptr;
    c.handle_.trigger = c.isTrigger_;
    c.handle_.dynamic = false;
    c.handle_.layer = c.gameObject().layer;
    bt_->world.addCollisionObject(&o, 1 << (c.handle_.layer & 31), -1);
    c.inWorld_ = true;
}

void PhysicsWorld::removeStandalone(Collider& c) {
    if (!c.inWorld_) return;
    bt_->world.removeCollisionObject(c.object_.get());
    c.inWorld_ = false;
}

void PhysicsWorld::rebuildShape(Collider& c) {
    removeStandalone(c);
    c.shapeDirty_ = true;
    addStandalone(c);
}

void PhysicsWorld::refreshFilter(btCollisionObject& object, int group) {
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) proxy->m_collisionFilterGroup = group;
    bt_->world.refreshBroadphaseProxy(&object);
}

void PhysicsWorld::syncStandalone(Collider& c) {
    if (!c.inWorld_) return;
    // Most colliders never move: an unchanged placement version means an unchanged pose.
    const std::uint64_t version = c.transform().placementVersion();
    if (!c.shapeDirty_ && version == c.syncedVersion_) {
        SyncLayer(c);
        return;
    }
    Vector3 p, s;
    Quaternion q;
    c.ShapePose(p, q, s);
    if (c.shapeDirty_ || s != c.syncedScale_) {
        rebuildShape(c);
        return;
    }
    SyncLayer(c);
    c.syncedVersion_ = version;
    if (samePose(p, q, c.syncedPosition_, c.syncedRotation_)) return;
    c.object_->setWorldTransform(ToBullet(p, q));
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    // A box that leaves its place in the tree is placed anew with room ahead of its motion,
    // as much as its own half size: a collider riding on a walking animal is re-inserted
    // (and its pairs searched) every several steps, not every one or two.
    bt_->broadphase.setVelocityPrediction(1.0f);
    bt_->world.updateSingleAabb(c.object_.get());
    bt_->broadphase.setVelocityPrediction(0.0f);
    // Sleeping bodies do not notice ground that moves away under them: wake them.
    if (!c.isTrigger_ && !c.handle_.controller) wakeBodiesNear(*c.object_);
}

void PhysicsWorld::SyncLayer(Collider& c) {
    if (!c.inWorld_) return;
    int layer = c.gameObject().layer;
    if (layer == c.handle_.layer) return;
    c.handle_.layer = layer;
    refreshFilter(*c.object_, 1 << (layer & 31));
}

void PhysicsWorld::wakeBodiesNear(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    WakeBodiesIn(FromBullet(lo), FromBullet(hi));
}

void PhysicsWorld::WakeBodiesIn(Vector3 min, Vector3 max) {
    if (bodies_.empty()) return;  // nothing that could be asleep
    CollectBodies cb;
    btVector3 margin(0.05f, 0.05f, 0.05f);
    bt_->broadphase.aabbTest(ToBullet(min) - margin, ToBullet(max) + margin, cb);
    for (btCollisionObject* o : cb.found) o->activate(true);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::leaveCompound(Collider& c) {
    Rigidbody* body = c.compoundOf_;
    if (!body) return;
    auto& ch = body->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), &c), ch.end());
    c.compoundOf_ = nullptr;
    c.childIndex_ = -1;
    body->compoundDirty_ = true;
}

int PhysicsWorld::layerBitsOf(const Rigidbody& b) const {
    int bits = 1 << (b.gameObject().layer & 31);
    for (const Collider* c : b.children_) bits |= 1 << (c->gameObject().layer & 31);
    return bits;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    if (!b.inWorld_) return;
    bt_->world.removeRigidBody(b.body_.get());
    b.inWorld_ = false;
}

void PhysicsWorld::rebuildCompound(Rigidbody& b) {
    removeBody(b);
    Vector3 bodyPos = b.transform().position();
    Quaternion bodyRot = b.transform().rotation();
    // Bullet sweeps fast bodies (continuous detection) only when the body's own shape is
    // convex: a single centred convex collider is used as it is, anything else goes into
    // a compound.
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = b.placeholder_.get();  // a hollow body pairs with nothing; no query sees it
    b.direct_ = false;
    for (std::size_t i = 0; i < b.children_.size(); ++i) {
        Collider& c = *b.children_[i];
        Vector3 p, s;
        Quaternion q;
        relativePose(c, b, p, q, s);
        if (c.shapeDirty_ || !c.shape_ || s != c.syncedScale_) {
            c.shape_ = c.BuildShape(s);
            c.shapeDirty_ = false;
        }
        c.syncedVersion_ = c.transform().placementVersion();
        c.syncedPosition_ = p;
        c.syncedRotation_ = q;
        c.syncedScale_ = s;
        c.childIndex_ = static_cast<int>(i);
    }
    if (b.children_.size() == 1 && b.children_[0]->shape_->isConvex() &&
        b.children_[0]->syncedPosition_ == Vector3::zero() &&
        b.children_[0]->syncedRotation_ == Quaternion::identity()) {
        shape = b.children_[0]->shape_.get();
        b.direct_ = true;
    } else if (!b.children_.empty()) {
        auto shapes = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children_.size()));
        for (Collider* c : b.children_)
            shapes->addChildShape(ToBullet(c->syncedPosition_, c->syncedRotation_), c->shape_.get());
        shape = shapes.get();
        compound = std::move(shapes);
    }
    btRigidBody& rb = *b.body_;
    rb.setCollisionShape(shape);
    b.compound_ = std::move(compound);  // the old compound goes only now that Bullet no longer uses it
    b.compoundDirty_ = false;
    b.handle_.body = &b;
    b.handle_.owner = &b;
    b.handle_.collider = nullptr;
    b.handle_.dynamic = !b.isKinematic_ && !b.children_.empty();
    b.handle_.eventCapable = !b.children_.empty();
    b.handle_.trigger = false;
    b.handle_.layer = b.gameObject().layer;
    b.handle_.hollow = b.children_.empty();
    b.applyMassProperties();
    b.applyCcd();
    if (!b.registered_) return;
    if (!samePose(bodyPos, bodyRot, b.writtenPosition_, b.writtenRotation_)) {
        // Placed by code since Bullet last saw it (or never seen): start from the transform.
        rb.setWorldTransform(ToBullet(bodyPos, bodyRot));
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        b.writtenPosition_ = bodyPos;
        b.writtenRotation_ = bodyRot;
    }
    bt_->world.addRigidBody(&rb, layerBitsOf(b), -1);
    b.applyGravitySetting();
    rb.activate(true);
    b.inWorld_ = true;
}

void PhysicsWorld::syncBody(Rigidbody& b, float dt) {
    if (!b.inWorld_) return;
    btRigidBody& rb = *b.body_;
    Vector3 p = b.transform().position();
    Quaternion q = b.transform().rotation();
    if (!samePose(p, q, b.writtenPosition_, b.writtenRotation_)) {
        // Placed by code: kinematic bodies follow (Bullet derives their velocity from the
        // move); simulated ones are teleported and keep their velocity.
        rb.setWorldTransform(ToBullet(p, q));
        if (!b.isKinematic_) rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.activate(true);
        b.writtenPosition_ = p;
        b.writtenRotation_ = q;
    }
    // Children placed or resized relative to the body since the compound was built.
    for (std::size_t i = 0; i < b.children_.size(); ++i) {
        Collider& c = *b.children_[i];
        // Nothing between the child and the body moved: the relative pose stands.
        const std::uint64_t version = c.transform().placementVersion();
        if (version == c.syncedVersion_ && !c.shapeDirty_) continue;
        Vector3 lp, ls;
        Quaternion lq;
        relativePose(c, b, lp, lq, ls);
        if (lp == c.syncedPosition_ && lq == c.syncedRotation_ && ls == c.syncedScale_ && !c.shapeDirty_) {
            c.syncedVersion_ = version;
            continue;
        }
        if (c.shapeDirty_ || ls != c.syncedScale_ || !b.compound_) {
            // New geometry, or a lone centred child that moved off centre: build afresh.
            rebuildCompound(b);
            return;
        }
        b.compound_->updateChildTransform(static_cast<int>(i), ToBullet(lp, lq), true);
        c.syncedVersion_ = version;
        c.syncedPosition_ = lp;
        c.syncedRotation_ = lq;
        rb.activate(true);
    }
    int bits = layerBitsOf(b);
    if (btBroadphaseProxy* proxy = rb.getBroadphaseHandle(); proxy && proxy->m_collisionFilterGroup != bits) {
        b.handle_.layer = b.gameObject().layer;
        refreshFilter(rb, bits);
    }
    if (b.dampingStep_ != dt) {
        // Bullet damps as v *= (1 - d)^dt; choose d so a step of dt scales by 1 / (1 + drag dt).
        auto damping = [dt](float drag) {
            return drag > 0 ? 1.0f - std::exp(-std::log1p(drag * dt) / dt) : 0.0f;
        };
        rb.setDamping(damping(b.drag_), damping(b.angularDrag_));
        b.dampingStep_ = dt;
    }
    b.stepStartVelocity_ = FromBullet(rb.getLinearVelocity());
}

void PhysicsWorld::writeBack() {
    bool anyMoved = false;
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_ || b->isKinematic_ || !b->body_->isActive()) continue;
        const btTransform& t = b->body_->getWorldTransform();
        Transform& tr = b->transform();
        tr.SetPositionAndRotation(FromBullet(t.getOrigin()), FromBullet(t.getRotation()));
        b->writtenPosition_ = tr.position();
        b->writtenRotation_ = tr.rotation();
        anyMoved = true;
    }
    if (!anyMoved) return;
    // Triggers riding on bodies follow at once, so queries after the step see them in place.
    for (Collider* c : colliders_)
        if (!c->compoundOf_ && c->attached_) syncStandalone(*c);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::FixedStep() { Step(Time::fixedDeltaTime()); }

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Vector3 g = Physics::gravity();
    if (g != appliedGravity_) {
        bt_->world.setGravity(ToBullet(g));  // reaches every body that uses gravity
        appliedGravity_ = g;
        for (Rigidbody* b : bodies_)
            if (b->inWorld_) b->body_->activate(true);
    }
    SyncTransforms();
    forgetTriggerPoints();
    // One step of exactly dt: maxSubSteps 0 makes Bullet take the step as given.
    bt_->world.stepSimulation(dt, 0, dt);
    writeBack();
    collectContacts();
    bt_->world.DropPredictiveContacts();
}

void PhysicsWorld::forgetTriggerPoints() {
    // Nothing pushes back inside a trigger, so the points Bullet keeps from where a shape
    // came in only grow deeper as it moves on through, and would still report a touch
    // after it has left, for as long as the two boxes stay paired. The step finds a trigger
    // pair's points afresh; a pair the step does not look at (both asleep) keeps its own.
    btDispatcher& d = bt_->dispatcher;
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->hasContactResponse() && b->hasContactResponse()) continue;
        if (!a->isActive() && !b->isActive()) continue;
        m->clearManifold();
    }
}

void PhysicsWorld::collectContacts() {
    // The touch slots are reused step after step (their point lists keep their storage);
    // only the first touchCount_ hold this step's touches.
    touchCount_ = 0;
    auto touchFor = [&](std::size_t first, Collider* a, Collider* b) -> ContactTracker::Touch& {
        for (std::size_t i = first; i < touchCount_; ++i)
            if (touches_[i].a == a && touches_[i].b == b) return touches_[i];
        if (touchCount_ == touches_.size()) touches_.emplace_back();
        ContactTracker::Touch& t = touches_[touchCount_++];
        t.a = a;
        t.b = b;
        t.points.clear();
        return t;
    };
    auto add = [&](std::size_t first, const btPersistentManifold& m, const btManifoldPoint& pt) {
        Collider* a = ColliderOf(m.getBody0(), pt.m_index0);
        Collider* b = ColliderOf(m.getBody1(), pt.m_index1);
        if (!a || !b || a == b) return;
        ContactPoint cp;
        cp.point = FromBullet((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = FromBullet(pt.m_normalWorldOnB);  // from b towards a
        cp.separation = pt.getDistance();
        cp.thisCollider = a;
        cp.otherCollider = b;
        touchFor(first, a, b).points.push_back(cp);
    };
    btDispatcher& d = bt_->dispatcher;
    int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        if (n == 0) continue;
        if (!HandleOf(m->getBody0()) || !HandleOf(m->getBody1())) continue;
        // Distances as of the end of the step: Bullet measured them before moving the bodies,
        // so a contact it just resolved would otherwise show up one step late.
        // Points that touched during the step: a fast body glancing off a surface has parted
        // again by the step's end, and that contact must still be reported.
        met_.clear();
        for (int k = 0; k < n; ++k)
            if (m->getContactPoint(k).getDistance() <= kTouchDistance || m->getContactPoint(k).getAppliedImpulse() > 0) met_.push_back(m->getContactPoint(k));
        m->refreshContactPoints(m->getBody0()->getWorldTransform(), m->getBody1()->getWorldTransform());
        n = m->getNumContacts();
        bool anyLeft = false;
        for (int k = 0; k < n; ++k) anyLeft = anyLeft || m->getContactPoint(k).getDistance() <= kTouchDistance;
        std::size_t first = touchCount_;
        if (!anyLeft && !met_.empty()) {
            for (const btManifoldPoint& pt : met_) add(first, *m, pt);
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            add(first, *m, pt);
        }
    }
    contacts_.Update(touches_, touchCount_);
}

// ---------------------------------------------------------------- queries

namespace {
/// Rays reach no farther than the far corner of everything in the world.
float reach(btBroadphaseInterface& bp, Vector3 origin, float maxDistance) {
    btVector3 lo, hi;
    bp.getBroadphaseAabb(lo, hi);
    Vector3 far{std::fmax(std::fabs(origin.x - lo.x()), std::fabs(hi.x() - origin.x)),
                std::fmax(std::fabs(origin.y - lo.y()), std::fabs(hi.y() - origin.y)),
                std::fmax(std::fabs(origin.z - lo.z()), std::fabs(hi.z() - origin.z))};
    return std::fmin(maxDistance, far.magnitude() + 1.0f);
}
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, const detail::QueryFilter& filter,
                           RaycastHit* hit) {
    if (!usableRay(origin, direction, maxDistance, "ray")) return false;
    Flush();
    float length = reach(bt_->broadphase, origin, maxDistance);
    btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * length);
    ClosestRay cb(filter);
    bt_->world.rayTest(from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        float distance = cb.m_closestHitFraction * length;
        *hit = makeHit(*cb.collider, origin + direction * distance, FromBullet(cb.normal), distance, cb.triangle);
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 const detail::QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    if (!usableRay(origin, direction, maxDistance, "ray")) return hits;
    Flush();
    float length = reach(bt_->broadphase, origin, maxDistance);
    AllRays cb(filter);
    bt_->world.rayTest(ToBullet(origin), ToBullet(origin + direction * length), cb);
    std::stable_sort(cb.found.begin(), cb.found.end(), [](const AllRays::Found& a, const AllRays::Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : IdOf(*a.collider) < IdOf(*b.collider);
    });
    hits.reserve(cb.found.size());
    for (const AllRays::Found& f : cb.found) {
        float distance = f.fraction * length;
        hits.push_back(makeHit(*f.collider, origin + direction * distance, FromBullet(f.normal), distance, f.triangle));
    }
    return hits;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const detail::QueryFilter& filter, RaycastHit* hit) {
    if (!std::isfinite(radius)) {
        Debug::LogError("physics: refused a sphere cast with a non-finite radius");
        return false;
    }
    if (!usableRay(origin, direction, maxDistance, "sphere cast") || !(radius > 0)) return false;
    Flush();
    float length = reach(bt_->broadphase, origin, maxDistance);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    btTransform to(btQuaternion::getIdentity(), ToBullet(origin + direction * length));
    ClosestSweep cb(filter);
    bt_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return false;
    if (hit) {
        float distance = cb.m_closestHitFraction * length;
        *hit = makeHit(*cb.collider, FromBullet(cb.point), FromBullet(cb.normal), distance, cb.triangle);
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, const detail::QueryFilter& filter) {
    if (!position.isFinite() || !std::isfinite(radius)) {
        Debug::LogError("physics: refused a sphere overlap with a non-finite centre or radius");
        return {};
    }
    if (radius < 0) return {};
    Flush();
    btSphereShape sphere(std::fmax(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
    Overlaps cb(filter, query);
    bt_->world.contactTest(&query, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) { return IdOf(*a) < IdOf(*b); });
    return std::move(cb.found);
}

}  // namespace quarry
