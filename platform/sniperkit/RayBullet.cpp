/*
 * Flies a projectile by casting a ray along the segment it covers in a physics step. Start fixes
 * the launch velocity, and FixedUpdate does nothing before that. A step cuts the hit list at the
 * stopping hit, passes it to the rule components and the callback, applies effects to the counted
 * hits, and then extends struck and moves the object. Removal goes through stop(), which acts
 * once.
 */
#include "platform/sniperkit/RayBullet.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace quarry {

void RayBullet::Awake() {
    if (!tracer) tracer = GetComponent<LineRenderer>();
}

void RayBullet::Start() {
    firingPoint = transform().position();
    firingDirection = transform().forward().normalized();
    direction = firingDirection;
    // A non-finite value would spread through the velocity into the position, so the bullet is
    // removed before launched_ is set.
    if (!std::isfinite(speed) || !std::isfinite(gravityScale)) {
        Debug::LogError(Concat("RayBullet on '", gameObject().name, "': speed and gravity scale must be finite; removed"));
        stop();
        return;
    }
    velocity_ = firingDirection * speed;
    launched_ = true;
    if (LineRenderer* line = tracer.get()) {
        line->useWorldSpace = true;
        line->SetPositions({firingPoint, firingPoint});
    }
}

bool RayBullet::HasStruck(const Collider* c) const {
    if (!c) return false;
    return std::any_of(struck.begin(), struck.end(), [c](const Ref<Collider>& r) { return r.get() == c; });
}

bool RayBullet::IgnoresTag(const std::string& tag) const {
    return std::find(ignoreTags.begin(), ignoreTags.end(), tag) != ignoreTags.end();
}

bool RayBullet::countsAsHit(const RaycastHit& hit) const {
    const Collider& c = *hit.collider;
    const GameObject& go = c.gameObject();
    if (c.isTrigger() || IgnoresTag(go.tag) || HasStruck(&c)) return false;
    // Layers outside 0 to 31 have no bit in the mask and cannot be shifted to one, so they count
    // as hits. Layer 8 passes through when bit 256 is set.
    return go.layer < 0 || go.layer >= 32 || (passThroughLayers & (1 << go.layer)) == 0;
}

void RayBullet::FixedUpdate() {
    if (stopped_ || !launched_) return;
    const float dt = Time::deltaTime();
    age_ += dt;

    // Exact for constant gravity, so the drop does not depend on the step length.
    const Vector3 g = Physics::gravity() * gravityScale;
    const Vector3 from = transform().position();
    // Uses the velocity from the start of the step, so velocity_ must be advanced afterwards. At
    // speed 800 and a 0.02 s step the segment is about 16 units long.
    Vector3 to = from + velocity_ * dt + g * (0.5f * dt * dt);
    const Vector3 path = to - from;
    const float length = path.magnitude();

    std::vector<RaycastHit> hits;
    if (length > 1e-6f && std::isfinite(length))
        hits = Physics::RaycastAll(from, path / length, length, layerMask, QueryTriggerInteraction::Collide);
    // Dropping hits without a collider here lets the code below dereference hit.collider
    // unchecked.
    std::erase_if(hits, [this](const RaycastHit& h) { return !h.collider || h.collider->transform().IsChildOf(transform()); });

    // Where the bullet stops this step: the rules never hear of what lies beyond.
    std::vector<bool> counts(hits.size(), false);
    std::size_t end = hits.size();
    bool stopsHere = false;
    // A running total for finding the stop; hitCount_ itself moves later, so the rules still read
    // the earlier count. With maxHits 3 and two hits so far, the first counted hit ends the
    // flight.
    int counted = hitCount_;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (!countsAsHit(hits[i])) continue;
        counts[i] = true;
        ++counted;
        if (counted >= std::max(1, maxHits) || hits[i].collider->CompareTag("scene")) {
            end = i + 1;
            stopsHere = true;
            break;
        }
    }
    // A view into hits, which must stay unchanged for as long as taken is used.
    const std::span<const RaycastHit> taken(hits.data(), end);

    if (!taken.empty()) {
        // Collected first: a rule may add components while it runs.
        std::vector<Ref<Component>> rules;
        for (const auto& c : gameObject().components())
            if (dynamic_cast<RayBulletHitRules*>(c.get())) rules.emplace_back(c.get());
        // The cast is repeated because a rule may leave a later reference empty; a null result is
        // skipped.
        for (const Ref<Component>& r : rules)
            if (auto* rule = dynamic_cast<RayBulletHitRules*>(r.get())) rule->OnBulletHits(*this, taken);
        if (onHits) onHits(*this, taken);

        for (std::size_t i = 0; i < taken.size(); ++i) {
            if (counts[i]) {
                ++hitCount_;
                applyEffects(taken[i]);
            }
        }
        // Uncounted hits are added too, so a trigger is remembered after its first report. Adding
        // them before the rules ran would make new hits look old.
        for (const RaycastHit& h : taken)
            if (!HasStruck(h.collider)) struck.emplace_back(*h.collider);
    }

    if (stopsHere) to = taken.back().point;
    velocity_ += g * dt;
    // A zero velocity cannot be normalised, so the last direction is kept.
    if (velocity_.sqrMagnitude() > 0) direction = velocity_.normalized();
    transform().SetPositionAndRotation(to, Quaternion::LookRotation(direction));
    if (LineRenderer* line = tracer.get()) {
        line->useWorldSpace = true;
        line->SetPositions({from, to});
    }

    // A rule may already have destroyed the object; stop() then marks the bullet stopped without a
    // second Destroy.
    if (stopsHere || gameObject().destroying() || (lifeTime > 0 && age_ >= lifeTime)) stop();
}

void RayBullet::applyEffects(const RaycastHit& hit) {
    if (impactEffect) {
        GameObject& fx = Instantiate(*impactEffect, hit.point, Quaternion::LookRotation(hit.normal));
        Destroy(fx, std::max(0.0f, impactEffectLifeTime));
    }
    Rigidbody* body = hit.rigidbody;
    if (body && body->isActiveAndEnabled() && hitForce != 0)
        body->AddForceAtPosition(direction * static_cast<float>(hitForce), hit.point);
}

void RayBullet::stop() {
    if (stopped_) return;
    stopped_ = true;
    if (!gameObject().destroying()) Destroy(gameObject());
}

}  // namespace quarry
