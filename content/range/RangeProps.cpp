/*
 * Prepares the objects that get spawned during play and builds the props that stand on the range.
 * RangeTemplates::Make has to run first: it fills the templates for marks, cases, grenades,
 * blasts, wrecks and sparks. Equip then copies the marks into a raycastfire, while Crate and
 * Barrel copy their wreck and blast templates into the components that use them. LooseCrate and
 * Target need no templates. The prop builders place their root in world space and return it, so
 * the caller can keep a reference.
 */
#include "content/range/RangeProps.h"

#include <string>

#include "content/art/Bursts.h"
#include "content/art/ModelKit.h"
#include "content/range/PracticeTarget.h"
#include "content/range/RangePlan.h"
#include "firearms/raycastfire.h"
#include "firearms/shell.h"
#include "infantry/crate.h"
#include "infantry/explosionForce.h"
#include "infantry/explosive.h"
#include "infantry/grenade.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace quarry {
namespace {

using Shape = ModelKit::Shape;
using range_plan::Bit;

/// An impact mark: a flat scar on the surface (its up axis is the surface normal) and a
/// puff of the surface's own colour.
TemplateRef Mark(const std::shared_ptr<ModelKit>& kit, const char* name, Color scar, Color puff, int count,
                 float gravity) {
    // Made once, outside the builder, so the marks share one material. The closure holds the kit
    // and the material by shared pointer, which keeps both alive after Make has returned.
    std::shared_ptr<Material> material = kit->Solid(scar);
    return MakeTemplate(name, [kit, material, puff, count, gravity](GameObject& root) {
        // The scar is 0.004 thick and centred 0.003 up, so it spans 0.001 to 0.005 above the
        // surface. Its underside never shares a plane with the wall, which would flicker.
        kit->Part(root.transform(), "Scar", Shape::Cylinder, {0, 0.003f, 0}, {0.07f, 0.004f, 0.07f}, material);
        // The cone sprays along its own z: turned onto the mark's up axis, off the surface.
        GameObject& dust = CreateGameObject("Puff", &root.transform());
        dust.transform().SetLocalEulerAngles({-90, 0, 0});
        Burst(dust, count, {0.25f, 0.6f}, {0.6f, 2.4f}, {0.03f, 0.1f}, puff, gravity, ParticleShape::Cone, 30);
    });
}

// Gives both blasts the same content; just the template name differs, and the checklist relies on
// that name.
TemplateRef Blast(const std::shared_ptr<ModelKit>& kit, const char* name) {
    (void)kit;
    return MakeTemplate(name, [](GameObject& root) {
        AudioSource& audio = root.AddComponent<AudioSource>();
        // The source stays silent on creation; the clip goes to explosionForce instead of to the
        // source.
        audio.playOnAwake = false;
        explosionForce& blast = root.AddComponent<explosionForce>();
        blast.explodeSound = SoundLibrary::Get("explosion");
        GameObject& fire = CreateGameObject("Fireball", &root.transform());
        // The gravity factor tells the three bursts apart: fire at -0.2 and smoke at -0.05 drift
        // upwards, while grit at 1.0 falls back down.
        Burst(fire, 60, {0.3f, 0.8f}, {3.0f, 9.0f}, {0.3f, 0.9f}, Color(1.0f, 0.62f, 0.2f), -0.2f,
              ParticleShape::Sphere);
        GameObject& smoke = CreateGameObject("Smoke", &root.transform());
        Burst(smoke, 40, {1.2f, 2.5f}, {0.8f, 3.0f}, {0.6f, 1.6f}, Color(0.25f, 0.24f, 0.22f, 0.8f), -0.05f,
              ParticleShape::Hemisphere);
        GameObject& grit = CreateGameObject("Grit", &root.transform());
        Burst(grit, 30, {0.6f, 1.2f}, {4.0f, 10.0f}, {0.04f, 0.09f}, Color(0.2f, 0.17f, 0.12f), 1.0f,
              ParticleShape::Hemisphere);
    });
}

// Positions are local to the wreck's root, so the planks follow wherever the wreck is placed. Each
// plank has its own body and collider and therefore tumbles separately. The plank object itself is
// not scaled, so the collider takes the full board size.
void Plank(ModelKit& kit, GameObject& root, Vector3 at, Vector3 size, const std::shared_ptr<Material>& wood, int n) {
    GameObject& plank = CreateGameObject("Plank" + std::to_string(n), &root.transform());
    plank.transform().SetLocalPosition(at);
    kit.Part(plank.transform(), "Board", Shape::Box, {}, size, wood);
    plank.AddComponent<BoxCollider>().SetSize(size);
    Rigidbody& body = plank.AddComponent<Rigidbody>();
    body.SetMass(0.8f);
}

}  // namespace

