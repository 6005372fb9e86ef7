// What each firearm variant does differently from the model (the shared behaviour runs in
// the typed model suite): the automatic rifle's partial reload, the bolt and the pump, the
// shotgun's shell-by-shell reload, the cylinders and their six-chamber limit, the belt, the
// pistols in turn, the launched slug and rocket with their explosions, the continuous
// weapons and their particle damage, and the disc cutter's probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infantry/ParticleDamage.h"
#include "infantry/explosionForce.h"
#include "infantry/grenadierSlug.h"
#include "firearms/rocket.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "tests/firearms/FirearmFamily.h"
#include "tests/firearms/WeaponStage.h"

namespace quarry {
namespace {

using testing::BuildRig;
using testing::DamageLog;
using testing::Hold;
using testing::Rig;
using testing::TestClip;
using ClipRef = std::shared_ptr<const AnimationClip>;

// The first list of a Hold names buttons and the second gives axis values, so this is the fire
// button alone, with no axis moved.
const Hold kTrigger{{"Fire1"}};

// The rig is a local of each test rather than a member, because the weapon type changes from test
// to test and sometimes within one. A rig belongs to the engine it was built in, so after fresh()
// a new one must be made with up().
class FirearmVariantsTest : public testing::WeaponStage {
protected:
    /// A fresh engine, for each case of a table.
    void fresh() {
        // The old engine goes first, so whatever its teardown still writes to the shared statics
        // is wiped by ResetAll before the next engine is made.
        engine.reset();
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
        Time::SetFixedDeltaTime(kStep);
        // Input is reached through a static and not through the engine member, so a button held in
        // the last case could otherwise carry over into this one.
        Input::system().Reset();
    }
    /// The rig with weapon W, run until the weapon is up and drawn.
    template <typename W>
    Rig<W> up(const std::function<void(W&, Rig<W>&)>& configure = {}, double settle = 1.2) {
        // configure goes to BuildRig, ahead of the frames run below, so clips and parts must be
        // set there if the weapon needs them from its start. Values written to the weapon after
        // up() returns act on a weapon that is already drawn. A settle of 0 returns before the
        // draw, for tests that look at the draw itself.
        Rig<W> r = BuildRig<W>(*engine, configure);
        run(settle);
        return r;
    }
    /// A child of the weapon, for the parts a class shows and hides.
    static Ref<GameObject> part(Ref<GameObject>& weapon, const std::string& name, Vector3 at = {}) {
        // The position is local to the weapon, so the part moves with its hip, aim and run poses.
        GameObject& go = CreateGameObject(name, &weapon->transform());
        go.transform().SetLocalPosition(at);
        return go;
    }
    /// Frames with `hold` for `seconds`, calling `watch` after each.
    void watch(double seconds, const Hold& hold, const std::function<void()>& each) {
        // run stops as soon as its condition returns true. Returning false makes the whole time
        // pass, with each called after every frame.
        run(seconds, hold, [&] {
            each();
            return false;
        });
    }
    /// A blast template: the explosion of the launchers' projectiles.
    static TemplateRef Blast() {
        // The template's name matters: instances are found as "Blast(Clone)", which the rocket
        // test looks for to tell an explosion from a quiet removal.
        return MakeTemplate("Blast", [](GameObject& root) { root.AddComponent<explosionForce>(); });
    }
};

/// Counts the starts of a clip from frame to frame.
struct ClipStarts {
    ClipRef clip;
    bool was = false;
    int starts = 0;
    void see(const Animation& anim) {
        // A start is a change from not playing to playing between two calls, so see must be called
        // once a frame. Seen as off, on, on, off, on, a clip has 2 starts. A clip already playing
        // at the first call counts as a start, and one restarted with no stopped frame in between
        // does not.
        const bool now = anim.IsPlaying(clip->name);
        if (now && !was) ++starts;
        was = now;
    }
};

TEST_F(FirearmVariantsTest, TheAutomaticRifleChangesAPartUsedMagazineWithItsShortReloadAndKeepsItInHand) {
    struct Case {
        int magazine;
        bool shortClip;
    };
    // A single round left is enough for the short clip, which puts the boundary between 1 and 0.
    for (Case c : {Case{5, true}, Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.magazine);
        fresh();
        const ClipRef shortReload = TestClip("reloadClip", 0.8f);
        auto r = up<AutoShooter>([&](AutoShooter& w, Rig<AutoShooter>&) { w.reloadClipAnim = shortReload; });
        AutoShooter& w = *r.weapon;
        w.currentammo = c.magazine;
        w.ammo = 100;
        frame(Hold{{"Reload"}});
        EXPECT_EQ(r.anim().IsPlaying(shortReload->name), c.shortClip);
        EXPECT_EQ(r.playing(r.clips.reload), !c.shortClip);
        // The swap is bracketed by 0.1 s on either side. The short clip lasts 0.8 s, so the checks
        // fall at about 0.3 s and 0.5 s around 0.4 s. The rig's ordinary reload clip lasts 1 s, so
        // there they fall at 0.4 s and 0.6 s. The last run of half then passes the clip's end, at
        // 0.9 s or 1.1 s.
        const double half = (c.shortClip ? 0.8 : 1.0) / 2;
        run(half - 0.1);
        EXPECT_EQ(r.clipShell->activeSelf(), c.shortClip) << "only an empty magazine leaves the hand";
        EXPECT_EQ(w.currentammo, c.magazine);
        run(0.2);
        EXPECT_EQ(w.currentammo, 20);
        EXPECT_EQ(w.ammo, 80) << "rounds left in the magazine are not returned";
        run(half);
        EXPECT_FALSE(w.isreloading);
        EXPECT_TRUE(r.clipShell->activeSelf());
    }
}

TEST_F(FirearmVariantsTest, TheBoltIsWorkedAfterEveryShotButTheLastAndEndsAReloadFromEmpty) {
    const ClipRef bolt = TestClip("bolt", 0.4f);
    auto r = up<SniperShooter>([&](SniperShooter& w, Rig<SniperShooter>&) {
        w.boltAnim = bolt;
        // The magazine the weapon starts with stands as its capacity: the reload at the end fills
        // up to 3 although the reserve holds 10.
        w.currentammo = 3;
        w.ammo = 10;
    });
    SniperShooter& w = *r.weapon;
    ClipStarts bolts{bolt};
    bool aimedDuringBolt = false;
    // Three shots: 0.33 s clip (its own speed), then 0.4 s of bolt after the first two.
    watch(2.0, kTrigger, [&] {
        bolts.see(r.anim());
        // Checked on each frame and kept once set, since a single frame of allowed aiming in the
        // middle of a stroke would be missed by a check at the end.
        if (r.anim().IsPlaying(bolt->name) && w.canaim) aimedDuringBolt = true;
    });
    EXPECT_EQ(bolts.starts, 2) << "no stroke after the last cartridge";
    EXPECT_EQ(countNamed("Case(Clone)"), 2) << "a case with each stroke";
    EXPECT_FALSE(aimedDuringBolt);
    // The empty magazine reloads by itself and the reload ends with the bolt and a case.
    EXPECT_TRUE(w.isreloading);
    // Three shots and two strokes take at most 3 x 0.33 + 2 x 0.4 = 1.79 s, so the reload began
    // shortly before the 2 s above were over. What is left of its 1 s clip and the closing 0.4 s
    // stroke fit into these 1.6 s.
    watch(1.6, {}, [&] { bolts.see(r.anim()); });
    EXPECT_FALSE(w.isreloading);
    EXPECT_EQ(w.currentammo, 3);
    EXPECT_EQ(bolts.starts, 3);
    EXPECT_EQ(countNamed("Case(Clone)"), 3);
    EXPECT_TRUE(w.canaim);
}

TEST_F(FirearmVariantsTest, TheShotgunLoadsShellByShellAndPumpsOnlyAfterLoadingFromEmpty) {
    struct Case {
        int magazine, reserve;
        int shells, magazineAfter, reserveAfter;
        bool pump;
    };
    // Shells loaded are the smaller of the free room and the reserve: 3 of 8 with 10 in reserve
    // takes 5 and leaves 5, while 0 of 8 with 3 takes all 3 and stops short of full.
    for (Case c : {Case{3, 10, 5, 8, 5, false}, Case{0, 3, 3, 3, 0, true}, Case{8, 4, 0, 8, 4, false}}) {
        SCOPED_TRACE(::testing::Message() << c.magazine << " of 8 + " << c.reserve);
        fresh();
        const ClipRef open = TestClip("toreload", 0.3f), once = TestClip("reloadonce", 0.4f),
                      close = TestClip("reloadlast", 0.3f), pump = TestClip("reloadlastpump", 0.3f);
        auto r = up<ShotgunShooter>([&](ShotgunShooter& w, Rig<ShotgunShooter>&) {
            w.toreloadAnim = open;
            w.reloadonceAnim = once;
            w.reloadlastAnim = close;
            w.reloadlastpumpAnim = pump;
            // This sets the capacity of 8, so the case's own count has to wait until the weapon
            // has started. Given here, a magazine of 3 would pass for a full one.
            w.currentammo = 8;
        });
        ShotgunShooter& w = *r.weapon;
        w.currentammo = c.magazine;
        w.ammo = c.reserve;
        // The input gate refuses a reload with a full magazine, so the button would do nothing
        // here and the method is called directly.
        if (c.magazine == 8) {
            w.reload();  // full: only the opening and the closing clip
        } else {
            frame(Hold{{"Reload"}});  // from empty it starts by itself as well
        }
        ClipStarts shells{once}, pumps{pump};
        // The longest case needs about 0.3 + 5 x 0.4 + 0.3 = 2.6 s, so reaching 6 s means the
        // reload is stuck. Counting can begin after the first frame without missing a shell,
        // because the opening clip plays before the first one.
        const bool ended = run(6.0, {}, [&] {
            shells.see(r.anim());
            pumps.see(r.anim());
            return !w.isreloading;
        });
        ASSERT_TRUE(ended);
        // The same clip plays for shell after shell, so this count relies on at least one frame
        // between two shells in which it is seen stopped.
        EXPECT_EQ(shells.starts, c.shells);
        EXPECT_EQ(pumps.starts, c.pump ? 1 : 0);
        EXPECT_EQ(w.currentammo, c.magazineAfter);
        EXPECT_EQ(w.ammo, c.reserveAfter) << "nothing lost: the reserve moves one shell at a time";
        // The test wrote the reserve straight into the weapon, without telling the selector. With
        // no shell loaded there is no report to expect, so the selector's entry is not compared.
        if (c.shells > 0) {
            EXPECT_EQ(r.selector->WeaponsAmmo[0], c.reserveAfter) << "told after each shell";
        }
        EXPECT_TRUE(r.controller->canclimb);
    }
}

/// A cylinder rig: six chamber clips with their own names, six cartridges under the weapon.
template <typename W>
std::function<void(W&, Rig<W>&)> Cylinder(int capacity) {
    // The capacity is captured by value because the returned function is run after this call has
    // ended. The launcher test also calls it inside a configure function of its own.
    return [capacity](W& w, Rig<W>& r) {
        w.toreloadAnim = TestClip("toreload", 0.4f);
        w.reloadlastAnim = TestClip("reloadlast", 0.3f);
        // The array holds pointers to the weapon's fields, so the loop assigns the fields
        // themselves. The names B1 to B6 let the revolver test read back the order in which
        // chambers are loaded.
        ClipRef* chambers[] = {&w.reloadB1Anim, &w.reloadB2Anim, &w.reloadB3Anim,
                               &w.reloadB4Anim, &w.reloadB5Anim, &w.reloadB6Anim};
        for (int i = 0; i < 6; ++i) *chambers[i] = TestClip("B" + std::to_string(i + 1), 0.2f);
        Ref<GameObject>* bullets[] = {&w.bullet1, &w.bullet2, &w.bullet3, &w.bullet4, &w.bullet5, &w.bullet6};
        for (int i = 0; i < 6; ++i) {
            GameObject& b = CreateGameObject("Cartridge" + std::to_string(i + 1), &r.weaponObject->transform());
            *bullets[i] = b;
        }
        w.currentammo = capacity;
    };
}

// One character per cartridge, bullet1 first: a bar is shown and a dot is hidden. With two live
// rounds the result is "....||", so the live ones sit in bullet5 and bullet6.
template <typename W>
std::string ShownCartridges(const W& w) {
    std::string s;
    for (const Ref<GameObject>* b : {&w.bullet1, &w.bullet2, &w.bullet3, &w.bullet4, &w.bullet5, &w.bullet6})
        s += (*b)->activeSelf() ? '|' : '.';
    return s;
}

TEST_F(FirearmVariantsTest, TheRevolverKeepsItsCasesUntilTheReloadThenLoadsChamberByChamber) {
    auto r = up<RevolverShooter>(Cylinder<RevolverShooter>(6));
    RevolverShooter& w = *r.weapon;
    // With a reserve, the emptied cylinder would reload by itself and change what is shown.
    // Without one it stays as it was fired.
    w.ammo = 0;
    bool cylinderChanged = false;
    // Six shots of at most 0.33 s fit into 2.5 s. The flag gathers over the frames, so a cartridge
    // hidden for one frame and shown again still fails the test.
    watch(2.5, kTrigger, [&] { cylinderChanged |= w.bulletactivator != 6 || ShownCartridges(w) != "||||||"; });
    EXPECT_EQ(w.currentammo, 0);
    EXPECT_FALSE(cylinderChanged) << "fired cases stay shown until the reload";
    EXPECT_EQ(countNamed("Case(Clone)"), 0);

    // With two live rounds left: four cases out, two cartridges shown, then chambers 4 to 1.
    w.currentammo = 2;
    // The reserve arrives as a pickup because a weapon that has run dry refuses to reload until it
    // gets one. The two rounds are in place before the next frame, since an empty cylinder with a
    // reserve would start loading from zero.
    r.weaponObject->BroadcastMessage("pickAmmo", 20, SendMessageOptions::RequireReceiver);
    frame(Hold{{"Reload"}});
    ASSERT_TRUE(w.isreloading);
    // This is still inside the 0.4 s opening clip, so the cases are out and the cartridges set
    // before the first chamber clip starts.
    run(0.3);
    EXPECT_EQ(countNamed("Case(Clone)"), 4);
    EXPECT_EQ(w.bulletactivator, 2);
    EXPECT_EQ(ShownCartridges(w), "....||");
    std::vector<std::string> chambers;
    run(3.0, {}, [&] {
        // A chamber clip of 0.2 s is seen on about twelve frames. Its name is added only when it
        // differs from the last one noted, so the list holds the order and not the frames.
        for (const ClipRef* c : {&w.reloadB1Anim, &w.reloadB2Anim, &w.reloadB3Anim, &w.reloadB4Anim, &w.reloadB5Anim,
                                 &w.reloadB6Anim})
            if (r.anim().IsPlaying((*c)->name) && (chambers.empty() || chambers.back() != (*c)->name))
                chambers.push_back((*c)->name);
        return !w.isreloading;
    });
    EXPECT_EQ(chambers, (std::vector<std::string>{"B4", "B3", "B2", "B1"}));
    EXPECT_EQ(w.currentammo, 6);
    // Live rounds stay in the cylinder, unlike those left in a swapped magazine: 2 + 4 makes 6,
    // and 20 - 4 leaves 16.
    EXPECT_EQ(w.ammo, 16);
    EXPECT_EQ(ShownCartridges(w), "||||||");
    EXPECT_EQ(r.selector->WeaponsAmmo[0], 16);
}

TEST_F(FirearmVariantsTest, ACylinderCapacityAboveSixIsHeldAtSixAndItsReloadEnds) {
    auto check = [&]<typename W>(int capacity, const std::string& className) {
        SCOPED_TRACE(className);
        fresh();
        // The capture must exist before the weapon is built, because the message is expected from
        // its start. It is made anew for each class, so the count of 1 is that class's own.
        LogCapture log;
        auto r = up<W>(Cylinder<W>(capacity));
        W& w = *r.weapon;
        EXPECT_EQ(log.count(className + ": capacity " + std::to_string(capacity) + " held at 6"), 1);
        EXPECT_EQ(w.clipSize, 6);
        w.currentammo = 0;
        w.ammo = 20;
        // Both conditions are needed, as the sixth round is in before the closing clip ends.
        // Opening, six chambers and closing take about 0.4 + 6 x 0.2 + 0.3 = 1.9 s, well within
        // the 4 s.
        EXPECT_TRUE(run(4.0, {}, [&] { return w.currentammo == 6 && !w.isreloading; })) << "never a stuck weapon";
        EXPECT_EQ(w.ammo, 14);
        // A magazine somehow above the cylinder still leaves the loading loop.
        w.currentammo = 7;
        // Starting from 7, a loop that waited for exactly 6 would not end. The test asks for the
        // end of the reload and leaves the resulting count open.
        w.reload();
        EXPECT_TRUE(run(2.0, {}, [&] { return !w.isreloading; }));
    };
    // W appears in no parameter of the lambda and cannot be deduced, so it is given through an
    // explicit call of its operator.
    check.template operator()<RevolverShooter>(8, "RevolverShooter");
    check.template operator()<GrenadierShooter>(9, "GrenadierShooter");
}

TEST_F(FirearmVariantsTest, TheBeltShowsUpToSevenCartridgesAndTheNextShotHidesTheLastShown) {
    const ClipRef reloadB = TestClip("reloadB", 1.0f);
    auto r = up<LMGshooter>([&](LMGshooter& w, Rig<LMGshooter>& rig) {
        Ref<GameObject>* belt[] = {&w.bullet1, &w.bullet2, &w.bullet3, &w.bullet4, &w.bullet5, &w.bullet6, &w.bullet7};
        for (int i = 0; i < 7; ++i) *belt[i] = part(rig.weaponObject, "Link" + std::to_string(i + 1));
        w.reloadBAnim = reloadB;
        w.currentammo = 50;
    });
    LMGshooter& w = *r.weapon;
    auto shown = [&] {
        std::string s;
        for (const Ref<GameObject>* b : {&w.bullet1, &w.bullet2, &w.bullet3, &w.bullet4, &w.bullet5, &w.bullet6, &w.bullet7})
            s += (*b)->activeSelf() ? '|' : '.';
        return s;
    };
    EXPECT_EQ(shown(), "|||||||");
    // With more rounds than links, a shot hides nothing, so there is no next cartridge to point
    // to.
    EXPECT_FALSE(w.nextbullet);
    w.currentammo = 4;
    frame();
    // Below seven, one more link is shown than there are rounds: 4 rounds show five links and
    // nextbullet is the fifth. The shot hides that one, leaving 3 rounds and four links. An empty
    // belt is the exception and shows none.
    EXPECT_EQ(shown(), "|||||..");
    EXPECT_EQ(w.nextbullet, w.bullet5);
    frame(kTrigger);
    EXPECT_EQ(w.currentammo, 3);
    EXPECT_EQ(shown(), "||||...");
    // An empty belt with no reserve: all hidden, and the gate stays shut.
    run(0.4);
    w.currentammo = 0;
    w.ammo = 0;
    frame();
    EXPECT_EQ(shown(), ".......");
    EXPECT_EQ(w.nextbullet, w.bullet1);
    EXPECT_FALSE(w.canfire);

    struct Case {
        int belt, reserve;
        bool shortClip;
    };
    // The table fixes both sides of seven, the number of links: 5 rounds take the short clip and 7
    // the full one. An empty belt takes the full clip, and a reserve of only 4 gives the short one
    // even with 30 rounds on the belt.
    for (Case c : {Case{5, 100, true}, Case{0, 100, false}, Case{30, 4, true}, Case{7, 100, false}}) {
        SCOPED_TRACE(::testing::Message() << c.belt << " + " << c.reserve);
        // The cases share one weapon, so the reload started by the case before, 1 s long, has to
        // finish first.
        run(2.0);
        w.currentammo = c.belt;
        w.ammo = c.reserve;
        // Running dry can clear canreload, and it is a pickup that sets it again. Writing the
        // reserve directly skips that step, so the flag is set by hand.
        w.canreload = true;
        w.reload();
        EXPECT_EQ(r.anim().IsPlaying(reloadB->name), c.shortClip);
        EXPECT_EQ(r.playing(r.clips.reload), !c.shortClip);
    }
}

TEST_F(FirearmVariantsTest, TheBeltChainRattlesWhileRunningAndItsLoopEndsWithIt) {
    const ClipRef chain = TestClip("chain", 0.8f);
    // The sound is shorter than the 0.6 s of running below, so finding it still playing then shows
    // that it loops.
    const auto chainSound = testing::TestSound("chain", 0.3f);
    auto r = up<LMGshooter>([&](LMGshooter& w, Rig<LMGshooter>&) {
        w.chainAnim = chain;
        w.chainSound = chainSound;
    });
    LMGshooter& w = *r.weapon;
    r.controller->running = true;
    run(0.6);
    EXPECT_TRUE(r.anim().IsPlaying(chain->name));
    EXPECT_EQ(r.ownSource->clip, chainSound);
    EXPECT_TRUE(r.ownSource->loop && r.ownSource->isPlaying());
    r.controller->running = false;
    // One frame is all the weapon gets to stop both the clip and the looping sound after the
    // running ends.
    frame();
    EXPECT_FALSE(r.anim().IsPlaying(chain->name));
    EXPECT_FALSE(r.ownSource->isPlaying());
    // The melee sound, which sets no looping of its own, then plays once.
    frame(Hold{{"Melee"}});
    EXPECT_EQ(r.ownSource->clip, r.clips.meleeSound);
    EXPECT_FALSE(r.ownSource->loop);
    EXPECT_EQ(w.recoil, 4.0f) << "the machine gun kicks harder at the hip";
}

TEST_F(FirearmVariantsTest, ThePistolsFireStrictlyInTurnFromOneMagazine) {
    const ClipRef left = TestClip("fire1", 0.33f), right = TestClip("fire2", 0.33f);
    auto r = up<akimboShooter>([&](akimboShooter& w, Rig<akimboShooter>&) {
        w.fireAnim1 = left;
        w.fireAnim2 = right;
    });
    akimboShooter& w = *r.weapon;
    std::string order;
    ClipStarts ones{left}, twos{right};
    // The shot clip of 0.33 s runs at speed 1.1, about 0.3 s a shot. Shots fall near 0, 0.3, 0.6,
    // 0.9, 1.2 and 1.5 s, and the seventh would come after the 1.75 s.
    watch(1.75, kTrigger, [&] {
        // The counts from before this frame show which of the two clips has just started, which
        // gives the order and not merely the totals.
        const int a = ones.starts, b = twos.starts;
        ones.see(r.anim());
        twos.see(r.anim());
        if (ones.starts > a) order += '1';
        if (twos.starts > b) order += '2';
    });
    EXPECT_EQ(order, "121212");
    EXPECT_EQ(w.currentammo, 20 - 6);
}

TEST_F(FirearmVariantsTest, TheLauncherSendsASlugThatExplodesOnWhatItHitsAndCastsNoRay) {
    GameObject& wall = target("Wall", {0, 1.6f, 8}, {6, 6, 0.5f});
    // The blast template is made once, when the lambda is created, and held by it, so it is there
    // whenever the slug is built.
    const TemplateRef slugTemplate = MakeTemplate("Slug", [blast = Blast()](GameObject& root) {
        root.AddComponent<SphereCollider>().SetRadius(0.05f);
        root.AddComponent<Rigidbody>().SetUseGravity(false);
        root.AddComponent<grenadierSlug>().explosion = blast;
    });
    auto r = up<GrenadierShooter>([&](GrenadierShooter& w, Rig<GrenadierShooter>& rig) {
        // The cylinder's clips, cartridges and capacity are applied first, then the launcher's own
        // parts are added to the same weapon.
        Cylinder<GrenadierShooter>(6)(w, rig);
        w.projectile = slugTemplate;
        w.projectilepos = part(rig.weaponObject, "LaunchPoint", {0, 0, 0.5f});
    });
    frame(kTrigger);
    EXPECT_EQ(countNamed("Slug(Clone)"), 1);
    // This has to be looked at in the frame of the shot. A ray would have hurt the wall at once,
    // while later the blast's own damage fills the same log.
    EXPECT_TRUE(wall.GetComponent<DamageLog>()->hits.empty()) << "no ray";
    frame();
    GameObject* slug = engine->FindObject("Slug(Clone)");
    ASSERT_NE(slug, nullptr);
    EXPECT_GT(slug->GetComponent<Rigidbody>()->velocity().z, 1.0f) << "pushed forward at the frame's end";
    run(1.5);
    EXPECT_EQ(countNamed("Slug(Clone)"), 0);
    EXPECT_GE(wall.GetComponent<DamageLog>()->total(), 150.0f) << "the blast's damage";
    // One slug is gone, yet the cylinder still counts six: as with the revolver, the fired case
    // stays until the reload.
    EXPECT_EQ(r.weapon->bulletactivator, 6);
}

TEST_F(FirearmVariantsTest, ARocketFliesByItselfAndExplodesOnContactOrGoesAfterFiveSeconds) {
    for (bool wallAhead : {true, false}) {
        SCOPED_TRACE(wallAhead ? "a wall ahead" : "open sky");
        fresh();
        // In the open-sky case this reference stays null, so the wall is read only under
        // wallAhead.
        Ref<GameObject> wall;
        if (wallAhead) wall = target("Wall", {0, 1.6f, 15}, {6, 6, 0.5f});
        const TemplateRef missile = MakeTemplate("Missile", [blast = Blast()](GameObject& root) {
            root.AddComponent<SphereCollider>().SetRadius(0.05f);
            root.AddComponent<Rigidbody>().SetUseGravity(false);
            root.AddComponent<rocket>().explosion = blast;
        });
        auto r = up<RocketLauncher>([&](RocketLauncher& w, Rig<RocketLauncher>& rig) {
            w.Rocket = part(rig.weaponObject, "LoadedRocket");
            w.projectile = missile;
            w.projectilepos = part(rig.weaponObject, "TubeEnd", {0, 0, 0.6f});
            w.currentammo = 1;
            w.ammo = 3;
        });
        RocketLauncher& w = *r.weapon;
        EXPECT_TRUE(w.Rocket->activeSelf());
        frame(kTrigger);
        EXPECT_FALSE(w.Rocket->activeSelf()) << "the loaded rocket leaves with the shot";
        EXPECT_EQ(countNamed("Missile(Clone)"), 1);
        // The empty tube reloads once the shot clip ends; the rocket shows at 28% of the clip.
        ASSERT_TRUE(run(0.5, {}, [&] { return w.isreloading; }));
        const double start = Time::timeAsDouble();
        ASSERT_TRUE(run(1.0, {}, [&] { return w.Rocket->activeSelf(); }));
        // The reload clip lasts 1 s, so 28% of it is 0.28 s. The tolerance of 0.03 s is about two
        // frames.
        EXPECT_NEAR(Time::timeAsDouble() - start, 0.28, 0.03);
        if (wallAhead) {
            run(2.0);
            EXPECT_EQ(countNamed("Missile(Clone)"), 0);
            EXPECT_GE(wall->GetComponent<DamageLog>()->total(), 150.0f);
        } else {
            // The reload wait and the 0.28 s have already passed since the launch. This brings the
            // flight to between 3 and 4 s, with the rocket still there, and the next 2 s carry it
            // past its five.
            run(3.0);
            EXPECT_EQ(countNamed("Missile(Clone)"), 1);
            run(2.0);
            EXPECT_EQ(countNamed("Missile(Clone)"), 0);
            EXPECT_EQ(engine->FindObject("Blast(Clone)", true), nullptr) << "gone without exploding";
        }
    }
}

TEST_F(FirearmVariantsTest, TheCoilGunDrainsFivePerSecondSpinsUpAndSpinsDownWithItsSound) {
    auto r = up<CoilgunShooter>([&](CoilgunShooter& w, Rig<CoilgunShooter>& rig) {
        w.barrel = part(rig.weaponObject, "Barrel", {0, 0, 0.3f});
        w.clip = part(rig.weaponObject, "Drum");
        w.cliprotatedirection = {0, 0, 1};
        w.barrelretractz = 0.1f;
    });
    CoilgunShooter& w = *r.weapon;
    EXPECT_EQ(r.selector->currentammo, 40);
    run(2.0, kTrigger);
    // Two seconds at five rounds a second take 10 of the 40. The selector is told whole numbers
    // while the weapon drains by fractions, hence the tolerance of 1.
    EXPECT_NEAR(r.selector->currentammo, 30, 1);
    EXPECT_GT(w.wantedspeed, 590.0f);
    // The barrel rests at 0.3 and barrelretractz is 0.1, which puts it at 0.2 while firing.
    EXPECT_NEAR(w.barrel->transform().localPosition().z, 0.2f, 5e-3f) << "the barrel recoils";
    EXPECT_TRUE(r.fireSource->isPlaying());
    EXPECT_TRUE(r.fireSource->loop);
    // Released at full spin: the drum slows, the barrel returns, the sound falls and stops.
    frame();
    // One frame after the release the sound must still be heard; it stops only once its pitch has
    // come down.
    EXPECT_TRUE(r.fireSource->isPlaying());
    const bool stopped = run(2.0, {}, [&] { return !r.fireSource->isPlaying(); });
    EXPECT_TRUE(stopped);
    EXPECT_LE(w.wantedpitch, 0.515f);
    run(1.0);
    EXPECT_LT(w.wantedspeed, 1.0f);
    EXPECT_NEAR(w.barrel->transform().localPosition().z, 0.3f, 5e-3f);
    // The rest of the magazine empties in six more seconds, the selector counting down.
    const double start = Time::timeAsDouble();
    ASSERT_TRUE(run(7.0, kTrigger, [&] { return w.currentammo <= 0; }));
    // About 30 rounds at five a second last 6 s. The limit of 7 s above leaves a second to spare,
    // and 0.05 s is three frames.
    EXPECT_NEAR(Time::timeAsDouble() - start, 6.0, 0.05);
}

TEST_F(FirearmVariantsTest, TheCoilGunFiresDuringItsReadyClipAndTheFlameThrowerWaitsForItsEnd) {
    auto firesWhileDrawing = [&]<typename W>() {
        fresh();
        // With no settling time the rig comes back before the weapon is up. The next run then
        // stops at the first frame in which it is active, at the beginning of its ready clip.
        auto r = up<W>({}, 0.0);
        run(2.0, {}, [&] { return r.weaponObject->activeInHierarchy(); });
        frame();
        EXPECT_TRUE(r.playing(r.clips.ready));
        const float before = r.weapon->currentammo;
        run(0.2, kTrigger);
        // The ready clip must still be playing after the burst, or ammunition spent after its end
        // would count as fired during the draw.
        EXPECT_TRUE(r.playing(r.clips.ready));
        return r.weapon->currentammo < before;
    };
    EXPECT_TRUE(firesWhileDrawing.template operator()<CoilgunShooter>());
    EXPECT_FALSE(firesWhileDrawing.template operator()<FlameThrower>());
}

/// A straight particle stream along the weapon's forward axis that hurts what it touches.
inline Ref<GameObject> Stream(Ref<GameObject>& weapon) {
    GameObject& go = CreateGameObject("Stream", &weapon->transform());
    auto& ps = go.AddComponent<ParticleSystem>();
    // In world space, particles already in flight keep their course when the weapon moves or
    // sways.
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main.startSpeed = 20;
    ps.main.startLifetime = 1;
    ps.shape.enabled = false;
    // The stream emits nothing by itself, so a hit in the test means that the weapon turned the
    // emission on. At 20 units a second for 1 s a particle reaches 20 units, well beyond the wall
    // at 6.
    ps.emission.rateOverTime = 0;
    ps.collision.enabled = true;
    // A particle loses its whole lifetime at its first contact, so it hurts once and does not
    // bounce on to hit again.
    ps.collision.lifetimeLoss = 1;
    go.AddComponent<ParticleDamage>().damage = 10;
    return go;
}

TEST_F(FirearmVariantsTest, TheCoilGunAndFlameThrowerHurtThroughTheirParticlesOnly) {
    // The two classes keep their particles in fields of different names, so the field is passed as
    // a pointer to member.
    auto hurts = [&]<typename W>(Ref<GameObject> W::*particles) {
        fresh();
        GameObject& wall = target("Wall", {0, 1.6f, 6}, {6, 6, 0.5f});
        auto r = up<W>([&](W& w, Rig<W>& rig) { w.*particles = Stream(rig.weaponObject); });
        const auto& log = *wall.GetComponent<DamageLog>();
        run(0.5);
        EXPECT_TRUE(log.hits.empty()) << "nothing emitted before the trigger";
        run(1.0, kTrigger);
        EXPECT_FALSE(log.hits.empty());
        // Each entry must be exactly one particle's damage; a ray from the weapon would show up as
        // another figure.
        for (float h : log.hits) EXPECT_EQ(h, 10.0f);
        run(1.0);  // the last particles in flight arrive
        const std::size_t n = log.hits.size();
        run(1.0);
        EXPECT_EQ(log.hits.size(), n) << "emission stops with the trigger";
    };
    hurts.template operator()<CoilgunShooter>(&CoilgunShooter::coilparticles);
    hurts.template operator()<FlameThrower>(&FlameThrower::fireparticles);
}

TEST_F(FirearmVariantsTest, TheDiscCutterHurtsWhatIsWithinTwoUnitsWithSparksAndEndsOnce) {
    struct Case {
        float distance;
        float damage;
        bool sparks;
    };
    for (Case c : {Case{1.5f, 100, true}, Case{2.5f, 0, false}}) {
        SCOPED_TRACE(c.distance);
        fresh();
        // The front face of the target at the distance, straight ahead of the caster.
        GameObject& block = target("Block", {0, 1.6f, c.distance + 0.25f}, {2, 2, 0.5f});
        const ClipRef end = TestClip("cutEnd", 0.3f);
        Ref<ParticleSystem> sparks;
        auto r = up<Disccutter>([&](Disccutter& w, Rig<Disccutter>& rig) {
            w.sparksparticle = part(rig.weaponObject, "Sparks");
            auto& ps = w.sparksparticle->AddComponent<ParticleSystem>();
            // Otherwise the sparks would start with the object, and their playing would say
            // nothing about the cutter touching something.
            ps.main.playOnAwake = false;
            sparks = ps;
            w.disc = part(rig.weaponObject, "Disc");
            w.discrotatedirection = {0, 1, 0};
            w.fireEndAnim = end;
        });
        const auto& log = *block.GetComponent<DamageLog>();
        run(2.0, kTrigger);
        // A hundred in two seconds is 50 a second, or about 0.83 a frame, so the tolerance of 2
        // covers roughly two frames.
        EXPECT_NEAR(log.total(), c.damage, 2.0f);
        EXPECT_EQ(sparks->isPlaying(), c.sparks);
        EXPECT_GT(r.weapon->wantedspeed, 590.0f);
        ClipStarts ends{end};
        watch(1.0, {}, [&] { ends.see(r.anim()); });
        // The end clip lasts 0.3 s and is watched for 1 s, which leaves time for a wrong second
        // start to be seen.
        EXPECT_EQ(ends.starts, 1);
        // Emission is asked about rather than playing, because a stopped system can count as
        // playing until its last particles have died.
        EXPECT_FALSE(sparks->isEmitting());
    }
}

}  // namespace
}  // namespace quarry
