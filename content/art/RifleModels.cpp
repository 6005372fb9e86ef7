/*
 * Assembles a rifle from primitive shapes under a model root, with sizes partly fixed here and
 * partly taken from the plan's look. Build lays down the painted body and the fixed steel parts
 * first, then stacks the scope and muzzle variants under two holders with just the first child
 * active. A caller therefore changes an upgrade by toggling children, without building again.
 * Paints is separate: it supplies the body materials, and the caller hands one of them to Build.
 * The returned pointers refer to objects already parented under the model, so they are good only
 * as long as that model is.
 */
#include "content/art/RifleModels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/Campaign.h"
#include "content/art/ModelKit.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {

namespace {

using Shape = ModelKit::Shape;
using Piece = ModelKit::Piece;

// Scales the three colour channels and keeps alpha. Nothing is clamped, so a k above 1 can push a
// channel past 1.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// The materials every rifle shares.
struct Finish {
    // Finishes fills this by position, so the order of these four must match its return statement.
    std::shared_ptr<Material> metal, black, glass, tactical;
};

Finish Finishes(ModelKit& kit, const hunt_plan::Rifle& look) {
    // Blued steel a touch lighter than the plan's colour, so the shapes read in shade.
    return {kit.Solid(Color::Lerp(look.metal, Color(0.42f, 0.44f, 0.48f), 0.25f)), kit.Solid(Color(0.07f, 0.07f, 0.08f)),
            kit.Solid(Color(0.2f, 0.35f, 0.45f)), kit.Solid(Color(0.2f, 0.21f, 0.17f))};
}

// ---------------------------------------------------------------- body

/// Stock, grip and forend: a sporter's slim butt and wrist, or a chassis's skeleton.
std::vector<Piece> BodyPieces(int rifle) {
    // The merged body has a single material, so a darker piece has to carry its tone in its own
    // colour, here a grey of 0.7.
    const Color dark = Shade(Color::white(), 0.7f);
    std::vector<Piece> p;
    // The skeleton is a straight upper bar, a tilted lower bar and a dark strut that spans the
    // height between them. Both bars run back into the black butt plate Build adds at z = -0.5.
    if (rifle == 4) {
        p.push_back(ModelKit::Placed(Shape::Box, {0, 0.0f, -0.36f}, {0.035f, 0.03f, 0.3f}));
        p.push_back(ModelKit::Placed(Shape::Box, {0, -0.075f, -0.4f}, {0.035f, 0.025f, 0.22f}, {-8, 0, 0}));
        p.push_back(ModelKit::Placed(Shape::Box, {0, -0.035f, -0.25f}, {0.033f, 0.075f, 0.03f}, {}, dark));
    } else {
        p.push_back(ModelKit::Placed(Shape::Box, {0, -0.035f, -0.33f}, {0.045f, 0.1f, 0.32f}, {-4, 0, 0}));
        // The same box as the chassis's grip in Build. Here it belongs to the merged body and
        // takes the paint, while the chassis's grip is a separate black part.
        p.push_back(ModelKit::Placed(Shape::Box, {0, -0.075f, -0.13f}, {0.035f, 0.1f, 0.05f}, {-18, 0, 0}));
        if (rifle == 3)
            p.push_back(ModelKit::Placed(Shape::Box, {0, 0.025f, -0.36f}, {0.042f, 0.03f, 0.16f}, {}, dark));
    }
    p.push_back(ModelKit::Placed(Shape::Box, {0, -0.022f, 0.16f}, {rifle == 2 ? 0.055f : 0.048f, 0.05f, 0.34f}));
    // The dark forend tip. The forend ends at z = 0.33 and this starts at 0.325, and it is 0.001
    // wider, so the two overlap without sharing side faces.
    if (rifle == 1) p.push_back(ModelKit::Placed(Shape::Box, {0, -0.022f, 0.335f}, {0.049f, 0.05f, 0.02f}, {}, dark));
    return p;
}

// ---------------------------------------------------------------- scopes

struct ScopeLook {
    float length, tube, bell;
    bool turrets, shade, focusWheel, rangefinder;
    bool tactical;  // a dark olive tube instead of black
};

/// The rifle's own scope (variant 0) and the workshop's three upgrades: longer, with a
/// wider objective, then turrets, a sunshade, a focus wheel and a rangefinder.
ScopeLook ScopeVariant(int rifle, const hunt_plan::Rifle& look, int v) {
    // Values follow the field order of ScopeLook. The tube grows by 0.003 a rifle, from 0.030 on
    // rifle 1 to 0.039 on rifle 4.
    ScopeLook s{look.scopeLength, 0.03f + 0.003f * static_cast<float>(rifle - 1), rifle >= 2 ? 0.062f : 0.05f,
                rifle >= 3, rifle == 4, false, false, false};
    const float k = static_cast<float>(v);
    // Growth is measured from the rifle's own scope, so variant 0 stays unchanged. Rifle 4 at
    // variant 3 gets a tube of 0.039 + 0.006 = 0.045 and a bell of 0.062 * 1.45 = 0.0899.
    s.length += 0.03f * k;
    s.tube += 0.002f * k;
    s.bell *= 1.0f + 0.15f * k;
    // Features are only switched on, never off, so an upgrade keeps what the rifle's own scope
    // had, such as the turrets of rifles 3 and 4.
    if (v >= 1) s.turrets = true;
    if (v >= 2) s.shade = s.focusWheel = true;
    if (v >= 3) s.rangefinder = s.tactical = true;
    return s;
}

// The pivot sits at the holder's origin, which is the middle of the tube on the scope's axis, and
// every offset below is measured from there. ringSpacing is half the distance between the two
// mounts.
void BuildScope(ModelKit& kit, Transform& holder, const Finish& f, const ScopeLook& s, float ringSpacing,
                const std::string& name) {
    GameObject& scope = ModelKit::Pivot(holder, name, {});
    Transform& t = scope.transform();
    const auto& body = s.tactical ? f.tactical : f.black;
    const float front = s.length * 0.5f;
    // Cylinders stand along y, with the middle scale as their length, so a turn of 90 about x lays
    // them along the bore.
    kit.Part(t, "Tube", Shape::Cylinder, {}, {s.tube, s.length, s.tube}, body, {90, 0, 0});
    kit.Part(t, "Objective", Shape::Cylinder, {0, 0, front}, {s.bell, 0.08f, s.bell}, body, {90, 0, 0});
    kit.Part(t, "Eyepiece", Shape::Cylinder, {0, 0, -front}, {0.042f, 0.06f, 0.042f}, body, {90, 0, 0});
    // The objective is 0.08 long and ends at front + 0.04. The disc reaches front + 0.0425, just
    // proud of that face, so the surfaces don't coincide.
    kit.Part(t, "Lens", Shape::Cylinder, {0, 0, front + 0.041f}, {s.bell * 0.9f, 0.003f, s.bell * 0.9f}, f.glass,
             {90, 0, 0});
    if (s.turrets) {
        // A turret's centre lies half its height outside the tube's surface, so its foot touches
        // the tube at any tube width. Scopes with a rangefinder get the taller turrets.
        const float h = s.rangefinder ? 0.03f : 0.02f;
        kit.Part(t, "TurretTop", Shape::Cylinder, {0, s.tube * 0.5f + h * 0.5f, 0}, {0.022f, h, 0.022f}, f.metal);
        kit.Part(t, "TurretSide", Shape::Cylinder, {s.tube * 0.5f + h * 0.5f, 0, 0}, {0.022f, h, 0.022f}, f.metal,
                 {0, 0, 90});
    }
    // Goes on the -x side because the side turret takes +x. The 0.006 is half the wheel's
    // thickness, which puts its inner face on the tube.
    if (s.focusWheel)
        kit.Part(t, "FocusWheel", Shape::Cylinder, {-s.tube * 0.5f - 0.006f, 0, 0.02f}, {0.045f, 0.012f, 0.045f},
                 f.metal, {0, 0, 90});
    // Begins at front + 0.04, exactly where the objective ends, and has the same width, so it
    // reads as the bell made longer.
    if (s.shade)
        kit.Part(t, "Sunshade", Shape::Cylinder, {0, 0, front + 0.08f}, {s.bell, 0.08f, s.bell}, body, {90, 0, 0});
    if (s.rangefinder) {
        kit.Part(t, "Rangefinder", Shape::Box, {0, s.tube * 0.5f + 0.018f, front * 0.55f}, {0.03f, 0.025f, 0.09f},
                 f.black);
        kit.Part(t, "RangefinderEye", Shape::Cylinder, {0, s.tube * 0.5f + 0.018f, front * 0.55f + 0.046f},
                 {0.018f, 0.003f, 0.018f}, f.glass, {90, 0, 0});
    }
    for (float z : {ringSpacing, -ringSpacing}) {
        // Subtracting the holder's height puts the mount at y = 0.042 in the model. It then spans
        // 0.027 to 0.057, from just inside the receiver's top at 0.028 up to the ring. A change of
        // kScopeHeight alone leaves the mount on the receiver but moves the ring away from it.
        kit.Part(t, "Mount", Shape::Box, {0, 0.042f - RifleModels::kScopeHeight, z}, {0.02f, 0.03f, 0.022f}, f.metal);
        kit.Part(t, "Ring", Shape::Cylinder, {0, 0, z}, {s.tube * 1.25f, 0.018f, s.tube * 1.25f}, f.metal, {90, 0, 0});
    }
}

// ---------------------------------------------------------------- muzzles

enum class MuzzleKind { Crown, Brake, BigBrake, ShortCan, Can, LongCan };

/// The rifle's own muzzle first, then the workshop's: brakes, then suppressors.
MuzzleKind MuzzleVariant(int rifle, int v) {
    using M = MuzzleKind;
    // Rows are rifles and columns are variants, with column 0 the rifle's own muzzle. If
    // kRifleCount grows without a new row here, the added row is zero-filled and gives Crown for
    // each variant.
    static constexpr MuzzleKind kLists[kRifleCount][RifleModels::kVariants] = {
        {M::Crown, M::Brake, M::ShortCan, M::LongCan},
        {M::Crown, M::Brake, M::ShortCan, M::LongCan},
        {M::Brake, M::BigBrake, M::ShortCan, M::LongCan},
        {M::Can, M::Brake, M::BigBrake, M::LongCan},
    };
    // Rifles count from 1 and variants from 0. Numbers out of range take the nearest entry, so
    // rifle 0 reads the first row.
    return kLists[std::clamp(rifle, 1, kRifleCount) - 1][std::clamp(v, 0, RifleModels::kVariants - 1)];
}

// The pivot's origin is the end of the barrel, with +z pointing out of it. Most shapes start
// slightly behind zero so that they overlap the barrel and leave no gap.
void BuildMuzzle(ModelKit& kit, Transform& holder, const Finish& f, MuzzleKind kind, float barrelWidth,
                 const std::string& name) {
    GameObject& muzzle = ModelKit::Pivot(holder, name, {});
    Transform& t = muzzle.transform();
    switch (kind) {
        case MuzzleKind::Crown:
            kit.Part(t, "Crown", Shape::Cylinder, {}, {barrelWidth * 1.4f, 0.03f, barrelWidth * 1.4f}, f.metal, {90, 0, 0});
            break;
        case MuzzleKind::Brake:
            kit.Part(t, "Brake", Shape::Box, {0, 0, 0.02f}, {0.04f, 0.03f, 0.07f}, f.black);
            // The ports are 0.003 wider than the brake but lower, so they show on its sides as
            // slots.
            for (float z : {0.005f, 0.035f})
                kit.Part(t, "Port", Shape::Box, {0, 0, z}, {0.043f, 0.014f, 0.009f}, f.metal);
            break;
        case MuzzleKind::BigBrake:
            kit.Part(t, "Brake", Shape::Cylinder, {0, 0, 0.04f}, {0.048f, 0.1f, 0.048f}, f.black, {90, 0, 0});
            for (float z : {0.0f, 0.03f, 0.06f, 0.085f})
                kit.Part(t, "Fin", Shape::Cylinder, {0, 0, z}, {0.056f, 0.008f, 0.056f}, f.metal, {90, 0, 0});
            break;
        case MuzzleKind::ShortCan:
            kit.Part(t, "Can", Shape::Cylinder, {0, 0, 0.06f}, {0.042f, 0.14f, 0.042f}, f.black, {90, 0, 0});
            kit.Part(t, "Cap", Shape::Cylinder, {0, 0, 0.13f}, {0.044f, 0.012f, 0.044f}, f.metal, {90, 0, 0});
            break;
        case MuzzleKind::Can:
            kit.Part(t, "Can", Shape::Cylinder, {0, 0, 0.08f}, {0.045f, 0.2f, 0.045f}, f.black, {90, 0, 0});
            break;
        case MuzzleKind::LongCan:
            // Runs from -0.01 to 0.27, and the caps at 0 and 0.265 are a little wider, so they
            // show as bands at both ends.
            kit.Part(t, "Can", Shape::Cylinder, {0, 0, 0.13f}, {0.05f, 0.28f, 0.05f}, f.tactical, {90, 0, 0});
            for (float z : {0.0f, 0.265f})
                kit.Part(t, "Cap", Shape::Cylinder, {0, 0, z}, {0.052f, 0.014f, 0.052f}, f.black, {90, 0, 0});
            break;
    }
}

}  // namespace

