// The hunting rifle: its cycle, fire rate, spread, zoom steps, the kill shot and its
// slow-motion clock, the crosshair, and the rig's input mapping.
#include <gtest/gtest.h>

#include <set>

#include "hunt/RigInputController.h"
#include "hunt/TouchAreaInputController.h"
#include "hunt/TutorialHandler.h"
#include "platform/render/Screen.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "tests/support/UiTesting.h"
#include "tests/hunt/RifleScene.h"

namespace quarry {
namespace {

using testing::RifleScene;
using testing::Rig;
using testing::RigOptions;

// Wildcard for an expected value. The checker skips a field that holds it, so it must stay a
// number that no state, count or ammo value can reach; 0 would not do, because 0 is a real
// expectation in most columns.
constexpr int kAny = -1000;

// Adds nothing to the scene; it gives these tests their own suite name. The bullet, slow-bullet
// and shell recorders come from the base and live as long as one test, so tests that loop over
// cases clear them by hand.
class RifleTest : public RifleScene {};

// ---------------------------------------------------------------- cycle

enum class Act { None, Shoot, Reload };

// One step of a scenario. The action comes first, then `run` seconds pass, then the values are
// compared. Steps continue from where the previous one left the gun, so inserting or retiming one
// shifts every later step of its case.
struct Check {
    Act act;
    /// Real seconds run after the action (one frame per `dt` of the scenario).
    double run;
    // Rows are filled by position, so the order of these fields matters, and columns left off the
    // end stay unchecked. `shells` and `bullets` are totals since the case began, not per step:
    // the second shot of the first case expects 2 bullets.
    int state = kAny, ammoIn = kAny, clip = kAny, pack = kAny, shells = kAny, bullets = kAny;
};

// A scenario with its own rifle: clip lengths and wrap mode, frame length, gun settings and the
// steps to check. An empty `configure` keeps the gun as the rig builds it.
struct CycleCase {
    const char* label;
    WrapMode wrap;
    // Length of every frame in the scenario. Long frames test the clip thresholds: at 0.3 s a 0.8
    // s bolt clip is seen at 0.375, then 0.75, and the next frame is already past the end at
    // 1.125, so the 0.9 mark is never seen inside the clip.
    double dt;
    float boltLength, reloadLength;
    std::function<void(Gun&)> configure;
    std::vector<Check> checks;
};

TEST_F(RifleTest, CycleStatesFollowTheClipsWhateverTheirWrapModeAndFrameLength) {
    const double f = 1.0 / 60.0;
    const std::vector<CycleCase> cases = {
        {"bolt action: shot, cool-down, bolt, ready", WrapMode::Once, f, 1.0f, 2.0f, {},
         {
             {Act::Shoot, 0, 1, 0, 30, kAny, 0, 1},
             {Act::None, 0.7, 1, 0, 30},                   // cooling down for 0.8 s
             {Act::None, 0.15, 2, 0, 29, kAny, 0},         // bolt started, one round taken from the clip
             {Act::None, 0.4, 2, 0, 29, kAny, 1},          // the case flew at 0.35 of the bolt clip
             {Act::None, 0.45, 2, 0},                      // bolt clip not yet at 0.9
             {Act::None, 0.1, 0, 1, 29, kAny, 1},          // past 0.9: chambered and ready
             {Act::Shoot, 0, 1, 0, 29, kAny, 1, 2},
         }},
        {"bolt action, frames jumping past the end of a clip that rewinds", WrapMode::Once, 0.3, 0.8f, 2.0f, {},
         {
             {Act::Shoot, 0, 1, 0, 30},
             {Act::None, 0.6, 1},
             {Act::None, 0.6, 2, 0, 29},              // the clip reads 0.375, 0.75, then stops past its end
             {Act::None, 1.5, 0, 1, 29, kAny, 1},
             {Act::Shoot, 0, 1, 0, 29, kAny, 1, 2},
             {Act::None, 3.0, 0, 1, 28, kAny, 2},
         }},
        {"bolt action, clamped clips", WrapMode::ClampForever, 0.1, 1.0f, 2.0f, {},
         {
             {Act::Shoot, 0, 1, 0, 30},
             {Act::None, 1.0, 2, 0, 29},
             {Act::None, 1.5, 0, 1, 29, kAny, 1},
             {Act::Shoot, 0, 1, 0, 29},
             {Act::None, 1.0, 2, 0, 28},  // the second bolt starts from the top of its clip
             {Act::None, 1.5, 0, 1, 28, kAny, 2},
         }},
        {"reload: 3, 4, 0 each frame until the clip passes 0.8, then the bolt", WrapMode::Once, f, 1.0f, 2.0f, {},
         {
             {Act::Reload, 0, 3, 0, 0},
             {Act::None, f, 4, 0, 0},
             {Act::None, f, 0, 0, 0},
             {Act::None, f, 3, 0, 0},
             {Act::None, 1.45, kAny, 0, 0},  // clip at about 0.75
             {Act::None, 0.3, 2, 0, 29},     // refilled at 0.8, then the bolt takes one
             {Act::None, 1.0, 0, 1, 29},
         }},
        {"reload, frames jumping past the end of a clip that rewinds", WrapMode::Once, 0.3, 1.0f, 0.5f, {},
         {
             {Act::Reload, 0, 3, 0, 0},
             {Act::None, 3.0, kAny, kAny, 29},
             {Act::None, 1.5, 0, 1, 29},
         }},
        {"finite reserve: the clip refills from the pack, an empty pack leaves nothing chambered", WrapMode::Once, f,
         1.0f, 2.0f, [](Gun& g) { g.InfinityAmmo = false, g.AmmoPack = 12; },
         {
             {Act::Reload, 0, 3, 0, 0, 12},
             {Act::None, 3.0, 0, 1, 11, 0},
             {Act::Reload, 0, 3, 0, 0, 0},
             {Act::None, 1.0, kAny, 0, 0, 0},
             {Act::Shoot, 0, kAny, 0, 0, 0, kAny, 0},
         }},
        {"semi-automatic: chambered on the shot, taps inside the fire rate fire once", WrapMode::Once, f, 1.0f, 2.0f,
         [](Gun& g) { g.SemiAuto = true, g.Clip = 2; },
         {
             {Act::Shoot, 0.1, 0, 1, 1, kAny, 1, 1},
             {Act::Shoot, 0.15, 0, 1, 1, kAny, 1, 1},  // 0.1 s after the first: refused
             {Act::Shoot, 0, 3, 1, 0, kAny, 2, 2},     // past the fire rate; the clip is now empty
         }},
    };
    // Each case gets a fresh scene and its own rifle. The clone lists belong to the fixture, so
    // they are emptied too; otherwise bullets and cases from the previous scenario would count in
    // this one.
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        bullets.clones->clear();
        shells.clones->clear();
        RigOptions o;
        o.controller = false;
        o.wrap = c.wrap;
        o.boltLength = c.boltLength;
        o.reloadLength = c.reloadLength;
        o.configure = c.configure;
        Rig rig = rifle(o);
        run(0.6, c.dt);  // past the first fire-rate window
        Gun& gun = *rig.gun;
        // All the timings in the table start from a ready gun. A failed ASSERT leaves the whole
        // test, not just this case, so the later scenarios would not run.
        ASSERT_EQ(gun.gunState, Gun::kReady);
        for (std::size_t i = 0; i < c.checks.size(); ++i) {
            const Check& k = c.checks[i];
            // Names the failing row by its zero-based index, next to the case label. Both traces
            // end with their scope, so messages from one row don't carry over to the next.
            SCOPED_TRACE("check " + std::to_string(i));
            // Act::None calls nothing and only lets time pass. The call comes before the run, so a
            // row with 0 seconds sees what the call itself did to the gun.
            if (k.act == Act::Shoot) gun.Shoot();
            if (k.act == Act::Reload) gun.Reload();
            run(k.run, c.dt);
            // Compares one column unless it is the wildcard. It uses EXPECT, so a wrong state
            // still lets the ammo and bullet columns of the same row be reported.
            auto expect = [](const char* what, int actual, int wanted) {
                if (wanted != kAny) {
                    EXPECT_EQ(actual, wanted) << what;
                }
            };
            expect("state", gun.gunState, k.state);
            expect("chambered", gun.AmmoIn, k.ammoIn);
            expect("clip", gun.Clip, k.clip);
            expect("pack", gun.AmmoPack, k.pack);
            expect("cases ejected", shells.count(), k.shells);
            expect("bullets fired", bullets.count(), k.bullets);
        }
    }
}

// Collects the direction of many bullets and compares the set of offsets with the full expected
// range. Equality works both ways: a value outside the range fails, and so does a value inside it
// that never came up. With 240 bullets and four values per axis, missing one by chance is
// practically impossible if the draws are even.
TEST_F(RifleTest, SpreadIsWholeThousandthsFromMinusSpreadToSpreadMinusOnePlusTheOffset) {
    // The bounds are inclusive and in thousandths. A spread of 2 gives -2 to 1; an offset of (3,
    // -1) shifts that to 1 to 4 on x and -3 to 0 on y.
    struct Case {
        Vector2 offset;
        int lowX, highX, lowY, highY;
    };
    for (const Case& c : {Case{{0, 0}, -2, 1, -2, 1}, Case{{3, -1}, 1, 4, -3, 0}}) {
        restart();
        bullets.clones->clear();
        RigOptions o;
        o.controller = false;  // no recoil: the camera keeps looking along +z
        o.configure = [&](Gun& g) {
            // A semi-automatic gun chambers the next round on the shot itself, so it can fire
            // again without waiting for the bolt. Together with a zero fire rate this allows one
            // shot per frame, and the huge clip keeps a reload from interrupting the loop.
            g.SemiAuto = true;
            g.Clip = 100000;
            g.FireRate = 0;
            // Four bullets leave on each shot, so 60 shots must give the 240 asserted below. A
            // lower count would mean that some shots were refused, and the sets would then rest on
            // fewer samples.
            g.BulletNum = 4;
            g.Spread = 2;
            g.Offset = c.offset;
        };
        Rig rig = rifle(o);
        frames(2);
        for (int i = 0; i < 60; ++i) {
            rig.gun->Shoot();
            frames(1);
        }
        ASSERT_EQ(bullets.count(), 240);
        std::set<int> xs, ys;
        // Every bullet is read, not just the last of each shot, because each of the four in a shot
        // adds a sample of its own.
        for (const Ref<GameObject>& b : *bullets.clones) {
            Vector3 d = b->transform().forward();
            // Bullets start exactly at the camera, so the spread is purely a matter of direction
            // and can be read from the forward vector alone.
            EXPECT_EQ(b->transform().position(), rig.camera->transform().position());
            // Forward = (0, 0, 1) + 0.001 × (x, y, z), normalised: x / z recovers x within 0.3 %.
            xs.insert(static_cast<int>(std::lround(d.x / d.z * 1000)));
            // Rounding removes the small error of the division. At the largest offset, 4, an error
            // of 0.3 % is 0.012, far below the 0.5 that would round to a neighbouring integer.
            ys.insert(static_cast<int>(std::lround(d.y / d.z * 1000)));
        }
        std::set<int> wantX, wantY;
        for (int v = c.lowX; v <= c.highX; ++v) wantX.insert(v);
        for (int v = c.lowY; v <= c.highY; ++v) wantY.insert(v);
        EXPECT_EQ(xs, wantX);
        EXPECT_EQ(ys, wantY);
    }
}

// ---------------------------------------------------------------- zoom

TEST_F(RifleTest, ZoomStepsStayWithinTheList) {
    enum Op { Toggle, Up, Down };
    struct Case {
        const char* label;
        std::vector<float> list;
        bool active;
        std::vector<Op> ops;
        // One entry for each op. The loop indexes this list with the op's position, so a shorter
        // list would be read past its end.
        std::vector<std::pair<bool, int>> after;  // Zooming, IndexZoom after each op
    };
    const std::vector<Case> cases = {
        {"toggle cycles a three-step list: 1, 2, then off at 0", {40, 20, 10}, true,
         {Toggle, Toggle, Toggle, Toggle}, {{true, 1}, {true, 2}, {false, 0}, {true, 1}}},
        {"delta stops at both ends", {40, 20, 10}, true, {Down, Up, Up, Up, Down}, {{false, 0}, {false, 1}, {false, 2}, {false, 2}, {false, 1}}},
        {"delta on an empty list stays at 0", {}, true, {Up, Down}, {{false, 0}, {false, 0}}},
        {"toggle on an empty list stays off", {}, true, {Toggle}, {{false, 0}}},
        {"an inactive gun ignores delta", {40, 20, 10}, false, {Up, Up}, {{false, 0}, {false, 0}}},
    };
    // One gun serves all the cases and the scene is not restarted between them, which is why the
    // loop sets the list, Active, Zooming and the index again before each case.
    GameObject& go = CreateGameObject("Gun");
    Gun& gun = go.AddComponent<Gun>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        gun.ZoomFOVLists = c.list;
        gun.Active = c.active;
        gun.Zooming = false;
        gun.IndexZoom = 0;
        // The state is compared after every op, not only at the end, so a step that overshoots and
        // comes back is caught as well.
        for (std::size_t i = 0; i < c.ops.size(); ++i) {
            if (c.ops[i] == Toggle) gun.ZoomToggle();
            if (c.ops[i] == Up) gun.ZoomDelta(+1);
            if (c.ops[i] == Down) gun.ZoomDelta(-1);
            EXPECT_EQ(std::make_pair(gun.Zooming, gun.IndexZoom), c.after[i]) << "after op " << i;
        }
    }
}

