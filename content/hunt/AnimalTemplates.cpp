/*
 * Turns the species table of the hunt plan into spawnable templates: one living animal per
 * species, plus its carcasses, all assembled from primitive shapes. The body size of a species is
 * first measured into an anatomy, and the drawn body, the hit zones, the briefing camera and the
 * carcass poses are then laid out from that same anatomy, so they agree without separate tuning.
 * Clips reach the legs, neck and tail by pivot name, so those names must match between the body
 * builder and the clip builder. The data of one species sits in a shared block that its template
 * builders capture. Carcasses have to exist before the living animal, because its damage component
 * receives the list of them.
 */
#include "content/hunt/AnimalTemplates.h"

#include <algorithm>
#include <cmath>

#include "content/hunt/BulletTemplates.h"
#include "content/hunt/HuntLayers.h"
#include "content/art/ModelKit.h"
#include "content/hunt/HuntPlan.h"
#include "hunt/DamageManager.h"
#include "hunt/DeerMovement.h"
#include "hunt/DestroyRagdollAfter.h"
#include "hunt/Hit_Body.h"
#include "hunt/Hit_Head.h"
#include "hunt/Hit_Normal.h"
#include "hunt/TextLookAt.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/minimap/RadarBlip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

namespace quarry {

namespace {

using hunt_plan::Look;
using hunt_plan::Reaction;
using hunt_plan::Species;
using Shape = ModelKit::Shape;

/// Where an animal's parts sit, in the root's space (feet at the origin, facing +z).
struct Anatomy {
    // Two or four. The count picks the pivot names, the gait phases and the shape of the leg
    // zones.
    int legs = 4;
    // Leg length is also the height of the torso's underside, since the feet stand at y = 0 and
    // the torso is stacked on the legs.
    float legLength = 0, legThickness = 0;
    float hipX = 0, frontZ = 0, backZ = 0;
    Vector3 torsoCentre, torsoSize;  // size: width, height, length
    // Both neck base and head centre are in root space. BuildBody subtracts one from the other to
    // get the head relative to the neck pivot.
    Vector3 neckBase, headCentre, headSize;
    float neckThickness = 0;
    Vector3 tailBase, tailTip;
    float tailThickness = 0;
};

// Ratios rather than sizes, so animals of one look can differ in size and keep their shape.
// Measure multiplies them by the species' width, height and length.
struct Proportions {
    float legs;        // leg length / back height
    float neck;        // neck length / back height
    float neckAngle;   // degrees above the horizontal
    Vector3 head;      // head width / body width, height / torso height, length / body length
    float legWidth;    // leg thickness / body width
    float torso;       // torso length / body length
};

// Rows are positional: leg length, neck length, neck angle, the three head ratios, leg width,
// torso length. A swapped pair still compiles, so check a new row against the struct order.
Proportions ProportionsOf(Look look) {
    switch (look) {
        case Look::Stag: return {0.58f, 0.36f, 58, {0.5f, 0.55f, 0.2f}, 0.2f, 0.72f};
        case Look::Doe: return {0.58f, 0.36f, 55, {0.5f, 0.55f, 0.2f}, 0.2f, 0.72f};
        case Look::Zebra: return {0.52f, 0.34f, 45, {0.45f, 0.5f, 0.2f}, 0.2f, 0.72f};
        case Look::Buffalo: return {0.45f, 0.14f, 12, {0.5f, 0.6f, 0.16f}, 0.22f, 0.74f};
        case Look::Rhino: return {0.38f, 0.12f, 5, {0.42f, 0.55f, 0.2f}, 0.26f, 0.72f};
        case Look::Elephant: return {0.45f, 0.08f, 0, {0.55f, 0.75f, 0.17f}, 0.28f, 0.7f};
        case Look::Cattle: return {0.45f, 0.2f, 20, {0.45f, 0.55f, 0.18f}, 0.2f, 0.74f};
        case Look::Ibex: return {0.52f, 0.3f, 50, {0.45f, 0.55f, 0.2f}, 0.2f, 0.72f};
        case Look::Goat: return {0.5f, 0.28f, 50, {0.45f, 0.55f, 0.2f}, 0.2f, 0.72f};
        case Look::Pig: return {0.35f, 0.08f, 0, {0.6f, 0.65f, 0.2f}, 0.22f, 0.74f};
        case Look::Rabbit: return {0.3f, 0.12f, 40, {0.8f, 0.6f, 0.3f}, 0.25f, 0.7f};
        case Look::Dragon: return {0.35f, 0.14f, 5, {0.6f, 0.45f, 0.11f}, 0.2f, 0.45f};
        case Look::Goose: return {0.32f, 0.5f, 78, {0.35f, 0.35f, 0.16f}, 0.12f, 0.75f};
    }
    // Used for a look that has no row above, giving an average four-legged build instead of
    // undefined values.
    return {0.5f, 0.3f, 40, {0.5f, 0.5f, 0.2f}, 0.2f, 0.72f};
}

// Works from the ground up: legs, torso on the legs, neck from the torso's front, head at the
// neck's end, tail at the back. For four-legged looks the body height is the height of the back,
// so the head may rise above it: a stag with height 1 has legs of 0.58, a torso of 0.42, and a
// head centre near 0.895 + 0.36 * sin 58° = 1.2.
Anatomy Measure(const Species& s) {
    const Proportions p = ProportionsOf(s.look);
    const float w = s.body.x, h = s.body.y, len = s.body.z;
    Anatomy a;
    a.legs = s.look == Look::Goose ? 2 : 4;
    a.legLength = h * p.legs;
    // The goose's back is low; its height is mostly neck.
    float torsoHeight = s.look == Look::Goose ? h * 0.32f : h - a.legLength;
    float torsoLength = len * p.torso;
    // The dragon's torso is only 0.45 of its length and is pushed forward to leave room for the
    // tail. It spans about -0.045 to 0.405 of the length, and the tail runs on back to -0.5.
    float torsoZ = s.look == Look::Dragon ? len * 0.18f : 0.0f;
    a.torsoCentre = {0, a.legLength + torsoHeight * 0.5f, torsoZ};
    a.torsoSize = {w, torsoHeight, torsoLength};
    // The lower bounds here and below keep the legs, head, neck and tail of very small species
    // thick enough to see.
    a.legThickness = std::max(0.03f, w * p.legWidth);
    // At 0.55 of the width the dragon's hips lie just outside its flank, which is at 0.5, so its
    // legs can sprawl. The other looks keep their hips under the torso.
    a.hipX = s.look == Look::Dragon ? w * 0.55f : (s.look == Look::Goose ? w * 0.18f : w * 0.3f);
    // A two-legged animal has equal front and back positions, both under the torso centre. Its leg
    // zones therefore have to be told apart by x, not by z.
    a.frontZ = a.legs == 2 ? torsoZ : torsoZ + torsoLength * 0.36f;
    a.backZ = a.legs == 2 ? torsoZ : torsoZ - torsoLength * 0.36f;

    // The torso ends at 0.5 of its length, so starting the neck at 0.42 buries its root in the
    // body and leaves no gap when the neck swings.
    a.neckBase = {0, a.legLength + torsoHeight * 0.75f, torsoZ + torsoLength * 0.42f};
    float angle = p.neckAngle * Mathf::Deg2Rad;
    // An angle of 0 points the neck straight ahead along +z and 90 points it straight up. The
    // goose's 78 degrees lifts the head by 0.5 * sin 78°, about 0.49 of its height.
    Vector3 neckDir{0, std::sin(angle), std::cos(angle)};
    float neckLength = std::max(0.04f, h * p.neck);
    a.headSize = {std::max(0.06f, w * p.head.x), std::max(0.05f, torsoHeight * p.head.y),
                  std::max(0.07f, len * p.head.z)};
    // This must come before the head centre is computed, because that line uses the head's length.
    if (s.look == Look::Goose) a.headSize = {0.07f, 0.07f, 0.12f};
    // The head is moved on by 0.35 of its own length so that the neck meets the back of the skull
    // instead of its middle.
    a.headCentre = a.neckBase + neckDir * neckLength + Vector3(0, 0, a.headSize.z * 0.35f);
    a.neckThickness = s.look == Look::Goose ? 0.05f : std::max(0.05f, w * 0.35f);

    a.tailBase = {0, a.legLength + torsoHeight * 0.7f, torsoZ - torsoLength * 0.5f};
    if (s.look == Look::Dragon) {
        // An absolute point in root space, low behind the body, whereas the other looks get a
        // short tail hanging from its base.
        a.tailTip = {0, a.legLength * 0.3f, -len * 0.5f};
        a.tailThickness = torsoHeight * 0.55f;
    } else {
        a.tailTip = a.tailBase + Vector3(0, -h * 0.15f, -h * 0.08f);
        a.tailThickness = std::max(0.02f, w * 0.08f);
    }
    return a;
}

/// Materials of one species.
struct Coat {
    // Materials may be shared between roles: accent is the very same material as dark for looks
    // without a colour of their own, so changing one in place would change both.
    std::shared_ptr<Material> coat, belly, dark, horn, eye, accent;
};

Coat CoatOf(ModelKit& kit, const Species& s) {
    Coat c;
    switch (s.look) {
        case Look::Zebra:
            // Striped and patched coats blend the coat and belly colours into one texture, while
            // the dragon's speckle starts from the coat colour alone.
            c.coat = kit.Textured("ZebraStripes", ModelKit::Stripes(s.coat, s.belly, 7), {1, 1});
            break;
        case Look::Cattle:
            c.coat = kit.Textured("CattlePatches", ModelKit::Patches(s.coat, s.belly, 7), {1, 1});
            break;
        case Look::Dragon:
            c.coat = kit.Textured("DragonScales", ModelKit::Speckle(s.coat, 0.35f, 0.6f, 11), {2, 2});
            break;
        default:
            c.coat = kit.Solid(s.coat);
    }
    c.belly = kit.Solid(s.belly);
    c.dark = kit.Solid(Color(0.08f, 0.07f, 0.06f));
    c.horn = kit.Solid(s.look == Look::Stag ? Color(0.82f, 0.75f, 0.6f) : Color(0.35f, 0.32f, 0.28f));
    c.eye = kit.Solid(Color(0.03f, 0.03f, 0.03f));
    switch (s.look) {
        case Look::Goose: c.accent = kit.Solid(Color(0.95f, 0.55f, 0.15f)); break;
        case Look::Pig:
        case Look::Cattle: c.accent = kit.Solid(Color(0.86f, 0.62f, 0.6f)); break;
        case Look::Dragon: c.accent = kit.Solid(Color(0.75f, 0.12f, 0.1f)); break;
        case Look::Elephant: c.accent = kit.Solid(Color(0.95f, 0.93f, 0.85f)); break;
        // Looks listed here without an accent still get a valid material, so no part is ever built
        // with a null one from this struct.
        default: c.accent = c.dark;
    }
    return c;
}

/// Species features on the head (inside the neck pivot, `head` = head centre there).
void HeadFeatures(ModelKit& kit, Transform& neck, const Species& s, const Anatomy& a, const Coat& c, Vector3 head) {
    const Vector3 hs = a.headSize;
    // Slightly below the crown at 0.5, so horns and antlers start inside the skull and do not
    // float above it.
    const float top = head.y + hs.y * 0.45f;
    // Eyes and ears first: every species has them.
    for (float side : {-1.0f, 1.0f}) {
        kit.Part(neck, side < 0 ? "EyeL" : "EyeR", Shape::Sphere,
                 head + Vector3(side * hs.x * 0.48f, hs.y * 0.15f, hs.z * 0.15f), Vector3::one() * std::max(0.02f, hs.y * 0.18f),
                 c.eye);
    }
    // Places a mirrored pair: side flips both the x offset and the roll, so a positive out tilts
    // the ears symmetrically. Sizes are absolute, while the offsets follow the head. The elephant
    // and the rabbit build their own ears instead.
    auto ears = [&](Vector3 size, float up, float out) {
        for (float side : {-1.0f, 1.0f})
            kit.Part(neck, side < 0 ? "EarL" : "EarR", Shape::Sphere,
                     head + Vector3(side * (hs.x * 0.5f + size.x * 0.3f), up, -hs.z * 0.3f), size, c.coat,
                     {0, 0, side * out});
    };
    switch (s.look) {
        case Look::Stag: {
            ears({0.06f, 0.14f, 0.04f}, hs.y * 0.45f, 35);
            // Two branched antlers.
            for (float side : {-1.0f, 1.0f}) {
                // Using side alone for x works because Measure puts every head on the centre
                // plane, x = 0.
                Vector3 base = {side * hs.x * 0.25f, top, head.z - hs.z * 0.2f};
                Vector3 tip = base + Vector3(side * 0.28f, 0.5f, -0.18f);
                kit.Limb(neck, side < 0 ? "AntlerL" : "AntlerR", Shape::Cylinder, base, tip, 0.035f, c.horn);
                for (int i = 1; i <= 2; ++i) {
                    // Puts the tines at 0.35 and 0.7 of the way along the antler, each starting on
                    // its centre line so it stays attached.
                    Vector3 from = Vector3::Lerp(base, tip, 0.35f * static_cast<float>(i));
                    kit.Limb(neck, "Tine", Shape::Cylinder, from, from + Vector3(side * 0.05f, 0.18f, 0.14f), 0.025f, c.horn);
                }
            }
            break;
        }
        case Look::Doe: ears({0.07f, 0.17f, 0.04f}, hs.y * 0.45f, 40); break;
        case Look::Zebra:
            ears({0.06f, 0.16f, 0.05f}, hs.y * 0.5f, 20);
            kit.Part(neck, "Muzzle", Shape::Sphere, head + Vector3(0, -hs.y * 0.1f, hs.z * 0.45f), hs * 0.6f, c.dark);
            break;
        case Look::Buffalo:
            ears({0.14f, 0.08f, 0.05f}, hs.y * 0.2f, 70);
            kit.Part(neck, "Boss", Shape::Box, {head.x, top, head.z - hs.z * 0.15f}, {hs.x * 0.9f, 0.08f, 0.2f}, c.horn);
            for (float side : {-1.0f, 1.0f}) {
                Vector3 root = {side * hs.x * 0.45f, top, head.z - hs.z * 0.15f};
                // The horn first goes out and down to the bend, then the tip turns up from that
                // same point. Sharing the bend keeps the two pieces joined.
                Vector3 bend = root + Vector3(side * 0.3f, -0.15f, 0);
                kit.Limb(neck, "Horn", Shape::Cylinder, root, bend, 0.09f, c.horn);
                kit.Limb(neck, "HornTip", Shape::Cone, bend, bend + Vector3(side * 0.12f, 0.25f, 0.02f), 0.07f, c.horn);
            }
            break;
        case Look::Rhino:
            ears({0.08f, 0.14f, 0.05f}, hs.y * 0.5f, 15);
            kit.Part(neck, "Horn", Shape::Cone, head + Vector3(0, hs.y * 0.55f, hs.z * 0.4f), {0.14f, 0.42f, 0.14f}, c.horn,
                     {-15, 0, 0});
            kit.Part(neck, "SecondHorn", Shape::Cone, head + Vector3(0, hs.y * 0.5f, hs.z * 0.05f), {0.1f, 0.2f, 0.1f},
                     c.horn);
            break;
        case Look::Elephant: {
            // Big ears, a trunk hanging to the ground and two tusks.
            for (float side : {-1.0f, 1.0f})
                kit.Part(neck, side < 0 ? "EarL" : "EarR", Shape::Sphere,
                         head + Vector3(side * (hs.x * 0.55f + 0.05f), 0.05f, -hs.z * 0.25f),
                         {0.08f, s.body.y * 0.42f, s.body.y * 0.35f}, c.coat, {0, side * 20, 0});
            // Each trunk segment starts where the last one ended, so moving one point carries the
            // rest along. The three drops add up to 0.25 + 0.2 + 0.12 = 0.57 of the body height,
            // and the segments get thinner from 0.3 to 0.15.
            Vector3 a0 = head + Vector3(0, -hs.y * 0.1f, hs.z * 0.5f);
            Vector3 a1 = a0 + Vector3(0, -s.body.y * 0.25f, 0.18f);
            Vector3 a2 = a1 + Vector3(0, -s.body.y * 0.2f, 0.05f);
            Vector3 a3 = a2 + Vector3(0, -s.body.y * 0.12f, 0.12f);
            kit.Limb(neck, "Trunk1", Shape::Cylinder, a0, a1, 0.3f, c.coat);
            kit.Limb(neck, "Trunk2", Shape::Cylinder, a1, a2, 0.22f, c.coat);
            kit.Limb(neck, "Trunk3", Shape::Cylinder, a2, a3, 0.15f, c.coat);
            for (float side : {-1.0f, 1.0f}) {
                Vector3 from = head + Vector3(side * hs.x * 0.3f, -hs.y * 0.35f, hs.z * 0.4f);
                kit.Limb(neck, "Tusk", Shape::Cone, from, from + Vector3(side * 0.05f, -0.1f, 0.6f), 0.09f, c.accent);
            }
            break;
        }
        case Look::Cattle:
            ears({0.14f, 0.07f, 0.05f}, hs.y * 0.2f, 75);
            kit.Part(neck, "Muzzle", Shape::Sphere, head + Vector3(0, -hs.y * 0.15f, hs.z * 0.45f), hs * 0.55f, c.accent);
            for (float side : {-1.0f, 1.0f})
                kit.Limb(neck, "Horn", Shape::Cone, {side * hs.x * 0.4f, top, head.z - hs.z * 0.2f},
                         {side * (hs.x * 0.4f + 0.16f), top + 0.12f, head.z - hs.z * 0.2f}, 0.05f,
                         kit.Solid(Color(0.9f, 0.86f, 0.72f)));
            break;
        case Look::Ibex:
            ears({0.05f, 0.1f, 0.04f}, hs.y * 0.4f, 50);
            // Long horns sweeping up and back in three segments.
            for (float side : {-1.0f, 1.0f}) {
                // The chain h0 to h3 works like the trunk: every step is relative to the previous
                // joint, rising first and then running level backwards.
                Vector3 h0 = {side * hs.x * 0.2f, top, head.z - hs.z * 0.1f};
                Vector3 h1 = h0 + Vector3(side * 0.04f, 0.22f, -0.08f);
                Vector3 h2 = h1 + Vector3(side * 0.03f, 0.14f, -0.18f);
                Vector3 h3 = h2 + Vector3(side * 0.02f, 0.0f, -0.18f);
                kit.Limb(neck, "Horn1", Shape::Cylinder, h0, h1, 0.06f, c.horn);
                kit.Limb(neck, "Horn2", Shape::Cylinder, h1, h2, 0.045f, c.horn);
                kit.Limb(neck, "Horn3", Shape::Cone, h2, h3, 0.035f, c.horn);
            }
            break;
        case Look::Goat:
            ears({0.1f, 0.05f, 0.04f}, hs.y * 0.2f, 70);
            for (float side : {-1.0f, 1.0f})
                kit.Limb(neck, "Horn", Shape::Cone, {side * hs.x * 0.2f, top, head.z - hs.z * 0.1f},
                         {side * hs.x * 0.3f, top + 0.12f, head.z - hs.z * 0.4f}, 0.04f, c.horn);
            kit.Limb(neck, "Beard", Shape::Cone, head + Vector3(0, -hs.y * 0.45f, hs.z * 0.3f),
                     head + Vector3(0, -hs.y * 0.45f - 0.12f, hs.z * 0.25f), 0.04f, c.belly);
            break;
        case Look::Pig:
            ears({0.1f, 0.09f, 0.03f}, hs.y * 0.45f, 30);
            // The cylinder is turned 90 degrees about x, so its y size becomes the length of the
            // snout along z.
            kit.Part(neck, "Snout", Shape::Cylinder, head + Vector3(0, -hs.y * 0.1f, hs.z * 0.55f),
                     {hs.x * 0.45f, hs.z * 0.3f, hs.x * 0.45f}, c.accent, {90, 0, 0});
            break;
        case Look::Rabbit:
            // The long upright ears tell a rabbit at any distance.
            for (float side : {-1.0f, 1.0f})
                kit.Part(neck, side < 0 ? "EarL" : "EarR", Shape::Capsule,
                         head + Vector3(side * hs.x * 0.22f, hs.y * 0.5f + s.body.y * 0.28f, -hs.z * 0.2f),
                         {0.05f, s.body.y * 0.6f, 0.025f}, c.coat, {-10, 0, side * 10});
            break;
        case Look::Dragon:
            kit.Limb(neck, "Tongue", Shape::Cylinder, head + Vector3(0, -hs.y * 0.2f, hs.z * 0.5f),
                     head + Vector3(0, -hs.y * 0.25f, hs.z * 0.5f + 0.15f), 0.015f, c.accent);
            break;
        case Look::Goose:
            kit.Part(neck, "Beak", Shape::Cone, head + Vector3(0, -0.005f, hs.z * 0.6f), {0.035f, 0.08f, 0.03f}, c.dark,
                     {90, 0, 0});
            break;
    }
}

/// The drawn body under `model`. Leg, neck and tail pivots are named so the clips can
/// move them; their own rotation stays zero so a clip's angle is the whole pose.
void BuildBody(ModelKit& kit, Transform& model, const Species& s, const Anatomy& a, const Coat& c) {
    const Vector3 ts = a.torsoSize;
    // The capsule's long axis is y, so it is laid along z by the 90 degree turn and its height and
    // length are passed swapped. A torso 0.5 wide, 0.6 high and 1.4 long goes in as {0.5, 1.4,
    // 0.6}. Belly, head and snout use the same swap.
    kit.Part(model, "Torso", Shape::Capsule, a.torsoCentre, {ts.x, ts.z, ts.y}, c.coat, {90, 0, 0});
    // A paler underside that only shows below the flank; plain-coated beasts have none.
    if (s.look != Look::Zebra && s.look != Look::Elephant && s.look != Look::Rhino && s.look != Look::Buffalo)
        kit.Part(model, "Belly", Shape::Capsule, a.torsoCentre + Vector3(0, -ts.y * 0.14f, 0),
                 {ts.x * 0.9f, ts.z * 0.82f, ts.y * 0.78f}, c.belly, {90, 0, 0});
    if (s.look == Look::Buffalo || s.look == Look::Rhino)
        kit.Part(model, "Hump", Shape::Sphere, a.torsoCentre + Vector3(0, ts.y * 0.35f, ts.z * 0.25f),
                 {ts.x * 0.8f, ts.y * 0.5f, ts.z * 0.4f}, c.coat);
    if (s.look == Look::Goose)
        for (float side : {-1.0f, 1.0f})
            kit.Part(model, side < 0 ? "WingL" : "WingR", Shape::Sphere,
                     a.torsoCentre + Vector3(side * ts.x * 0.42f, ts.y * 0.1f, -ts.z * 0.05f),
                     {ts.x * 0.25f, ts.y * 0.7f, ts.z * 0.85f}, c.coat);

    // The head and all its features hang under this pivot, so one curve on the neck's angle moves
    // the lot when the animal grazes.
    GameObject& neck = ModelKit::Pivot(model, "Neck", a.neckBase);
    // From here on the head position is relative to the neck pivot, as HeadFeatures expects.
    // Passing the root-space centre would add the neck base twice.
    Vector3 head = a.headCentre - a.neckBase;
    // The goose's neck is dark like its head.
    kit.Limb(neck.transform(), "NeckPart", Shape::Capsule, {0, 0, 0}, head - Vector3(0, 0, a.headSize.z * 0.3f),
             a.neckThickness, s.look == Look::Goose ? c.dark : c.coat);
    if (s.look == Look::Zebra)  // the upright mane along the neck
        kit.Limb(neck.transform(), "Mane", Shape::Box, {0, a.neckThickness * 0.5f, 0},
                 head + Vector3(0, a.headSize.y * 0.4f, -a.headSize.z * 0.4f), 0.04f, c.dark);
    kit.Part(neck.transform(), "Head", Shape::Capsule, head, {a.headSize.x, a.headSize.z, a.headSize.y},
             s.look == Look::Goose ? c.dark : c.coat, {90, 0, 0});
    // Grazers get a tapering muzzle with a dark nose in front of the skull.
    if (s.look == Look::Stag || s.look == Look::Doe || s.look == Look::Ibex || s.look == Look::Goat ||
        s.look == Look::Cattle || s.look == Look::Buffalo) {
        const Vector3 hs = a.headSize;
        Vector3 snout = head + Vector3(0, -hs.y * 0.18f, hs.z * 0.45f);
        kit.Part(neck.transform(), "Snout", Shape::Capsule, snout, {hs.x * 0.62f, hs.z * 0.7f, hs.y * 0.62f}, c.coat,
                 {90, 0, 0});
        kit.Part(neck.transform(), "Nose", Shape::Sphere, snout + Vector3(0, 0, hs.z * 0.36f),
                 {hs.x * 0.42f, hs.y * 0.3f, hs.z * 0.2f}, c.dark);
    }
    HeadFeatures(kit, neck.transform(), s, a, c, head);

    // The order is shared with the leg list and the phase tables in MakeClips: front left, front
    // right, back left, back right. Reordering or renaming on one side alone breaks the gait.
    const char* names4[] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    const char* names2[] = {"LegL", "LegR"};
    for (int i = 0; i < a.legs; ++i) {
        // Even indexes are on the left at -x, odd ones on the right, which holds for both two and
        // four legs.
        float side = (i % 2 == 0) ? -1.0f : 1.0f;
        float z = a.legs == 2 ? a.frontZ : (i < 2 ? a.frontZ : a.backZ);
        GameObject& leg = ModelKit::Pivot(model, a.legs == 2 ? names2[i] : names4[i], {side * a.hipX, a.legLength, z});
        // The pivot is at leg height, so a foot at minus the leg length touches y = 0 exactly in
        // the rest pose.
        Vector3 knee{0, -a.legLength * 0.55f, 0};
        Vector3 foot{0, -a.legLength, 0};
        if (s.look == Look::Dragon) {  // sprawled: out to the side, then down
            // With hips at 0.55 of the width, the foot lands another 0.44 out, nearly one full
            // body width from the centre plane.
            knee = {side * a.hipX * 0.6f, -a.legLength * 0.3f, 0};
            foot = {side * a.hipX * 0.8f, -a.legLength, 0.02f};
        }
        std::shared_ptr<Material> legMaterial = s.look == Look::Goose ? c.accent : c.coat;
        kit.Limb(leg.transform(), "Upper", Shape::Capsule, {0, 0, 0}, knee, a.legThickness, legMaterial);
        // Heavy beasts stand on columns; light ones on slender shanks.
        const bool heavy = s.look == Look::Elephant || s.look == Look::Rhino;
        kit.Limb(leg.transform(), "Lower", Shape::Cylinder, knee, foot, a.legThickness * (heavy ? 0.92f : 0.62f),
                 legMaterial);
        // Raises the hoof by a fraction of the leg's thickness, so that the block centred on the
        // foot is not half sunk in the ground.
        Vector3 hoof = foot + Vector3(0, a.legThickness * 0.12f, a.legs == 2 ? 0.03f : 0.0f);
        if (s.look == Look::Goose)
            kit.Part(leg.transform(), "Hoof", Shape::Box, hoof, {0.07f, 0.015f, 0.08f}, c.accent);
        else if (heavy)
            kit.Part(leg.transform(), "Hoof", Shape::Cylinder, hoof, {a.legThickness, a.legThickness * 0.25f, a.legThickness},
                     c.coat);
        else
            kit.Part(leg.transform(), "Hoof", Shape::Box, hoof,
                     {a.legThickness * 0.62f, a.legThickness * 0.3f, a.legThickness * 0.7f}, c.dark);
    }

    // The pivot sits at the tail's root, so the sideways wag turns the tail about the body and not
    // about its own middle.
    GameObject& tail = ModelKit::Pivot(model, "Tail", a.tailBase);
    Shape tailShape = s.look == Look::Dragon ? Shape::Cone : Shape::Cylinder;
    kit.Limb(tail.transform(), "TailPart", tailShape, {0, 0, 0}, a.tailTip - a.tailBase, a.tailThickness, c.coat);
    if (s.look == Look::Rabbit)
        kit.Part(tail.transform(), "Pom", Shape::Sphere, {0, 0, -0.02f}, Vector3::one() * 0.09f, c.belly);
    else if (s.look != Look::Dragon && s.look != Look::Goose)
        kit.Part(tail.transform(), "Tuft", Shape::Sphere, a.tailTip - a.tailBase, Vector3::one() * (a.tailThickness * 2.2f),
                 s.look == Look::Stag || s.look == Look::Doe ? c.belly : c.dark);
}

// ---------------------------------------------------------------- clips

struct ClipSet {
    // All three members have the same type, so the compiler does not notice if they are filled in
    // the wrong order. MakeClips returns them in exactly this order.
    std::shared_ptr<const AnimationClip> run, idle, walk;
};

ClipSet MakeClips(const Species& s, const Anatomy& a) {
    const float h = s.body.y;
    // Larger animals step more slowly. At a height of 1 a walk cycle lasts 1.05 s and a run cycle
    // 0.42 s; at a height of 3 they last 1.75 s and 0.66 s.
    const float walkPeriod = 0.7f + 0.35f * h, runPeriod = 0.3f + 0.12f * h;
    // Dragons swing their sprawled legs sideways-forward (about y); everyone else about x.
    const TransformProperty swing = s.look == Look::Dragon ? TransformProperty::LocalEulerY : TransformProperty::LocalEulerX;
    const float walkAngle = s.look == Look::Dragon ? 25.0f : 18.0f, runAngle = s.look == Look::Dragon ? 40.0f : 36.0f;
    std::vector<std::string> legs = a.legs == 2 ? std::vector<std::string>{"LegL", "LegR"}
                                                : std::vector<std::string>{"LegFL", "LegFR", "LegBL", "LegBR"};
    // Walking moves diagonal pairs together; running moves the front pair, then the back pair.
    const float walkPhase4[] = {0, 0.5f, 0.5f, 0}, runPhase4[] = {0, 0.1f, 0.5f, 0.6f};
    // The two legs are half a cycle apart, so one swings forward while the other swings back,
    // walking or running.
    const float phase2[] = {0, 0.5f};

    // The walk clip carries the name aimPose, so anything that plays it by name has to ask for
    // that.
    auto walk = std::make_shared<AnimationClip>("aimPose", walkPeriod, WrapMode::Loop);
    auto run = std::make_shared<AnimationClip>("Run", runPeriod, WrapMode::Loop);
    const float idleLength = 4.0f;
    auto idle = std::make_shared<AnimationClip>("Idle", idleLength, WrapMode::Loop);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        float wp = a.legs == 2 ? phase2[i] : walkPhase4[i];
        float rp = a.legs == 2 ? phase2[i] : runPhase4[i];
        walk->SetCurve(legs[i], swing, ModelKit::Wave(walkPeriod, walkAngle, wp));
        run->SetCurve(legs[i], swing, ModelKit::Wave(runPeriod, runAngle, rp));
        // Idle holds the legs at zero explicitly. Without these curves, legs stopped in mid-swing
        // by a change from walk or run could stay at that angle.
        idle->SetCurve(legs[i], swing, AnimationCurve::Constant(0, idleLength, 0));
    }
    walk->SetCurve("Neck", TransformProperty::LocalEulerX, ModelKit::Wave(walkPeriod, 4, 0.25f, 0, 2));
    run->SetCurve("Neck", TransformProperty::LocalEulerX, ModelKit::Wave(runPeriod, 6, 0.25f));
    walk->SetCurve("", TransformProperty::LocalPositionY, ModelKit::Wave(walkPeriod, 0.01f * h, 0, 0, 2));
    run->SetCurve("", TransformProperty::LocalPositionY, ModelKit::Wave(runPeriod, 0.05f * h, 0.25f, 0.02f * h));
    // Puts the body back at its rest height after the bobbing of walk and run.
    idle->SetCurve("", TransformProperty::LocalPositionY, AnimationCurve::Constant(0, idleLength, 0));
    // Grazing: the head goes down, stays a while and comes up again.
    const float graze = s.look == Look::Dragon || s.look == Look::Pig ? 12.0f : 35.0f;
    AnimationCurve neck;
    // The keys start and end at 0, so the 4 s loop repeats without a jump: down between 1.0 and
    // 1.6, held until 3.0, and up again by 3.6.
    for (auto [t, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.6f, graze}, {3.0f, graze}, {3.6f, 0.0f}, {4.0f, 0.0f}})
        neck.AddKey(t, v);
    idle->SetCurve("Neck", TransformProperty::LocalEulerX, neck);
    idle->SetCurve("Tail", TransformProperty::LocalEulerZ, ModelKit::Wave(1.0f, 15, 0, 0, 4));
    walk->SetCurve("Tail", TransformProperty::LocalEulerZ, ModelKit::Wave(walkPeriod, 8, 0, 0, 1));
    run->SetCurve("Tail", TransformProperty::LocalEulerZ, AnimationCurve::Constant(0, runPeriod, 0));
    return {run, idle, walk};
}

