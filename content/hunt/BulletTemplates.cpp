#include "content/hunt/BulletTemplates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Bursts.h"
#include "content/hunt/HuntLayers.h"
#include "content/art/ModelKit.h"
#include "content/hunt/HuntPlan.h"
#include "hunt/HuntBulletRules.h"
#include "hunt/bulletRotation.h"
#include "hunt/camerSlowMo.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/sniperkit/RayBullet.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace quarry {

namespace {

/// Fastest tumble of a spent case, radians per second (about ten turns a second).
constexpr float kShellMaxSpin = 60.0f;

/// Where a camera at `from` must turn (pitch x, yaw y, degrees) to look at `to`.
Vector2 Aim(Vector3 from, Vector3 to) {
    Vector3 d = to - from;
    float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    return {std::atan2(-d.y, horizontal) * Mathf::Rad2Deg, std::atan2(d.x, d.z) * Mathf::Rad2Deg};
}

/// The camera rig rides this far behind and above the bullet.
const Vector3 kRigOffset{0, 0.06f, -0.5f};

}  // namespace

std::shared_ptr<const AnimationClip> BulletTemplates::FlightClip() {
    const hunt_plan::Bullets& tuning = hunt_plan::BulletTuning();
    // The lens swings from beside the bullet round to behind it; the bullet sits at
    // -kRigOffset in the rig's space. Times are game seconds (the kill shot crawls at 2 %).
    const Vector3 bullet = kRigOffset * -1.0f;
    struct Key {
        float at;
        Vector3 lens;
    };
    const float end = tuning.flightSeconds;
    // Behind the bullet after 0.03 s: the shortest shots are over in about 0.05 s, and the
    // last stretch should look down the line of flight at the animal.
    const float behind = std::min(end, 0.03f);
    const std::vector<Key> keys = {
        {0, {0.45f, 0.05f, 0.35f}}, {behind * 0.4f, {-0.35f, 0.02f, 0.15f}}, {behind, {0, 0.03f, 0}}};
    AnimationCurve x, y, z, pitch, yaw;
    for (const Key& k : keys) {
        x.AddKey(k.at, k.lens.x);
        y.AddKey(k.at, k.lens.y);
        z.AddKey(k.at, k.lens.z);
        Vector2 aim = Aim(k.lens, bullet);
        pitch.AddKey(k.at, aim.x);
        yaw.AddKey(k.at, aim.y);
    }
    // Held at its last frame: the end of the flight switches the player off anyway.
    auto clip = std::make_shared<AnimationClip>(kFlightClip, end + 0.01f, WrapMode::ClampForever);
    clip->SetCurve(kLensName, TransformProperty::LocalPositionX, x);
    clip->SetCurve(kLensName, TransformProperty::LocalPositionY, y);
    clip->SetCurve(kLensName, TransformProperty::LocalPositionZ, z);
    clip->SetCurve(kLensName, TransformProperty::LocalEulerX, pitch);
    clip->SetCurve(kLensName, TransformProperty::LocalEulerY, yaw);
    clip->AddEvent({tuning.releasePart1, "unparent1", {}});
    clip->AddEvent({tuning.releasePart2, "unparent", {}});
    clip->AddEvent({end, "stop", {}});
    return clip;
}

