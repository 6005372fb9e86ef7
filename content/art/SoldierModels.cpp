/*
 * Builds a blocky soldier from primitive shapes on a small tree of pivots, and the clips that move
 * it. The clips address the pivots by path, such as Torso/ArmL, so the names used in Build and
 * those in MakeClips have to change together. The clips are made once and shared by all figures,
 * while each Build creates its own pivots, parts and clip player. The figure starts on the idle
 * clip with its muzzle flash hidden, and the caller drives it from there through the returned
 * pointers.
 */
#include "content/art/SoldierModels.h"

#include "content/art/ModelKit.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {

namespace {

using Shape = ModelKit::Shape;

// One full run cycle in seconds, which is two steps.
constexpr float kRunPeriod = 0.6f;
constexpr float kIdleLength = 3.0f;
constexpr float kFallLength = 0.7f;
// Arm angles about x (negative raises the arm forward).
constexpr float kArmLowReady = -35, kArmAim = -85;

// The order of the returned list matters: Build takes index 1 as the idle clip.
std::vector<std::shared_ptr<const AnimationClip>> MakeClips() {
    auto run = std::make_shared<AnimationClip>("Run", kRunPeriod, WrapMode::Loop);
    // The legs are half a cycle apart, so one swings forward while the other swings back. Each arm
    // below takes the phase opposite to the leg on its own side, as in a natural run.
    run->SetCurve("LegL", TransformProperty::LocalEulerX, ModelKit::Wave(kRunPeriod, 32, 0));
    run->SetCurve("LegR", TransformProperty::LocalEulerX, ModelKit::Wave(kRunPeriod, 32, 0.5f));
    run->SetCurve("Torso/ArmL", TransformProperty::LocalEulerX, ModelKit::Wave(kRunPeriod, 8, 0.5f, kArmLowReady));
    run->SetCurve("Torso/ArmR", TransformProperty::LocalEulerX, ModelKit::Wave(kRunPeriod, 8, 0, kArmLowReady));
    run->SetCurve("Torso", TransformProperty::LocalEulerX, AnimationCurve::Constant(0, kRunPeriod, 8));
    // Height is set outright and not added to the pivot's place, so the wave has to be centred on
    // kHips, the height Build gives the model. It runs twice a cycle, once for each step.
    run->SetCurve("", TransformProperty::LocalPositionY, ModelKit::Wave(kRunPeriod, 0.04f, 0.25f, SoldierModels::kHips, 2));
    // A step sound each time a foot comes down.
    run->AddEvent({0.0f, "playfootsound", {}});
    // Half a cycle is 0.3 s, when the other leg has its turn.
    run->AddEvent({kRunPeriod / 2, "playfootsound", {}});

    auto idle = std::make_shared<AnimationClip>("Idle", kIdleLength, WrapMode::Loop);
    // The legs are held at 0 explicitly, so standing doesn't depend on the angle a run left them
    // at.
    for (const char* leg : {"LegL", "LegR"}) idle->SetCurve(leg, TransformProperty::LocalEulerX, AnimationCurve::Constant(0, kIdleLength, 0));
    // A slow sway of 2 degrees about the low ready angle, so the arms move between -37 and -33.
    for (const char* arm : {"Torso/ArmL", "Torso/ArmR"})
        idle->SetCurve(arm, TransformProperty::LocalEulerX, ModelKit::Wave(kIdleLength, 2, 0, kArmLowReady));
    idle->SetCurve("Torso", TransformProperty::LocalEulerX, ModelKit::Wave(kIdleLength, 1.5f, 0, 0));
    idle->SetCurve("", TransformProperty::LocalPositionY, AnimationCurve::Constant(0, kIdleLength, SoldierModels::kHips));

    // A still pose: its curves are constant, so the length of 1 has no visible effect.
    auto aim = std::make_shared<AnimationClip>("aimPose", 1.0f, WrapMode::Loop);
    for (const char* leg : {"LegL", "LegR"}) aim->SetCurve(leg, TransformProperty::LocalEulerX, AnimationCurve::Constant(0, 1, 0));
    aim->SetCurve("Torso/ArmR", TransformProperty::LocalEulerX, AnimationCurve::Constant(0, 1, kArmAim));
    // The left arm stays 5 degrees lower than the right, at -80, and is also turned about y, so
    // the arms aren't parallel.
    aim->SetCurve("Torso/ArmL", TransformProperty::LocalEulerX, AnimationCurve::Constant(0, 1, kArmAim + 5));
    aim->SetCurve("Torso/ArmL", TransformProperty::LocalEulerY, AnimationCurve::Constant(0, 1, -25));
    aim->SetCurve("Torso", TransformProperty::LocalEulerX, AnimationCurve::Constant(0, 1, 0));
    aim->SetCurve("", TransformProperty::LocalPositionY, AnimationCurve::Constant(0, 1, SoldierModels::kHips));

    // Falling backwards: the figure tips about its hips and drops to the ground.
    auto death = std::make_shared<AnimationClip>("Death", kFallLength, WrapMode::ClampForever);
    // Starts upright and at kHips like the idle pose, so the fall begins without a jump from
    // there. Halfway, at 0.35 s, the tilt is -44 degrees. ClampForever then keeps the body lying
    // at the final values.
    death->SetCurve("", TransformProperty::LocalEulerX, AnimationCurve::Linear(0, 0, kFallLength, -88));
    death->SetCurve("", TransformProperty::LocalPositionY, AnimationCurve::Linear(0, SoldierModels::kHips, kFallLength, 0.2f));
    death->SetCurve("Torso/ArmR", TransformProperty::LocalEulerX, AnimationCurve::Linear(0, kArmLowReady, kFallLength, -150));
    death->SetCurve("Torso/ArmL", TransformProperty::LocalEulerX, AnimationCurve::Linear(0, kArmLowReady, kFallLength, -160));
    death->SetCurve("LegL", TransformProperty::LocalEulerX, AnimationCurve::Linear(0, 0, kFallLength, -10));
    death->SetCurve("LegR", TransformProperty::LocalEulerX, AnimationCurve::Linear(0, 0, kFallLength, 12));
    return {run, idle, aim, death};
}

}  // namespace

