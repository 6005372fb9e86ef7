/*
 * Builds the hunt scene object by object and then has it checked. The order follows the
 * references: the world comes first because waypoints, spawners and firing positions are set on
 * its ground, the manager and touch controls exist before the HUD that links to them, and the
 * rifle rigs follow the HUD because they take its overlays and zoom button. Waypoint groups, level
 * contents and the rigs that were not chosen are left switched off. The problems of the last
 * checked build stay in one static list, which the next checked build replaces.
 */
#include "content/hunt/HuntScene.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "catalog/Campaign.h"
#include "content/hunt/AnimalTemplates.h"
#include "content/hunt/BulletTemplates.h"
#include "content/hunt/HuntHud.h"
#include "content/hunt/HuntLayers.h"
#include "content/art/ModelKit.h"
#include "content/hunt/HuntPlan.h"
#include "content/hunt/HuntWorld.h"
#include "content/hunt/RifleRigs.h"
#include "hunt/DeerSpawning.h"
#include "hunt/GameManager.h"
#include "hunt/GunHanddle.h"
#include "hunt/MaterialScript.h"
#include "hunt/TextTyper.h"
#include "hunt/WaypointGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Statics.h"
#include "platform/minimap/RadarMinimap.h"
#include "platform/touch/TouchRig.h"
#include "platform/prefs/PrefKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace quarry {

namespace {

// The list is created on first use, so it exists for whichever caller comes first, whatever the
// order of static initialisation.
std::vector<std::string>& LastProblems() {
    static std::vector<std::string> problems;
    return problems;
}
// The reset empties the vector instead of replacing it, so a reference handed out by
// HuntSceneProblems stays valid.
QUARRY_SHARED_STATICS(HuntScene, [] { LastProblems().clear(); });

// Pads the number to two digits: "WP" and 3 give "WP03", "Level" and 12 give "Level12". A stem too
// long for the buffer is cut off at 31 characters.
std::string Numbered(const char* stem, int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d", stem, n);
    return buffer;
}

/// The three waypoint groups, each switched off until its level turns it on: a point at
/// the ground's centre and a ring around it.
GameObject& WaypointGroups(const HuntWorld& world) {
    GameObject& parent = CreateGameObject("Waypoints");
    // The groups are created in table order, so a ground's index is also its group's child index.
    // Level plans name their waypoint group by that index, so reordering one side alone breaks the
    // match.
    for (const hunt_plan::Ground& g : hunt_plan::Grounds()) {
        GameObject& group = CreateGameObject(std::string(g.name), &parent.transform());
        group.AddComponent<WaypointGroup>();
        CreateGameObject("WP00", &group.transform()).transform().SetPosition(world.OnGround(g.centre));
        for (int i = 0; i < g.ringPoints; ++i) {
            // With 8 ring points, i = 0 lies along +z from the centre and i = 2, a quarter turn
            // on, along +x. The casts keep i / ringPoints from becoming an integer division.
            float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(g.ringPoints);
            Vector3 at{g.centre.x + std::sin(angle) * g.radius, 0, g.centre.z + std::cos(angle) * g.radius};
            CreateGameObject(Numbered("WP", i + 1), &group.transform()).transform().SetPosition(world.OnGround(at));
        }
        group.SetActive(false);
    }
    return parent;
}

/// Level n's content: one spawner per animal, spread over its ground on a sunflower
/// spiral so no two start on top of each other.
GameObject& LevelContent(Transform& parent, int n, const hunt_plan::Level& level, const AnimalTemplates& animals,
                         const HuntWorld& world) {
    GameObject& content = CreateGameObject(Numbered("Level", n), &parent);
    const hunt_plan::Ground& g = hunt_plan::Grounds()[static_cast<std::size_t>(level.ground)];
    const int total = hunt_plan::AnimalCount(level);
    // k runs on across the herds instead of restarting, so the second herd continues the spiral
    // where the first one ended and spawn numbers stay unique within the level.
    int k = 0;
    for (const hunt_plan::Herd& herd : level.herds)
        for (int i = 0; i < herd.count; ++i, ++k) {
            // The square root spreads the animals evenly by area instead of crowding the centre.
            // With 4 animals on a ground of radius 100, k = 0 lands about 30 from the centre and k
            // = 3 about 80, within the limit of 85.
            float r = g.radius * 0.85f * std::sqrt((static_cast<float>(k) + 0.5f) / static_cast<float>(total));
            // Successive animals are 137.5 degrees apart, the golden angle, and each level turns
            // the whole pattern by another 40 degrees, so neighbouring levels on the same ground
            // start their animals in different places.
            float angle = (static_cast<float>(k) * 137.5f + static_cast<float>(n) * 40.0f) * Mathf::Deg2Rad;
            Vector3 at{g.centre.x + std::sin(angle) * r, 0, g.centre.z + std::cos(angle) * r};
            GameObject& spot = CreateGameObject(Numbered("Spawn", k + 1) + "_" + std::string(herd.species), &content.transform());
            spot.transform().SetPosition(world.OnGround(at) + Vector3(0, 0.05f, 0));
            spot.transform().SetEulerAngles({0, angle * Mathf::Rad2Deg + 90.0f, 0});
            DeerSpawning& spawner = spot.AddComponent<DeerSpawning>();
            spawner.deerInstance = animals.Find(herd.species);
            // The clone's parent is the level content itself, so the animals belong to their
            // level's object.
            spawner.animalSpawner = content.transform();
        }
    content.SetActive(false);
    return content;
}

}  // namespace

