// The training range as built: what its drills need is there and wired (one load of the
// scene), its pause panel, and the course's checklist and end panel on small fixtures of
// their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/settings/SettingsScreen.h"
#include "content/range/PracticeTarget.h"
#include "content/range/RangeCourse.h"
#include "content/range/RangePause.h"
#include "content/range/RangePlan.h"
#include "content/range/WeaponInHand.h"
#include "firearms/GenericShooter.h"
#include "firearms/raycastfire.h"
#include "infantry/BloodScreen.h"
#include "infantry/Ladder.h"
#include "infantry/camerarotate.h"
#include "infantry/crate.h"
#include "infantry/explosive.h"
#include "infantry/gunsway.h"
#include "infantry/knifeWeapon.h"
#include "infantry/playercontroller.h"
#include "infantry/playerrotate.h"
#include "infantry/pushbodies.h"
#include "infantry/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiTesting.h"

namespace quarry::testing {
namespace {

class RangeSceneTest : public EngineTest {
protected:
    RangeSceneTest() {
        Prefs::ResetForTests();
        Input::system().Reset();
        RegisterScenes(*engine);
    }
    ~RangeSceneTest() override { Input::system().Reset(); }
    void play(int n) {
        for (int i = 0; i < n; ++i) {
            Input::system().BeginFrame({}, 1.0f / 60.0f);
            engine->RunFrame(1.0 / 60.0);
        }
    }
    /// `n` frames with `held` held.
    void hold(const FrameInput& held, int n) {
        for (int i = 0; i < n; ++i) {
            Input::system().BeginFrame(held, 1.0f / 60.0f);
            engine->RunFrame(1.0 / 60.0);
        }
    }
    /// One frame with `key` held, then one with nothing.
    void tap(KeyCode key) {
        FrameInput down;
        down.SetKey(key);
        hold(down, 1);
        play(1);
    }
};

TEST_F(RangeSceneTest, TheRangeHoldsWhatEveryDrillNeeds) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRange.buildIndex));
    play(2);

    // A struck surface of every kind of the damage caster's table.
    std::set<std::string> tags;
    for (Collider* c : FindObjectsOfType<Collider>()) tags.insert(c->gameObject().tag);
    for (const char* tag : {"concrete", "dirt", "metal", "wood", "water", "glass", "flesh"})
        EXPECT_TRUE(tags.count(tag)) << "no surface tagged " << tag;

    // The player: tagged, with its controller, look, selector, capsule and pushing; a drop
    // that hurts; the blood overlay below it; the pitch look on the recoil camera and sway
    // on the weapon holder.
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    playercontroller* control = player->GetComponent<playercontroller>();
    ASSERT_NE(control, nullptr);
    for (bool present : {player->GetComponent<playerrotate>() != nullptr, player->GetComponent<weaponselector>() != nullptr,
                         player->GetComponent<CharacterController>() != nullptr,
                         player->GetComponent<pushbodies>() != nullptr})
        EXPECT_TRUE(present);
    EXPECT_GT(control->falldamage, 0);
    EXPECT_NE(player->GetComponentInChildren<BloodScreen>(true), nullptr);
    ASSERT_TRUE(control->recoilCamera);
    EXPECT_NE(control->recoilCamera->GetComponent<camerarotate>(), nullptr);
    ASSERT_TRUE(control->weaponroot);
    EXPECT_NE(control->weaponroot->GetComponent<gunsway>(), nullptr);

    // The model firearm in column 1, the knife in column 2, the arsenal over the rest: every
    // one of the thirteen weapon classes in exactly one cell, with its own icon, its model on
    // the weapon camera's layer.
    weaponselector& selector = *player->GetComponent<weaponselector>();
    ASSERT_EQ(selector.Weapons.size(), 13u);
    EXPECT_NE(selector.Weapons[0]->GetComponent<GenericShooter>(), nullptr);
    EXPECT_NE(selector.Weapons[1]->GetComponent<knifeWeapon>(), nullptr);
    EXPECT_EQ(selector.weaponIndexColumn1, std::vector<int>{0});
    EXPECT_EQ(selector.weaponIndexColumn2, std::vector<int>{1});
    std::vector<int> cells(selector.Weapons.size(), 0);
    int rows = 0;
    for (const std::vector<int>& column : selector.weaponIndexMap) {
        EXPECT_FALSE(column.empty()) << "every number key has a weapon";
        rows = std::max(rows, static_cast<int>(column.size()));
        for (int index : column) ++cells.at(static_cast<std::size_t>(index));
    }
    EXPECT_GT(rows, 1) << "some columns hold several rows";
    EXPECT_EQ(cells, std::vector<int>(selector.Weapons.size(), 1));
    ASSERT_EQ(selector.weaponsprites.size(), selector.Weapons.size());
    std::set<std::string> classes;
    std::set<const Sprite*> icons;
    for (std::size_t i = 0; i < selector.Weapons.size(); ++i) {
        const WeaponInHand w = WeaponInHand::Of(*selector.Weapons[i]);
        ASSERT_TRUE(w) << "weapon " << i;
        classes.insert(w.className());
        icons.insert(selector.weaponsprites[i].get());
        for (const MeshRenderer* r : selector.Weapons[i]->GetComponentsInChildren<MeshRenderer>(true))
            EXPECT_EQ(r->gameObject().layer, range_plan::kWeaponLayer) << w.className() << " " << r->gameObject().name;
    }
    EXPECT_EQ(classes.size(), 13u);
    EXPECT_EQ(icons.size(), 13u);
    play(60);
    ASSERT_TRUE(selector.ammotext);
    EXPECT_EQ(selector.ammotext->text, "12 / 48");

    // The ladder's volume reaches from its foot to its top; the props are what they say.
    Ladder* ladder = FindObjectOfType<Ladder>();
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(ladder->ladderBottom && ladder->ladderTop);
    const Bounds volume = ladder->GetComponent<BoxCollider>()->bounds();
    EXPECT_TRUE(ladder->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_TRUE(volume.Contains(ladder->ladderBottom->transform().position() + Vector3{0, 0.1f, 0}));
    EXPECT_LT(volume.max().y, ladder->ladderTop->transform().position().y);  // the climber steps off below the top
    // A climber is drawn onto the ladder's line to within 5 cm. From anywhere in that reach
    // its capsule and skin must stay off the platform's face: pressed into it, the capsule
    // cannot rise and the climber hangs under the top.
    const auto* climber = player->GetComponent<CharacterController>();
    ASSERT_NE(climber, nullptr);
    const float face = range_plan::kPlatformCentre.x - range_plan::kPlatformSize.x * 0.5f;
    EXPECT_LT(ladder->ladderBottom->transform().position().x + 0.05f + climber->radius() + climber->skinWidth(), face);
    EXPECT_GE(FindObjectsOfType<explosive>().size(), 1u);
    EXPECT_GE(FindObjectsOfType<crate>().size(), 1u);
    EXPECT_GE(FindObjectsOfType<PracticeTarget>().size(), 1u);
    int loose = 0;
    for (Rigidbody* b : FindObjectsOfType<Rigidbody>()) loose += b->gameObject().name.rfind("LooseCrate", 0) == 0;
    EXPECT_GE(loose, 1);
}

