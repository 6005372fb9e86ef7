// The kill shot's slow bullet and its on-board action camera: scoring and killing on a
// hit zone, ending on scenery, the end of the camera flight, and the touch controls'
// return after the camera detaches.
#include <gtest/gtest.h>

#include <set>

#include "hunt/DamageManager.h"
#include "hunt/PointsManager.h"
#include "hunt/bulletRotation.h"
#include "hunt/camerSlowMo.h"
#include "platform/sniperkit/SmoothFollow.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/hunt/RifleScene.h"

namespace quarry {
namespace {

using testing::Recorded;

// Builds a slow bullet with a camera rig, plus scoring and animals with hit zones, so that the
// flight can be tested without firing the rifle.
class SlowBulletTest : public testing::RifleScene {
protected:
    // All different, so the total tells which zone scored. Two zones scoring together would give a
    // sum, such as 12, that equals none of them.
    static constexpr int kHead = 10, kBody = 7, kLeg = 5;

    // Must stay declared before `slow`: members are initialised in declaration order, and the
    // bullet's builder reads this recipe.
    Recorded blood{"Blood"};
    Recorded carcass{"Carcass"};
    Recorded slow{"BulletSlow", [this](GameObject& root) {
                      auto& body = root.AddComponent<Rigidbody>();
                      // Without gravity the bullet keeps to the z axis, where the targets and
                      // walls stand.
                      body.SetUseGravity(false);
                      root.AddComponent<SphereCollider>().SetRadius(0.1f);
                      auto& bullet = root.AddComponent<bulletRotation>();
                      bullet.blood = blood.recipe;
                      CreateGameObject("Model", &root.transform());
                      GameObject& part = CreateGameObject("Part", &root.transform());
                      bullet.bulletpart1 = part.transform();
                      GameObject& rig = CreateGameObject("CameraRig", &root.transform());
                      // The flight clip does not start by itself. The tests call the camera's
                      // stop() at the moment they choose.
                      rig.AddComponent<Animation>().playAutomatically = false;
                      rig.AddComponent<camerSlowMo>();
                  }};

    // The popups are bare objects, since these tests read the score and not what is displayed.
    SlowBulletTest() {
        GameObject& scoring = CreateGameObject("Points");
        auto& points = scoring.AddComponent<PointsManager>();
        points.HeadShootPoint = kHead;
        points.BodyShootPoint = kBody;
        points.LegShootPoint = kLeg;
        points.HeadShoot = CreateGameObject("HeadPopup");
        points.BodyShoot = CreateGameObject("BodyPopup");
        points.LegShoot = CreateGameObject("LegPopup");
    }

    /// An animal with hit points at distance `z`, one zone child per tag (all in one place).
    GameObject& target(float z, const std::vector<std::string>& zones) {
        GameObject& root = CreateGameObject("Dear(Clone)");
        root.transform().SetPosition({0, 0, z});
        root.AddComponent<DamageManager>().deadbody = {carcass.recipe};
        for (const std::string& tag : zones) {
            GameObject& zone = CreateGameObject(tag + "Zone", &root.transform());
            zone.tag = tag;
            // All zones of an animal overlap completely, so a bullet reaching one touches the
            // others at the same moment.
            zone.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        }
        return root;
    }