// ---------------------------------------------------------------- zones

BoxCollider& Zone(Transform& zones, const char* name, const char* tag, Vector3 centre, Vector3 size, bool trigger = false) {
    // Every zone is an object of its own because tag and layer belong to the object, and the tag
    // is what tells one zone from another. The collider is returned so that a caller can still
    // rotate it.
    GameObject& go = CreateGameObject(name, &zones);
    go.layer = hunt_layers::kZones;
    go.tag = tag;
    // The Zones pivot is at the root's origin without rotation, so positions from the anatomy can
    // be used here unchanged.
    go.transform().SetLocalPosition(centre);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
}

/// The hit zones, a little larger than the drawn parts so a hit on the outline counts.
void BuildZones(Transform& zones, const Species& s, const Anatomy& a) {
    // Growth is applied first and the minimum after it. The goose's head of 0.07 x 0.07 x 0.12
    // grows to about 0.08 x 0.08 x 0.138, and the minimum then lifts it to 0.12 x 0.12 x 0.138.
    constexpr float kGrow = 1.15f, kMin = 0.12f;
    auto grown = [&](Vector3 v) {
        return Vector3(std::max(kMin, v.x * kGrow), std::max(kMin, v.y * kGrow), std::max(kMin, v.z * kGrow));
    };
    const Vector3 ts = a.torsoSize;
    // Tags are plain text with mixed capitals, such as head but Heart. Keep the spelling exact,
    // since a tag that differs in case is a different tag.
    Zone(zones, "Head", "head", a.headCentre, grown(a.headSize));
    Zone(zones, "Body", "body", a.torsoCentre, grown({ts.x, ts.y, ts.z}));
    // The neck counts as body.
    Vector3 neckTop = a.headCentre - Vector3(0, 0, a.headSize.z * 0.3f);
    Vector3 along = neckTop - a.neckBase;
    // A neck this short has no dependable direction to normalise, so it gets no zone.
    if (along.magnitude() > 0.05f) {
        // The box is built upright with the neck's length along y and centred halfway between its
        // ends. The rotation that follows tips y onto the line of the neck.
        BoxCollider& neck = Zone(zones, "Neck", "body", (a.neckBase + neckTop) * 0.5f,
                                 grown({a.neckThickness, along.magnitude(), a.neckThickness}));
        neck.transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), along.normalized()));
    }
    // One box spans both legs of a pair, including the gap between them. With hips at 0.15 and
    // legs 0.1 thick it is 0.3 + 0.16 = 0.46 wide.
    const float legSpan = 2 * a.hipX + a.legThickness * 1.6f;
    const float legDepth = std::max(kMin, a.legThickness * 2.0f);
    if (a.legs == 2) {  // a bird: one zone per leg
        // For a bird the FrontLeg tag means the left leg and BackLeg the right one, so it still
        // has a zone under each of the two tags.
        Zone(zones, "FrontLegs", "FrontLeg", {-a.hipX, a.legLength * 0.5f, a.frontZ}, {std::max(kMin, a.legThickness * 2), a.legLength, legDepth});
        Zone(zones, "BackLegs", "BackLeg", {a.hipX, a.legLength * 0.5f, a.backZ}, {std::max(kMin, a.legThickness * 2), a.legLength, legDepth});
    } else {
        Zone(zones, "FrontLegs", "FrontLeg", {0, a.legLength * 0.5f, a.frontZ}, {legSpan, a.legLength, legDepth});
        Zone(zones, "BackLegs", "BackLeg", {0, a.legLength * 0.5f, a.backZ}, {legSpan, a.legLength, legDepth});
    }
    // The condition matches the Hit_Body branch in AnimalTemplate, which is the one given heart,
    // lungs and body markers.
    if (s.reaction == Reaction::Body) {
        // Inside the body: a bullet always strikes the body first, so these only mark
        // where it went on through.
        Zone(zones, "Heart", "Heart", a.torsoCentre + Vector3(0, -ts.y * 0.15f, ts.z * 0.3f), ts * 0.25f, true);
        Zone(zones, "Lungs", "Lungs", a.torsoCentre + Vector3(0, ts.y * 0.1f, ts.z * 0.15f),
             {ts.x * 0.6f, ts.y * 0.45f, ts.z * 0.3f}, true);
        // At 0.9 of the torso this box encloses both organs: the heart, for one, reaches 0.3 +
        // 0.125 = 0.425 of the length forward, against 0.45 here. A line through an organ thus
        // crosses this trigger too.
        Zone(zones, "DearBody", "DearBody", a.torsoCentre, ts * 0.9f, true);
    }
    GameObject& startle = CreateGameObject("Startle", &zones);
    startle.layer = hunt_layers::kStartle;
    startle.tag = "stg";
    startle.transform().SetLocalPosition(a.torsoCentre);
    SphereCollider& sphere = startle.AddComponent<SphereCollider>();
    // The radius is at least 4 and grows once the body is longer than 2.5; a length of 3 gives
    // 4.8. As a trigger the sphere blocks nothing, and its own layer keeps it apart from the hit
    // zones.
    sphere.SetRadius(std::max(4.0f, s.body.z * 1.6f));
    sphere.SetIsTrigger(true);
}

