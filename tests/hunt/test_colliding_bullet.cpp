// The colliding bullet and the zone counters it feeds: contact kills an "Enemy", scenery
// and non-targets remove the bullet and mark the shot as innocent.
#include <gtest/gtest.h>

#include "hunt/DeerPartsDetection.h"
#include "hunt/GUIManager.h"
#include "hunt/onhit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "tests/hunt/AnimalScene.h"

namespace quarry {
namespace {

using testing::AnimalScene;

class CollidingBulletTest : public AnimalScene {
protected:
    /// A small ball 3 units before `x`, pushed along +x by its own component.
    Ref<GameObject> shoot(float x) {
        GameObject* go = nullptr;
        engine->Build([&] {
            go = &CreateGameObject("Shot");
            // The targets are boxes one unit thick centred on `x`, so their near face is 2.5 units
            // ahead of the ball's centre.
            go->transform().SetPosition({x - 3, 1, 0});
            go->transform().SetRotation(Quaternion::LookRotation(Vector3::right()));
            go->AddComponent<SphereCollider>().SetRadius(0.1f);
            auto& body = go->AddComponent<Rigidbody>();
            // With gravity the ball would sink on its way; without it the ball stays at height 1,
            // the middle of the target.
            body.SetUseGravity(false);
            body.SetMass(1);
            go->AddComponent<LineRenderer>();
            go->AddComponent<onhit>();
            go->AddComponent<DeerPartsDetection>();
        });
        return *go;
    }
};

TEST_F(CollidingBulletTest, WhatTheBulletMeetsDecidesItsFate) {
    struct Case {
        const char* name;  // the struck object's name
        const char* tag;
        bool bulletRemoved;
        bool innocent;
        bool enemyKilled;
    };
    // Name and tag are both examined. "Untagged" and "Rock" carry the same tag and differ only in
    // name, so it is the name that removes the bullet in one case and spares it in the other.
    const Case cases[] = {
        {"Enemy", "Untagged", false, false, true},
        {"Wall", "Finish", true, true, false},
        {"Bystander", "girl", true, true, false},
        {"Untagged", "Untagged", true, true, false},
        {"Rock", "Untagged", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        levelManager(2);
        GameObject& target = box(c.name, {0, 1, 0}, {1, 3, 3}, c.tag);
        // The wall and the bystander can be damaged as well, so their survival comes from the
        // bullet's decision and not from a missing component.
        auto& damage = target.AddComponent<DamageManager>();
        damage.deadbody = carcasses(1);
        Ref<GameObject> shot = shoot(0);
        // The flag is set before the bullet's first frame, so that finding it false afterwards
        // proves the bullet cleared it.
        onhit::hitincocent = true;  // a new bullet clears it when it starts
        frames(1);
        EXPECT_FALSE(onhit::hitincocent);
        // A second covers the flight. A killed target is destroyed only one second after its
        // death, which comes later than the shot, so the plain reference `target` can still be
        // read.
        frames(60);
        EXPECT_EQ(!shot, c.bulletRemoved);
        EXPECT_EQ(onhit::hitincocent, c.innocent);
        EXPECT_EQ(!target.activeSelf(), c.enemyKilled);
        EXPECT_EQ(GameManager::deers, c.enemyKilled ? 1 : 2);
        if (c.enemyKilled) {
            EXPECT_FALSE(shot->GetComponent<LineRenderer>()->enabled()) << "the tracer is off";
        }
    }
}

TEST_F(CollidingBulletTest, VitalZonesCountIntoTheHudCounters) {
    struct Case {
        const char* tag;
        int head, lungs, heart;
    };
    // The "body" row must leave the three counters at zero. Restarting for each row clears them,
    // so a count of 1 comes from that row's own shot.
    for (Case c : {Case{"head", 1, 0, 0}, Case{"Lungs", 0, 1, 0}, Case{"Heart", 0, 0, 1}, Case{"body", 0, 0, 0}}) {
        SCOPED_TRACE(c.tag);
        restart();
        // The box has no DamageManager: the counters depend on its tag alone.
        box("Zone", {0, 1, 0}, {1, 3, 3}, c.tag);
        shoot(0);
        frames(60);
        EXPECT_EQ(GUIManager::headShotCount, c.head);
        EXPECT_EQ(GUIManager::lungsShotCount, c.lungs);
        EXPECT_EQ(GUIManager::heartShotCount, c.heart);
    }
}

}  // namespace
}  // namespace quarry