BulletTemplates BulletTemplates::Make(const std::shared_ptr<ModelKit>& kit) {
    using Shape = ModelKit::Shape;
    const hunt_plan::Bullets tuning = hunt_plan::BulletTuning();
    BulletTemplates t;

    t.impactDust = MakeTemplate("ImpactDust", [](GameObject& root) {
        // Big and slow enough to be seen through the scope at a hundred metres and more.
        Burst(root, 18, {0.6f, 1.2f}, {0.8f, 2.5f}, {0.2f, 0.5f}, Color(0.55f, 0.47f, 0.36f, 0.9f), 0.3f,
              ParticleShape::Cone, 35);
    });
    t.blood = MakeTemplate("Blood", [](GameObject& root) {
        Burst(root, 40, {0.6f, 1.2f}, {1.0f, 3.5f}, {0.03f, 0.08f}, Color(0.55f, 0.02f, 0.02f), 1.0f,
              ParticleShape::Sphere);
    });
    t.bloodSpray = MakeTemplate("BloodSpray", [](GameObject& root) {
        Burst(root, 16, {0.4f, 0.9f}, {0.5f, 1.5f}, {0.02f, 0.05f}, Color(0.5f, 0.03f, 0.03f), 1.0f,
              ParticleShape::Cone, 20);
    });
    t.muzzleFlash = MakeTemplate("MuzzleFlash", [](GameObject& root) {
        Burst(root, 8, {0.04f, 0.08f}, {2.0f, 6.0f}, {0.05f, 0.12f}, Color(1.0f, 0.82f, 0.4f), 0,
              ParticleShape::Cone, 12);
    });

    std::shared_ptr<Material> brass = kit->Solid(Color(0.78f, 0.62f, 0.25f));
    std::shared_ptr<Material> copper = kit->Solid(Color(0.72f, 0.42f, 0.22f));

    t.shell = MakeTemplate("Shell", [kit, brass](GameObject& root) {
        root.layer = hunt_layers::kProjectile;
        kit->Part(root.transform(), "Case", Shape::Cylinder, {}, {0.012f, 0.05f, 0.012f}, brass, {90, 0, 0});
        root.AddComponent<BoxCollider>().SetSize({0.012f, 0.012f, 0.05f});
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetMass(0.01f);
        // A flung case tumbles at a few turns a second; the rifle's designer torque is sized
        // for a far heavier body, and uncapped it spins the case past what physics can step.
        body.SetMaxAngularVelocity(kShellMaxSpin);
        // Small and fast: without continuous collision it falls through the terrain.
        body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    });

    std::shared_ptr<Material> tracerMaterial = kit->Solid(Color(1.0f, 0.93f, 0.6f, 0.8f));
    TemplateRef dust = t.impactDust;
    t.bullet = MakeTemplate(kBullet, [tuning, tracerMaterial, dust](GameObject& root) {
        root.layer = hunt_layers::kProjectile;
        RayBullet& bullet = root.AddComponent<RayBullet>();
        bullet.speed = tuning.speed;
        bullet.gravityScale = tuning.gravityScale;
        bullet.lifeTime = tuning.lifeTime;
        bullet.layerMask = hunt_layers::kBulletMask;
        bullet.damage = tuning.damage;
        bullet.hitForce = tuning.hitForce;
        bullet.ignoreTags = {"Player"};
        bullet.impactEffect = dust;
        root.AddComponent<HuntBulletRules>();
        LineRenderer& tracer = root.AddComponent<LineRenderer>();
        tracer.startWidth = 0.015f;
        tracer.endWidth = 0.004f;
        tracer.startColor = Color(1.0f, 0.95f, 0.7f, 0.9f);
        tracer.endColor = Color(1.0f, 0.95f, 0.7f, 0.0f);
        tracer.SetSharedMaterial(tracerMaterial);
        bullet.tracer = tracer;
    });

    TemplateRef blood = t.blood;
    std::shared_ptr<const AnimationClip> flight = FlightClip();
    t.slowBullet = MakeTemplate(kSlowBullet, [kit, tuning, brass, copper, blood, flight](GameObject& root) {
        root.layer = hunt_layers::kProjectile;
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetMass(tuning.slowBulletMass);
        body.SetUseGravity(false);
        body.SetDrag(0);
        body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        root.AddComponent<SphereCollider>().SetRadius(0.02f);

        // Child 0: the model, spun about its heading. Drawn a little larger than life so
        // the action camera can follow it.
        GameObject& model = ModelKit::Pivot(root.transform(), "Model", {});
        kit->Part(model.transform(), "Jacket", Shape::Cylinder, {0, 0, -0.01f}, {0.016f, 0.045f, 0.016f}, brass,
                  {90, 0, 0});
        kit->Part(model.transform(), "Tip", Shape::Cone, {0, 0, 0.022f}, {0.016f, 0.02f, 0.016f}, copper, {90, 0, 0});
        // A groove mark on the jacket makes the spin visible.
        kit->Part(model.transform(), "Groove", Shape::Box, {0.0075f, 0, -0.01f}, {0.003f, 0.003f, 0.04f},
                  kit->Solid(Color(0.3f, 0.22f, 0.1f)));

        // Child 1: the parts the flight releases into the air behind the bullet.
        GameObject& parts = ModelKit::Pivot(root.transform(), "Parts", {0, 0, -0.04f});
        GameObject& petal1 = kit->Part(parts.transform(), "Part1", Shape::Box, {0.006f, 0, 0}, {0.004f, 0.012f, 0.02f}, brass);
        GameObject& petal2 = kit->Part(parts.transform(), "Part2", Shape::Box, {-0.006f, 0, 0}, {0.004f, 0.012f, 0.02f}, brass);

        // Child 2: the action camera rig. Its clip moves the lens, not the rig itself, so
        // once detached the rig keeps its place and the lens finishes the swing around it.
        GameObject& rig = ModelKit::Pivot(root.transform(), "CameraRig", kRigOffset);
        GameObject& lens = ModelKit::Pivot(rig.transform(), kLensName, {0.45f, 0.05f, 0.35f});
        Camera& camera = lens.AddComponent<Camera>();
        camera.depth = 10;
        camera.SetFieldOfView(45);
        camera.SetNearClipPlane(0.01f);
        camera.SetFarClipPlane(1500);
        camera.cullingMask = hunt_layers::kWorldCameraMask;
        Animation& player = rig.AddComponent<Animation>();
        player.clip = flight;
        player.cullingType = AnimationCullingType::AlwaysAnimate;
        rig.AddComponent<camerSlowMo>();

        bulletRotation& flightControl = root.AddComponent<bulletRotation>();
        flightControl.blood = blood;
        flightControl.bulletpart1 = petal1.transform();
        flightControl.bulletpart2 = petal2.transform();
        flightControl.playerForDist = root.transform();
    });
    return t;
}

}  // namespace quarry