GameObject& BriefingCamera(Transform& root, const Species& s, const Anatomy& a) {
    // Three-quarters front, a little above the back, far enough to frame the whole animal.
    const float distance = std::max(3.0f, s.body.z * 1.5f + s.body.y);
    Vector3 position{distance * 0.75f, s.body.y * 0.9f + 0.4f, a.torsoCentre.z + distance * 0.65f};
    GameObject& go = CreateGameObject("BriefingCamera", &root);
    go.layer = 0;
    go.transform().SetLocalPosition(position);
    // Position and target are both in root space, so their difference is a valid local direction
    // and the camera keeps its aim however the animal is turned.
    go.transform().SetLocalRotation(Quaternion::LookRotation(a.torsoCentre - position));
    Camera& camera = go.AddComponent<Camera>();
    camera.depth = 5;
    camera.SetFieldOfView(40);
    camera.SetFarClipPlane(1500);
    camera.cullingMask = hunt_layers::kWorldCameraMask;
    // Starts inactive, otherwise each spawned animal would render the world through a camera of
    // its own. Whoever shows the briefing must activate it.
    go.SetActive(false);
    return go;
}

// ---------------------------------------------------------------- templates

struct Shared {
    // Held through a shared pointer that the template builders capture, so it lives as long as one
    // of them does. Fill it completely before making templates, as they read the species and the
    // kit straight away.
    std::shared_ptr<ModelKit> kit;
    Species species;
    Anatomy anatomy;
    ClipSet clips;
    TemplateRef decay;
    TemplateRef headMarker, heartMarker, lungsMarker, bodyMarker;
};

