// Damage and death: an animal dies and is counted off exactly once, leaves the carcass its
// reaction chose, and carcasses clear away while the hunt goes on.
#include <gtest/gtest.h>

#include "tests/hunt/AnimalScene.h"

namespace quarry {
namespace {

using testing::AnimalScene;

class DamageTest : public AnimalScene {};

/// One way of hurting an animal, and what it must come to.
struct HurtCase {
    const char* name;
    int carcassCount;
    std::function<void(DamageManager&)> hurt;
    bool dies;        // switched off
    // This is separate from `dies` because the two can differ: when no carcass matches the suffix,
    // or there are none at all, the animal is switched off but the live count stays at 2.
    int countedOff;   // change of the live count
    const char* carcass;  // the carcass left, or null
};

TEST_F(DamageTest, AnAnimalDiesAndIsCountedOffExactlyOnce) {
    const Vector3 v{0, 0, 1};
    const std::vector<HurtCase> cases = {
        {"wound", 3, [&](DamageManager& d) { d.ApplyDamage(40, v, 12, 1); }, false, 0, nullptr},
        {"two wounds that add up", 3,
         [&](DamageManager& d) {
             // The two wounds make 120, above the 100 that kills in the next case. The carcass
             // follows the suffix 1 passed with the blow.
             d.ApplyDamage(60, v, 12, 1);
             d.ApplyDamage(60, v, 15, 1);
         },
         true, 1, "Carcass1(Clone)"},
        {"lethal shot, carcass by suffix", 3, [&](DamageManager& d) { d.ApplyDamage(100, v, 12, 2); }, true, 1,
         "Carcass2(Clone)"},
        {"shot again after death", 3,
         [&](DamageManager& d) {
             // After the first lethal shot, death is asked for again in three ways: another shot,
             // a direct call and zero hit points. The count must still drop by one, and Carcass0
             // from the first shot must stay the only carcass.
             d.ApplyDamage(100, v, 12, 0);
             d.ApplyDamage(100, v, 12, 0);
             d.Dead(1);
             d.hp = 0;
         },
         true, 1, "Carcass0(Clone)"},
        {"suffix past the carcasses", 3, [&](DamageManager& d) { d.ApplyDamage(100, v, 12, 3); }, true, 0, nullptr},
        {"no carcasses at all", 0, [&](DamageManager& d) { d.hp = 0; }, true, 0, nullptr},
    };
    for (const HurtCase& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        levelManager(2);
        DamageManager& d = mortal({0, 0, 0}, c.carcassCount);
        Ref<GameObject> animal = d.gameObject();
        frames(1);
        c.hurt(d);
        // Three frames give a death that waits for the animal's own frame time to happen, yet stay
        // well within the second before a dead animal is destroyed, so `animal` can still be
        // followed.
        frames(3);
        EXPECT_EQ(!animal->activeSelf(), c.dies);
        EXPECT_EQ(GameManager::deers, 2 - c.countedOff);
        int carcasses = 0;
        // The carcasses of all three numbers are added up, so a second one of another number is
        // noticed too.
        for (int i = 0; i < 3; ++i) carcasses += countNamed("Carcass" + std::to_string(i) + "(Clone)");
        EXPECT_EQ(carcasses, c.carcass ? 1 : 0);
        if (c.carcass) {
            EXPECT_EQ(countNamed(c.carcass), 1);
        }
    }
}

TEST_F(DamageTest, HitPointsSetToZeroFromOutsideKillAtTheNextFrameWithARandomCarcass) {
    levelManager(1);
    DamageManager& d = mortal({0, 0, 0});
    Ref<GameObject> animal = d.gameObject();
    frames(1);
    // Called without a suffix, the damage of 5 is not subtracted: the hit points go straight to 0,
    // and the distance is kept.
    d.ApplyDamage(5, {}, 30.0f);  // the instant kill: nothing happens until the animal's own frame
    EXPECT_EQ(d.hp, 0);
    EXPECT_EQ(d.distancedamage, 30.0f);
    EXPECT_TRUE(animal->activeSelf());
    EXPECT_EQ(GameManager::deers, 1);
    frames(1);
    EXPECT_FALSE(animal->activeSelf());
    EXPECT_EQ(GameManager::deers, 0);
    // Any of the three may have been picked, so only their sum is fixed.
    EXPECT_EQ(countNamed("Carcass0(Clone)") + countNamed("Carcass1(Clone)") + countNamed("Carcass2(Clone)"), 1);
}

TEST_F(DamageTest, TheDeadAnimalIsRemovedOneSecondAfterItsDeath) {
    levelManager(2);
    DamageManager& d = mortal({0, 0, 0});
    Ref<GameObject> animal = d.gameObject();
    frames(1);
    d.ApplyDamage(100, {}, 10, 0);
    frames(54);  // 0.9 s
    EXPECT_TRUE(animal);
    // This makes 66 frames, or 1.1 s, so the removal falls between 0.9 s and 1.1 s after the
    // death.
    frames(12);
    EXPECT_FALSE(animal);
}

TEST_F(DamageTest, CarcassesClearAwayAfterThreeSecondsWhileAnimalsRemainButTheLastStays) {
    levelManager(2);
    DamageManager& first = mortal({0, 0, 0});
    DamageManager& last = mortal({5, 0, 0});
    frames(1);

    first.ApplyDamage(100, {}, 10, 0);
    // With a suffix the death is counted within the call itself, before a frame is run.
    ASSERT_EQ(GameManager::deers, 1);
    frames(1);
    GameObject* carcass = Engine::current().FindObject("Carcass0(Clone)");
    ASSERT_NE(carcass, nullptr);
    Ref<GameObject> firstCarcass = *carcass;
    // Together with the frame above this is 177 frames, or 2.95 s; the six after it make 183, or
    // 3.05 s.
    frames(3 * 60 - 4);
    EXPECT_TRUE(firstCarcass) << "still there just before 3 s";
    frames(6);
    EXPECT_FALSE(firstCarcass) << "gone 3 s after it was created";

    // Suffix 1 gives this carcass a name of its own, so the search below cannot pick up the first
    // animal's.
    last.ApplyDamage(100, {}, 10, 1);
    ASSERT_EQ(GameManager::deers, 0);
    frames(1);
    carcass = Engine::current().FindObject("Carcass1(Clone)");
    ASSERT_NE(carcass, nullptr);
    Ref<GameObject> lastCarcass = *carcass;
    // Ten seconds is more than three times the clearing delay, so a carcass that was only late in
    // going would be caught.
    frames(10 * 60);
    EXPECT_TRUE(lastCarcass) << "the last animal's carcass stays";
}

}  // namespace
}  // namespace quarry
