// Soldier waves for a fight: a wave sleeps until the player comes near, sends its
// soldiers (figures that walk, aim and fall, with footsteps), which take the player's
// health down, and the count of soldiers left runs down to 0 as they are killed.
#include <gtest/gtest.h>

#include <memory>

#include "content/art/ModelKit.h"
#include "content/fight/SoldierWaves.h"
#include "platform/anim/Animation.h"
#include "infantry/Enemy.h"
#include "infantry/EnemyHealth.h"
#include "infantry/EnemySpawner.h"
#include "infantry/HeadController.h"
#include "infantry/SelfDamage.h"
#include "tests/infantry/InfantryScene.h"

namespace quarry {
namespace {

class SoldierWaveTest : public testing::InfantryTest {
protected:
    void SetUp() override {
        floor();
        p = player({0, 0, 0}, [](Player& p) { p.control->regen = 0; });
        engine->Build([&] { p.root->AddComponent<SelfDamage>(); });
        auto kit = std::make_shared<ModelKit>();
        soldiers = {fight::SoldierTemplate(kit, fight::Rifleman()), fight::SoldierTemplate(kit, fight::Sentry())};
        engine->Build([&] {
            fight::Wave w;
            w.centre = {0, 5, 60};
            w.area = {40, 1, 10};
            w.total = 3;
            w.maxAlive = 2;
            w.every = 1;
            wave = &fight::BuildWave(w, soldiers);
        });
    }
    std::vector<GameObject*> clones() const {
        std::vector<GameObject*> out;
        for (const Ref<GameObject>& c : wave->spawnList)
            if (c) out.push_back(c.get());
        return out;
    }

    Player p;
    std::vector<TemplateRef> soldiers;
    EnemySpawner* wave = nullptr;
};

TEST_F(SoldierWaveTest, AWaveWakesAsThePlayerComesNearAndItsSoldiersFight) {
    hold(100);
    EXPECT_EQ(wave->spawned(), 0) << "the player is 60 units away, beyond the wave's 40";
    EXPECT_EQ(fight::SoldiersLeft(), 3);

    p.root->transform().SetPosition({0, 0, 30});
    hold(200);  // 4 s: two soldiers out, the third waits for a place
    EXPECT_EQ(wave->spawned(), 2);
    EXPECT_EQ(fight::SoldiersLeft(), 3);
    for (GameObject* soldier : clones()) {
        Animation* clips = soldier->transform().GetChild(0)->gameObject().GetComponent<Animation>();
        ASSERT_NE(clips, nullptr);
        for (const char* clip : {"Run", "Idle", "aimPose", "Death"}) EXPECT_NE(clips->GetState(clip), nullptr) << clip;
        EXPECT_TRUE(soldier->GetComponent<Enemy>()->Attack || soldier->GetComponent<Enemy>()->ShootOnSight);
    }
    hold(300);
    EXPECT_LT(p.control->hitpoints, 100.0f) << "their shots land";

    // Kill them all as they come: the count runs down and the wave ends.
    for (int i = 0; i < 600 && fight::SoldiersLeft() > 0; ++i) {
        for (GameObject* soldier : clones()) soldier->SendMessage("Damage", 200.0f);
        frame();
    }
    EXPECT_EQ(fight::SoldiersLeft(), 0);
    EXPECT_EQ(wave->spawned(), 3);
    EXPECT_EQ(EnemyHealth::killed, 3);
}

TEST_F(SoldierWaveTest, ARunningSoldierStepsAudiblyAndADeadOneFalls) {
    p.root->transform().SetPosition({0, 0, 25});  // near enough to wake, beyond the chase
    hold(80);
    ASSERT_GE(wave->spawned(), 1);
    GameObject* soldier = clones().front();
    Enemy& enemy = *soldier->GetComponent<Enemy>();
    // A rifleman wandering or chasing runs; make sure this one does.
    enemy.MoveAndShoot = true;
    enemy.Attack = true;
    enemy.state = 0;
    enemy.shootDistance = 0.5f;
    GameObject& figure = soldier->transform().GetChild(0)->gameObject();
    AudioSource* feet = figure.GetComponent<HeadController>()->footaudiosource.get();
    bool stepped = false;
    for (int i = 0; i < 60 && !stepped; ++i) {
        frame();
        stepped = feet->isPlaying();
    }
    EXPECT_TRUE(stepped);

    soldier->SendMessage("Damage", 200.0f);
    hold(60);
    const Vector3 up = figure.transform().rotation() * Vector3::up();
    EXPECT_LT(up.y, 0.2f) << "the body lies on the ground";
}

}  // namespace
}  // namespace quarry