TemplateRef CarcassTemplate(const std::shared_ptr<Shared>& shared, int variant) {
    // Made once per template and captured by the builder, so the materials are not created anew
    // inside it.
    auto coat = std::make_shared<Coat>(CoatOf(*shared->kit, shared->species));
    std::string name = std::string(shared->species.templateName) + "_Carcass" + std::to_string(variant);
    // Captures by value because the builder can be run after this function has returned. It draws
    // the same body as the living animal, without clips, zones or movement, and then poses it by
    // variant.
    return MakeTemplate(name, [shared, coat, variant](GameObject& root) {
        const Anatomy& a = shared->anatomy;
        const Species& s = shared->species;
        GameObject& model = ModelKit::Pivot(root.transform(), "Model", {});
        BuildBody(*shared->kit, model.transform(), s, a, *coat);
        // On its side, the animal's width becomes its height, so half the width rests the flank on
        // the ground.
        const float lift = a.torsoSize.x * 0.5f;
        // Rolling by 90 degrees swings the torso centre sideways by its own height, and this shift
        // brings it back over the root. With the centre at 0.8 and a width of 0.5, the model moves
        // to (0.8, 0.25) and the torso ends up at (0, 0.25).
        const float across = a.torsoCentre.y;
        switch (variant) {
            case 0:  // on its left side
                model.transform().SetLocalPosition({across, lift, 0});
                model.transform().SetLocalEulerAngles({0, 0, 90});
                break;
            case 1:  // on its right side
                model.transform().SetLocalPosition({-across, lift, 0});
                model.transform().SetLocalEulerAngles({0, 0, -90});
                break;
            default:  // slumped where it stood, head down
                // Sinks the legs into the ground until the torso's underside is 0.15 of a leg
                // length above it. Every variant other than 0 and 1 ends up here.
                model.transform().SetLocalPosition({0, -a.legLength * 0.85f, 0});
                if (Transform* neck = model.transform().Find("Neck")) neck->SetLocalEulerAngles({40, 0, 0});
                break;
        }
        // Attached to the root and not to the model, so the pool stays flat on the ground
        // whichever way the body is rolled.
        shared->kit->Part(root.transform(), "BloodPool", Shape::Cylinder, {0, 0.01f, a.torsoCentre.z},
                          {s.body.x * 1.4f, 0.01f, s.body.z * 0.7f}, shared->kit->Solid(Color(0.35f, 0.02f, 0.02f)));
        root.AddComponent<DestroyRagdollAfter>();
    });
}