// Slot 0 is the plan's stock colour and slots 1 to 3 are the workshop paints. The number given to
// camo and laminate has to be the slot it fills, because it becomes part of the material's name:
// slot 3 of rifle 2 is RiflePaint2_3.
std::array<std::shared_ptr<Material>, 4> RifleModels::Paints(ModelKit& kit, int rifle, const hunt_plan::Rifle& look) {
    const std::string key = "RiflePaint" + std::to_string(rifle) + "_";
    // The rifle's number goes into the pattern as well, so rifle 1 passes 41 and rifle 2 passes
    // 42.
    auto camo = [&](int i, Color base, Color patch) {
        return kit.Textured(key + std::to_string(i), ModelKit::Patches(base, patch, 40u + static_cast<unsigned>(rifle)));
    };
    auto laminate = [&](int i, Color a, Color b, int bands) {
        return kit.Textured(key + std::to_string(i), ModelKit::Stripes(a, b, bands));
    };
    const Color black{0.1f, 0.1f, 0.11f}, walnut{0.42f, 0.25f, 0.12f}, green{0.3f, 0.34f, 0.2f};
    switch (rifle) {
        case 1:
            return {kit.Solid(look.stock), laminate(1, Color(0.42f, 0.33f, 0.24f), Color(0.24f, 0.2f, 0.16f), 9),
                    kit.Solid(black), camo(3, Color(0.33f, 0.37f, 0.22f), Color(0.2f, 0.15f, 0.09f))};
        case 2:
            return {kit.Solid(look.stock), kit.Solid(green),
                    laminate(2, Color(0.5f, 0.52f, 0.55f), Color(0.3f, 0.32f, 0.36f), 8),
                    camo(3, Color(0.74f, 0.64f, 0.46f), Color(0.48f, 0.36f, 0.22f))};
        case 3:
            return {kit.Solid(look.stock), kit.Solid(walnut), kit.Solid(black),
                    camo(3, Color(0.88f, 0.88f, 0.86f), Color(0.42f, 0.44f, 0.46f))};
        // Rifle 4, and also any number outside 1 to 3.
        default:
            return {kit.Solid(look.stock), kit.Solid(black), kit.Solid(green),
                    laminate(3, Color(0.66f, 0.55f, 0.33f), Color(0.26f, 0.2f, 0.12f), 5)};
    }
}

