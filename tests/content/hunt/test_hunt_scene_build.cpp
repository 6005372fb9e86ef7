// The hunt scene as built: no validation problems, the validation naming what a broken
// scene lacks, the rig layout the hunt relies on, the animal templates' zones and
// carcasses, and the chosen rifle at its level's firing position.
#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "content/hunt/HuntPlan.h"
#include "hunt/DamageManager.h"
#include "hunt/DeerMovement.h"
#include "hunt/DeerSpawning.h"
#include "hunt/DestroyRagdollAfter.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/Hit_Body.h"
#include "hunt/SceneFadeInOut.h"
#include "hunt/TextTyper.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/ui/Image.h"
#include "tests/content/hunt/test_hunt_scene_fixture.h"

namespace quarry {
namespace {

using testing::HuntSceneTest;

// Loads the hunt scene through the fixture's load(), which stores a level and a rifle, then reads
// the object tree from GameManager down. Objects are reached by child index, so the order of
// children is itself under test. Contains and Child serve the checks: the first wants one line
// that holds every given part, the second passes null along. A problem list comes either from the
// load itself or, once a fault has been put in, from a new validation run.
bool Contains(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        // The parts may stand in any order but must share one line: {"level 5", "countdown"} is
        // not met by two lines that hold one part each.
        return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return line.find(p) != std::string::npos; });
    });
}

// A null parent gives null back, so calls can be nested, as in Child(Child(rig, 2), 0), and the
// result checked once at the end.
GameObject* Child(GameObject* go, int i) {
    Transform* t = go ? go->transform().GetChild(i) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

TEST_F(HuntSceneTest, BuildsWithoutValidationProblemsOrErrors) {
    EXPECT_TRUE(ValidateHuntPlan().empty());
    // The capture has to exist before the load, or errors logged while the scene is being built
    // would be missed.
    LogCapture log;
    ASSERT_TRUE(load(1));
    // One failure per problem, so a single run lists them all instead of stopping at the first.
    for (const std::string& problem : HuntSceneProblems()) ADD_FAILURE() << problem;
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("error:"), std::string::npos) << line;
    EXPECT_EQ(SceneManager::GetActiveScene().name, "_Gameplay");
}

TEST_F(HuntSceneTest, ValidationNamesWhatABrokenSceneLacks) {
    // One way to break a good scene: breakIt changes the loaded scene, and expected holds the
    // fragments that a single problem line must contain together.
    struct Fault {
        const char* what;
        std::function<void(GameManager&)> breakIt;
        std::vector<std::string> expected;
    };
    // Arrays count from 0 and the messages from 1, so level[2] is reported as "level 3", timers[4]
    // as "level 5", and level[5] lies under Levels/Level06.
    const std::vector<Fault> faults = {
        {"a level without spawners", [](GameManager& m) { m.level[2] = CreateGameObject("EmptyLevel"); m.level[2]->SetActive(false); },
         {"level 3", "'EmptyLevel'", "no animal spawners"}},
        {"a rifle without bullets", [](GameManager& m) { Child(Child(m.Sniper2.get(), 2), 2)->GetComponent<Gun>()->Bullets.reset(); },
         {"'Sniper2'", "Bullets"}},
        {"an animal without zones",
         [](GameManager& m) {
             // The search passes true because the levels are switched on only about a second after
             // the scene is created. The replacement template has nothing but a DeerMovement, so
             // no collider in it can carry a zone tag.
             m.level[0]->GetComponentsInChildren<DeerSpawning>(true)[0]->deerInstance =
                 MakeTemplate("Dear", [](GameObject& root) { root.AddComponent<DeerMovement>(); });
         },
         {"animal template 'Dear'", "no hit zone tagged \"head\""}},
        {"a spawner without a template",
         [](GameManager& m) { m.level[5]->GetComponentsInChildren<DeerSpawning>(true)[1]->deerInstance.reset(); },
         {"spawner 'Levels/Level06/", "no animal template"}},
        {"a briefing label that is not empty", [](GameManager& m) { m.GetComponent<TextTyper>()->textComp->text = "x"; },
         {"TextTyper.textComp", "start empty"}},
        {"a fade that catches touches",
         [](GameManager&) { FindObjectOfType<SceneFadeInOut>()->GetComponent<Image>()->raycastTarget = true; },
         {"fade overlay 'HUD/Fade'", "raycastTarget"}},
        {"a countdown of zero", [](GameManager& m) { m.timers[4] = 0; }, {"level 5", "countdown"}},
        {"a missing rig", [](GameManager& m) { m.Sniper4.reset(); }, {"GameManager.Sniper4"}},
    };
    for (const Fault& fault : faults) {
        // Each fault gets a fresh engine and scene; otherwise earlier faults would still be there
        // and could produce the expected line themselves.
        restart();
        ASSERT_TRUE(load(2));
        // The untouched scene must report nothing, so whatever is found below comes from this
        // fault alone.
        ASSERT_TRUE(HuntSceneProblems().empty()) << fault.what;
        engine->Build([&] { fault.breakIt(*FindObjectOfType<GameManager>()); });
        // The list read above dates from before the fault, so the changed scene has to be
        // validated again.
        std::vector<std::string> problems = ValidateHuntScene();
        EXPECT_TRUE(Contains(problems, fault.expected)) << fault.what << ": got " << problems.size() << " lines, first "
                                                        << (problems.empty() ? "" : problems.front());
    }
}

