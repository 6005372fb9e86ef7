// The level manager: the level plan, the rifle rig, the delayed activation that spawns and
// counts the animals, the HUD counter texts, the spawners and the thermal toggle.
#include <gtest/gtest.h>

#include <array>

#include "catalog/Campaign.h"
#include "hunt/DeerSpawning.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ColorCurvesEffect.h"
#include "tests/hunt/AnimalScene.h"

namespace quarry {
namespace {

using testing::AnimalScene;

// Builds a reduced hunt scene in code and checks what the level manager sets up at creation and
// what it does about a second later. The stored rifle and level select a rig, a firing position, a
// countdown, a waypoint group and a briefing text at once; the level's content, and with it the
// animals and their count, follows after the delay. Level numbers start at 1 while the lists start
// at 0, so level n uses entry n - 1. The animal count, time left and activation flag are static,
// so some tests plant old values in them to see whether they are replaced or kept.
constexpr int kLevels = 12;

// Each index gives a different place, angle and time, so picking a neighbouring entry is noticed.
// Level 3 uses index 2: position (20, 2, -30), 40 degrees, 70 seconds. No position is the origin,
// where the rigs that were not chosen remain.
Vector3 firingPosition(int i) { return {10.0f * static_cast<float>(i), 2, -30}; }
Quaternion firingRotation(int i) { return Quaternion::Euler(0, 20.0f * static_cast<float>(i), 0); }
float countdown(int i) { return 60.0f + 5.0f * static_cast<float>(i); }

// Holds references to the rigs, level contents and briefing of the latest scene, so tests can
// compare the manager's choices with the very objects that were built.
class LevelManagerTest : public AnimalScene {
protected:
    /// The hunt scene in small: four rigs (and the scene's own default), three waypoint
    /// groups, twelve level contents with `spawners[i]` animal spawners each, firing
    /// positions, countdowns, the HUD labels and the manager with its briefing beside it.
    GameManager& scene(int rifle, int level, std::array<int, kLevels> spawners = {1, 2, 3, 4, 5, 6, 1, 1, 1, 1, 1, 1}) {
        // Written before the build because the manager has already acted on both values by the
        // time scene() returns.
        Prefs::SetInt("Sniper", rifle);
        Prefs::SetInt("StartDeerlevel", level);
        GameManager* manager = nullptr;
        engine->Build([&] {
            // One rig more than there are rifles: indices 0 to 3 belong to rifles 1 to 4, and
            // index 4 is the default for any other stored value.
            for (int i = 1; i <= kRifleCount + 1; ++i) rigs.push_back(rig(i <= kRifleCount ? "Sniper" + std::to_string(i) : "SceneRig"));

            GameObject& groups = CreateGameObject("WaypointGroups");
            for (int g = 0; g < 3; ++g) {
                GameObject& group = CreateGameObject("Group" + std::to_string(g), &groups.transform());
                CreateGameObject("wp", &group.transform()).transform().SetPosition({0, 0, 20.0f + g});
                group.AddComponent<WaypointGroup>();
                // All groups start inactive, so an active one afterwards is the manager's choice.
                group.SetActive(false);
            }

            // The order of the children matters: the spawner test looks up the briefing camera as
            // child 2, after the model and the zones. The camera is off here, so an active one in
            // a clone was switched on after cloning.
            auto deer = MakeTemplate("Dear", [](GameObject& root) {
                BuildAnimal(root, false);  // child 0: the model
                CreateGameObject("zones", &root.transform());
                CreateGameObject("BriefingCamera", &root.transform()).SetActive(false);
            });
            for (int i = 0; i < kLevels; ++i) {
                GameObject& content = CreateGameObject("Level" + std::to_string(i + 1));
                for (int s = 0; s < spawners[static_cast<std::size_t>(i)]; ++s) {
                    GameObject& spot = CreateGameObject("Spawn" + std::to_string(s), &content.transform());
                    spot.transform().SetPosition({3.0f * static_cast<float>(s), 0, 10});
                    auto& spawn = spot.AddComponent<DeerSpawning>();
                    spawn.deerInstance = deer;
                    spawn.animalSpawner = content.transform();
                }
                // The spawners sit on children of this object, so they stay idle until the manager
                // activates the level. Otherwise every level's animals would be in the world at
                // once.
                content.SetActive(false);
                levels.emplace_back(content);
            }

            GameObject& hud = CreateGameObject("HUD");
            auto label = [&](const char* name) -> Text& { return CreateGameObject(name, &hud.transform()).AddComponent<Text>(); };
            Text& remaining = label("Remaining");
            // Starts disabled so that a test can see the manager turn it on once the animals are
            // counted.
            remaining.SetEnabled(false);

            GameObject& go = CreateGameObject("GameManager");
            manager = &go.AddComponent<GameManager>();
            typer = go.AddComponent<TextTyper>();
            // Positions and countdowns are filled in step with the level list, since one index is
            // used for all three.
            for (int i = 0; i < kLevels; ++i) {
                GameObject& spot = CreateGameObject("Firing" + std::to_string(i));
                spot.transform().SetPosition(firingPosition(i));
                spot.transform().SetRotation(firingRotation(i));
                manager->spawnPoint.emplace_back(spot);
                manager->timers.push_back(countdown(i));
            }
            manager->level = levels;
            manager->Sniper1 = rigs[0];
            manager->Sniper2 = rigs[1];
            manager->Sniper3 = rigs[2];
            manager->Sniper4 = rigs[3];
            // Stays in place when the stored rifle is not 1 to 4; otherwise the chosen rig
            // replaces it.
            manager->finalSniper = rigs[4];
            manager->remainingDeers = remaining;
            manager->pausescreentext = label("Pause");
            manager->gameovertext = label("GameOver");
            manager->gamecompletetext = label("Complete");
            manager->wayPointsGroupSlection = groups;
        });
        return *manager;
    }

