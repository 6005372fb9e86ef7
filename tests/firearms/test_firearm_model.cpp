// The firearm model's shared behaviour, run over every class built on it: the input gate
// (the clip player is the fire-rate timer), the pose and view easing, the grenade spacing
// kept on the selector, and the contacts with the selector, controller and look. A class
// joins by adding itself to FirearmClasses; cases that need a part a class leaves out
// (a magazine, an aim pose) skip for it.
#include <gtest/gtest.h>

#include "platform/core/Statics.h"
#include "tests/firearms/BareFirearm.h"
#include "tests/firearms/FirearmFamily.h"
#include "tests/firearms/SprayFirearm.h"
#include "tests/firearms/WeaponStage.h"

namespace quarry {
namespace {

using testing::BuildRig;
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
inline constexpr bool kShotPerClip = firearm::HasMagazine<W> && firearm::TuningOf<W>().triggerInGate;

using FirearmClasses =
    ::testing::Types<GenericShooter, testing::BareFirearm, testing::SprayFirearm, AutoShooter, SniperShooter,
                     ShotgunShooter, RevolverShooter, LMGshooter, akimboShooter, GrenadierShooter, RocketLauncher,
                     CoilgunShooter, FlameThrower, Disccutter>;
TYPED_TEST_SUITE(FirearmModelTest, FirearmClasses);

TYPED_TEST(FirearmModelTest, TheShotClipIsTheFireRateAndEachShotKicksTheView) {
    if constexpr (!kShotPerClip<TypeParam>) {
        GTEST_SKIP() << "no shot clip";
    } else {
        this->ready();
        TypeParam& w = this->w();
        const int before = this->magazine();
        // 0.33 s at speed 1.1 is 0.3 s a shot: about ten in three seconds (five in a second
        // and a half for a six-chamber cylinder).
        constexpr bool six = testing::kCylinder<TypeParam>;
        this->run(six ? 1.5 : 3.0, Hold{{"Fire1"}});
        const int shots = before - this->magazine();
        EXPECT_NEAR(shots, six ? 5 : 10, 1);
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
        EXPECT_EQ(rig.crosshair->activeSelf(), firearm::TuningOf<TypeParam>().crosshair);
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
        EXPECT_EQ(rig.crosshair->activeSelf(), firearm::TuningOf<TypeParam>().crosshair);
        if constexpr (firearm::HasSpread<TypeParam>) {
            EXPECT_EQ(rig.caster->inaccuracy, w.spreadNormal);
        }
    }
}

TYPED_TEST(FirearmModelTest, RunningAndRetractTakeTheWeaponOutOfAction) {
    this->ready();
    TypeParam& w = this->w();
    auto& rig = this->rig;
    const int before = this->magazine();
    rig.controller->running = true;
    // The first running frame still takes input: the run pose clears canfire after the gate.
    this->run(1.0, Hold{{"Fire1", "Melee", "Reload", "ThrowGrenade"}});
    if constexpr (kShotPerClip<TypeParam>) {
        EXPECT_EQ(before - this->magazine(), 1);
    }
    // A class without a trigger action throws instead in that first frame.
    const int thrownFirst = kShotPerClip<TypeParam> ? 0 : 1;
    EXPECT_EQ(rig.selector->grenade, 10 - thrownFirst) << "one action, then nothing";
    EXPECT_FALSE(w.canfire);
    EXPECT_FALSE(rig.crosshair->activeSelf());
    EXPECT_EQ(w.wantedrotation, Vector3(w.runXrotation, w.runYrotation, 0));
    EXPECT_EQ(w.transform().localPosition(), w.runposition);
    EXPECT_GT(rig.mainCamera->fieldOfView(), w.normalFOV - 0.5f);

    rig.controller->running = false;
    w.retract = true;
    this->run(1.0, Hold{{"Fire1", "ThrowGrenade"}});
    if constexpr (kShotPerClip<TypeParam>) {
        EXPECT_EQ(before - this->magazine(), 1);
    }
    EXPECT_FALSE(w.canfire);
    EXPECT_EQ(w.transform().localPosition(), w.retractPos) << "4 units/s reaches it";
    EXPECT_EQ(w.wantedrotation, Vector3(w.runXrotation, w.runYrotation, 0)) << "retracting leaves the rotation target";
    w.retract = false;
    this->run(1.0, Hold{{"Fire1", "ThrowGrenade"}});
    EXPECT_TRUE(w.canfire);
    EXPECT_EQ(w.wantedrotation, Vector3::zero());
    if constexpr (kShotPerClip<TypeParam>) {
        EXPECT_GT(before - this->magazine(), 1);
    } else {
        EXPECT_EQ(rig.selector->grenade, 10 - thrownFirst - 1);
    }
}

TYPED_TEST(FirearmModelTest, AGrenadeLeavesTheHandAtTheClassesOffsetAndIsPushedOnTheNextFrame) {
    this->ready();
    auto& rig = this->rig;
    this->run(0.3);  // settled at the hip (a weapon may hold its pose while drawing)
    this->frame(Hold{{"ThrowGrenade"}});
    this->frame();  // a throw delay of 0 still waits for the next frame's sequences
    GameObject* g = this->engine->FindObject("Grenade(Clone)");
    ASSERT_NE(g, nullptr);
    const Transform& hand = rig.weaponObject->transform();
    constexpr firearm::Tuning t = firearm::TuningOf<TypeParam>();
    const Vector3 expected = hand.position() + hand.TransformDirection({t.throwOffsetX, 0.14f, 0.6f});
    EXPECT_LT((g->transform().position() - expected).magnitude(), 1e-2f) << "at most one step of falling";
    this->run(0.1);
    const Vector3 v = g->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(hand.InverseTransformDirection(v).z, 0) << "pushed forward in its own axes";
}

TYPED_TEST(FirearmModelTest, OnlyAWeaponWithAMagazineReportsAReserve) {
    this->ready();
    auto& rig = this->rig;
    ASSERT_EQ(rig.selector->WeaponsAmmo.size(), 1u);
    int reserve = 0;  // the class's starting reserve (no reload has run)
    if constexpr (firearm::HasMagazine<TypeParam>) reserve = firearm::Whole(this->w().ammo);
    EXPECT_EQ(rig.selector->WeaponsAmmo[0], reserve);
    if constexpr (firearm::HasMagazine<TypeParam>) {
        rig.weaponObject->SetActive(false);
        rig.weaponObject->SetActive(true);
        rig.weaponObject->BroadcastMessage("doNormal");
        this->run(0.1);
        EXPECT_EQ(rig.selector->WeaponsAmmo[0], reserve) << "once in the weapon's life";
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

TYPED_TEST(FirearmModelTest, TheLastCartridgeStartsAReloadByItselfOnceTheShotClipEnds) {
    if constexpr (!kShotPerClip<TypeParam>) {
        GTEST_SKIP() << "no shot clip";
    } else if constexpr (testing::kBelt<TypeParam>) {
        GTEST_SKIP() << "an empty belt reloads at the end of the shot's frame";
    } else {
        this->ready();
        TypeParam& w = this->w();
        this->setAmmo(1, 50);
        this->frame(Hold{{"Fire1"}});
        EXPECT_EQ(this->magazine(), 0);
        EXPECT_TRUE(this->rig.playing(this->rig.clips.fire));
        EXPECT_FALSE(w.isreloading);
        EXPECT_TRUE(this->run(0.4, {}, [&] { return w.isreloading; })) << "no button needed";
        this->run(1.2);
        EXPECT_EQ(this->magazine(), kTestCapacity<TypeParam>);
        EXPECT_EQ(firearm::Whole(w.ammo), 50 - kTestCapacity<TypeParam>);
    }
}

TYPED_TEST(FirearmModelTest, TheIdleClipWaitsFourToTwelveSecondsAndNeverPlaysWhileAiming) {
    this->ready();
    auto& rig = this->rig;
    TypeParam& w = this->w();
    const bool aims = firearm::HasAim<TypeParam>;
    if (aims) {
        EXPECT_FALSE(this->run(6.0, Hold{{"Aim"}}, [&] { return rig.playing(rig.clips.ambient); }));
    }
    ASSERT_TRUE(this->run(2.0, {}, [&] { return rig.playing(rig.clips.ambient); }));
    const float wait = w.nextambient - Time::time();
    EXPECT_GE(wait, 4 - 0.05f);
    EXPECT_LE(wait, 12);
    this->run(1.1);  // the 1 s idle clip ends
    EXPECT_FALSE(this->run(wait - 1.2f, {}, [&] { return rig.playing(rig.clips.ambient); }))
        << "not again before its time";
    EXPECT_TRUE(this->run(0.3, {}, [&] { return rig.playing(rig.clips.ambient); }));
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

// The switches of a continuous class: the gate never fires (the class fires outside it), the
// crosshair stays hidden, and the idle clip fades in.
using SprayModelTest = FirearmModelTest<testing::SprayFirearm>;

TEST_F(SprayModelTest, TheTriggerOutsideTheGateLeavesTheGateItsOtherActions) {
    ready();
    auto& selector = *rig.selector;
    EXPECT_FALSE(rig.crosshair->activeSelf());
    frame(Hold{{"Fire1", "ThrowGrenade"}});
    EXPECT_EQ(selector.grenade, 9) << "the trigger is no gate action";
    run(1.0, Hold{{"Fire1"}});
    EXPECT_NEAR(w().currentammo, 20 - 5 * (61.0f / 60), 0.01f);
    EXPECT_FALSE(rig.crosshair->activeSelf());
    // A fractional reserve counts as it is shown: 0.4 is no round, 0.6 is one.
    for (float reserve : {0.4f, 0.6f}) {
        w().ammo = reserve;
        frame(Hold{{"Reload"}});
        EXPECT_EQ(w().isreloading, reserve > 0.5f) << reserve;
    }
}

TEST_F(SprayModelTest, TheIdleClipFadesIn) {
    ready();
    ASSERT_TRUE(run(2.0, {}, [&] { return rig.playing(rig.clips.ambient); }));
    EXPECT_LT(rig.anim()[rig.clips.ambient->name].weight, 0.5f);
}

}  // namespace
}  // namespace quarry