// Follows the field of view in and out of zoom, with the look sensitivity, sway and rifle model
// that change along with it. The first frame pins the size of one easing step; the long runs check
// where the easing settles.
TEST_F(RifleTest, ZoomEasesTheLensAndLowersTheLookSensitivity) {
    Rig rig = rifle();
    frames(2);
    Gun& gun = *rig.gun;
    // The resting field of view. The expectations below are computed from 60, so a different start
    // would make them all meaningless.
    ASSERT_FLOAT_EQ(gun.fovTemp, 60);
    gun.ZoomToggle();  // step 1: 20 degrees
    gun.IndexZoom = 7;  // as a slider with a stale range could leave it: read within the list
    frames(1);
    auto* lens = rig.camera->GetComponent<FisheyeEffect>();
    EXPECT_TRUE(lens->enabled());
    // Index 7 is read as the last step, 10 degrees, and one frame covers a tenth of the way there:
    // 60 - 50 × 0.1 = 55.
    EXPECT_NEAR(rig.camera->fieldOfView(), 60 + (10 - 60) * 0.1f, 1e-4f);
    // Comes to 0.16, against the 1 used as the base in the same formula.
    EXPECT_NEAR(Gun::MouseSensitiveZoom, 1 * 0.16f / 10 * 10, 1e-6f);
    EXPECT_TRUE(rig.motor->aimingSway);
    EXPECT_FALSE(rig.motor->gunViewVisible()) << "the rifle model hides while zoomed";
    // Long enough to settle. If each frame closes a tenth of the remaining gap, 50 degrees shrink
    // to about 0.0002 after 120 more frames, well inside the 0.01 tolerance.
    frames(120);
    EXPECT_NEAR(rig.camera->fieldOfView(), 10, 0.01f);
    EXPECT_FLOAT_EQ(rig.motor->sensitivityX, Gun::MouseSensitiveZoom);

    // Zoom() flips the zoom flag, so here it switches off whatever step the index holds. The lens
    // must end disabled and the sensitivity must return to the gun's own value, not stay at the
    // zoomed one.
    gun.Zoom();  // off
    frames(120);
    EXPECT_FALSE(lens->enabled());
    EXPECT_NEAR(rig.camera->fieldOfView(), 60, 0.01f);
    EXPECT_FLOAT_EQ(rig.motor->sensitivityY, gun.MouseSensitive);
    EXPECT_FALSE(rig.motor->aimingSway);
}