TEST_F(RangeSceneTest, TheEndPanelsButtonsReplayTheRangeAndGoHome) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRange.buildIndex));
    play(1);
    GameObject* panel = GameObject::Find("RangeComplete");
    ASSERT_EQ(panel, nullptr);  // hidden until every drill is done
    Ref<RangeCourse> first = RangeCourse::Instance;
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->completePanel);
    Time::SetTimeScale(0);  // as the panel leaves the world
    first->completePanel->transform().Find("Replay")->gameObject().GetComponent<Button>()->onClick.Invoke();
    play(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kRange.buildIndex);
    ASSERT_TRUE(RangeCourse::Instance);
    EXPECT_FALSE(first);  // a fresh range: the old course went with its scene
    EXPECT_EQ(Time::timeScale(), 1);
    RangeCourse::Instance->completePanel->transform().Find("Home")->gameObject().GetComponent<Button>()->onClick.Invoke();
    play(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kMenu.buildIndex);
}

TEST_F(RangeSceneTest, EscapeOrThePadsStartPausesTheRangeAndEscapeOrResumeGoesOn) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRange.buildIndex));
    play(60);
    RangePause* pause = FindObjectOfType<RangePause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(GameObject::Find("RangePause"), nullptr) << "built on the first opening, not before";
    GameObject& player = *GameObject::FindWithTag("Player");
    playerrotate& yaw = *player.GetComponent<playerrotate>();
    weaponselector& selector = *player.GetComponent<weaponselector>();
    GenericShooter& rifle = *selector.Weapons[0]->GetComponent<GenericShooter>();
    ASSERT_TRUE(selector.Weapons[0]->activeInHierarchy());
    const int rounds = rifle.currentammo;

    for (KeyCode opener : {KeyCode::Escape, Gamepad::Start}) {
        SCOPED_TRACE(KeyCodeName(opener));
        tap(opener);
        ASSERT_TRUE(pause->isOpen());
        EXPECT_TRUE(pause->panel->activeInHierarchy());
        EXPECT_EQ(Time::timeScale(), 0);
        EXPECT_TRUE(yaw.stop);
        EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
        EXPECT_FALSE(player.GetComponent<playercontroller>()->enabled());
        EXPECT_FALSE(rifle.enabled());

        // Trigger and W held under the panel: no shot, no step, no time.
        const Vector3 at = player.transform().position();
        const float clock = Time::time();
        FrameInput busy;
        busy.SetKey(KeyCode::Mouse0);
        busy.SetKey(KeyCode::W);
        hold(busy, 30);
        EXPECT_EQ(rifle.currentammo, rounds);
        EXPECT_EQ(player.transform().position(), at);
        EXPECT_EQ(Time::time(), clock);
        play(1);

        tap(KeyCode::Escape);
        EXPECT_FALSE(pause->isOpen());
        EXPECT_FALSE(pause->panel->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(yaw.stop) << "the look takes the pointer back, as Escape does";
        EXPECT_TRUE(player.GetComponent<playercontroller>()->enabled());
        EXPECT_TRUE(rifle.enabled());
        play(5);
        EXPECT_FALSE(yaw.stop) << "the Escape that closed it is not seen again by the look";
        EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    }

    // RESUME pressed with the mouse: the controls wait for the button to let go, so the
    // click is no shot.
    tap(KeyCode::Escape);
    ASSERT_TRUE(pause->isOpen());
    FrameInput click;
    click.SetKey(KeyCode::Mouse0);
    hold(click, 1);
    ASSERT_TRUE(UiTesting::Click("RangeHUD/RangePause/Resume").clicked);
    hold(click, 10);
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(rifle.enabled());
    EXPECT_EQ(rifle.currentammo, rounds);
    play(2);
    EXPECT_TRUE(rifle.enabled());
    EXPECT_EQ(rifle.currentammo, rounds);
}