// Order matters in one place: the grenade's closure copies the grenade blast template, so that
// blast must be made before the grenade. Closures capture by value because t and the local
// materials are gone once the function returns.
RangeTemplates RangeTemplates::Make(const std::shared_ptr<ModelKit>& kit) {
    RangeTemplates t;
    t.impactnormal = Mark(kit, "ImpactNormal", Color(0.15f, 0.15f, 0.15f), Color(0.7f, 0.7f, 0.65f, 0.9f), 8, 0.3f);
    t.impactconcrete = Mark(kit, "ImpactConcrete", Color(0.3f, 0.3f, 0.3f), Color(0.8f, 0.8f, 0.78f, 0.9f), 14, 0.4f);
    t.impactdirt = Mark(kit, "ImpactDirt", Color(0.22f, 0.16f, 0.1f), Color(0.5f, 0.4f, 0.28f, 0.9f), 16, 0.8f);
    t.impactwood = Mark(kit, "ImpactWood", Color(0.2f, 0.12f, 0.05f), Color(0.75f, 0.58f, 0.35f, 1), 10, 1.0f);
    t.impactwater = Mark(kit, "ImpactWater", Color(0.3f, 0.5f, 0.8f, 0.6f), Color(0.75f, 0.85f, 1.0f, 0.9f), 24, 1.2f);
    t.impactmetal = Mark(kit, "ImpactMetal", Color(0.7f, 0.7f, 0.72f), Color(1.0f, 0.85f, 0.45f), 12, 0.6f);
    t.impactglass = Mark(kit, "ImpactGlass", Color(0.9f, 0.95f, 1.0f), Color(0.85f, 0.95f, 1.0f, 0.9f), 18, 1.0f);
    t.impactblood = Mark(kit, "ImpactBlood", Color(0.45f, 0.02f, 0.02f), Color(0.6f, 0.03f, 0.03f), 20, 1.0f);
    t.impactmelee = Mark(kit, "ImpactMelee", Color(0.25f, 0.2f, 0.15f), Color(0.6f, 0.55f, 0.45f, 0.9f), 6, 0.5f);
    // An empty object rather than a null template: a hit that uses it leaves neither scar nor
    // puff.
    t.impactnodecal = MakeTemplate("ImpactNoDecal", [](GameObject&) {});

    std::shared_ptr<Material> brass = kit->Solid(Color(0.78f, 0.62f, 0.25f));
    t.shell = MakeTemplate("Case", [kit, brass](GameObject& root) {
        // The projectile layer matters here: the scene switches off its collisions with the
        // player, so ejected cases do not bump the shooter.
        root.layer = range_plan::kProjectileLayer;
        // Turned 90 degrees about x, the cylinder's 0.045 length lies along z, matching the long
        // side of the box collider below.
        kit->Part(root.transform(), "Brass", Shape::Cylinder, {}, {0.012f, 0.045f, 0.012f}, brass, {90, 0, 0});
        root.AddComponent<BoxCollider>().SetSize({0.014f, 0.014f, 0.045f});
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetMass(0.01f);
        // A case is about a centimetre thick and can cross a thin collider within one physics
        // step; continuous detection keeps it from tunnelling through. The grenade uses it for the
        // same reason.
        body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        AudioSource& click = root.AddComponent<AudioSource>();
        click.playOnAwake = false;
        click.volume = 0.5f;
        quarry::shell& s = root.AddComponent<quarry::shell>();
        s.myAudioSource = click;
        // Both entries hold the same clip, so it makes no difference to the ear which one is
        // played.
        s.shellsounds = {SoundLibrary::Get("case_drop"), SoundLibrary::Get("case_drop")};
        s.desiredmask.value = Bit(range_plan::kProjectileLayer);
    });

    t.grenadeBlast = Blast(kit, kGrenadeBlast);
    t.barrelBlast = Blast(kit, kBarrelBlast);
    std::shared_ptr<Material> olive = kit->Solid(Color(0.3f, 0.36f, 0.2f));
    // A copy of the reference, so the closure does not depend on the local t.
    TemplateRef blast = t.grenadeBlast;
    t.grenade = MakeTemplate("HandGrenade", [kit, olive, blast](GameObject& root) {
        root.layer = range_plan::kProjectileLayer;
        kit->Part(root.transform(), "Body", Shape::Sphere, {}, {0.09f, 0.11f, 0.09f}, olive);
        // The radius of 0.05 lies between the body's half sizes, 0.045 across and 0.055 tall, so
        // one sphere can stand in for the slightly stretched shape.
        root.AddComponent<SphereCollider>().SetRadius(0.05f);
        Rigidbody& body = root.AddComponent<Rigidbody>();
        body.SetMass(0.4f);
        body.SetDrag(0.2f);
        body.SetAngularDrag(2);
        body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        root.AddComponent<quarry::grenade>().explosion = blast;
    });

    std::shared_ptr<Material> charred = kit->Solid(Color(0.12f, 0.1f, 0.09f));
    // The stub is 0.3 high and centred at -0.45, so before its 8 degree tilt it spans -0.6 to
    // -0.3. Its base meets that of the 1.2 high drum in Barrel when the wreck is spawned at the
    // barrel's centre. It gets no collider or body here.
    t.barrelWreck = MakeTemplate("BarrelWreck", [kit, charred](GameObject& root) {
        kit->Part(root.transform(), "Shell", Shape::Cylinder, {0, -0.45f, 0}, {0.7f, 0.3f, 0.7f}, charred, {0, 0, 8});
    });
    std::shared_ptr<Material> wood = kit->Solid(Color(0.6f, 0.42f, 0.22f));
    // The planks start at separate heights: 0.08 thick at -0.3, 0 and 0.2, they leave gaps of 0.22
    // and 0.12. Overlapping bodies would be pushed apart violently on the first physics step.
    t.crateBroken = MakeTemplate("CrateBroken", [kit, wood](GameObject& root) {
        Plank(*kit, root, {0, -0.3f, 0}, {0.9f, 0.08f, 0.25f}, wood, 1);
        Plank(*kit, root, {0.1f, 0, 0.2f}, {0.25f, 0.08f, 0.9f}, wood, 2);
        Plank(*kit, root, {-0.2f, 0.2f, -0.1f}, {0.9f, 0.08f, 0.25f}, wood, 3);
    });

    t.muzzleSparks = MakeTemplate("MuzzleSparks", [](GameObject& root) {
        ParticleSystem& ps = Burst(root, 10, {0.03f, 0.07f}, {2.0f, 6.0f}, {0.02f, 0.06f}, Color(1.0f, 0.82f, 0.4f),
                                   0, ParticleShape::Cone, 12);
        // Must follow Burst, which sets the system up. The sparks then wait for an explicit play
        // instead of firing once when the rifle is built.
        ps.main.playOnAwake = false;
    });
    return t;
}