// Builds the complete living animal. Model, Zones and BriefingCamera are created in that order,
// which fixes their child indexes at 0, 1 and 2; put new children after them.
TemplateRef AnimalTemplate(const std::shared_ptr<Shared>& shared, std::vector<TemplateRef> carcasses) {
    auto coat = std::make_shared<Coat>(CoatOf(*shared->kit, shared->species));
    return MakeTemplate(std::string(shared->species.templateName), [shared, coat, carcasses](GameObject& root) {
        const Species& s = shared->species;
        const Anatomy& a = shared->anatomy;
        // The walking capsule and the footprint sit on this layer, apart from the hit zones, so
        // queries can select one or the other by mask.
        root.layer = hunt_layers::kAnimalShell;

        // Child 0: the drawn body and its clip player.
        GameObject& model = ModelKit::Pivot(root.transform(), "Model", {});
        model.layer = 0;
        BuildBody(*shared->kit, model.transform(), s, a, *coat);
        // The player sits on the model, the direct parent of the leg, neck and tail pivots that
        // the clip curves name. The zones lie outside it, so they do not follow the animation.
        Animation& player = model.AddComponent<Animation>();
        player.AddClip(shared->clips.run);
        player.AddClip(shared->clips.walk);
        player.AddClip(shared->clips.idle);
        player.clip = shared->clips.idle;
        player.wrapMode = WrapMode::Loop;

        // Child 1: the hit zones and the startle trigger.
        GameObject& zones = ModelKit::Pivot(root.transform(), "Zones", {});
        zones.layer = hunt_layers::kZones;
        BuildZones(zones.transform(), s, a);

        // Child 2: the briefing camera.
        BriefingCamera(root.transform(), s, a);

        // The root: an upright capsule that walks, and a footprint the ground probe starts from.
        CharacterController& controller = root.AddComponent<CharacterController>();
        // An upright capsule cannot cover a long body, so it takes half of the narrower side. A
        // body 0.5 wide gets 0.25, and one 2.4 wide and longer than that is held to 1.0.
        float radius = Mathf::Clamp(std::min(s.body.x, s.body.z) * 0.5f, 0.12f, 1.0f);
        // A capsule cannot be lower than two radii, which matters for animals wider than they are
        // tall.
        float height = std::max(s.body.y, radius * 2.0f);
        controller.SetRadius(radius);
        controller.SetHeight(height);
        // The controller comes to rest one skin width above the ground. Raising its centre by that
        // much leaves the root, and so the drawn feet, on the ground itself.
        controller.SetCenter({0, height * 0.5f + controller.skinWidth(), 0});
        // The step is kept to 0.3 of the height for small animals: one 0.4 high climbs 0.12, not
        // 0.3.
        controller.SetStepOffset(std::min(0.3f, height * 0.3f));
        BoxCollider& footprint = root.AddComponent<BoxCollider>();
        // Half of the 0.3 height, so the box stands exactly on the root's ground plane.
        footprint.SetCenter({0, 0.15f, 0});
        footprint.SetSize({s.body.x, 0.3f, s.body.z * 0.8f});
        footprint.SetIsTrigger(true);

        DeerMovement& movement = root.AddComponent<DeerMovement>();
        movement.moveSpeed = s.moveSpeed;
        movement.runSpeed = s.runSpeed;
        movement.minDist = s.minDist;
        movement.running = s.runner;

        DamageManager& damage = root.AddComponent<DamageManager>();
        damage.deadbody = carcasses;
        damage.hp = s.hp;

        // Each case adds one reaction component and sets what is special to it; the common
        // settings follow once through this base pointer. A new Reaction value needs a case here,
        // because the pointer is used right after the switch.
        HitReaction* reaction = nullptr;
        switch (s.reaction) {
            case Reaction::Body: {
                Hit_Body& body = root.AddComponent<Hit_Body>();
                body.DamageMult = s.damageMult;
                body.damageManage = damage;
                body.headShotCanvas = shared->headMarker;
                body.heartShotCanvas = shared->heartMarker;
                body.lungsShotCanvas = shared->lungsMarker;
                body.dearBodyCanvas = shared->bodyMarker;
                reaction = &body;
                break;
            }
            case Reaction::Head: {
                Hit_Head& head = root.AddComponent<Hit_Head>();
                head.DamageMult = s.damageMult;
                head.damageManage = damage;
                reaction = &head;
                break;
            }
            // Takes no damage multiplier, damage manager or markers, just the common settings
            // below.
            case Reaction::Normal: reaction = &root.AddComponent<Hit_Normal>(); break;
        }
        reaction->RootObject = root;
        // The decay effect and the hit particles are the same template, the blood spray handed to
        // Make, with equal lifetimes.
        reaction->DecayFX = shared->decay;
        reaction->DecayDuration = 3;
        reaction->ParticleHit = shared->decay;
        reaction->ParticleLifeTime = 3;
        // Without the sound, the reaction's list is left as it was and no null entry is put into
        // it.
        if (auto sound = SoundLibrary::Get("hit_flesh")) reaction->Sounds = {sound};

        RadarBlip& blip = root.AddComponent<RadarBlip>();
        blip.color = Color(1.0f, 0.3f, 0.2f);
        // Grows with body length between fixed limits: a length of 1.5 gives 7, one of 0.4 gives
        // 4.8 and is raised to 5, and anything from 4 upwards stays at 12.
        blip.size = Mathf::Clamp(4.0f + s.body.z * 2.0f, 5.0f, 12.0f);
    });
}

