// The normal bullet's hit rules: the first real hit decides once whether a zone scores and
// reaches the animal's reaction; startle zones, the ignore list and layer 11 do not count.
#include <gtest/gtest.h>

#include <set>

#include "hunt/GUIManager.h"
#include "hunt/Hit_Body.h"
#include "hunt/Hit_Head.h"
#include "hunt/HuntBulletRules.h"
#include "platform/sniperkit/RayBullet.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "tests/hunt/AnimalScene.h"

namespace quarry {
namespace {

using testing::AnimalScene;

// The three values differ, and so do their sums, so a total score tells which zones were counted.
constexpr int kHead = 50, kBody = 20, kLeg = 10;

/// Where each zone of the test animal sits (the bullet flies along +x at that height and depth).
struct ZoneSpot {
    const char* tag;
    Vector3 centre;
};
constexpr ZoneSpot kZones[] = {
    {"head", {0, 1.6f, 0}}, {"body", {0, 1.0f, 0}}, {"FrontLeg", {0, 0.4f, 0.4f}}, {"BackLeg", {0, 0.4f, -0.4f}}};

Vector3 zoneAt(const std::string& tag) {
    for (const ZoneSpot& z : kZones)
        if (tag == z.tag) return z.centre;
    // An unknown tag gives the origin, which lies in none of the zones, so a misspelt name shows
    // up as a missed shot.
    return {};
}

enum class Reaction { Body, Head };

class BulletRulesTest : public AnimalScene {
protected:
    BulletRulesTest() { Time::SetFixedDeltaTime(0.02f); }

    /// A zebra at the origin: its root (controller and body collider) on the pass-through
    /// layer, hit zones as child boxes, a startle sphere around it when asked.
    DamageManager& zebra(Reaction reaction, float damageMult = 1, bool startleZone = false) {
        DamageManager& damage = mortal({0, 0, 0}, 3, "Zebra(Clone)");
        GameObject& root = damage.gameObject();
        root.GetComponent<DeerMovement>()->moveSpeed = 0;  // stands still for the shot
        // The root's own collider must not be the first real hit, or it would decide the shot
        // before the bullet got to a zone. On this layer the rules pass over it.
        root.layer = HuntBulletRules::kPassThroughLayer;
        for (const ZoneSpot& z : kZones) {
            GameObject& zone = CreateGameObject(z.tag, &root.transform());
            zone.tag = z.tag;
            zone.transform().SetPosition(z.centre);
            zone.AddComponent<BoxCollider>().SetSize({0.6f, 0.3f, 0.3f});
        }
        // The sphere has a radius of 3 and encloses the zones, so a bullet from x = -20 enters it
        // at about x = -3, well before the animal. It is a trigger, and its tag is what marks it
        // as a startle zone.
        if (startleZone) {
            GameObject& zone = CreateGameObject("startle", &root.transform());
            zone.tag = "stg";
            zone.transform().SetPosition({0, 1, 0});
            auto& sphere = zone.AddComponent<SphereCollider>();
            sphere.SetRadius(3);
            sphere.SetIsTrigger(true);
        }
        // One reaction or the other is added, never both, so the carcass left behind can be traced
        // to the reaction under test.
        if (reaction == Reaction::Body) {
            auto& r = root.AddComponent<Hit_Body>();
            r.RootObject = root;
            r.DamageMult = damageMult;
        } else {
            auto& r = root.AddComponent<Hit_Head>();
            r.RootObject = root;
            r.DamageMult = damageMult;
        }
        return damage;
    }

    /// A normal bullet 20 units before the animal flying along +x at (y, z) of `target`;
    /// every collider it reports to its rules is recorded by name.
    RayBullet& fire(Vector3 target) {
        // The pointer is filled in by the callback and read only after Build has returned.
        RayBullet* bullet = nullptr;
        engine->Build([&] {
            GameObject& go = CreateGameObject("Bullet");
            go.transform().SetPosition({-20, target.y, target.z});
            go.transform().SetRotation(Quaternion::LookRotation(Vector3::right()));
            bullet = &go.AddComponent<RayBullet>();
            bullet->speed = 200;
            // Without gravity the bullet keeps the target's height for the whole flight. At 200
            // units a second it covers the 20 units in 0.1 s, about six frames.
            bullet->gravityScale = 0;
            bullet->lifeTime = 1;
            bullet->onHits = [this](RayBullet&, std::span<const RaycastHit> hits) {
                for (const RaycastHit& h : hits) reached.insert(h.collider->gameObject().name);
            };
            go.AddComponent<HuntBulletRules>();
        });
        return *bullet;
    }

    // The box is thin along the flight and 2 units wide and high across it. Centred on the
    // target's line, it cannot be missed.
    GameObject& obstacle(const std::string& name, float x, Vector3 target, const std::string& tag, int layer) {
        GameObject& go = box(name, {x, target.y, target.z}, {0.2f, 2, 2}, tag);
        go.layer = layer;
        return go;
    }

