// One fight on flat ground: an infantry player with its damage display against two
// soldiers of both kinds. The soldiers' shots take the player's health down; rays
// from the player's view (standing in for the damage caster) kill a soldier.
#include <gtest/gtest.h>

#include "infantry/PlayerDeath.h"
#include "platform/services/Handheld.h"
#include "tests/infantry/SoldierScene.h"

namespace quarry {
namespace {

using testing::SoldierTest;

class FightTest : public SoldierTest {
protected:
    void SetUp() override {
        floor();
        fade = &fader();
        p = player({0, 0, 0}, [](Player& p) {
            p.control->regen = 0;
            p.control->Deadplayer = MakeTemplate("Corpse", [](GameObject& go) { go.AddComponent<PlayerDeath>(); });
        });
        display(p, &bar);
        chaser = soldier({0, 0, 16}, [](Enemy& e) {
            e.MoveAndShoot = true;
            e.chaseDistance = 20;
            e.shootDistance = 8;
            e.shootTime = 0.5f;
            e.playerDamage = 0.05f;
        });
        stander = soldier({6, 0, 12}, [](Enemy& e) {
            e.MoveAndShoot = false;
            e.shootOnSightDist = 25;
            e.shootTime = 1;
            e.playerDamage = 0.1f;
        });
    }
    /// What a shot from the player's view along `way` strikes gets `damage`, upwards.
    bool shoot(Vector3 way, float damage) {
        RaycastHit hit;
        const Vector3 eye = p.camera->transform().position();
        if (!Physics::Raycast(eye, way, hit, 100, ~(1 << kPlayerLayer))) return false;
        hit.gameObject()->SendMessageUpwards("Damage", damage);
        return true;
    }
    Vector3 towards(const Soldier& s) const {
        return s.root->transform().position() + Vector3(0, 1, 0) - p.camera->transform().position();
    }

    testing::TestFader* fade = nullptr;
    Player p;
    Image* bar = nullptr;
    Soldier chaser, stander;
};

TEST_F(FightTest, TheSoldiersShotsBringThePlayerDownAndTheCorpseStays) {
    hold(250);  // 5 s: the chaser has closed in to fire too
    EXPECT_TRUE(chaser.enemy->Attack);
    EXPECT_TRUE(stander.enemy->ShootOnSight);
    EXPECT_GE(chaser.enemy->hits(), 1);
    EXPECT_GE(stander.enemy->hits(), 4);
    EXPECT_FLOAT_EQ(p.control->hitpoints,
                    100 - 5.0f * static_cast<float>(chaser.enemy->hits()) - 10.0f * static_cast<float>(stander.enemy->hits()));
    EXPECT_NEAR(bar->fillAmount(), p.control->hitpoints / 100, 1e-5f);

    until(30);
    EXPECT_TRUE(SelfDamage::gameOver);
    EXPECT_TRUE(fade->fading);
    EXPECT_EQ(Handheld::vibrations(), 1);
    EXPECT_EQ(GameObject::Find("Player"), nullptr);
    ASSERT_NE(GameObject::Find("Corpse(Clone)"), nullptr);
    // With the player gone the soldiers stand and keep the count of their shots.
    const int shots = chaser.enemy->shots();
    hold(100);
    EXPECT_EQ(chaser.enemy->shots(), shots);
}

TEST_F(FightTest, DamageFromThePlayersShotsKillsASoldier) {
    hold(30);
    EXPECT_EQ(EnemyHealth::alive, 2);
    ASSERT_TRUE(shoot(towards(stander), 50));
    EXPECT_EQ(stander.health->hitpoints, 50.0f);
    ASSERT_TRUE(shoot(towards(stander), 50));
    EXPECT_TRUE(stander.health->dead());
    EXPECT_EQ(EnemyHealth::alive, 1);
    const int shots = stander.enemy->shots();
    hold(100);
    EXPECT_EQ(stander.enemy->shots(), shots);  // the dead do not fire
    // The body no longer blocks: a ray at it now goes past.
    RaycastHit hit;
    const bool struck = Physics::Raycast(p.camera->transform().position(), towards(stander), hit, 100, ~(1 << kPlayerLayer));
    EXPECT_TRUE(!struck || hit.gameObject() != stander.root);
}

}  // namespace
}  // namespace quarry