// ---------------------------------------------------------------- kill shot

TEST_F(RifleTest, KillShotOnlyAtTheLastAnimalWithTheCrosshairOnItAndNeverWithShootGun) {
    struct Case {
        const char* label;
        int deers;
        bool onAnimal;
        bool shootGun;
        bool killShot;
    };
    // Each refused case breaks exactly one of the three conditions and keeps the other two, so a
    // failure points at the condition that was ignored.
    const std::vector<Case> cases = {
        {"two animals left, aimed at one", 2, true, false, false},
        {"last animal, crosshair on it", 1, true, false, true},
        {"last animal, crosshair on a wall", 1, false, false, false},
        {"last animal, crosshair on it, normal bullets forced", 1, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        bullets.clones->clear();
        slowBullets.clones->clear();
        RigOptions o;
        o.configure = [&](Gun& g) { g.ShootGun = c.shootGun; };
        Rig rig = rifle(o);
        GameObject& hud = CreateGameObject("Hud");
        rig.gun->gameplayGUI = hud.AddComponent<CanvasGroup>();
        GameObject& actionCamera = CreateGameObject("ActionCamera");
        rig.gun->actioncamera = actionCamera;
        // The wall stands where the animal would, so in that case the aim still hits something,
        // just not an animal.
        GameObject& deer = c.onAnimal ? animal(10) : wall(10);
        if (!c.onAnimal) animal(30).transform().SetPosition({20, 0, 30});  // alive, elsewhere
        // The count is set by hand after the scene is built and need not match it: the first case
        // says two animals are left although only one was created.
        GameManager::deers = c.deers;
        // Gives the aim probe time to publish what the crosshair is on. The shot depends on that
        // result, so the assertion below checks it before firing.
        run(0.5);
        ASSERT_EQ(Gun::Animal.get() != nullptr, c.onAnimal);

        DeerMovement* roaming = c.onAnimal ? deer.GetComponent<DeerMovement>() : nullptr;
        // Switched on just before the shot, so that finding it off afterwards can only be the
        // shot's doing, and finding it on shows that a normal shot leaves the animal moving.
        if (roaming) roaming->SetEnabled(true);
        rig.gun->Shoot();
        EXPECT_EQ(bullets.count(), c.killShot ? 0 : 1);
        EXPECT_EQ(slowBullets.count(), c.killShot ? 1 : 0);
        EXPECT_EQ(Gun::isSlowMoTrue, c.killShot);
        // Read straight after the shot with no frame in between, so the kill shot shows a full
        // stop here. The crawl at 0.02 is set by a later frame.
        EXPECT_EQ(Time::timeScale(), c.killShot ? 0.0f : 1.0f);
        EXPECT_EQ(hud.GetComponent<CanvasGroup>()->alpha, c.killShot ? 0.0f : 1.0f);
        EXPECT_EQ(actionCamera.activeSelf(), !c.killShot);
        if (roaming) {
            EXPECT_EQ(roaming->enabled(), !c.killShot) << "the kill shot stops its target";
        }
        if (c.killShot) {
            EXPECT_EQ(slowBullets.last().transform().position(), rig.camera->transform().position());
            EXPECT_FALSE(rig.gun->Zooming);
            EXPECT_TRUE(rig.gun->finishSlowMo);
        }
    }
}

// Sets the slow-motion flags and a time scale by hand, runs one frame and reads what the rifle
// made of them. Unless suspended, a scale of 1 or less is forced to 0.02, with a physics step of
// 0.02 × 0.02 = 0.0004 s, while 1.5 ends slow motion and resets both values.
TEST_F(RifleTest, SlowMotionClockHoldsTheCrawlUntilStopSlowMotionAndPitchNeverDropsBelowHalf) {
    struct Case {
        const char* label;
        float scaleBefore;
        bool suspended;  // EndSlowMobullet
        float scale, fixedStep;
        bool stillSlow;
        // The larger of the time scale and 0.5: 0.02 gives 0.5, 0.7 stays 0.7 and normal speed
        // gives 1.
        float pitch;
    };
    const std::vector<Case> cases = {
        {"after the kill shot's freeze", 0.0f, false, 0.02f, 0.0004f, true, 0.5f},
        {"held at 0.02 whatever else wrote", 0.4f, false, 0.02f, 0.0004f, true, 0.5f},
        {"a scale above 1 hands the clock back", 1.5f, false, 1.0f, 0.02f, false, 1.0f},
        {"suspended by the camera: untouched", 0.4f, true, 0.4f, 0.02f, true, 0.5f},
        {"suspended at 0.7: pitch follows the scale", 0.7f, true, 0.7f, 0.02f, true, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        Rig rig = rifle();
        frames(2);
        // Set after the first two frames, so the rifle has started up at normal speed and only the
        // single frame below reacts to these values.
        Gun::isSlowMoTrue = true;
        Gun::EndSlowMobullet = c.suspended;
        Time::SetTimeScale(c.scaleBefore);
        frames(1);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.fixedStep);
        EXPECT_EQ(Gun::isSlowMoTrue, c.stillSlow);
        EXPECT_FLOAT_EQ(rig.audio->pitch, c.pitch);
    }
}

// Fires a real kill shot and brackets its end. 12.3 s of real time are 0.246 s at 0.02, just short
// of the limit; another 0.5 s brings it to 0.256 s, just past it. A change of scale or duration
// must move both runs.
TEST_F(RifleTest, KillShotCrawlsForAQuarterSecondOfGameTime) {
    Rig rig = rifle();
    animal(10);
    GameManager::deers = 1;
    // The probe has to find the animal before the shot, or a normal bullet would leave and the
    // assertion below would stop the test.
    run(0.5);
    rig.gun->Shoot();
    ASSERT_TRUE(Gun::isSlowMoTrue);
    // 0.25 s of game time at 0.02 is 12.5 s of real time.
    run(12.3);
    EXPECT_TRUE(Gun::isSlowMoTrue);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f);
    EXPECT_FLOAT_EQ(rig.audio->pitch, 0.5f);
    run(0.5);
    EXPECT_FALSE(Gun::isSlowMoTrue);
    EXPECT_FALSE(rig.gun->finishSlowMo);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f) << "the rifle stops the clock; the bullet camera restores time";
}