TEST_F(RangeSceneTest, SettingsOpenOverThePauseAndTheirEscapeLeavesItPaused) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRange.buildIndex));
    play(2);
    tap(KeyCode::Escape);
    RangePause& pause = *FindObjectOfType<RangePause>();
    ASSERT_TRUE(pause.isOpen());
    ASSERT_TRUE(UiTesting::Click("RangeHUD/RangePause/Settings").clicked);
    play(1);
    SettingsScreen& screen = *FindObjectOfType<SettingsScreen>(true);
    ASSERT_TRUE(screen.isOpen());

    tap(KeyCode::Escape);
    EXPECT_FALSE(screen.isOpen());
    EXPECT_TRUE(pause.isOpen()) << "the key that closed the settings also resumed the range";
    EXPECT_TRUE(pause.panel->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(pause.enabled());

    // Again, by the screen's BACK, and then out of the pause.
    ASSERT_TRUE(UiTesting::Click("RangeHUD/RangePause/Settings").clicked);
    play(1);
    ASSERT_TRUE(UiTesting::Click("Settings/Back").clicked);
    play(1);
    EXPECT_TRUE(pause.isOpen());
    tap(KeyCode::Escape);
    EXPECT_FALSE(pause.isOpen());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(RangeSceneTest, HomeFromThePauseLoadsTheMenuAndNothingPausesOverTheEndPanel) {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kRange.buildIndex));
    play(2);
    // The course done: its panel stops the world, and Escape opens no pause over it.
    RangeCourse::Instance->completePanel->SetActive(true);
    Time::SetTimeScale(0);
    tap(KeyCode::Escape);
    RangePause& pause = *FindObjectOfType<RangePause>();
    EXPECT_FALSE(pause.isOpen());
    EXPECT_EQ(GameObject::Find("RangePause"), nullptr);
    RangeCourse::Instance->completePanel->SetActive(false);
    Time::SetTimeScale(1);

    tap(KeyCode::Escape);
    ASSERT_TRUE(pause.isOpen());
    ASSERT_TRUE(UiTesting::Click("RangeHUD/RangePause/Home").clicked);
    play(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, scenes::kMenu.buildIndex);
    EXPECT_EQ(Time::timeScale(), 1);
}