// The plain defaults of Look are the olive soldier, so changing those defaults changes this one
// too.
SoldierModels::Look SoldierModels::Olive() { return {}; }

// Replaces only the uniform and gear colours; skin and rifle keep the defaults it shares with
// Olive.
SoldierModels::Look SoldierModels::Desert() {
    Look look;
    look.uniform = {0.71f, 0.62f, 0.45f};
    look.gear = {0.45f, 0.38f, 0.26f};
    return look;
}

const std::vector<std::shared_ptr<const AnimationClip>>& SoldierModels::Clips() {
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid and figures can share the clips.
    static const std::vector<std::shared_ptr<const AnimationClip>> clips = MakeClips();
    return clips;
}

SoldierModels::Parts SoldierModels::Build(ModelKit& kit, Transform& root, const Look& look) {
    Parts parts;
    const auto uniform = kit.Solid(look.uniform), gear = kit.Solid(look.gear), skin = kit.Solid(look.skin),
               rifle = kit.Solid(look.rifle), flash = kit.Solid({1.0f, 0.85f, 0.35f});

    // The clip player hangs at the hips, so the walk can bob it and the fall can tip it.
    GameObject& model = ModelKit::Pivot(root, "Model", {0, kHips, 0});
    Transform& hips = model.transform();
    // The torso turns about the hips and carries head, arms and rifle with it. The legs hang from
    // the hips pivot instead, so a lean of the torso doesn't swing them.
    GameObject& torso = ModelKit::Pivot(hips, "Torso", {0, 0, 0});
    Transform& t = torso.transform();
    kit.Part(t, "Belly", Shape::Box, {0, 0.12f, 0}, {0.34f, 0.26f, 0.2f}, uniform);
    kit.Part(t, "Chest", Shape::Box, {0, 0.38f, 0}, {0.4f, 0.3f, 0.24f}, uniform);
    // Slightly wider than the chest and shifted forward, so it stands out at the front and sides.
    // At the back the chest shows instead, behind which the pack sits.
    kit.Part(t, "Vest", Shape::Box, {0, 0.35f, 0.02f}, {0.42f, 0.24f, 0.26f}, gear);
    kit.Part(t, "Pack", Shape::Box, {0, 0.35f, -0.17f}, {0.3f, 0.32f, 0.12f}, gear);
    kit.Part(t, "Neck", Shape::Cylinder, {0, 0.57f, 0}, {0.1f, 0.08f, 0.1f}, skin);
    kit.Part(t, "Head", Shape::Sphere, {0, 0.7f, 0.01f}, {0.2f, 0.23f, 0.21f}, skin);
    kit.Part(t, "Helmet", Shape::Sphere, {0, 0.76f, 0}, {0.25f, 0.17f, 0.26f}, gear);

    // Arms hang from the shoulders along -y; raised by -90 about x they point forward,
    // and the rifle in the right hand with them.
    for (int side : {-1, 1}) {
        // The pivot is the shoulder, so turning it swings the whole arm. Side -1 is the left, at x
        // = -0.25, and multiplying by side mirrors the offsets below.
        GameObject& arm = ModelKit::Pivot(t, side < 0 ? "ArmL" : "ArmR", {0.25f * static_cast<float>(side), 0.48f, 0});
        Transform& a = arm.transform();
        kit.Limb(a, "Upper", Shape::Capsule, {0, 0, 0}, {0, -0.3f, 0}, 0.1f, uniform);
        kit.Limb(a, "Fore", Shape::Capsule, {0, -0.28f, 0}, {-0.12f * static_cast<float>(side), -0.52f, 0}, 0.09f, uniform);
        kit.Part(a, "Hand", Shape::Sphere, {-0.13f * static_cast<float>(side), -0.56f, 0}, {0.08f, 0.08f, 0.08f}, skin);
        if (side > 0) {
            // The rifle lies along the arm, from y = -0.33 down to -1.11, so it points wherever
            // the arm does. The flash is centred at -1.16, just past that end.
            kit.Part(a, "Rifle", Shape::Box, {-0.16f, -0.72f, 0.06f}, {0.05f, 0.78f, 0.07f}, rifle);
            kit.Part(a, "Magazine", Shape::Box, {-0.16f, -0.62f, 0.12f}, {0.04f, 0.06f, 0.14f}, rifle);
            GameObject& muzzle = kit.Part(a, "MuzzleFlash", Shape::Sphere, {-0.16f, -1.16f, 0.06f}, {0.12f, 0.16f, 0.12f}, flash);
            parts.flash = muzzle.GetComponent<MeshRenderer>();
            // Only the renderer is switched off, so the caller can show a shot by enabling it
            // through parts.flash.
            parts.flash->SetEnabled(false);
        }
    }
    for (int side : {-1, 1}) {
        GameObject& leg = ModelKit::Pivot(hips, side < 0 ? "LegL" : "LegR", {0.1f * static_cast<float>(side), 0, 0});
        Transform& l = leg.transform();
        kit.Limb(l, "Thigh", Shape::Capsule, {0, 0, 0}, {0, -0.47f, 0.02f}, 0.14f, uniform);
        kit.Limb(l, "Shin", Shape::Capsule, {0, -0.45f, 0.02f}, {0, -0.86f, 0}, 0.11f, uniform);
        // The sole is 0.95 below the hips, so a change to the leg's length needs a matching kHips
        // to keep the feet on the ground.
        kit.Part(l, "Boot", Shape::Box, {0, -0.9f, 0.05f}, {0.12f, 0.1f, 0.26f}, gear);
    }

    // The player has to sit on the model pivot, because the clip paths start at its children:
    // LegL, LegR and Torso.
    Animation& clips = model.AddComponent<Animation>();
    for (const auto& clip : Clips()) clips.AddClip(clip);
    // Index 1 is Idle in the order MakeClips returns.
    clips.clip = Clips()[1];
    clips.wrapMode = WrapMode::Loop;
    parts.model = &model;
    parts.clips = &clips;
    return parts;
}

}  // namespace quarry