// Moves an animal in and out of the line of sight and watches the shared aim state. Outside a kill
// shot a miss clears the target; during one the target stays even with a wall in the way.
TEST_F(RifleTest, AimProbePublishesTheAnimalAndKeepsItDuringTheKillShot) {
    Rig rig = rifle();
    GameObject& deer = animal(10, "head");
    // Raised before the probe runs, so the two checks below tell a flag that survives the first
    // hit from one that is cleared a second later.
    TutorialHandler::deerInfront = true;
    run(0.2);
    ASSERT_TRUE(Gun::Animal);
    EXPECT_TRUE(TutorialHandler::deerInfront);
    EXPECT_EQ(Gun::Animal->name, "Zone") << "the struck collider's object, not the root";
    EXPECT_TRUE(Gun::outlineMatBool);
    EXPECT_TRUE(rig.gun->cambool);
    run(1.2);
    EXPECT_FALSE(TutorialHandler::deerInfront) << "cleared a second after the probe";

    deer.transform().SetPosition({50, 0, 10});  // out of the line of sight: nothing hit
    run(0.2);
    EXPECT_FALSE(Gun::Animal);
    EXPECT_TRUE(Gun::outlineMatBool) << "a miss keeps the highlight flag";

    // Back in view first, so that a target is published again before the flight begins. Without
    // this run there would be nothing to keep.
    deer.transform().SetPosition({0, 0, 10});
    run(0.2);
    Gun::isSlowMoTrue = true;
    Gun::EndSlowMobullet = true;  // keep the clock off for this check
    // At 5 the wall stands between the camera and the animal at 10, so the probe now strikes the
    // wall. The target must survive that, while the highlight and `cambool` go off.
    wall(5);
    run(0.2);
    EXPECT_TRUE(Gun::Animal) << "a kill shot in flight keeps its target";
    EXPECT_FALSE(Gun::outlineMatBool);
    EXPECT_FALSE(rig.gun->cambool);
}