    /// A rifle rig: holder with one gun, camera holder at child 2 whose child 0 is the scope
    /// camera with its colour curves and whose child 2 carries the gun.
    GameObject& rig(const std::string& name) {
        // Children are found by index, so the two empty objects are there to push the camera
        // holder to place 2. Within the holder, the scope camera must come first and the gun
        // third.
        GameObject& root = CreateGameObject(name);
        auto& holder = root.AddComponent<GunHanddle>();
        CreateGameObject("Body", &root.transform());
        CreateGameObject("Controller", &root.transform());
        GameObject& cameras = CreateGameObject("CameraHolder", &root.transform());
        CreateGameObject("ScopeCamera", &cameras.transform()).AddComponent<ColorCurvesEffect>().SetEnabled(false);
        CreateGameObject("RifleCamera", &cameras.transform());
        GameObject& gun = CreateGameObject("Gun", &cameras.transform());
        holder.Guns.emplace_back(gun.AddComponent<Gun>());
        return root;
    }

    static GameObject& gunOf(GameObject& rig) { return rig.GetComponent<GunHanddle>()->Guns[0]->gameObject(); }
    // Follows the same path of child 2, then child 0, and dereferences without checking, so a
    // change to the order in rig() has to be repeated here.
    static ColorCurvesEffect& thermalOf(GameObject& rig) {
        return *rig.transform().GetChild(2)->GetChild(0)->gameObject().GetComponent<ColorCurvesEffect>();
    }
    // Returns the state of all children in order, so comparing the whole list also catches a group
    // that was switched on in addition to the right one.
    static std::vector<bool> activeChildren(const Ref<GameObject>& parent) {
        std::vector<bool> out;
        for (Transform* t : parent->transform().children()) out.push_back(t->gameObject().activeSelf());
        return out;
    }
    std::vector<bool> activeLevels() const {
        std::vector<bool> out;
        for (const Ref<GameObject>& l : levels) out.push_back(l->activeSelf());
        return out;
    }