// Also overwrites the caster's layer mask with kShotMask, so a caster that needs another mask must
// set it after this call.
void RangeTemplates::Equip(raycastfire& caster) const {
    caster.impactblood = impactblood;
    caster.impactnormal = impactnormal;
    caster.impactconcrete = impactconcrete;
    caster.impactdirt = impactdirt;
    caster.impactwood = impactwood;
    caster.impactwater = impactwater;
    caster.impactmetal = impactmetal;
    caster.impactglass = impactglass;
    caster.impactmelee = impactmelee;
    caster.impactnodecal = impactnodecal;
    caster.mask.value = range_plan::kShotMask;
}

namespace range_props {

// The centre is a world position and the box is one unit high, so a crate resting on the ground
// needs a centre 0.5 above it.
GameObject& LooseCrate(ModelKit& kit, Transform& parent, Vector3 centre, int n) {
    GameObject& go = CreateGameObject("LooseCrate" + std::to_string(n), &parent);
    go.tag = "wood";
    go.transform().SetPosition(centre);
    kit.Part(go.transform(), "Box", Shape::Box, {}, {1, 1, 1}, kit.Solid(Color(0.68f, 0.52f, 0.3f)));
    // At 1.02 wide the band stands 0.01 proud of the box on each side, which keeps their faces
    // from coinciding.
    kit.Part(go.transform(), "Band", Shape::Box, {}, {1.02f, 0.12f, 1.02f}, kit.Solid(Color(0.35f, 0.25f, 0.14f)));
    go.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.SetMass(4);
    body.SetDrag(0.5f);
    return go;
}

// Has no Rigidbody, unlike LooseCrate, so it cannot be pushed and stays in place until it is
// broken.
GameObject& Crate(ModelKit& kit, Transform& parent, Vector3 centre, int n, const RangeTemplates& t) {
    GameObject& go = CreateGameObject("Crate" + std::to_string(n), &parent);
    go.tag = "wood";
    go.transform().SetPosition(centre);
    kit.Part(go.transform(), "Box", Shape::Box, {}, {1, 1, 1}, kit.Solid(Color(0.6f, 0.42f, 0.22f)));
    for (float y : {-0.35f, 0.35f})
        kit.Part(go.transform(), "Slat", Shape::Box, {0, y, 0}, {1.03f, 0.1f, 1.03f}, kit.Solid(Color(0.4f, 0.27f, 0.13f)));
    go.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    crate& c = go.AddComponent<crate>();
    c.spawnobject = t.crateBroken;
    return go;
}

GameObject& Barrel(ModelKit& kit, Transform& parent, Vector3 centre, int n, const RangeTemplates& t) {
    GameObject& go = CreateGameObject("Barrel" + std::to_string(n), &parent);
    go.tag = "metal";
    go.transform().SetPosition(centre);
    kit.Part(go.transform(), "Drum", Shape::Cylinder, {}, {0.7f, 1.2f, 0.7f}, kit.Solid(Color(0.72f, 0.14f, 0.1f)));
    kit.Part(go.transform(), "Hoop", Shape::Cylinder, {0, 0.25f, 0}, {0.72f, 0.06f, 0.72f}, kit.Solid(Color(0.9f, 0.8f, 0.2f)));
    CapsuleCollider& body = go.AddComponent<CapsuleCollider>();
    // Radius is half the drum's 0.7 width and height equals its 1.2, so the capsule stays inside
    // the drum's outline; its rounded ends leave the drum's rims uncovered.
    body.SetRadius(0.35f);
    body.SetHeight(1.2f);
    explosive& e = go.AddComponent<explosive>();
    e.spawnobject = t.barrelWreck;
    e.explosion = t.barrelBlast;
    return go;
}

// Takes the point on the ground, not a centre. From there the post rises to 1.0 and the board
// spans 0.95 to 2.15, overlapping the post by 0.05. Post and board carry their own tags and
// colliders, while PracticeTarget sits on the root above them.
GameObject& Target(ModelKit& kit, Transform& parent, Vector3 foot, int n) {
    GameObject& go = CreateGameObject("Target" + std::to_string(n), &parent);
    go.transform().SetPosition(foot);
    GameObject& post = kit.Part(go.transform(), "Post", Shape::Box, {0, 0.5f, 0}, {0.12f, 1.0f, 0.12f},
                                kit.Solid(Color(0.35f, 0.25f, 0.15f)));
    post.tag = "wood";
    // The collider sits on the part itself, so a unit size relies on the part carrying its
    // dimensions as scale. In Plank the collider sits on the unscaled parent and needs the real
    // size.
    post.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto normal = kit.Solid(Color(0.93f, 0.9f, 0.82f));
    auto hit = kit.Solid(Color(1.0f, 0.35f, 0.2f));
    GameObject& board = kit.Part(go.transform(), "Board", Shape::Box, {0, 1.55f, 0}, {1.0f, 1.2f, 0.08f}, normal);
    board.tag = "wood";
    board.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto ring = kit.Solid(Color(0.15f, 0.15f, 0.15f));
    auto bull = kit.Solid(Color(0.8f, 0.1f, 0.1f));
    // The board's front face is at z -0.04. The ring spans -0.05 to -0.04 and the bull -0.055 to
    // -0.045, so the bull shows 0.005 in front of the ring. The front is therefore the negative z
    // side.
    kit.Part(go.transform(), "Ring", Shape::Cylinder, {0, 1.55f, -0.045f}, {0.6f, 0.01f, 0.6f}, ring, {90, 0, 0});
    kit.Part(go.transform(), "Bull", Shape::Cylinder, {0, 1.55f, -0.05f}, {0.22f, 0.01f, 0.22f}, bull, {90, 0, 0});
    PracticeTarget& target = go.AddComponent<PracticeTarget>();
    target.board = board.GetComponent<MeshRenderer>();
    target.normalMaterial = normal;
    target.hitMaterial = hit;
    auto lit = kit.Solid(Color(0.2f, 1.0f, 0.3f));
    // Eight pips centred over the board: x runs from -0.42 to -0.42 + 0.12 * 7 = 0.42. At height
    // 2.25 their undersides are at 2.21, just clear of the board's top at 2.15.
    for (int i = 0; i < 8; ++i)
        target.pips.emplace_back(kit.Part(go.transform(), "Pip" + std::to_string(i), Shape::Box,
                                          {-0.42f + 0.12f * static_cast<float>(i), 2.25f, 0}, {0.08f, 0.08f, 0.08f}, lit));
    return go;
}

}  // namespace range_props
}  // namespace quarry