// ---------------------------------------------------------------- crosshair

TEST_F(RifleTest, CrosshairCentredWhenNotZoomedScopeOverlayWhenZoomed) {
    auto cross = TextureShapes::Crosshair(32);
    RigOptions o;
    // Filled in by `configure` while the rig is being built. It must stay outside the lambda and
    // be captured by reference, and it may be used only after rifle(o) has returned.
    GameObject* scope = nullptr;
    o.configure = [&](Gun& g) {
        g.CrosshairImg = cross;
        g.CrosshairZoom = TextureShapes::Crosshair(8);
        scope = &CreateGameObject("Scopecanvas");
        g.Scopecanvas = *scope;
    };
    Rig rig = rifle(o);
    frames(2);
    const GuiDrawCommand* drawn = UiTesting::Gui().FindBySource("Gun");
    ASSERT_NE(drawn, nullptr);
    // A 32-pixel image is centred by starting 16 pixels left of and above the middle of the
    // screen.
    EXPECT_EQ(drawn->rect, Rect(Screen::width() / 2.0f - 16, Screen::height() / 2.0f - 16, 32, 32));
    EXPECT_EQ(drawn->color, Color(1, 1, 1, 0.8f));
    EXPECT_FALSE(scope->activeSelf());

    rig.gun->Zoom();
    frames(1);
    EXPECT_EQ(UiTesting::Gui().FindBySource("Gun"), nullptr);
    EXPECT_TRUE(scope->activeSelf());

    // Leaves zoom and hides the crosshair before the next frame. With the flag off the overlay is
    // not updated either, so it stays on from the zoomed frame.
    rig.gun->Zoom();
    Gun::showCrosshairImg = false;  // a HUD panel or the action camera
    frames(1);
    EXPECT_EQ(UiTesting::Gui().FindBySource("Gun"), nullptr);
    EXPECT_TRUE(scope->activeSelf()) << "nothing changes: the overlay keeps its state";
}

