/*
 * Assembles the shooting range, either as a checklist course or as the setting for a fight. Both
 * entry points run the same BuildRange, which sets up layers, then templates, static blocks,
 * props, the player and the HUD, each step using objects made by earlier ones. RangeCourse is the
 * meeting point: it collects references to the props, the player's parts and the goal measurements
 * before the HUD is built from it. The fight variant then switches the course off and supplies its
 * own end panels.
 */
#include "content/range/RangeScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/Scenes.h"
#include "content/art/ModelKit.h"
#include "content/fight/RangeFightScene.h"
#include "content/range/ArsenalDrill.h"
#include "content/range/RangeCourse.h"
#include "content/range/RangeHud.h"
#include "content/range/RangePlan.h"
#include "content/range/RangePlayer.h"
#include "content/range/RangeProps.h"
#include "infantry/Ladder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"

namespace quarry {
namespace {

using Shape = ModelKit::Shape;
using namespace range_plan;

void ConfigureLayers() {
    LayerMask::SetLayerName(kPlayerLayer, "Player");
    LayerMask::SetLayerName(kWeaponLayer, "Weapons");
    LayerMask::SetLayerName(kProjectileLayer, "Projectile");
    // Cases and grenades fly through the player; the weapons' models touch nothing.
    Physics::IgnoreLayerCollision(kProjectileLayer, kPlayerLayer, true);
    // Covers all 32 layers, including the weapon layer itself, so weapon models do not collide
    // with one another either.
    for (int other = 0; other < 32; ++other) Physics::IgnoreLayerCollision(kWeaponLayer, other, true);
}

// The object stays unscaled and the visible box is a child, so the collider takes the block's size
// directly. The tag names the surface, which is what the impact marks are sorted by.
GameObject& Solid(ModelKit& kit, Transform& parent, const Block& b) {
    GameObject& go = CreateGameObject(std::string(b.name), &parent);
    go.tag = std::string(b.tag);
    go.transform().SetPosition(b.centre);
    kit.Part(go.transform(), "Surface", Shape::Box, {}, b.size, kit.Solid(b.color));
    go.AddComponent<BoxCollider>().SetSize(b.size);
    return go;
}

/// The ladder on the platform's west face: rails and rungs, and its trigger volume.
void BuildLadder(ModelKit& kit, Transform& parent) {
    GameObject& ladder = CreateGameObject("Ladder", &parent);
    ladder.tag = "metal";
    std::shared_ptr<Material> steel = kit.Solid(Color(0.55f, 0.57f, 0.6f));
    // Rail centres stand 0.08 out from the west face; being 0.06 thick, the rails leave a gap of
    // 0.05 to the wall.
    const float x = kPlatformCentre.x - kPlatformSize.x * 0.5f - 0.08f;
    // The rails run one unit past the platform's top; centred at half this height, they start at
    // ground level.
    const float height = kPlatformTop + 1;
    for (float dz : {-0.35f, 0.35f})
        kit.Part(ladder.transform(), "Rail", Shape::Box, {x, height * 0.5f, kLadderFoot.z + dz}, {0.06f, height, 0.06f},
                 steel);
    // Rungs are turned to lie along z; their 0.7 length spans exactly the distance between the
    // rail centres at -0.35 and 0.35.
    for (float y = 0.3f; y < height; y += 0.35f)
        kit.Part(ladder.transform(), "Rung", Shape::Cylinder, {x, y, kLadderFoot.z}, {0.04f, 0.7f, 0.04f}, steel,
                 {90, 0, 0});

    GameObject& volume = CreateGameObject("LadderVolume", &parent);
    volume.layer = kIgnoreRaysLayer;
    // Placed before its children are added: the foot and top get world positions, and moving the
    // volume afterwards would drag them along.
    volume.transform().SetPosition(kLadderVolumeCentre);
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    box.SetSize(kLadderVolumeSize);
    // A trigger reports the climber without blocking, so the player can step into the volume.
    box.SetIsTrigger(true);
    Ladder& l = volume.AddComponent<Ladder>();
    GameObject& foot = CreateGameObject("LadderBottom", &volume.transform());
    foot.transform().SetPosition(kLadderFoot);
    GameObject& top = CreateGameObject("LadderTop", &volume.transform());
    top.transform().SetPosition(kLadderTop);
    l.ladderBottom = foot;
    l.ladderTop = top;
}

void BuildRange(bool fight) {
    ConfigureLayers();
    // Shared ownership is needed because the templates' closures hold the kit beyond the end of
    // this function.
    auto kit = std::make_shared<ModelKit>();
    const RangeTemplates templates = RangeTemplates::Make(kit);

    GameObject& sun = CreateGameObject("Sun");
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.1f;
    light.color = Color(1.0f, 0.96f, 0.9f);
    sun.transform().SetEulerAngles({50, -40, 0});

    GameObject& range = CreateGameObject("Range");
    for (const Block& b : Blocks()) Solid(*kit, range.transform(), b);
    BuildLadder(*kit, range.transform());

    GameObject& surfaces = CreateGameObject("Surfaces");
    for (const Block& b : SurfacePanels()) Solid(*kit, surfaces.transform(), b);

    RangeCourse* course = nullptr;
    GameObject& props = CreateGameObject("Props");
    GameObject& courseObject = CreateGameObject("Course");
    // Created before the props, so that the loops below can register each crate and barrel as it
    // is built. Targets are not registered with it.
    course = &courseObject.AddComponent<RangeCourse>();
    int n = 0;
    for (Vector3 at : LooseCrates()) course->looseCrates.emplace_back(range_props::LooseCrate(*kit, props.transform(), at, ++n));
    // The counter restarts for each kind, so names begin at 1: Crate1, Barrel1, Target1.
    n = 0;
    for (Vector3 at : Crates()) course->crates.emplace_back(range_props::Crate(*kit, props.transform(), at, ++n, templates));
    n = 0;
    for (Vector3 at : Barrels()) course->barrels.emplace_back(range_props::Barrel(*kit, props.transform(), at, ++n, templates));
    GameObject& targets = CreateGameObject("Targets");
    n = 0;
    for (Vector3 at : Targets()) range_props::Target(*kit, targets.transform(), at, ++n);

    RangePlayer player = RangePlayer::Build(kit, templates);
    course->player = player.controller;
    course->selector = player.selector;
    course->rifle = player.rifle;
    course->knife = player.knifeObject;
    ArsenalDrill& arsenal = courseObject.AddComponent<ArsenalDrill>();
    arsenal.selector = player.selector;
    course->arsenal = arsenal;
    course->beamCentre = kBeamCentre;
    course->beamSize = kBeamSize;
    course->platformTop = kPlatformTop;
    course->rangeScene = scenes::kRange.buildIndex;
    course->menuScene = scenes::kMenu.buildIndex;
    // Needs the finished player and the course, so it comes after both are wired.
    RangeHud hud = RangeHud::Build(player, *course);
    std::vector<Ref<GameObject>> endPanels = {hud.completePanel};
    if (fight) {
        // The fight keeps the range and its player; the checklist gives way to the fight's own end.
        course->SetEnabled(false);
        hud.completePanel->SetActive(false);
        // Find gives null if the HUD has no such child, and the step is then skipped.
        if (Transform* list = hud.canvas->transform().Find("Checklist")) list->gameObject().SetActive(false);
        // Replaces the list instead of extending it, so the pause set-up receives the panels the
        // fight returns.
        endPanels = fight::BuildRangeFight(kit, player, hud);
    }
    // Last, so the pause panel lies over the fight's fade and panels.
    RangeHud::AddPause(hud, player, std::move(endPanels), scenes::kMenu.buildIndex);
}

}  // namespace

void BuildRangeScene() { BuildRange(false); }
void BuildRangeFightScene() { BuildRange(true); }

}  // namespace quarry
