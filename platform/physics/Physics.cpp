/*
 * Puts a static interface in front of the current physics world. The settings kept here are
 * gravity, whether queries hit triggers, and which layers collide. Each query first folds its
 * layer mask and trigger choice into one filter and then passes it to the world, while the ray and
 * line forms reduce to the plain origin and direction form. Changes to the layer matrix also raise
 * a version number, by which a world can tell that its view of the matrix is out of date.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Receivers.h"

namespace quarry {
namespace {

struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<std::uint32_t, 32> collides;  // bit j of row i: layers i and j touch
    // All bits set: every pair of layers collides until told otherwise.
    PhysicsSettings() { collides.fill(0xffffffffu); }
};

PhysicsSettings& settings() {
    static PhysicsSettings s;
    return s;
}

// Not reset with the settings: a world compares it to see whether the matrix changed.
int g_matrixVersion = 0;

bool validLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

QUARRY_SHARED_STATICS(Physics, [] {
    settings() = PhysicsSettings{};
    // A reset may alter the matrix, so it counts as a change. Returning the number to zero could
    // repeat one that a world has already seen.
    ++g_matrixVersion;
});

namespace detail {

QueryFilter MakeQueryFilter(int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter f;
    f.layerMask = layerMask;
    // The global setting is read when the filter is made, so changing it later does not affect a
    // filter already built. An explicit choice by the caller overrides it.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && settings().queriesHitTriggers);
    return f;
}

int LayerMatrixVersion() { return g_matrixVersion; }

bool LayersCollide(int a, int b) {
    // An unknown layer collides with everything, so GetIgnoreLayerCollision answers false for it.
    if (!validLayer(a) || !validLayer(b)) return true;
    return (settings().collides[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

}  // namespace detail

Vector3 Physics::gravity() { return settings().gravity; }

void Physics::SetGravity(Vector3 g) {
    // A refused value leaves the previous gravity in force.
    if (!g.isFinite()) {
        Debug::LogError("physics: refused a non-finite gravity");
        return;
    }
    settings().gravity = g;
}

bool Physics::queriesHitTriggers() { return settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { settings().queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!validLayer(layer1) || !validLayer(layer2)) {
        Debug::LogError(Concat("physics: refused to change collisions of layers ", layer1, " and ", layer2,
                               " (layers are 0 to 31)"));
        return;
    }
    auto& rows = settings().collides;
    // The matrix is kept symmetric by writing each pair twice, so LayersCollide may look at one
    // row only. Ignoring layers 0 and 4 clears bit 4 of row 0 and bit 0 of row 4; for a layer
    // against itself both writes hit the same bit.
    auto set = [&](int row, int bit) {
        std::uint32_t mask = 1u << bit;
        rows[static_cast<std::size_t>(row)] = ignore ? rows[static_cast<std::size_t>(row)] & ~mask
                                                     : rows[static_cast<std::size_t>(row)] | mask;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // Raised even when the bits were already as asked, so repeated calls look like changes to a
    // world comparing versions.
    ++g_matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !detail::LayersCollide(layer1, layer2); }

void Physics::SyncTransforms() { PhysicsWorld::current().SyncTransforms(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // This form reports only whether something was struck, so it passes null in place of a hit to
    // fill.
    return PhysicsWorld::current().Raycast(origin, direction, maxDistance,
                                           detail::MakeQueryFilter(layerMask, triggers), nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().Raycast(origin, direction, maxDistance,
                                           detail::MakeQueryFilter(layerMask, triggers), &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().RaycastAll(origin, direction, maxDistance,
                                              detail::MakeQueryFilter(layerMask, triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    Vector3 d = end - start;
    float length = d.magnitude();
    // A point-sized segment strikes nothing, like a zero-length ray.
    if (!(length > 0)) {
        // A NaN length fails the comparison above as well and ends up here, so the endpoints are
        // tested to log bad input while a zero-length segment stays silent.
        if (!start.isFinite() || !end.isFinite()) Debug::LogError("physics: refused a non-finite line cast");
        return false;
    }
    // The segment becomes a unit direction with its length as the limit: from (0, 0, 0) to (0, 0,
    // 5) casts along (0, 0, 1) for 5 units, so nothing past the end counts.
    return Raycast(start, d / length, hit, length, layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().SphereCast(origin, radius, direction, maxDistance,
                                              detail::MakeQueryFilter(layerMask, triggers), &hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::current().OverlapSphere(position, radius, detail::MakeQueryFilter(layerMask, triggers));
}

void Physics::SendParticleCollision(GameObject& particleSystem, GameObject& struck) {
    // Each side is told about the other, and the particle system's receivers are called before
    // those of the struck object.
    detail::ForEachReceiver(particleSystem, [&](Component& c) { c.OnParticleCollision(struck); });
    detail::ForEachReceiver(struck, [&](Component& c) { c.OnParticleCollision(particleSystem); });
}

}  // namespace quarry