/// A practice target and a ray caster aimed at its board.
class PracticeTargetTest : public EngineTest {};

TEST_F(PracticeTargetTest, AShotCountsAHitLightsAPipAndFlashesTheBoard) {
    PracticeTarget* target = nullptr;
    raycastfire* caster = nullptr;
    GameObject* board = nullptr;
    auto normal = std::make_shared<Material>(), hit = std::make_shared<Material>();
    engine->Build([&] {
        GameObject& root = CreateGameObject("Target");
        GameObject& b = CreateGameObject("Board", &root.transform());
        b.transform().SetLocalPosition({0, 1.5f, 5});
        b.AddComponent<BoxCollider>().SetSize({1, 1, 0.1f});
        b.AddComponent<MeshRenderer>().SetSharedMaterial(normal);
        board = &b;
        target = &root.AddComponent<PracticeTarget>();
        target->board = b.GetComponent<MeshRenderer>();
        target->normalMaterial = normal;
        target->hitMaterial = hit;
        for (int i = 0; i < 2; ++i) target->pips.emplace_back(CreateGameObject("Pip", &root.transform()));
        GameObject& gun = CreateGameObject("Caster");
        gun.transform().SetPosition({0, 1.5f, 0});
        caster = &gun.AddComponent<raycastfire>();
        caster->inaccuracy = 0;
    });
    engine->RunFrame(1.0 / 60.0);
    EXPECT_FALSE(target->pips[0]->activeSelf());

    caster->fire();
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(PracticeTarget::totalHits, 1);
    EXPECT_FLOAT_EQ(target->damageTaken, caster->damage);
    EXPECT_TRUE(target->pips[0]->activeSelf());
    EXPECT_FALSE(target->pips[1]->activeSelf());
    EXPECT_EQ(board->GetComponent<MeshRenderer>()->sharedMaterial(), hit);
    for (int i = 0; i < 20; ++i) engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(board->GetComponent<MeshRenderer>()->sharedMaterial(), normal);

    // More hits than pips: the count goes on, the pips stay as they are.
    for (int i = 0; i < 3; ++i) caster->fire();
    EXPECT_EQ(target->hits, 4);
    EXPECT_TRUE(target->pips[1]->activeSelf());
}

/// The course on its own: props and a knife to watch, a checklist, an end panel.
class RangeCourseTest : public EngineTest {
protected:
    RangeCourse* course = nullptr;
    GameObject *loose = nullptr, *box = nullptr, *barrel = nullptr, *knife = nullptr, *panel = nullptr;
    Text* pushLine = nullptr;

    void build() {
        engine->Build([&] {
            loose = &CreateGameObject("LooseCrate1");
            box = &CreateGameObject("Crate1");
            barrel = &CreateGameObject("Barrel1");
            knife = &CreateGameObject("Knife");
            knife->SetActive(false);
            panel = &CreateGameObject("RangeComplete");
            course = &CreateGameObject("Course").AddComponent<RangeCourse>();
            course->looseCrates = {*loose};
            course->crates = {*box};
            course->barrels = {*barrel};
            course->knife = *knife;
            course->completePanel = *panel;
            pushLine = &CreateGameObject("Line").AddComponent<Text>();
            course->lines[RangeCourse::PushCrate] = *pushLine;
        });
    }
    void frame() { engine->RunFrame(1.0 / 60.0); }
};

TEST_F(RangeCourseTest, PropsTickTheirDrillsOnlyTheWayTheDrillSays) {
    build();
    frame();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(pushLine->text, "[ ] Push a crate");

    loose->transform().SetPosition({0.3f, 0, 0});  // nudged, not pushed
    frame();
    EXPECT_FALSE(course->done(RangeCourse::PushCrate));
    loose->transform().SetPosition({0.8f, 0, 0});
    frame();
    EXPECT_TRUE(course->done(RangeCourse::PushCrate));
    EXPECT_EQ(pushLine->text, "[x] Push a crate");

    // A barrel that goes with no grenade's blast about is no grenade drill; a crate broken
    // with the knife in hand is the stab drill. Both count as props destroyed.
    Destroy(*barrel);
    knife->SetActive(true);
    Destroy(*box);
    frame();
    frame();
    EXPECT_FALSE(course->done(RangeCourse::GrenadeBarrel));
    EXPECT_TRUE(course->done(RangeCourse::StabCrate));
    EXPECT_EQ(course->propsDestroyed(), 2);
    EXPECT_FALSE(course->complete());
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace quarry::testing