// Rifle 2 is stored before the load, so Sniper2 is the one rig that may be active. The other three
// are still inspected, through the references GameManager keeps.
TEST_F(HuntSceneTest, RigsKeepTheLayoutTheHuntReliesOnWithDistinctTuning) {
    ASSERT_TRUE(load(1, 2));
    GameManager& m = *FindObjectOfType<GameManager>();
    // Equal tunings collapse into one entry, so a size of 4 proves that every pair of rifles
    // differs in at least one of the five values; sharing, say, a clip size is allowed.
    std::set<std::tuple<std::vector<float>, int, int, float, float>> tunings;
    int active = 0;
    for (GameObject* rig : {m.Sniper1.get(), m.Sniper2.get(), m.Sniper3.get(), m.Sniper4.get()}) {
        ASSERT_NE(rig, nullptr);
        SCOPED_TRACE(rig->name);
        EXPECT_TRUE(rig->CompareTag("Player"));
        active += rig->activeSelf();
        // The fixture's aimAt and the play tests follow these same indices: child 2 of the rig,
        // then child 0 for the view and child 2 for the gun. Reordering the children breaks them
        // too.
        GameObject* holder = Child(rig, 2);
        GameObject* scope = Child(holder, 0);
        GameObject* gunObject = Child(holder, 2);
        ASSERT_NE(scope, nullptr);
        ASSERT_NE(gunObject, nullptr);
        Camera* camera = scope->GetComponent<Camera>();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(scope->GetComponent<ColorCurvesEffect>(), nullptr);
        EXPECT_FALSE(scope->GetComponent<ColorCurvesEffect>()->enabled()) << "thermal view starts off";
        ASSERT_NE(scope->GetComponent<FisheyeEffect>(), nullptr);
        Gun* gun = gunObject->GetComponent<Gun>();
        ASSERT_NE(gun, nullptr);
        GunHanddle* holderOfGuns = rig->GetComponent<GunHanddle>();
        ASSERT_NE(holderOfGuns, nullptr);
        ASSERT_FALSE(holderOfGuns->Guns.empty());
        // The gun found by index and the first one in the rig's list must be the same object, not
        // merely two guns of the same kind.
        EXPECT_EQ(holderOfGuns->Guns[0].get(), gun);
        EXPECT_EQ(holderOfGuns->FPScamera.get(), camera);
        Animation* clips = gunObject->GetComponent<Animation>();
        ASSERT_NE(clips, nullptr);
        for (const char* clip : {"Bolt", "Reload"}) EXPECT_EQ(clips->GetClip(clip)->wrapMode, WrapMode::ClampForever) << clip;
        EXPECT_NE(clips->GetClip("Idle"), nullptr);
        EXPECT_NE(clips->GetClip("Shoot"), nullptr);
        tunings.insert({gun->ZoomFOVLists, gun->Spread, gun->ClipSize, gun->CooldownTime, gun->KickPower});
    }
    EXPECT_EQ(tunings.size(), 4u) << "each rifle has its own tuning";
    EXPECT_EQ(active, 1) << "only the chosen rig runs";
    EXPECT_TRUE(m.Sniper2->activeSelf());
}