/// A floating marker of a struck vital zone: it faces the camera and goes after 2 s.
TemplateRef Marker(const std::shared_ptr<ModelKit>& kit, const char* name, Color color) {
    std::shared_ptr<Material> face = kit->Solid(color);
    std::shared_ptr<Material> rim = kit->Solid(Color(1, 1, 1, 0.9f));
    return MakeTemplate(name, [kit, face, rim](GameObject& root) {
        // Both discs are cylinders turned so that their flat sides face along z. The face is
        // smaller, 0.42 against 0.5, and 0.01 nearer on the -z side, so the rim shows as a ring
        // around it.
        kit->Part(root.transform(), "Rim", Shape::Cylinder, {0, 0.6f, 0}, {0.5f, 0.02f, 0.5f}, rim, {90, 0, 0});
        kit->Part(root.transform(), "Face", Shape::Cylinder, {0, 0.6f, -0.01f}, {0.42f, 0.02f, 0.42f}, face, {90, 0, 0});
        root.AddComponent<TextLookAt>();
    });
}

}  // namespace

// Gives nullptr for an unknown name, so callers must check. Searching by string_view without
// building a string relies on the map's transparent comparison.
TemplateRef AnimalTemplates::Find(std::string_view name) const {
    auto it = species.find(name);
    return it == species.end() ? nullptr : it->second.animal;
}

