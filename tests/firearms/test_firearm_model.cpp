// The firearm model's shared behaviour, run over every class built on it: the input gate
// (the clip player is the fire-rate timer), the pose and view easing, the grenade spacing
// kept on the selector, and the contacts with the selector, controller and look. A class
// joins by adding itself to FirearmClasses; cases that need a part a class leaves out
// (a magazine, an aim pose) skip for it.
#include <gtest/gtest.h>

#include "platform/core/Statics.h"
#include "tests/firearms/FirearmFamily.h"
#include "tests/firearms/WeaponStage.h"

namespace quarry {
namespace {

using testing::BuildRig;
using testing::FirearmClasses;
using testing::Hold;
using testing::kCasePerShot;
using testing::kModelSwap;
using testing::kTestCapacity;
using testing::Rig;

template <typename W>
class FirearmModelTest : public testing::WeaponStage {
protected:
    Rig<W> rig;
    W& w() { return *rig.weapon; }

    /// A fresh engine and rig, run until the weapon is up and its ready clip has ended.
    void ready(const std::function<void(W&, Rig<W>&)>& configure = {}) {
        engine.reset();
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
        Time::SetFixedDeltaTime(kStep);
        Input::system().Reset();
        rig = BuildRig<W>(*engine, [&](W& w, Rig<W>& r) {
            if constexpr (firearm::HasMagazine<W>) w.currentammo = kTestCapacity<W>;
            if (configure) configure(w, r);
        });
        run(1.2);
        ASSERT_TRUE(rig.weaponObject->activeInHierarchy());
        ASSERT_FALSE(rig.playing(rig.clips.ready));
    }
    int magazine() {
        if constexpr (firearm::HasMagazine<W>)
            return firearm::Whole(w().currentammo);
        else
            return 0;
    }
    void setAmmo(int magazineCount, int reserve) {
        if constexpr (firearm::HasMagazine<W>) {
            w().currentammo = magazineCount;
            w().ammo = reserve;
        }
    }
};

/// Classes whose trigger fires one shot per shot clip (the continuous weapons do not).
template <typename W>
inline constexpr bool kShotPerClip = firearm::HasMagazine<W> && !firearm::HasContinuousFire<W>;

TYPED_TEST_SUITE(FirearmModelTest, FirearmClasses);

TYPED_TEST(FirearmModelTest, TheShotClipIsTheFireRateAndEachShotKicksTheView) {
    if constexpr (!kShotPerClip<TypeParam>) {
        GTEST_SKIP() << "no shot clip";
    } else {
        this->ready();
        TypeParam& w = this->w();
        const int before = this->magazine();
        this->run(1.5, Hold{{"Fire1"}});
        const int shots = before - this->magazine();
        // 0.33 s at speed 1.1 is 0.3 s a shot: about five in a second and a half.
        EXPECT_NEAR(shots, 5, 1);
        // One kick of dt x recoil x 20 degrees per shot, at the hip's recoil (3 for the model).
        const float hip = firearm::TuningOf<TypeParam>().recoilHip;
        EXPECT_EQ(w.recoil, hip);
        EXPECT_NEAR(this->rig.look->rotationY, shots * (1.0f / 60) * hip * 20, 1e-3);
        EXPECT_EQ(this->rig.selector->currentammo, this->magazine()) << "the selector hears the magazine every frame";
    }
}

TYPED_TEST(FirearmModelTest, TheGateTakesTheFirstMatchingActionOnly) {
    if constexpr (!kShotPerClip<TypeParam>) {
        GTEST_SKIP() << "no shot clip";
    } else {
        enum Action { None, Shot, Throw, Melee, Reload };
        struct Case {
            const char* label;
            Hold hold;
            int grenades, magazine, reserve;
            Action expected;
        };
        constexpr int kFull = kTestCapacity<TypeParam>;
        const Case cases[] = {
            {"trigger", {{"Fire1"}}, 10, 5, 100, Shot},
            {"trigger axis past 0.1", {{}, {{"Fire1", 0.5f}}}, 10, 5, 100, Shot},
            {"trigger axis at 0.1 is not held", {{}, {{"Fire1", 0.1f}}}, 10, 5, 100, None},
            {"trigger before melee", {{"Fire1", "Melee"}}, 10, 5, 100, Shot},
            {"throw before melee", {{"ThrowGrenade", "Melee"}}, 10, 5, 100, Throw},
            {"no grenade left: melee", {{"ThrowGrenade", "Melee"}}, 0, 5, 100, Melee},
            {"melee before reload", {{"Melee", "Reload"}}, 10, 5, 100, Melee},
            {"reload", {{"Reload"}}, 10, 5, 100, Reload},
            {"full magazine: no reload", {{"Reload"}}, 10, kFull, 100, None},
            {"no reserve: no reload", {{"Reload"}}, 10, 5, 0, None},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            this->ready();
            TypeParam& w = this->w();
            this->setAmmo(c.magazine, c.reserve);
            this->rig.selector->grenade = c.grenades;
            this->frame(c.hold);
            EXPECT_EQ(this->magazine() == c.magazine - 1, c.expected == Shot);
            EXPECT_EQ(this->rig.selector->grenade == c.grenades - 1, c.expected == Throw);
            EXPECT_EQ(this->rig.playing(this->rig.clips.melee), c.expected == Melee);
            if constexpr (firearm::HasMagazine<TypeParam>) {
                EXPECT_EQ(w.isreloading, c.expected == Reload);
            }
        }
    }
}

TYPED_TEST(FirearmModelTest, GrenadesAreSpacedBySecondsOfLevelTimeAcrossWeapons) {
    this->ready();
    auto& selector = *this->rig.selector;
    // Held for 2.5 s: the throw clip (0.6 s) ends first, the spacing of 1 s decides.
    this->run(2.5, Hold{{"ThrowGrenade"}});
    EXPECT_EQ(selector.grenade, 7);
    this->run(0.1);
    EXPECT_EQ(this->countNamed("Grenade(Clone)"), 3);
    // A throw of another weapon half a second ago holds this one back for the other half.
    this->run(1.0);
    selector.lastGrenade = Time::timeSinceLevelLoad() - 0.5f;
    this->run(0.4, Hold{{"ThrowGrenade"}});
    EXPECT_EQ(selector.grenade, 7);
    this->run(0.2, Hold{{"ThrowGrenade"}});
    EXPECT_EQ(selector.grenade, 6);
}

TYPED_TEST(FirearmModelTest, AimingEasesPoseViewsAndSpreadAndHidesTheCrosshair) {
    if constexpr (!firearm::HasAim<TypeParam>) {
        GTEST_SKIP() << "no aim pose";
    } else {
        this->ready();
        TypeParam& w = this->w();
        auto& rig = this->rig;
        constexpr bool crosshair = !firearm::HasContinuousFire<TypeParam>;
        EXPECT_EQ(rig.crosshair->activeSelf(), crosshair);
        const float fov0 = rig.mainCamera->fieldOfView();
        this->frame(Hold{{"Aim"}});
        // The targets set by a frame's pose take effect from the next frame's blend.
        EXPECT_EQ(rig.mainCamera->fieldOfView(), fov0 + (w.normalFOV - fov0) * 2.0f / 60);
        const float fov1 = rig.mainCamera->fieldOfView();
        this->frame(Hold{{"Aim"}});
        EXPECT_NEAR(rig.mainCamera->fieldOfView(), fov1 + (w.aimFOV - fov1) * 2.0f / 60, 1e-4);
        this->run(1.0, Hold{{"Aim"}});
        EXPECT_TRUE(w.isaiming);
        EXPECT_EQ(w.transform().localPosition(), w.aimposition) << "2 units/s reaches the aim pose";
        EXPECT_LT(rig.mainCamera->fieldOfView(), 48.0f);
        EXPECT_LT(rig.weaponCamera->fieldOfView(), 24.0f);
        EXPECT_FALSE(rig.crosshair->activeSelf());
        if constexpr (firearm::HasSpread<TypeParam>) {
            EXPECT_EQ(rig.caster->inaccuracy, w.spreadAim);
        }
        if constexpr (firearm::HasRecoil<TypeParam>) {
            EXPECT_EQ(w.recoil, firearm::TuningOf<TypeParam>().recoilAim);
        }

        this->run(1.0);
        EXPECT_FALSE(w.isaiming);
        EXPECT_EQ(w.transform().localPosition(), w.normalposition);
        EXPECT_GT(rig.mainCamera->fieldOfView(), 60.0f);
        EXPECT_EQ(rig.crosshair->activeSelf(), crosshair);
        if constexpr (firearm::HasSpread<TypeParam>) {
            EXPECT_EQ(rig.caster->inaccuracy, w.spreadNormal);
        }
    }
}

TYPED_TEST(FirearmModelTest, RunningAndRetractTakeTheWeaponOutOfAction) {
    if constexpr (!kShotPerClip<TypeParam>) {
        GTEST_SKIP() << "no shot clip";
    } else {
        this->ready();
        TypeParam& w = this->w();
        auto& rig = this->rig;
        rig.controller->running = true;
        const int before = this->magazine();
        // The first running frame still takes input: the run pose clears canfire after the gate.
        this->run(1.0, Hold{{"Fire1", "Melee", "Reload", "ThrowGrenade"}});
        EXPECT_EQ(before - this->magazine(), 1);
        EXPECT_FALSE(w.canfire);
        EXPECT_FALSE(rig.crosshair->activeSelf());
        EXPECT_EQ(w.wantedrotation, Vector3(w.runXrotation, w.runYrotation, 0));
        EXPECT_EQ(w.transform().localPosition(), w.runposition);

        rig.controller->running = false;
        w.retract = true;
        this->run(1.0, Hold{{"Fire1"}});
        EXPECT_EQ(before - this->magazine(), 1);
        EXPECT_FALSE(w.canfire);
        EXPECT_EQ(w.transform().localPosition(), w.retractPos) << "4 units/s reaches it";
        w.retract = false;
        this->run(0.5, Hold{{"Fire1"}});
        EXPECT_GT(before - this->magazine(), 1);
    }
}

TYPED_TEST(FirearmModelTest, ReloadSwapsTheMagazineAtHalfTimeAndHoldsTheLadderMeanwhile) {
    if constexpr (!kModelSwap<TypeParam>) {
        GTEST_SKIP() << "a reload of its own";
    } else {
        struct Case {
            int magazine, reserve, magazineAfter, reserveAfter;
        };
        // Rounds left in the magazine are not returned to the reserve.
        for (Case c : {Case{5, 200, 20, 180}, Case{5, 3, 3, 0}, Case{0, 7, 7, 0}}) {
            SCOPED_TRACE(::testing::Message() << c.magazine << " + " << c.reserve);
            this->ready();
            TypeParam& w = this->w();
            auto& rig = this->rig;
            this->setAmmo(c.magazine, c.reserve);
            rig.controller->canclimb = true;
            this->frame(Hold{{"Reload"}});  // an empty magazine reloads without the button too
            ASSERT_TRUE(w.isreloading);
            EXPECT_FALSE(rig.controller->canclimb);
            this->run(0.4);
            EXPECT_EQ(this->magazine(), c.magazine) << "before half time";
            if constexpr (firearm::HasClipShell<TypeParam>) {
                EXPECT_FALSE(rig.clipShell->activeSelf());
            }
            this->run(0.2);
            EXPECT_EQ(this->magazine(), c.magazineAfter);
            EXPECT_EQ(firearm::Whole(w.ammo), c.reserveAfter);
            EXPECT_EQ(rig.selector->WeaponsAmmo[0], c.reserveAfter);
            EXPECT_FALSE(w.canaim);
            this->run(0.5);
            EXPECT_FALSE(w.isreloading);
            EXPECT_TRUE(w.canaim);
            EXPECT_TRUE(rig.controller->canclimb);
            if constexpr (firearm::HasClipShell<TypeParam>) {
                EXPECT_TRUE(rig.clipShell->activeSelf());
            }
        }
    }
}

TYPED_TEST(FirearmModelTest, TheReserveIsReportedOnceInTheWeaponsLife) {
    if constexpr (!firearm::HasMagazine<TypeParam>) {
        GTEST_SKIP() << "no magazine";
    } else {
        this->ready();
        auto& rig = this->rig;
        EXPECT_EQ(rig.selector->WeaponsAmmo[0], firearm::Whole(this->w().ammo));
        rig.weaponObject->SetActive(false);
        rig.weaponObject->SetActive(true);
        rig.weaponObject->BroadcastMessage("doNormal");
        this->run(0.1);
        EXPECT_EQ(rig.selector->WeaponsAmmo[0], firearm::Whole(this->w().ammo));
    }
}

TYPED_TEST(FirearmModelTest, ADryWeaponClicksOnlyIntoSilenceAndAPickupMakesItReloadable) {
    if constexpr (!firearm::HasMagazine<TypeParam>) {
        GTEST_SKIP() << "no magazine";
    } else {
        this->ready();
        TypeParam& w = this->w();
        auto& rig = this->rig;
        this->setAmmo(0, 0);
        rig.ownSource->clip = rig.clips.readySound;  // a sound of the weapon's own is playing
        rig.ownSource->Play();
        const Hold trigger{{"Fire1"}, {{"Fire1", 1.0f}}};  // as button and as axis
        this->frame(trigger);
        EXPECT_FALSE(w.canreload);
        EXPECT_EQ(rig.ownSource->clip, rig.clips.readySound) << "no click over another sound";
        this->run(0.3, trigger);
        EXPECT_EQ(rig.ownSource->clip, rig.clips.empty) << "a click once the source is silent";

        // The selector hands over a new reserve: the empty magazine then loads by itself.
        rig.weaponObject->BroadcastMessage("pickAmmo", 30, SendMessageOptions::RequireReceiver);
        EXPECT_TRUE(w.canreload);
        this->run(1.2);
        EXPECT_EQ(this->magazine(), kTestCapacity<TypeParam>);
        EXPECT_EQ(firearm::Whole(w.ammo), 30 - kTestCapacity<TypeParam>);
    }
}

TYPED_TEST(FirearmModelTest, AReloadCutShortByASwitchStartsAgainWhenTheWeaponReturns) {
    if constexpr (!kModelSwap<TypeParam>) {
        GTEST_SKIP() << "a reload of its own";
    } else {
        this->ready();
        TypeParam& w = this->w();
        auto& rig = this->rig;
        this->setAmmo(5, 200);
        this->frame(Hold{{"Reload"}});
        this->run(0.2);
        rig.weaponObject->SetActive(false);
        this->run(1.0);
        EXPECT_TRUE(w.isreloading);
        EXPECT_FALSE(rig.controller->canclimb);
        rig.weaponObject->SetActive(true);
        rig.weaponObject->BroadcastMessage("doNormal");
        EXPECT_TRUE(rig.playing(rig.clips.reload));
        this->run(0.4);
        EXPECT_FALSE(rig.crosshair->activeSelf()) << "hidden until the restarted reload ends";
        EXPECT_EQ(this->magazine(), 5);
        this->run(1.0);
        EXPECT_EQ(this->magazine(), 20);
        EXPECT_TRUE(rig.controller->canclimb);
        EXPECT_FALSE(w.isreloading);
    }
}

TYPED_TEST(FirearmModelTest, EachShotFlashesTheMuzzleBrieflyAndCasesAreRecycled) {
    if constexpr (!kShotPerClip<TypeParam>) {
        GTEST_SKIP() << "no shot clip";
    } else {
        this->ready([](TypeParam& w, Rig<TypeParam>&) {
            if constexpr (firearm::HasMagazine<TypeParam>) w.currentammo = 60;
        });
        auto& rig = this->rig;
        this->frame(Hold{{"Fire1"}});
        EXPECT_TRUE(rig.muzzle->activeSelf());
        this->run(0.1);
        EXPECT_FALSE(rig.muzzle->activeSelf()) << "0.05 s of flash";
        // A switch in the middle of a flash puts it out rather than leaving it lit for the next draw.
        this->run(0.5, Hold{{"Fire1"}}, [&] { return rig.muzzle->activeSelf(); });
        ASSERT_TRUE(rig.muzzle->activeSelf());
        rig.weaponObject->SetActive(false);
        rig.weaponObject->SetActive(true);
        EXPECT_FALSE(rig.muzzle->activeSelf());
        this->run(0.1);
        if constexpr (kCasePerShot<TypeParam>) {
            EXPECT_GE(this->countNamed("Case(Clone)"), 1);
            this->run(17.0, Hold{{"Fire1"}});
            EXPECT_LE(this->countNamed("Case(Clone)"), firearm::kCasesPerTemplate);
            EXPECT_GE(this->countNamed("Case(Clone)"), firearm::kCasesPerTemplate - 1);
        }
    }
}

}  // namespace
}  // namespace quarry