    /// Launches a slow bullet from the origin along +z, as the kill shot does.
    Ref<GameObject> launch() {
        Ref<GameObject> b = Instantiate(*slow.recipe, {0, 0, 0}, Quaternion::identity());
        // One frame lets the new bullet and its camera start before a test reads or changes them.
        frames(1);
        return b;
    }
    static Ref<camerSlowMo> cameraOf(const Recorded& bullets) {
        // Looks under the newest bullet, so it has to be called while the camera is still
        // attached. Tests keep the returned reference because the camera later leaves the bullet.
        return bullets.clones->back()->transform().Find("CameraRig")->gameObject().GetComponent<camerSlowMo>();
    }
    /// Frames until `done` holds (at most `limit`); false if it never did.
    bool until(const std::function<bool()>& done, int limit = 2000) {
        // The condition is tested before each frame, so the wait ends on the first frame where it
        // holds and times read right after it are accurate to about one frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
};

// Flies a bullet into each kind of zone. Touching two zones at once may score either, but only
// one: for body and front leg, 7 or 5 is accepted and 12 is not.
TEST_F(SlowBulletTest, HitZoneScoresOnceKillsAndSlowsTimeToFourTenths) {
    struct Case {
        const char* label;
        std::vector<std::string> zones;
        std::set<int> score;  // the lifetime score may be any one of these
    };
    const std::vector<Case> cases = {
        {"front leg", {"FrontLeg"}, {kLeg}},
        {"back leg", {"BackLeg"}, {kLeg}},
        {"head", {"head"}, {kHead}},
        {"body", {"body"}, {kBody}},
        {"two zones touched at once count one of them", {"body", "FrontLeg"}, {kBody, kLeg}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The score is stored in the preferences and would carry over, so it is reset to make each
        // total the result of a single bullet.
        Prefs::ResetForTests();
        blood.clones->clear();
        GameObject& animal = target(8, c.zones);
        // Raised beforehand so that finding it cleared after the impact is the bullet's doing.
        Gun::EndSlowMobullet = true;
        Ref<GameObject> bullet = launch();
        // The reference turns false once the bullet object is destroyed.
        ASSERT_TRUE(until([&] { return !bullet; }));
        EXPECT_EQ(c.score.count(Prefs::GetInt("TotalScore")), 1u) << "score " << Prefs::GetInt("TotalScore");
        EXPECT_EQ(animal.GetComponent<DamageManager>()->hp, 0);
        EXPECT_EQ(blood.count(), 1);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
        EXPECT_FALSE(Gun::EndSlowMobullet) << "the rifle's clock may run again until the camera ends";
        frames(1);
        EXPECT_FALSE(animal.activeSelf()) << "dies in its next frame";
        Destroy(animal);
        // The hit leaves the clock at 0.4. There is no scene restart in this loop, so the clock
        // and the animal have to be cleared by hand before the next case.
        Time::SetTimeScale(1);
        frames(1);
    }
}

// A wall tagged "Finish" at 4 stops the bullet short of the animal at 12. The clock must return to
// normal whether the camera's flight ends before the impact or after it.
TEST_F(SlowBulletTest, EndingOnSceneryScoresNothingAndHandsTheClockBack) {
    for (bool stopBeforeImpact : {false, true}) {
        SCOPED_TRACE(stopBeforeImpact ? "camera flight ended before the bullet struck" : "camera flight ends after");
        restart();
        slow.clones->clear();
        GameObject& animal = target(12, {"head"});
        wall(4, "Finish");
        Gun::isSlowMoTrue = true;
        Time::SetTimeScale(0.3f);  // the kill shot's slow motion
        // Matches the scale: 0.3 × 0.02 = 0.006.
        Time::SetFixedDeltaTime(0.006f);
        Ref<GameObject> bullet = launch();
        // Fetched while the camera is still a child of the bullet; after the impact there would be
        // no bullet to search.
        Ref<camerSlowMo> camera = cameraOf(slow);
        if (stopBeforeImpact) {
            camera->stop();
            ASSERT_TRUE(Gun::EndSlowMobullet);
        }
        ASSERT_TRUE(until([&] { return !bullet; }));
        ASSERT_TRUE(camera) << "detached before the bullet struck, so it outlives it";
        EXPECT_EQ(Prefs::GetInt("TotalScore"), 0);
        EXPECT_EQ(animal.GetComponent<DamageManager>()->hp, 100);
        EXPECT_TRUE(animal.activeSelf());
        EXPECT_FALSE(Gun::isSlowMoTrue);
        EXPECT_FALSE(Gun::EndSlowMobullet);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

        // The detached camera's flight ends later: it must not suspend the next kill shot's
        // clock or slow time again.
        if (!stopBeforeImpact) camera->stop();
        // Room for a late effect to show. The time scale and the suspension flag must still be
        // normal after the camera's stop, though its animation has been switched off.
        frames(2);
        EXPECT_FALSE(Gun::EndSlowMobullet);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(camera->GetComponent<Animation>()->enabled());
    }
}

// Covers both orders of impact and flight end. The camera's stop sets half speed either way; only
// a bullet that is still alive brings full speed back.
TEST_F(SlowBulletTest, CameraStopEventSetsHalfSpeedThenTheLiveBulletRestoresFullSpeed) {
    // Impact first: the bullet set 0.4 and is gone; the camera's event still sets 0.5.
    target(8, {"body"});
    Ref<GameObject> bullet = launch();
    Ref<camerSlowMo> camera = cameraOf(slow);
    ASSERT_TRUE(until([&] { return !bullet; }));
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.4f);
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->transform().parent() == nullptr) << "detached before impact, so it outlives the bullet";
    camera->stop();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.5f * 0.03f);
    EXPECT_TRUE(Gun::EndSlowMobullet);
    EXPECT_FALSE(camera->GetComponent<Animation>()->enabled());
    EXPECT_TRUE(camerSlowMo::secondbool);