// The four markers are made once and shared by all species, while the anatomy, clips and templates
// are made per species.
AnimalTemplates AnimalTemplates::Make(const std::shared_ptr<ModelKit>& kit, const BulletTemplates& effects) {
    AnimalTemplates t;
    t.headMarker = Marker(kit, "HeadShotMarker", Color(0.95f, 0.45f, 0.1f));
    t.heartMarker = Marker(kit, "HeartShotMarker", Color(0.85f, 0.05f, 0.1f));
    t.lungsMarker = Marker(kit, "LungsShotMarker", Color(0.95f, 0.55f, 0.65f));
    t.bodyMarker = Marker(kit, "BodyShotMarker", Color(0.95f, 0.85f, 0.2f));
    for (const Species& s : hunt_plan::AllSpecies()) {
        auto shared = std::make_shared<Shared>();
        shared->kit = kit;
        shared->species = s;
        shared->anatomy = Measure(s);
        // Needs the finished anatomy, because the number of legs decides which pivots get curves.
        shared->clips = MakeClips(s, shared->anatomy);
        shared->decay = effects.bloodSpray;
        shared->headMarker = t.headMarker;
        shared->heartMarker = t.heartMarker;
        shared->lungsMarker = t.lungsMarker;
        shared->bodyMarker = t.bodyMarker;
        Entry entry;
        // The index is the carcass variant, so raising the count beyond three only adds more
        // copies of the slumped pose.
        for (int i = 0; i < kCarcassCount; ++i) entry.carcasses.push_back(CarcassTemplate(shared, i));
        entry.animal = AnimalTemplate(shared, entry.carcasses);
        // If two species had the same template name, emplace would keep the first and drop the
        // second, so names must be unique. The animal already holds its own copy of the carcass
        // list, so moving the entry is harmless to it.
        t.species.emplace(std::string(s.templateName), std::move(entry));
    }
    return t;
}

}  // namespace quarry
