#pragma once
// Scene queries and global physics settings. Queries see the world as of the last fixed
// step (or the last SyncTransforms): colliders moved by code since then are found at
// their old place, while a character controller's own moves count at once.
#include <limits>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

namespace quarry {

class Collider;
class GameObject;

/// Whether a query counts trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct Physics {
    /// The layer that the default query mask leaves out.
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer but kIgnoreRaycastLayer.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // ----- settings -----
    /// World gravity (units/s²), (0, -9.81, 0) at start.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    /// Whether queries with QueryTriggerInteraction::UseGlobal count triggers (true at start).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    /// Stops (or restarts) contacts between two layers; also applies to controller moves.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Pushes every collider and body placement changed by code into the physics world now.
    static void SyncTransforms();

    // ----- rays -----
    // A ray starting inside a collider does not strike that collider. A zero or non-finite
    // direction, a non-finite origin or a distance that is not above zero strikes nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider along the ray, nearest first, one hit per collider.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The first collider on the segment from `start` to `end` (also the per-particle test
    /// of particle systems that collide with the world).
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ----- shapes -----
    /// Sweeps a sphere; colliders it overlaps at the start are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider touching or inside the sphere, in registration order.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ----- particle systems -----
    /// Reports that a particle of the system on `particleSystem` struck `struck`: both
    /// objects' components get OnParticleCollision with the other object.
    static void SendParticleCollision(GameObject& particleSystem, GameObject& struck);
};

namespace detail {
/// The filter every query applies.
struct QueryFilter {
    int layerMask = Physics::kDefaultRaycastLayers;
    bool hitTriggers = true;
};
QueryFilter MakeQueryFilter(int layerMask, QueryTriggerInteraction triggers);
/// Whether two layers touch under the layer collision matrix (out-of-range layers always do).
bool LayersCollide(int layerA, int layerB);
/// Changes whenever the matrix does, so a world can tell its pairs are out of date.
int LayerMatrixVersion();
}  // namespace detail

}  // namespace quarry