    // Names pile up over shots, so a test that runs several cases has to empty the set between
    // them.
    std::set<std::string> reached;
};

TEST_F(BulletRulesTest, TheFirstRealHitDecidesWhatScores) {
    enum class Front { Nothing, StartleZone, Tree, PassThroughWall, Player, Organ };
    struct Case {
        const char* name;
        const char* zone;
        Front front;
        // The expected total doubles as the check that a blocked shot adds nothing, since the
        // score is compared in each case.
        int points;  // added to "TotalScore"; 0: nothing scored
        const char* popup;
        bool killed;
    };
    const Case cases[] = {
        {"leg zone", "FrontLeg", Front::Nothing, kLeg, "LegShoot", true},
        {"other leg zone", "BackLeg", Front::Nothing, kLeg, "LegShoot", true},
        {"head zone", "head", Front::Nothing, kHead, "HeadShoot", true},
        {"body zone", "body", Front::Nothing, kBody, "BodyShoot", true},
        {"through the startle zone", "FrontLeg", Front::StartleZone, kLeg, "LegShoot", true},
        {"tree first", "FrontLeg", Front::Tree, 0, nullptr, false},
        {"layer 11 first", "body", Front::PassThroughWall, kBody, "BodyShoot", true},
        {"ignored tag first", "head", Front::Player, kHead, "HeadShoot", true},
        {"a zone the bullet does not score first", "body", Front::Organ, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // A zone name left from the case before would make the "flew on" check pass without the
        // bullet arriving.
        reached.clear();
        levelManager(2);
        PointsManager& points = pointsManager(kHead, kBody, kLeg);
        DamageManager& animal = zebra(Reaction::Body, 1, c.front == Front::StartleZone);
        DeerMovement& roaming = *animal.GetComponent<DeerMovement>();
        // The handle is taken while the animal is alive, because a killed one is destroyed before
        // the checks at the end run.
        Ref<GameObject> zebraRoot = animal.gameObject();
        Vector3 target = zoneAt(c.zone);
        switch (c.front) {
            // At x = -8 an obstacle stands between the bullet's start and the animal, and also
            // outside the startle sphere, so it is met before both. Tree and glass differ only in
            // name and layer, which leaves the layer as the reason for their different results.
            case Front::Tree: obstacle("Tree", -8, target, "Untagged", 0); break;
            case Front::PassThroughWall: obstacle("Glass", -8, target, "Untagged", 11); break;
            case Front::Player: obstacle("Rig", -8, target, "Player", 0); break;
            case Front::Organ: obstacle("Heart", -8, target, "Heart", 0); break;
            default: break;
        }
        frames(1);
        fire(target);
        frames(20);
        // This is checked now and not with the rest: `roaming` is a plain reference into the
        // animal, and a killed animal is destroyed one second after its death.
        if (c.front == Front::StartleZone) {
            EXPECT_TRUE(roaming.running);
        }
        // Seventy frames have now passed since the shot, about 1.17 s, which is past both the
        // popup's second and the dead animal's removal.
        frames(50);

        // This holds for the tree and organ cases too. There the bullet still arrives at the zone
        // but no longer scores, because an earlier hit has already decided the shot.
        EXPECT_TRUE(reached.count(c.zone)) << "the bullet flew on to the zone";
        EXPECT_EQ(Prefs::GetInt("TotalScore"), c.points);
        for (const Ref<GameObject>& p : {points.HeadShoot, points.BodyShoot, points.LegShoot})
            EXPECT_FALSE(p->activeSelf()) << "popups are hidden again after 1 s";
        // The animal may be either gone or merely switched off, so the handle is tested before it
        // is used.
        EXPECT_EQ(zebraRoot && zebraRoot->activeSelf(), !c.killed);
        EXPECT_EQ(GameManager::deers, c.killed ? 1 : 2);
        if (c.killed) {
            EXPECT_EQ(countNamed("Carcass0(Clone)"), 1);
        }
    }
}

TEST_F(BulletRulesTest, ALegHitShowsTheLegPopupWithItsPictureAndAnimation) {
    levelManager(2);
    PointsManager& points = pointsManager(kHead, kBody, kLeg);
    zebra(Reaction::Body, 0.5f);
    frames(1);
    fire(zoneAt("FrontLeg"));
    // The loop stops on the frame the popup appears, since it hides again after a second. Eight
    // frames leave a little room beyond the six the flight takes.
    for (int i = 0; i < 8 && !points.LegShoot->activeSelf(); ++i) frames(1);
    ASSERT_TRUE(points.LegShoot->activeSelf());
    // The picture and the animator's state are read one frame after the popup was switched on,
    // giving the animator a frame to enter its state.
    frames(1);
    EXPECT_EQ(pictureOf(points.LegShoot), points.DeerLeg);
    EXPECT_TRUE(points.LegShoot->GetComponent<Animator>()->IsInState("PointsAnim"));
    EXPECT_FALSE(points.HeadShoot->activeSelf());
    EXPECT_FALSE(points.BodyShoot->activeSelf());
}

TEST_F(BulletRulesTest, ABodyReactionTakesOneBulletInItsLifeAndSpendsThatBullet) {
    levelManager(2);
    pointsManager(kHead, kBody, kLeg);
    // A multiplier of 0.3 turns the shot into 30 damage, leaving 70 hit points, so the animal
    // survives to be shot a second time.
    DamageManager& animal = zebra(Reaction::Body, 0.3f);
    auto& reaction = *animal.GetComponent<Hit_Body>();
    // This box stands on the head's line, beyond the head zone's far side at x = 0.3. Its name
    // turns up in `reached` only if the bullet survives the animal.
    obstacle("Behind", 1.5f, zoneAt("head"), "Untagged", 0);
    frames(1);

    Ref<RayBullet> first = fire(zoneAt("head"));
    frames(10);
    EXPECT_EQ(animal.hp, 70);
    EXPECT_EQ(GUIManager::headShotCount, 1);
    // The flag reads false once the reaction has taken its hit, and the second shot shows that it
    // is then spent.
    EXPECT_FALSE(reaction.OnlyOnce);
    EXPECT_FALSE(first) << "the bullet's behaviour is gone from it";
    EXPECT_FALSE(reached.count("Behind")) << "and it did not fly on through the animal";

    fire(zoneAt("body"));
    frames(10);
    // Scoring belongs to the bullet's rules and not to the reaction: 50 for the head and 20 for
    // the body give 70, though the second shot does no damage.
    EXPECT_EQ(Prefs::GetInt("TotalScore"), kHead + kBody) << "the zone still scores";
    EXPECT_EQ(animal.hp, 70) << "but the reaction has had its hit";
    EXPECT_EQ(GUIManager::headShotCount, 1);
}

TEST_F(BulletRulesTest, AKillThroughTheHeadReactionLeavesCarcassTwo) {
    levelManager(2);
    pointsManager(kHead, kBody, kLeg);
    zebra(Reaction::Head);
    frames(1);
    fire(zoneAt("head"));
    frames(10);
    // The same kill through the body reaction leaves Carcass0, so the number in the name tells the
    // two reactions apart.
    EXPECT_EQ(countNamed("Carcass2(Clone)"), 1);
    EXPECT_EQ(GameManager::deers, 1);
    EXPECT_EQ(GUIManager::headShotCount, 1);
    EXPECT_EQ(Prefs::GetInt("TotalScore"), kHead);
}

TEST_F(BulletRulesTest, HitsAlreadyStruckOrOffTheFiringLineDoNotCount) {
    levelManager(2);
    pointsManager(kHead, kBody, kLeg);
    // The animal has to outlive the four cases, because `head` and `leg` below are raw pointers to
    // its colliders. The small multiplier keeps the damage far from lethal.
    DamageManager& animal = zebra(Reaction::Body, 0.1f);
    frames(1);
    Collider* head = animal.transform().Find("head")->gameObject().GetComponent<Collider>();
    Collider* leg = animal.transform().Find("FrontLeg")->gameObject().GetComponent<Collider>();

    struct Case {
        const char* name;
        Vector3 headPoint;   // where the head "was struck", seen from the firing point at the origin
        bool headStruckBefore;
        int points;
    };
    // The angle is measured at the firing point against +x. (3.42, 9.4) has length 10 and a cosine
    // of 0.342, so 70 degrees; (4.9, 8.72) has 0.49, just under the 0.5 of 60 degrees. In both
    // cases the head is passed over and the leg behind it scores.
    const Case cases[] = {
        {"head on the line", {10, 0, 0}, false, kHead},
        {"head 70 degrees off the line", {3.42f, 9.4f, 0}, false, kLeg},
        {"head just past 60 degrees off", {4.9f, 8.72f, 0}, false, kLeg},
        {"head struck in an earlier step", {10, 0, 0}, true, kLeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared between the cases, so the score is set back by hand.
        Prefs::SetInt("TotalScore", 0);
        RayBullet* bullet = nullptr;
        engine->Build([&] {
            GameObject& go = CreateGameObject("Bullet");
            bullet = &go.AddComponent<RayBullet>();
            // The bullet stands still and meets nothing by itself; the only hits are the ones
            // handed to its rules below.
            bullet->speed = 0;
            go.AddComponent<HuntBulletRules>();
        });
        frames(1);
        // The line is set after the bullet's first frame, just before the call, so the points in
        // the table are measured from the origin along +x.
        bullet->firingPoint = {};
        bullet->firingDirection = Vector3::right();
        if (c.headStruckBefore) bullet->struck.emplace_back(*head);
        // The order matters: the head at 10 comes before the leg at 12, as along a real flight,
        // and the first one that counts takes the score.
        RaycastHit hits[2];
        hits[0].collider = head;
        hits[0].point = c.headPoint;
        hits[1].collider = leg;
        hits[1].point = {12, 0, 0};
        bullet->GetComponent<HuntBulletRules>()->OnBulletHits(*bullet, hits);
        EXPECT_EQ(Prefs::GetInt("TotalScore"), c.points);
        Destroy(bullet->gameObject());
    }
}

}  // namespace
}  // namespace quarry