RifleModels::Parts RifleModels::Build(ModelKit& kit, Transform& model, int rifle, const hunt_plan::Rifle& look,
                                      int variants, const std::shared_ptr<Material>& paint) {
    const Finish f = Finishes(kit, look);
    const float barrel = look.barrelLength;
    const bool chassis = rifle == 4;
    const float barrelWidth = rifle == 1 ? 0.02f : 0.026f;
    // At least one variant is built, so both holders have a child to show, and never more than the
    // variant tables cover.
    variants = std::clamp(variants, 1, kVariants);
    Parts parts;

    const std::vector<Piece> body = BodyPieces(rifle);
    // Only this renderer gets the paint. It is handed back so that a caller can put another
    // material on the body later.
    parts.body = kit.MergedPart(model, "Body", body, paint).GetComponent<MeshRenderer>();
    kit.Part(model, "Butt", Shape::Box, {0, -0.045f, -0.5f}, {0.05f, 0.15f, 0.03f}, f.black);
    if (chassis) {
        kit.Part(model, "CheekRest", Shape::Box, {0, 0.03f, -0.36f}, {0.03f, 0.025f, 0.12f}, f.black);
        kit.Part(model, "Grip", Shape::Box, {0, -0.075f, -0.13f}, {0.035f, 0.1f, 0.05f}, f.black, {-18, 0, 0});
        // Folded bipod under the forend.
        for (float side : {-1.0f, 1.0f})
            kit.Limb(model, "BipodLeg", Shape::Cylinder, {side * 0.015f, -0.05f, 0.3f}, {side * 0.03f, -0.07f, 0.12f},
                     0.012f, f.black);
    }
    if (rifle == 2)  // thumbhole: the wrist is a separate bar above an open hole
        kit.Part(model, "Thumbhole", Shape::Box, {0, -0.035f, -0.16f}, {0.047f, 0.04f, 0.06f}, f.black);
    kit.Part(model, "Receiver", Shape::Cylinder, {0, 0.008f, -0.03f}, {0.04f, 0.22f, 0.04f}, f.metal, {90, 0, 0});
    // Centred at half its length, so the barrel starts at z = 0 inside the receiver and ends at z
    // = barrel, where the muzzle holder goes.
    kit.Part(model, "Barrel", Shape::Cylinder, {0, 0.01f, barrel * 0.5f}, {barrelWidth, barrel, barrelWidth}, f.metal,
             {90, 0, 0});
    kit.Part(model, "TriggerGuard", Shape::Box, {0, -0.05f, -0.07f}, {0.01f, 0.03f, 0.08f}, f.metal);

    GameObject& scopes = ModelKit::Pivot(model, "ScopeHolder", {0, kScopeHeight, 0});
    for (int v = 0; v < variants; ++v) {
        // Spacing comes from the plan's scope length and not from the longer variant, so the
        // mounts stay in place when the scope is changed.
        BuildScope(kit, scopes.transform(), f, ScopeVariant(rifle, look, v), look.scopeLength * 0.28f,
                   "Scope" + std::to_string(v));
        // Relies on BuildScope adding exactly one child to the holder per call, so that child
        // index and variant number agree. The muzzle loop below needs the same of BuildMuzzle.
        scopes.transform().GetChild(v)->gameObject().SetActive(v == 0);
    }
    parts.scopes = &scopes;

    GameObject& muzzles = ModelKit::Pivot(model, "MuzzleHolder", {0, 0.01f, barrel});
    for (int v = 0; v < variants; ++v) {
        BuildMuzzle(kit, muzzles.transform(), f, MuzzleVariant(rifle, v), barrelWidth, "Muzzle" + std::to_string(v));
        muzzles.transform().GetChild(v)->gameObject().SetActive(v == 0);
    }
    parts.muzzles = &muzzles;
    // Fixed by the rifle's own muzzle, whichever variant is shown later. The can of rifle 4 ends
    // 0.18 past the barrel (centre 0.08 plus half of 0.2), and the tip lies 0.01 beyond it.
    parts.muzzleTip = {0, 0.01f, barrel + (rifle == 4 ? 0.19f : 0.03f)};

    // Moving parts the clips work.
    GameObject& bolt = ModelKit::Pivot(model, "Bolt", kBoltRest);
    // Handle and knob are placed relative to the pivot, so a clip that moves the pivot carries
    // both and brings them home by returning it to kBoltRest.
    kit.Limb(bolt.transform(), "Handle", Shape::Cylinder, {0, 0, 0}, {0.05f, -0.01f, 0}, 0.01f, f.metal);
    kit.Part(bolt.transform(), "Knob", Shape::Sphere, {0.055f, -0.012f, 0}, Vector3::one() * 0.022f, f.metal);
    parts.bolt = &bolt;
    GameObject& magazine = ModelKit::Pivot(model, "Magazine", kMagazineRest);
    // Rifles 3 and 4 get a deeper box. Its centre stays put, so the extra 0.02 is split between
    // top and bottom.
    kit.Part(magazine.transform(), "Box", Shape::Box, {0, -0.02f, 0}, {0.032f, rifle >= 3 ? 0.07f : 0.05f, 0.07f},
             f.black);
    parts.magazine = &magazine;
    return parts;
}

}  // namespace quarry