// Walks every spawner of every level but examines each template once, on a clone, so the template
// itself stays untouched.
TEST_F(HuntSceneTest, EveryAnimalTemplateHasZonesAReactionCarcassesAndABriefingCamera) {
    ASSERT_TRUE(load(1));
    GameManager& m = *FindObjectOfType<GameManager>();
    std::set<std::string> seen;
    // The clones hang under an inactive parent, so none of them becomes active in the scene while
    // its parts are inspected.
    GameObject& box = CreateGameObject("Box");
    box.SetActive(false);
    for (const Ref<GameObject>& level : m.level)
        for (DeerSpawning* spawner : level->GetComponentsInChildren<DeerSpawning>(true)) {
            // insert().second is false for a name already met, which skips templates shared by
            // several spawners. The same set gives the species count at the end.
            if (!seen.insert(spawner->deerInstance->name).second) continue;
            SCOPED_TRACE(spawner->deerInstance->name);
            GameObject& animal = Instantiate(*spawner->deerInstance, {}, Quaternion::identity(), &box.transform());
            std::multiset<std::string> tags;
            // Tags are gathered from objects with a collider only, so a tagged object that nothing
            // can hit does not count as a zone.
            for (Collider* c : animal.GetComponentsInChildren<Collider>(true)) tags.insert(c->gameObject().tag);
            std::vector<std::string> zones = {"head", "body", "FrontLeg", "BackLeg", "stg"};
            // Animals with a Hit_Body must offer three inner zones on top of the five common ones,
            // eight in all.
            if (animal.GetComponent<Hit_Body>()) zones.insert(zones.end(), {"Heart", "Lungs", "DearBody"});
            for (const std::string& zone : zones) EXPECT_GT(tags.count(zone), 0u) << zone;
            EXPECT_EQ(animal.GetComponents<HitReaction>().size(), 1u);
            DamageManager* damage = animal.GetComponent<DamageManager>();
            ASSERT_NE(damage, nullptr);
            ASSERT_GE(damage->deadbody.size(), 3u);
            for (const TemplateRef& carcass : damage->deadbody)
                EXPECT_NE(Instantiate(*carcass, {}, Quaternion::identity(), &box.transform()).GetComponent<DestroyRagdollAfter>(), nullptr);
            // Child 2 is the briefing camera. It has to start switched off here; the level-one
            // play test expects the same child to be on during the briefing.
            GameObject* camera = Child(&animal, 2);
            ASSERT_NE(camera, nullptr);
            EXPECT_NE(camera->GetComponent<Camera>(), nullptr);
            EXPECT_FALSE(camera->activeSelf());
            Animation* clips = animal.GetComponentInChildren<Animation>(true);
            ASSERT_NE(clips, nullptr);
            for (const char* clip : {"Run", "Idle", "aimPose"}) EXPECT_NE(clips->GetClip(clip), nullptr) << clip;
        }
    EXPECT_EQ(seen.size(), hunt_plan::AllSpecies().size()) << "the levels use every species";
}

// Level 5 and rifle 3 differ on purpose, so mixing up the two stored numbers would show: level 5
// reads spawnPoint[4], rifle 3 is Sniper3.
TEST_F(HuntSceneTest, TheChosenRifleStandsAtItsLevelsFiringPosition) {
    ASSERT_TRUE(load(5, 3));
    GameManager& m = manager();
    ASSERT_EQ(m.finalSniper.get(), m.Sniper3.get());
    Transform& rig = m.Sniper3->transform();
    Transform& spot = m.spawnPoint[4]->transform();
    // Position and rotation are compared with small tolerances, as both pass through float
    // transforms.
    EXPECT_LT(Vector3::Distance(rig.position(), spot.position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(rig.rotation(), spot.rotation()), 0.01f);
    EXPECT_FALSE(m.Sniper1->activeSelf());
    EXPECT_TRUE(m.Sniper3->activeSelf());
    // The rig faces its ground: the first animals appear ahead of it.
    frames(70);
    // The list is filled when the level's animals appear, so it can only be read after the frames
    // above.
    ASSERT_FALSE(m.cameraObjects.empty());
    Vector3 toHerd = m.cameraObjects[0]->transform().position() - rig.position();
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.8 means
    // the first animal is within about 37 degrees of straight ahead.
    EXPECT_GT(Vector3::Dot(toHerd.normalized(), rig.forward()), 0.8f);
}

}  // namespace
}  // namespace quarry
