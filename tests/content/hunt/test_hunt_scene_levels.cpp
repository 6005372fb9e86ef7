// The twelve levels of the hunt scene: each level's content spawns the animals of its plan
// on its ground, in range of its firing position, and every firing position sees its
// whole ground.
#include <algorithm>
#include <map>
#include <string>

#include "catalog/Campaign.h"
#include "content/hunt/HuntLayers.h"
#include "content/hunt/HuntPlan.h"
#include "content/hunt/RifleRigs.h"
#include "hunt/DeerMovement.h"
#include "hunt/WaypointGroup.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/terrain/Terrain.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

// Compares the running scene with the hunt_plan tables: what spawns in each level, what each
// firing position can see, and where animals wander over time. Levels count from 1 and the tables
// from 0, hence the n - 1 throughout. A level's plan names its ground by index, and that index
// also picks the waypoint group. Distances here use x and z only, so slopes and eye height do not
// change a range.
float GroundDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(HuntSceneTest, EveryLevelSpawnsItsAnimalsOnItsGroundInRange) {
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(Concat("level ", n));
        // GameManager::deers is static, so each level starts from reset shared state as well as a
        // new scene.
        restart();
        ASSERT_TRUE(load(n));
        const hunt_plan::Level& plan = hunt_plan::Levels()[static_cast<std::size_t>(n - 1)];
        const hunt_plan::Ground& ground = hunt_plan::Grounds()[static_cast<std::size_t>(plan.ground)];
        frames(70);  // the level is activated 1 s after the scene is created

        std::map<std::string, int> expected, spawned;
        // Counts are added up because a level may list the same species in more than one herd:
        // herds of 2 and 3 make one entry of 5. Instantiated objects carry the "(Clone)" suffix,
        // so the key does too.
        for (const hunt_plan::Herd& h : plan.herds) expected[std::string(h.species) + "(Clone)"] += h.count;
        for (const Ref<GameObject>& animal : manager().cameraObjects) {
            ASSERT_TRUE(animal);
            ++spawned[animal->name];
            EXPECT_EQ(animal->transform().parent(), nullptr) << "a clone is a root of its own, as the scoring needs";
            Vector3 at = animal->transform().position();
            EXPECT_LT(GroundDistance(at, ground.centre), ground.radius + 3) << animal->name;
            float range = GroundDistance(at, manager().finalSniper->transform().position());
            EXPECT_GT(range, 40) << animal->name;
            EXPECT_LT(range, 120) << animal->name;
            // SampleHeight is measured from the terrain's own base, so the terrain's y is added to
            // get a world height: a sample of 5 on a terrain at -2 gives 3.
            float floor = FindObjectOfType<Terrain>()->SampleHeight(at) + FindObjectOfType<Terrain>()->GetPosition().y;
            EXPECT_NEAR(at.y, floor, 0.2f) << animal->name << " stands on the ground";
        }
        // Comparing whole maps also catches a species that the plan does not list, not just wrong
        // counts.
        EXPECT_EQ(spawned, expected);
        EXPECT_EQ(GameManager::deers, hunt_plan::AnimalCount(plan));
        // The counter must match the animals really present, since play counts it down as they
        // fall.
        EXPECT_EQ(static_cast<int>(FindObjectsOfType<DeerMovement>().size()), GameManager::deers);
        // Only the level's own waypoint group is on, and the animals roam it.
        WaypointGroup* group = FindObjectOfType<WaypointGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->gameObject().name, ground.name);
        EXPECT_EQ(FindObjectsOfType<WaypointGroup>().size(), 1u);
    }
}

// One load covers all twelve levels, because firing positions, waypoints and spawn spots can be
// read while their level is switched off.
TEST_F(HuntSceneTest, EveryFiringPositionSeesItsWholeGround) {
    ASSERT_TRUE(load(1));
    frames(2);  // colliders join the physics world
    GameManager& m = manager();
    GameObject* groups = m.wayPointsGroupSlection.get();
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE(Concat("level ", n));
        const hunt_plan::Level& plan = hunt_plan::Levels()[static_cast<std::size_t>(n - 1)];
        Vector3 eye = m.spawnPoint[static_cast<std::size_t>(n - 1)]->transform().position() + Vector3(0, RifleRigs::kEyeHeight, 0);
        std::vector<Vector3> targets;
        // Both the points the animals roam between and the spots under the level's own object must
        // be visible.
        for (Transform* wp : groups->transform().GetChild(plan.ground)->children()) targets.push_back(wp->position());
        for (Transform* spot : m.level[static_cast<std::size_t>(n - 1)]->transform().children()) targets.push_back(spot->position());
        for (Vector3 target : targets) {
            // What a rifle aims at: a low animal's body, half a metre above the ground.
            Vector3 aim = target + Vector3(0, 0.5f, 0);
            RaycastHit hit;
            // Only layers in the aim mask can block the line, and trigger colliders are ignored.
            bool blocked = Physics::Linecast(eye, aim, hit, hunt_layers::kAimMask, QueryTriggerInteraction::Ignore);
            EXPECT_FALSE(blocked) << "from " << eye.x << "," << eye.z << " to " << aim.x << "," << aim.z << " blocked by "
                                  << (blocked ? hit.collider->gameObject().name : "");
            float range = GroundDistance(eye, target);
            EXPECT_GT(range, 40);
            EXPECT_LT(range, 120);
        }
    }
}

TEST_F(HuntSceneTest, AnimalsRoamTheirGroundOnItsSurface) {
    ASSERT_TRUE(load(12));
    // Level 12 is checked against ground 2, so this index has to change if the plan moves that
    // level.
    const hunt_plan::Ground& ground = hunt_plan::Grounds()[2];
    Terrain* terrain = nullptr;
    // Twenty rounds of 60 frames; the first look comes after one second, although it is labelled
    // 0.
    for (int second = 0; second < 20; ++second) {
        frames(60);
        terrain = FindObjectOfType<Terrain>();
        for (DeerMovement* animal : FindObjectsOfType<DeerMovement>()) {
            Vector3 at = animal->transform().position();
            float floor = terrain->SampleHeight(at) + terrain->GetPosition().y;
            // The limits are wider than at spawning, 0.3 against 0.2 in height and 8 against 3
            // beyond the radius, as the animals are now on the move.
            ASSERT_NEAR(at.y, floor, 0.3f) << animal->gameObject().name << " after " << second << " s";
            ASSERT_LT(GroundDistance(at, ground.centre), ground.radius + 8) << animal->gameObject().name << " after " << second << " s";
        }
    }
    // Nothing was shot, so the full count must remain. It also shows that the level did spawn its
    // animals.
    EXPECT_EQ(GameManager::deers, 12);
}

}  // namespace
}  // namespace quarry