void BuildHuntScene() {
    hunt_layers::Configure();
    // The level manager reads these keys the same way; the rig it will pick is the one
    // switched on here, so the other three never run.
    const int rifle = PrefKeys::Sniper.Get();
    // A stored value outside 1 to kRifleCount falls back to rifle 1, which also keeps the
    // rigs[chosen - 1] lookup below in range.
    const int chosen = rifle >= 1 && rifle <= kRifleCount ? rifle : 1;
    const bool tutorialLevel = PrefKeys::StartDeerlevel.Get() == 1;

    auto kit = std::make_shared<ModelKit>();
    HuntWorld world = HuntWorld::Build(kit, PrefKeys::StartDeerlevel.Get());
    GameObject& waypoints = WaypointGroups(world);

    GameObject& managerObject = CreateGameObject("GameManager");
    GameManager& manager = managerObject.AddComponent<GameManager>();
    TextTyper& typer = managerObject.AddComponent<TextTyper>();
    typer.managerScript = manager;

    GameObject& touch = BuildTouchRig();
    // The touch controls come on when the briefing hands over to play.
    if (Canvas* canvas = touch.GetComponent<Canvas>()) canvas->SetEnabled(false);

    HuntHud hud = HuntHud::Build(manager, typer, touch, tutorialLevel);

    BulletTemplates bullets = BulletTemplates::Make(kit);
    // The animal templates are made from the bullet templates, so the bullets have to come first.
    AnimalTemplates animals = AnimalTemplates::Make(kit, bullets);

    RifleHudLinks links;
    links.scopeOverlay = hud.scopeOverlay;
    // The kill shot clears the gameplay vignette off the action camera's view. Not the
    // control group: that holds the countdown, which must run on if the shot misses.
    links.actionCamera = hud.gameplayOverlay;
    links.gameplayGroup = TouchRig::GroupOf(touch);
    links.zoomButton = hud.zoomButton;
    Ref<GameObject> rigs[kRifleCount];
    for (int i = 1; i <= kRifleCount; ++i) {
        GameObject& rig = RifleRigs::Build(i, hunt_plan::Rifles()[static_cast<std::size_t>(i - 1)], kit, bullets, links);
        // Every rig is built, even those that stay off, because the manager holds a reference to
        // each of them.
        rig.SetActive(i == chosen);
        rigs[i - 1] = rig;
    }
    GameObject& active = *rigs[chosen - 1];

    GameObject& levels = CreateGameObject("Levels");
    GameObject& positions = CreateGameObject("FiringPositions");
    for (int n = 1; n <= kLevelCount; ++n) {
        // Level numbers start at 1 and the tables at 0. Content, firing position and countdown are
        // appended together, so entry n - 1 of all three manager lists belongs to level n.
        const hunt_plan::Level& level = hunt_plan::Levels()[static_cast<std::size_t>(n - 1)];
        manager.level.emplace_back(LevelContent(levels.transform(), n, level, animals, world));
        GameObject& spot = CreateGameObject(Numbered("Level", n), &positions.transform());
        spot.transform().SetPosition(world.OnGround(HuntWorld::FiringSpot(level)));
        spot.transform().SetEulerAngles({0, HuntWorld::FiringYaw(level), 0});
        manager.spawnPoint.emplace_back(spot);
        manager.timers.push_back(level.countdown);
    }
    manager.Sniper1 = rigs[0];
    manager.Sniper2 = rigs[1];
    manager.Sniper3 = rigs[2];
    manager.Sniper4 = rigs[3];
    manager.finalSniper = active;
    manager.wayPointsGroupSlection = waypoints;

    hud.minimap->rig = active.transform();
    // Only the chosen rig gets the zoom button's call. It is bound by method name, so renaming
    // ZoomToggle means changing this string too.
    if (GunHanddle* holder = active.GetComponent<GunHanddle>())
        if (Button* zoom = hud.zoomButton->GetComponent<Button>()) zoom->onClick.AddCall(*holder, "ZoomToggle");

    CreateGameObject("ThermalMaterials").AddComponent<MaterialScript>();
}

// This is the live list, not a copy: the next checked build changes what the caller sees, while
// BuildHuntScene alone leaves it as it was.
const std::vector<std::string>& HuntSceneProblems() { return LastProblems(); }

void BuildAndCheckHuntScene() {
    BuildHuntScene();
    // Assigning replaces the earlier result, so problems do not pile up when the scene is built
    // again.
    LastProblems() = ValidateHuntScene();
    for (const std::string& problem : LastProblems()) Debug::LogError("hunt scene: " + problem);
}

}  // namespace quarry
