// Scoring: zone points add up in the lifetime score, and the popups show the zone, the
// points and the picture of the animal part.
#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/Prefs.h"
#include "tests/hunt/AnimalScene.h"

namespace quarry {
namespace {

using testing::AnimalScene;

class ScoringTest : public AnimalScene {};

// Calls the scoring methods in turn and follows the running total: 50, then 70, 80 and 130. The
// second head hit shows that a zone scores again rather than once per hunt.
TEST_F(ScoringTest, EveryScoredZoneAddsItsPointsToTheLifetimeScore) {
    PointsManager& points = pointsManager(50, 20, 10);
    frames(1);
    // The key does not exist before the first hit, so the first total also shows that a missing
    // score counts as 0.
    ASSERT_FALSE(Prefs::HasKey("TotalScore"));
    struct Step {
        // A pointer to the scoring method lets one loop drive all three zones.
        void (PointsManager::*score)(const std::string&);
        int total;
    };
    for (Step s : {Step{&PointsManager::HeadShootPoints, 50}, Step{&PointsManager::BodyShootPoints, 70},
                   Step{&PointsManager::LegShootPoints, 80}, Step{&PointsManager::HeadShootPoints, 130}}) {
        (points.*s.score)("Zebra(Clone)");
        EXPECT_EQ(Prefs::GetInt("TotalScore"), s.total);
    }

    // A stored score from earlier hunts keeps growing; the slow bullet's empty name scores too.
    Prefs::SetInt("TotalScore", 1000);
    points.LegShootPoints("");
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 1010);

    // A stored score near the integer limit stays at the limit instead of wrapping.
    Prefs::SetInt("TotalScore", std::numeric_limits<int>::max() - 5);
    // 50 points on a score 5 below the limit would overflow a plain int addition, so the sum has
    // to be capped.
    points.HeadShootPoints("Zebra(Clone)");
    EXPECT_EQ(Prefs::GetInt("TotalScore"), std::numeric_limits<int>::max());
}

// Checks the labels first, then shows each popup in turn and looks at it shortly before and after
// it should hide.
TEST_F(ScoringTest, PopupsShowTheirPointsAndHideAfterOneSecond) {
    PointsManager& points = pointsManager(50, 20, 10);
    frames(1);
    // The points label is the third child of a popup; the picture is the first. Reordering the
    // children breaks both lookups.
    auto pointsText = [](const Ref<GameObject>& p) {
        return p->transform().GetChild(2)->gameObject().GetComponent<Text>()->text;
    };
    // The labels are already filled after one frame, before anything has been hit.
    EXPECT_EQ(pointsText(points.HeadShoot), "50");
    EXPECT_EQ(pointsText(points.BodyShoot), "20");
    EXPECT_EQ(pointsText(points.LegShoot), "10");

    struct Case {
        void (PointsManager::*score)(const std::string&);
        Ref<GameObject> popup;
        // Only the body and leg popups are expected to enter the animation state; the head popup
        // appears without it.
        bool animated;
    };
    for (const Case& c : {Case{&PointsManager::HeadShootPoints, points.HeadShoot, false},
                          Case{&PointsManager::BodyShootPoints, points.BodyShoot, true},
                          Case{&PointsManager::LegShootPoints, points.LegShoot, true}}) {
        SCOPED_TRACE(c.popup->name);
        (points.*c.score)("Zebra(Clone)");
        EXPECT_TRUE(c.popup->activeSelf());
        frames(2);
        EXPECT_EQ(c.popup->GetComponent<Animator>()->IsInState("PointsAnim"), c.animated);
        // 52 frames after the hit the popup is still up, and after 64 it is gone. At 60 frames a
        // second that is about 0.87 s and 1.07 s, on either side of one second.
        frames(50);
        EXPECT_TRUE(c.popup->activeSelf());
        frames(12);
        EXPECT_FALSE(c.popup->activeSelf());
    }
}

// The name must match exactly, clone suffix included: a bare "Zebra" or a doubled suffix changes
// nothing. Every recognised animal gets the same head, body and leg pictures, whatever its
// species.
TEST_F(ScoringTest, ThePopupPictureFollowsTheAnimalsCloneName) {
    struct Case {
        const char* animal;
        bool pictured;
    };
    const Case cases[] = {
        {"Zebra(Clone)", true},          {"Cape_buffalo(Clone)", true},       {"Deer_Female_prefab(Clone)", true},
        {"Cattle_prefab(Clone)", true},  {"Ibex_prefab(Clone)", true},        {"Wild_rabbit_prefab(Clone)", true},
        {"African_elephant(Clone)", true}, {"Dear(Clone)", true},             {"Rhinoceros(Clone)", true},
        {"Comodo_dragon(Clone)", true},  {"goat_prefab(Clone)", true},        {"Iron_age_pig_prefab(Clone)", true},
        {"Swan_goose_prefab(Clone)", false}, {"", false}, {"Zebra", false},   {"Zebra(Clone)(Clone)", false},
    };
    PointsManager& points = pointsManager(50, 20, 10);
    frames(1);
    // A marker sprite. If it is still there after scoring, the popup's picture was not touched.
    auto keep = sprite("unchanged");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animal);
        // Put back before every animal, since a recognised name in an earlier case has replaced it
        // and would make an unrecognised one look pictured.
        for (const Ref<GameObject>& p : {points.HeadShoot, points.BodyShoot, points.LegShoot})
            p->transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite = keep;
        points.HeadShootPoints(c.animal);
        points.BodyShootPoints(c.animal);
        points.LegShootPoints(c.animal);
        EXPECT_EQ(pictureOf(points.HeadShoot), c.pictured ? points.DeerHead : keep);
        EXPECT_EQ(pictureOf(points.BodyShoot), c.pictured ? points.DeerBody : keep);
        EXPECT_EQ(pictureOf(points.LegShoot), c.pictured ? points.DeerLeg : keep);
    }
}

}  // namespace
}  // namespace quarry