// ---------------------------------------------------------------- holder and input

TEST_F(RifleTest, RigInputDrivesTheCurrentGunAndTheController) {
    Rig rig = rifle();
    rig.root->AddComponent<RigInputController>();
    // A second gun on the rig, switched to with Q.
    GameObject& spare = CreateGameObject("Spare", &rig.camera->transform());
    Gun& second = spare.AddComponent<Gun>();
    // One frame without input lets the rig start up. After it the holder lists both guns, the
    // rifle is current and the spare is switched off.
    frameWith({});
    EXPECT_EQ(Time::targetFrameRate(), 60);
    ASSERT_EQ(rig.holder->Guns.size(), 2u);
    ASSERT_EQ(rig.holder->CurrentGun.get(), rig.gun.get());
    EXPECT_FALSE(spare.activeSelf());
    run(0.3);

    struct Case {
        const char* label;
        // Writes one input into an otherwise empty frame; `happened` then looks for its effect in
        // that same frame.
        std::function<void(FrameInput&)> input;
        std::function<bool()> happened;
    };
    Gun& gun = *rig.gun;
    // The order matters because state carries over. The wheel steps the index to 1 and back to 0,
    // Z sets the offset to (0, -1), and V then expects (1, -1), which includes the change made by
    // Z. Q comes last because it switches the rifle off.
    const std::vector<Case> cases = {
        {"Fire1 held shoots", [](FrameInput& f) { f.injectedButtons["Fire1"] = true; }, [&] { return bullets.count() == 1; }},
        {"Fire2 pressed toggles zoom", [](FrameInput& f) { f.injectedButtons["Fire2"] = true; }, [&] { return gun.Zooming; }},
        {"wheel up steps the zoom", [](FrameInput& f) { f.scrollDelta = {0, 1}; }, [&] { return gun.IndexZoom == 1; }},
        {"wheel down steps back", [](FrameInput& f) { f.scrollDelta = {0, -1}; }, [&] { return gun.IndexZoom == 0; }},
        {"Z lowers the aim offset", [](FrameInput& f) { f.SetKey(KeyCode::Z); }, [&] { return gun.Offset == Vector2(0, -1); }},
        {"V moves it right", [](FrameInput& f) { f.SetKey(KeyCode::V); }, [&] { return gun.Offset == Vector2(1, -1); }},
        {"left shift runs and spends the breath", [](FrameInput& f) { f.SetKey(KeyCode::LeftShift); },
         [&] { return rig.motor->runBoost() == 1.7f && rig.motor->breathHoldTarget == 0; }},
        {"R reloads once the rifle is ready", [](FrameInput& f) { f.SetKey(KeyCode::R); }, [&] { return gun.Clip == 0 || gun.gunState >= 3; }},
        {"Q switches to the next gun", [](FrameInput& f) { f.SetKey(KeyCode::Q); },
         [&] { return rig.holder->CurrentGun.get() == &second && !gun.gameObject().activeSelf() && spare.activeSelf(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool happened = false;
        // Each attempt is a frame with the input followed by an empty one, so the key is released
        // and the next attempt counts as a new press. The loop stops at the first success; going
        // on would toggle the zoom back or move the offset again.
        for (int i = 0; i < 90 && !happened; ++i) {  // the rifle may be busy cycling first
            FrameInput f;
            c.input(f);
            frameWith(f);
            // Read before the release frame, because effects such as the run boost last only while
            // the key is held.
            happened = c.happened();
            frameWith({});
        }
        EXPECT_TRUE(happened);
    }
    // With nothing held, the run boost and the breath must be back at their resting values.
    frameWith({});
    EXPECT_EQ(rig.motor->runBoost(), 1.0f);
    EXPECT_EQ(rig.motor->breathHoldTarget, 1.0f);
}

// Plays single-finger gestures at the centre of each touch area. The two areas react to opposite
// ends of a touch: shooting to the press, zooming to the lift.
TEST_F(RifleTest, TouchAreasShootOnPressAndZoomOnRelease) {
    Rig rig = rifle();
    auto& touch = rig.root->AddComponent<TouchAreaInputController>();
    frameWith({});
    run(0.3);
    // Builds a frame with one touch. The position is given as a fraction of the screen and scaled
    // to pixels, so the test does not depend on the screen size. The id is the same in every
    // frame, so successive phases read as one finger.
    auto finger = [](Vector2 normalised, TouchPhase phase) {
        FrameInput f;
        f.touches.push_back({1, {normalised.x * Screen::width(), normalised.y * Screen::height()}, {}, phase});
        return f;
    };
    Vector2 shoot = touch.shootArea.center(), zoom = touch.zoomArea.center();
    frameWith(finger(shoot, TouchPhase::Began));
    EXPECT_EQ(bullets.count(), 1);
    frameWith(finger(shoot, TouchPhase::Stationary));
    frameWith(finger(shoot, TouchPhase::Ended));
    EXPECT_EQ(bullets.count(), 1) << "holding or lifting does not fire again";

    // Pressing alone must not zoom; the change is expected only once the finger lifts, when the
    // zoom moves from off to step 1.
    frameWith(finger(zoom, TouchPhase::Began));
    EXPECT_FALSE(rig.gun->Zooming);
    frameWith(finger(zoom, TouchPhase::Ended));
    EXPECT_TRUE(rig.gun->Zooming);
    EXPECT_EQ(rig.gun->IndexZoom, 1);

    float yaw = rig.root->transform().eulerAngles().y;
    // The finger first lands on the aim area and moves only in the next frame, as a real drag
    // does. The check asks just that the yaw changed, not in which direction or by how much.
    FrameInput drag = finger({0.6f, 0.5f}, TouchPhase::Began);
    frameWith(drag);
    drag.touches[0].phase = TouchPhase::Moved;
    drag.touches[0].deltaPosition = {40, 0};
    frameWith(drag);
    EXPECT_NE(rig.root->transform().eulerAngles().y, yaw) << "a drag on the aim area turns the view";
}

}  // namespace
}  // namespace quarry
