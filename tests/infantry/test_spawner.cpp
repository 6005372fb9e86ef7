// The area spawner (wake-up, cap, placement, waves), footsteps by surface and the
// short-lived enemy bullet.
#include <gtest/gtest.h>

#include <string>

#include "infantry/EnemySpawner.h"
#include "infantry/HeadController.h"
#include "infantry/enemyBullet.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/infantry/SoldierScene.h"

namespace quarry {
namespace {

using testing::SoldierTest;

class SpawnerTest : public SoldierTest {
protected:
    // The floor has to exist before a spawner wakes, because clones are expected to come to rest
    // on it.
    void SetUp() override { floor(); }

    // Builds a spawner with one template and a short interval, then runs `tune` last, so that a
    // case can override those defaults. Clearing `Objectman` in `tune`, for example, really leaves
    // the list empty.
    EnemySpawner& spawner(Vector3 at, Vector3 area, const std::function<void(EnemySpawner&)>& tune = {}) {
        EnemySpawner* s = nullptr;
        engine->Build([&] {
            GameObject& go = CreateGameObject("Spawner");
            go.transform().SetPosition(at);
            // The local scale is the spawner's area. The wake distance is read from its x value,
            // and the placement of clones from x and z.
            go.transform().SetLocalScale(area);
            s = &go.AddComponent<EnemySpawner>();
            s->Objectman = {MakeTemplate("Grunt", [](GameObject&) {})};
            s->TimeSpawn = 0.5f;
            if (tune) tune(*s);
        });
        return *s;
    }
    GameObject& walker(Vector3 at) {
        GameObject* go = nullptr;
        engine->Build([&] {
            go = &CreateGameObject("Walker");
            // A bare object with this tag is enough to stand for the player; no soldier components
            // are needed.
            go->tag = "Player";
            go->transform().SetPosition(at);
        });
        return *go;
    }
};

// One wake-up case. `spawns` is the expected answer both for the awake flag and for whether
// anything was created.
struct WakeCase {
    const char* name;
    bool playerEnter;
    float playerDistance;  // negative: no player
    bool spawns;
};

class WakeTest : public SpawnerTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, SpawnsOnlyWhileAwake) {
    const WakeCase& c = GetParam();
    // A distance of 0 would still create a player; only a negative one leaves the scene without
    // any.
    if (c.playerDistance >= 0) walker({c.playerDistance, 0, 0});
    // The walker stands 5 below the spawner, but the limit of 20 lies between the cases either
    // way: 19 across is about 19.6 in a straight line, and 21 across is about 21.6.
    EnemySpawner& s = spawner({0, 5, 0}, {20, 1, 10}, [&](EnemySpawner& s) { s.PlayerEnter = c.playerEnter; });
    // Two seconds span several intervals of 0.5 s, so an awake spawner has had time to create
    // something.
    until(2);
    EXPECT_EQ(s.OnActive, c.spawns);
    EXPECT_EQ(s.spawned() > 0, c.spawns);
}

INSTANTIATE_TEST_SUITE_P(Cases, WakeTest,
                         ::testing::Values(WakeCase{"playerWithinXScale", true, 19, true},
                                           WakeCase{"playerBeyondXScale", true, 21, false},
                                           WakeCase{"noPlayer", true, -1, false},
                                           WakeCase{"alwaysAwake", false, -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, KeepsAtMostMaxObjectAliveAndReplacesALossAfterTimeSpawn) {
    EnemySpawner& s = spawner({0, 5, 0}, {20, 1, 10}, [](EnemySpawner& s) {
        s.PlayerEnter = false;
        s.MaxObject = 3;
    });
    until(1.6f);  // 0.5 s apart: three clones by 1.5 s
    EXPECT_EQ(s.spawned(), 3);
    // At one clone per 0.5 s there was time for several more, so a count still at 3 is the work of
    // the cap and not of the clock.
    until(5);
    EXPECT_EQ(s.spawned(), 3);
    EXPECT_EQ(s.ObjectsNumber, 3);
    Destroy(*s.spawnList[0]);
    frame();  // gone at the end of the frame
    frame();  // the last spawn was long ago: the next follows at once
    // `spawned()` counts all clones ever made, including the lost one, while `ObjectsNumber`
    // counts those alive. A single replacement therefore gives 4 and 3.
    EXPECT_EQ(s.spawned(), 4);
    EXPECT_EQ(s.ObjectsNumber, 3);
    EXPECT_EQ(s.spawnList.size(), 3u);  // the lost clone is not kept
}

TEST_F(SpawnerTest, ClonesLandOnTheGroundInsideTheAreaUnturned) {
    EnemySpawner& s = spawner({10, 8, -4}, {6, 1, 4}, [](EnemySpawner& s) {
        s.PlayerEnter = false;
        // Forty clones at 0.05 s apart need about 2 s, which leaves a margin before the check at 3
        // s. Many clones are wanted so that the random offsets get a chance to reach the edges of
        // the area.
        s.TimeSpawn = 0.05f;
        s.MaxObject = 40;
    });
    until(3);
    // Must stop the test on failure, since the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_EQ(s.spawnList.size(), 40u);
    for (const Ref<GameObject>& clone : s.spawnList) {
        const Vector3 p = clone->transform().position();
        EXPECT_EQ(clone->name, "Grunt(Clone)");
        // The bounds are the centre plus the offsets: on x 10 - 3 = 7 and 10 + 2 = 12, on z -4 - 2
        // = -6 and -4 + 1 = -3.
        EXPECT_GE(p.x, 7);  // whole offsets from -3 up to 2 on x, -2 up to 1 on z
        EXPECT_LE(p.x, 12);
        EXPECT_GE(p.z, -6);
        EXPECT_LE(p.z, -3);
        // The spawner hangs at y = 8, so a height near 0 shows that the clone was set down on the
        // floor and not left at the spawner's own level.
        EXPECT_NEAR(p.y, 0, 1e-3f);
        EXPECT_EQ(clone->transform().rotation(), Quaternion::identity());
    }
}

TEST_F(SpawnerTest, AWaveEndsAfterItsTotalAndAnEmptyListSpawnsNothing) {
    EnemySpawner& wave = spawner({0, 5, 0}, {10, 1, 10}, [](EnemySpawner& s) {
        s.PlayerEnter = false;
        s.TotalObjects = 2;
    });
    // Opened before the second spawner is built, so that a complaint made while it starts up is
    // counted as well.
    LogCapture log;
    EnemySpawner& empty = spawner({30, 5, 0}, {10, 1, 10}, [](EnemySpawner& s) {
        s.PlayerEnter = false;
        s.Objectman.clear();
    });
    // Several intervals pass for both spawners. The wave must stop at its total of 2, and the
    // empty one must not repeat its message at each interval.
    until(4);
    EXPECT_EQ(wave.spawned(), 2);
    EXPECT_EQ(wave.toCome(), 0);
    EXPECT_EQ(empty.spawned(), 0);
    EXPECT_EQ(log.count("no template to spawn"), 1);
}

// ---------------------------------------------------------------- footsteps

struct StepCase {
    const char* name;
    const char* surface;  // null: nothing under the foot
    const char* clip;     // null: silence
};

class FootstepTest : public SoldierTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FootstepTest, TheSurfaceChoosesTheSounds) {
    const StepCase& c = GetParam();
    // The slab is 1 thick and centred at y = -0.5, which puts its top at 0, one unit below the
    // head.
    if (c.surface) box("ground", {0, -0.5f, 0}, {10, 1, 10}).tag = c.surface;
    HeadController* head = nullptr;
    AudioSource* source = nullptr;
    engine->Build([&] {
        GameObject& go = CreateGameObject("Head");
        go.transform().SetPosition({0, 1, 0});
        source = &go.AddComponent<AudioSource>();
        head = &go.AddComponent<HeadController>();
        head->mask.value = Physics::kAllLayers;
        head->footaudiosource = *source;
        using testing::TestClip;
        // Two clips per surface make the random choice predictable: entry 0 is left out of the
        // draw, so entry 1 is the only candidate.
        head->footnormal = {TestClip("normal0"), TestClip("normal1")};
        head->footdirt = {TestClip("dirt0"), TestClip("dirt1")};
        head->footwood = {TestClip("wood0"), TestClip("wood1")};
        head->footmetal = {TestClip("metal0"), TestClip("metal1")};
    });
    frame();
    // Sent by name first, which also proves that the method is registered as a message; the second
    // step below calls it directly.
    head->gameObject().SendMessage("playfootsound");
    if (!c.clip) {
        EXPECT_FALSE(source->isPlaying());
        return;
    }
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name(), std::string(c.clip) + "1");
    // The pitch is varied at random for each step, so only its range can be checked.
    EXPECT_GE(source->pitch, 0.8f);
    EXPECT_LE(source->pitch, 1.2f);
    head->playfootsound();  // the clip just played moved to entry 0: the other comes next
    EXPECT_EQ(source->clip->name(), std::string(c.clip) + "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, FootstepTest,
                         ::testing::Values(StepCase{"untagged", "Untagged", "normal"}, StepCase{"dirt", "dirt", "dirt"},
                                           StepCase{"wood", "wood", "wood"}, StepCase{"metal", "metal", "metal"},
                                           StepCase{"concreteIsSilent", "concrete", nullptr},
                                           StepCase{"noGroundUsesTheNormalSounds", nullptr, "normal"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Since entry 0 is never drawn, a single clip leaves nothing to choose from. Three steps must stay
// silent and produce one log line between them.
TEST_F(SoldierTest, AFootstepArrayOfFewerThanTwoClipsPlaysNothingAndSaysSoOnce) {
    HeadController* head = nullptr;
    AudioSource* source = nullptr;
    engine->Build([&] {
        GameObject& go = CreateGameObject("Head");
        source = &go.AddComponent<AudioSource>();
        head = &go.AddComponent<HeadController>();
        head->footaudiosource = *source;
        head->footnormal = {testing::TestClip("only")};
    });
    LogCapture log;
    for (int i = 0; i < 3; ++i) head->playfootsound();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.count("footnormal: needs at least two sounds"), 1);
}

// ---------------------------------------------------------------- enemy bullet

TEST_F(SoldierTest, AnEnemyBulletGoesAfterItsLifetimeOrAtOnceOnFinish) {
    box("finish", {0, -0.5f, 0}, {10, 1, 10}).tag = "Finish";
    // Returns a `Ref` and not a plain pointer, because the test asks afterwards whether the object
    // still exists; a `Ref` turns false once its object is destroyed.
    auto bullet = [&](Vector3 at) {
        GameObject* go = nullptr;
        engine->Build([&] {
            go = &CreateGameObject("Bullet");
            go->transform().SetPosition(at);
            go->AddComponent<SphereCollider>().SetRadius(0.05f);
            go->AddComponent<Rigidbody>();
            go->AddComponent<enemyBullet>();
        });
        return Ref<GameObject>(*go);
    };
    LogCapture log;
    // The sphere's underside starts 0.25 above the floor, a fall of roughly a quarter of a second
    // under ordinary gravity, so it lands well inside the 0.5 s wait.
    Ref<GameObject> falling = bullet({0, 0.3f, 0});
    Ref<GameObject> floating = bullet({0, 40, 0});
    // Without gravity the second bullet touches nothing, which leaves its lifetime as the only
    // thing that can remove it. It must outlive the first check and be gone at the second.
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    hold(25);  // 0.5 s: the first has struck the floor
    EXPECT_FALSE(falling);
    EXPECT_EQ(log.count("Hit"), 1);
    EXPECT_TRUE(floating);
    until(1.55f);
    EXPECT_FALSE(floating);
}

}  // namespace
}  // namespace quarry