    // scene() appends to both lists. A test that builds several scenes must clear them first, or
    // index 0 would still refer to a rig of the earlier scene.
    std::vector<Ref<GameObject>> rigs, levels;
    Ref<TextTyper> typer;
};

TEST_F(LevelManagerTest, EachLevelPlaysItsRowOfThePlan) {
    struct Row {
        const char* text;
        int group;
    };
    // The group does not simply follow the level number: levels 1, 3, 4 and 5 use group 0, levels
    // 2, 6, 7 and 8 use group 1, and levels 9 to 12 use group 2.
    const Row plan[kLevels] = {
        {"Hunt Down Deer within Time to Complete The Level.", 0},
        {"Hunt Down Two Deers within Time to Complete The Level.", 1},
        {"Hunt Down Two Deers within Time to Complete The Level.", 0},
        {"Hunt Down Four Deers within Time to Complete The Level.", 0},
        {"Hunt Down Five Cape Buffalos within Time to Complete The Level.", 0},
        {"Hunt Down Six Rhinoceros within Time to Complete The Level.", 1},
        {"There are Bunch of Animals there, Hunt Them All within Time to Complete The Level.", 1},
        {"Hunt Down all Animals within Time, that are showing on your Map.", 1},
        {"Hunt Down all Animals from the jungle within Time to Complete.", 2},
        {"There Are Plenty Of animals There, Hunt Them All Within Time To Complete.", 2},
        {"Hunt Down all Animals In Specified Time to Complete The Level.", 2},
        {"Hunt Down all Animals within Time that are showing on your Map.", 2},
    };
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        const Row& row = plan[n - 1];
        restart();
        rigs.clear();
        levels.clear();
        GameManager& manager = scene(1, n);

        // The checks down to the rig's rotation run before any frame, so this part of the setup
        // must not depend on the delay.
        EXPECT_EQ(manager.n, n);
        EXPECT_EQ(typer->message, row.text);
        std::vector<bool> groups(3, false);
        groups[static_cast<std::size_t>(row.group)] = true;
        EXPECT_EQ(activeChildren(manager.wayPointsGroupSlection), groups);
        EXPECT_EQ(Timer::timeLeft, countdown(n - 1));
        Transform& rig = rigs[0]->transform();
        EXPECT_EQ(rig.position(), firingPosition(n - 1));
        EXPECT_LT(Quaternion::Angle(rig.rotation(), firingRotation(n - 1)), 0.01f);

        // At 60 frames a second, 50 frames are 0.83 s and 62 are 1.03 s, so the activation has to
        // fall between the two checks.
        frames(50);
        EXPECT_EQ(activeLevels(), std::vector<bool>(kLevels, false)) << "content waits a second";
        frames(12);
        std::vector<bool> expected(kLevels, false);
        expected[static_cast<std::size_t>(n - 1)] = true;
        EXPECT_EQ(activeLevels(), expected);
        EXPECT_TRUE(GameManager::levelsActivated);
    }
}

TEST_F(LevelManagerTest, TheStoredRifleChoosesTheRigAndItsGunStaysOffThroughTheBriefing) {
    struct Case {
        int rifle;
        int rig;  // index into rigs; 4 = the scene's own default
    };
    // Values 1 to 4 map to rigs 0 to 3, while 0, 5 and -1 all fall back to the default rig. The
    // stored number itself is kept unchanged in fSniper.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{0, 4}, Case{5, 4}, Case{-1, 4}}) {
        SCOPED_TRACE(c.rifle);
        restart();
        rigs.clear();
        levels.clear();
        GameManager& manager = scene(c.rifle, 3);
        GameObject& chosen = *rigs[static_cast<std::size_t>(c.rig)];
        EXPECT_EQ(manager.fSniper, c.rifle);
        EXPECT_EQ(manager.finalSniper.get(), &chosen);
        EXPECT_EQ(typer->SelectedGun.get(), &chosen);
        EXPECT_EQ(chosen.transform().position(), firingPosition(2));
        for (std::size_t i = 0; i < rigs.size(); ++i) {
            if (i == static_cast<std::size_t>(c.rig)) continue;
            EXPECT_EQ(rigs[i]->transform().position(), Vector3::zero()) << "only the chosen rig moves";
            EXPECT_TRUE(gunOf(*rigs[i]).activeSelf()) << "other rigs keep their gun";
        }
        EXPECT_FALSE(gunOf(chosen).activeSelf());
        gunOf(chosen).SetActive(true);  // as the rig's own start-up may do
        // Four frames are 0.067 s and eight are 0.133 s, so the second switch-off at 0.1 s falls
        // between the two checks.
        frames(4);
        EXPECT_TRUE(gunOf(chosen).activeSelf());
        frames(4);
        EXPECT_FALSE(gunOf(chosen).activeSelf()) << "switched off again 0.1 s after creation";
    }
}

TEST_F(LevelManagerTest, ALevelOutsideThePlanSetsNothingUpAndKeepsTheOldCount) {
    for (int n : {0, 13, -2}) {
        SCOPED_TRACE(n);
        restart();
        rigs.clear();
        levels.clear();
        // Planted after restart() and before the build, so finding 7 and 99 again shows that the
        // manager wrote neither value.
        GameManager::deers = 7;  // left over from the previous hunt
        Timer::timeLeft = 99;
        GameManager& manager = scene(2, n);
        EXPECT_EQ(typer->message, "");
        EXPECT_EQ(activeChildren(manager.wayPointsGroupSlection), std::vector<bool>(3, false));
        EXPECT_EQ(Timer::timeLeft, 99.0f);
        EXPECT_EQ(rigs[1]->transform().position(), Vector3::zero());
        EXPECT_EQ(typer->SelectedGun.get(), rigs[1].get()) << "the rig is still handed to the briefing";
        // Two seconds, twice the normal delay, so an activation that was merely late would still
        // be noticed.
        frames(120);
        EXPECT_EQ(activeLevels(), std::vector<bool>(kLevels, false));
        EXPECT_EQ(GameManager::deers, 7);
        EXPECT_FALSE(GameManager::levelsActivated);
        EXPECT_EQ(manager.startdeerscounr, 0);
    }
}