    // A bullet still flying when the flight ends gives full speed back 0.85 s later and
    // goes 2 s after that.
    Time::SetTimeScale(1);
    // The first animal dies in the frame after its hit, so nothing stands in the way of this
    // bullet and it is still flying when the camera stops.
    Ref<GameObject> second = launch();
    cameraOf(slow)->stop();
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.5f);
    float stoppedAt = Time::time();
    ASSERT_TRUE(until([&] { return Time::timeScale() == 1.0f; }));
    // The tolerance of 0.03 s allows for the change being noticed only at a frame boundary.
    EXPECT_NEAR(Time::time() - stoppedAt, 0.85f, 0.03f);
    float restoredAt = Time::time();
    ASSERT_TRUE(until([&] { return !second; }));
    EXPECT_NEAR(Time::time() - restoredAt, 2.0f, 0.03f);
}

// Follows the detached camera on the game clock: framing values and the end of smoothing by 0.6 s,
// and the controls' return between 2.9 and 3.1 s.
TEST_F(SlowBulletTest, TouchControlsReturnThreeSecondsAfterTheCameraDetaches) {
    GameObject& touchRig = CreateGameObject("CF2-Rig");
    GameObject& panel = CreateGameObject("Panel", &touchRig.transform());
    GameObject& controls = CreateGameObject("Controls", &panel.transform());
    auto& group = controls.AddComponent<CanvasGroup>();
    // Starts hidden, so an alpha of 1 later can only come from the restore.
    group.alpha = 0;
    wall(6);  // plain scenery: the bullet rests against it at full speed of time
    Gun::showCrosshairImg = true;
    Ref<GameObject> bullet = launch();
    Ref<camerSlowMo> camera = cameraOf(slow);
    EXPECT_FALSE(Gun::showCrosshairImg) << "the action camera hides the crosshair";
    ASSERT_TRUE(until([&] { return camera->transform().parent() == nullptr; }));
    // All later waits are measured from here, not from the launch, because the delays run from the
    // moment of detaching.
    float detachedAt = Time::time();
    EXPECT_EQ(camerSlowMo::cam.get(), &camera->transform());
    EXPECT_TRUE(camerSlowMo::camerashakebool);

    ASSERT_TRUE(until([&] { return Time::time() - detachedAt >= 0.6f; }));
    EXPECT_FLOAT_EQ(SmoothFollow::distance, 5);
    EXPECT_FLOAT_EQ(SmoothFollow::height, 10);
    EXPECT_FALSE(camerSlowMo::smoothbool) << "the smoothing phase lasts half a second";
    EXPECT_FALSE(camera->IsInvoking("smoothdelay"));
    EXPECT_FALSE(camera->IsInvoking("camerashakedelay1")) << "the framing is not scheduled again every frame";

    ASSERT_TRUE(until([&] { return Time::time() - detachedAt >= 2.9f; }));
    EXPECT_EQ(group.alpha, 0) << "not yet";
    ASSERT_TRUE(until([&] { return Time::time() - detachedAt >= 3.1f; }));
    EXPECT_EQ(group.alpha, 1);
    EXPECT_FALSE(camera->IsInvoking("CanvasEnable")) << "restored once, not once per frame for the rest of the level";
    EXPECT_TRUE(camerSlowMo::camerashakebool) << "the flag itself stays set";
    // A wall without the "Finish" tag does not end the bullet; it is still there after more than
    // three seconds.
    EXPECT_TRUE(bullet);
}

}  // namespace
}  // namespace quarry