TEST_F(LevelManagerTest, ActivationCountsTheSpawnedAnimalsAndTheHudTextsFollowTheCount) {
    LogCapture log;
    // Level 5 gets five spawners and the others three, so 5 can only be its own count; if all
    // levels were active, the total would be 11 * 3 + 5 = 38.
    GameManager& manager = scene(1, 5, {3, 3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3});
    frames(30);
    EXPECT_FALSE(manager.remainingDeers->enabled());
    EXPECT_EQ(manager.remainingDeers->text, "");
    EXPECT_FALSE(GameManager::levelsActivated);

    frames(32);
    EXPECT_EQ(GameManager::deers, 5) << "only the activated level's animals";
    EXPECT_EQ(manager.startdeerscounr, 5);
    EXPECT_TRUE(GameManager::levelsActivated);
    EXPECT_EQ(log.count("GAME MANAGER DEER : 5"), 1);
    // The texts are read one frame after the count is known, which gives the manager a frame to
    // copy it into the labels.
    frames(1);
    EXPECT_TRUE(manager.remainingDeers->enabled());
    EXPECT_EQ(manager.remainingDeers->text, "5");
    EXPECT_EQ(manager.pausescreentext->text, "Hunt Down No Of Animals  5");
    EXPECT_EQ(manager.gameovertext->text, "Remaining No Of Animals  5");
    EXPECT_EQ(manager.gamecompletetext->text, "Hunt Down Total Animals  5");

    GameManager::deers = 2;  // three kills later
    frames(1);
    EXPECT_EQ(manager.remainingDeers->text, "2");
    EXPECT_EQ(manager.pausescreentext->text, "Hunt Down No Of Animals  2");
    EXPECT_EQ(manager.gameovertext->text, "Remaining No Of Animals  2");
    // This label uses the number counted at activation, while the other three follow the animals
    // still alive. After three of five kills it still says 5.
    EXPECT_EQ(manager.gamecompletetext->text, "Hunt Down Total Animals  5") << "keeps the number counted";
}

TEST_F(LevelManagerTest, ALevelWithoutAnimalsCountsZero) {
    // The old 4 must become 0 here. An empty level inside the plan is still activated and counted,
    // unlike a level outside the plan, which leaves the old count alone.
    GameManager::deers = 4;
    scene(1, 2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    frames(62);
    EXPECT_EQ(GameManager::deers, 0);
    EXPECT_TRUE(GameManager::levelsActivated);
}

TEST_F(LevelManagerTest, SpawnersCloneTheirAnimalIntoTheWorldAndTheFirstOneShowsTheBriefingCamera) {
    GameManager& manager = scene(1, 6);
    frames(62);
    // The list is expected in spawner order: entry i is compared with x = 3 * i below, and entry 0
    // is the one whose briefing camera is on.
    ASSERT_EQ(manager.cameraObjects.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        GameObject& animal = *manager.cameraObjects[i];
        EXPECT_EQ(animal.name, "Dear(Clone)");
        EXPECT_EQ(animal.transform().parent(), nullptr) << "a root of its own";
        // Cloned at its spawner (it has had a frame or two to start wandering since).
        EXPECT_LT(Vector3::Distance(animal.transform().position(), {3.0f * static_cast<float>(i), 0, 10}), 0.3f);
        EXPECT_EQ(animal.transform().GetChild(2)->gameObject().activeSelf(), i == 0) << "briefing camera";
    }
    EXPECT_TRUE(manager.cutSceneCamera);
}

TEST_F(LevelManagerTest, TheThermalToggleSwitchesTheScopeCurvesOfTheChosenRig) {
    GameManager& manager = scene(2, 1);
    // The flag is the opposite of the effect's state: true means the curves are off and the next
    // call turns them on. Three calls therefore give on, off, on.
    EXPECT_TRUE(manager.infraCheck);
    ColorCurvesEffect& thermal = thermalOf(*rigs[1]);
    for (bool on : {true, false, true}) {
        manager.InfraredFunc();
        EXPECT_EQ(thermal.enabled(), on);
        EXPECT_EQ(manager.infraCheck, !on);
    }
    // Rifle 2 selects rig 1, so the first rig's curves must still be off after all the toggling.
    EXPECT_FALSE(thermalOf(*rigs[0]).enabled());
}

}  // namespace
}  // namespace quarry
