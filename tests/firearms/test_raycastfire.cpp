// The damage caster: which mark a surface gets, what a shot, a melee strike and the
// continuous probe reach and send, and that marks stay bounded and move with what was hit.
#include <gtest/gtest.h>

#include "firearms/ClonePool.h"
#include "firearms/raycastfire.h"
#include "platform/physics/Physics.h"
#include "tests/firearms/WeaponStage.h"

namespace quarry {
namespace {

using testing::DamageLog;
using testing::MarkTemplate;

class RaycastFireTest : public testing::WeaponStage {
protected:
    Ref<raycastfire> caster;
    /// Names of the ten marks, in field order.
    const char* marks[10] = {"blood", "normal", "concrete", "dirt",  "wood",
                             "water", "metal",  "glass",    "melee", "nodecal"};

    /// A caster at the origin facing +z, with a mark template named after each field.
    void SetUp() override {
        engine->Build([&] {
            GameObject& go = CreateGameObject("Rayfirer");
            raycastfire& c = go.AddComponent<raycastfire>();
            TemplateRef* fields[10] = {&c.impactblood, &c.impactnormal, &c.impactconcrete, &c.impactdirt,
                                       &c.impactwood,  &c.impactwater,  &c.impactmetal,    &c.impactglass,
                                       &c.impactmelee, &c.impactnodecal};
            for (int i = 0; i < 10; ++i) *fields[i] = MarkTemplate(marks[i]);
            caster = c;
        });
    }
    /// A wall whose near face is at z = distance.
    GameObject& wall(float distance, const std::string& tag = "Untagged", bool body = false) {
        GameObject* go = nullptr;
        engine->Build([&] { go = &target("Wall", {0, 0, distance + 0.5f}, {4, 4, 1}, tag, body); });
        Physics::SyncTransforms();
        return *go;
    }
    int marksOf(const char* name) { return countNamed(std::string(name) + "(Clone)"); }
};

TEST_F(RaycastFireTest, TheStruckSurfaceTagChoosesTheMark) {
    struct Case {
        const char* tag;
        const char* mark;  // null: no mark
    };
    const Case cases[] = {{"Untagged", "normal"}, {"concrete", "concrete"}, {"dirt", "dirt"},   {"nodecal", "nodecal"},
                          {"metal", "metal"},     {"wood", "wood"},         {"water", "water"}, {"glass", "glass"},
                          {"flesh", "blood"},     {"Player", nullptr},      {"Flesh", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        GameObject& w = wall(10, c.tag, true);
        caster->fire();
        EXPECT_EQ(w.GetComponent<DamageLog>()->hits, std::vector<float>{50}) << "damage even without a mark";
        int total = 0;
        for (const char* m : marks) total += marksOf(m);
        EXPECT_EQ(total, c.mark ? 1 : 0);
        if (c.mark) {
            ASSERT_EQ(marksOf(c.mark), 1);
            Transform* markT = w.transform().childCount() ? w.transform().GetChild(0) : nullptr;
            ASSERT_NE(markT, nullptr) << "the mark sits on what was struck";
            EXPECT_NEAR(markT->position().z, 10, 1e-3);
        }
        Destroy(w);
        frame();
    }
}

TEST_F(RaycastFireTest, AShotCastsProjectilecountRaysWithinRange) {
    GameObject& w = wall(10);
    auto& log = *w.GetComponent<DamageLog>();
    caster->inaccuracy = 0;
    struct Case {
        int count;
        float range;
        std::size_t hits;
    };
    for (Case c : {Case{0, 100, 0}, Case{-3, 100, 0}, Case{1, 100, 1}, Case{8, 100, 8}, Case{8, 9.9f, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.count << " rays, range " << c.range);
        log.hits.clear();
        caster->projectilecount = c.count;
        caster->range = c.range;
        caster->fire();
        EXPECT_EQ(log.hits.size(), c.hits);
    }
    // With no spread all eight rays of a shot strike one point, each with its own mark.
    for (Transform* m : w.transform().children()) EXPECT_NEAR(m->position().x, 0, 1e-4);
}

TEST_F(RaycastFireTest, ABodyIsPushedAlongTheCastersForwardWhateverTheRaysAngle) {
    GameObject& w = wall(5, "Untagged", true);
    caster->inaccuracy = 0.3f;
    caster->force = 500;
    for (int i = 0; i < 5; ++i) caster->firebullet();
    run(0.05);  // the force is spread over the next fixed step
    Vector3 v = w.GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(v.z, 0.1f);
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_NEAR(v.y, 0, 1e-4);
}

TEST_F(RaycastFireTest, MeleeAndProbeReachDifferentDistances) {
    struct Case {
        float distance;
        const char* tag;
        bool meleeHits, probeHits;
        const char* mark;
    };
    for (Case c : {Case{1.5f, "Untagged", true, true, "melee"}, Case{2.5f, "Untagged", true, false, "melee"},
                   Case{2.5f, "flesh", true, false, "blood"}, Case{3.5f, "Untagged", false, false, nullptr}}) {
        SCOPED_TRACE(::testing::Message() << c.tag << " at " << c.distance);
        GameObject& w = wall(c.distance, c.tag);
        auto& log = *w.GetComponent<DamageLog>();
        caster->damage = 7;  // neither strike uses the tuning
        caster->fireMelee();
        EXPECT_EQ(log.hits, c.meleeHits ? std::vector<float>{50} : std::vector<float>{});
        if (c.mark) {
            EXPECT_EQ(marksOf(c.mark), 1);
        }
        log.hits.clear();
        frame();
        caster->damageovertime();
        EXPECT_EQ(caster->damageovertimehit, c.probeHits);
        if (c.probeHits) {
            ASSERT_EQ(log.hits.size(), 1u);
            EXPECT_FLOAT_EQ(log.hits[0], 50 * Time::deltaTime());
        }
        Destroy(w);
        frame();
    }
    // A hit followed by a miss leaves the flag clear.
    GameObject& near = wall(1);
    caster->damageovertime();
    EXPECT_TRUE(caster->damageovertimehit);
    near.transform().SetPosition({0, 0, 30});
    Physics::SyncTransforms();
    caster->damageovertime();
    EXPECT_FALSE(caster->damageovertimehit);
}

TEST_F(RaycastFireTest, DamageGoesUpThroughTheStruckObjectsAncestors) {
    GameObject* part = nullptr;
    GameObject* owner = nullptr;
    engine->Build([&] {
        owner = &CreateGameObject("Owner");
        owner->AddComponent<DamageLog>();
        part = &CreateGameObject("Arm", &owner->transform());
        part->transform().SetPosition({0, 0, 4});
        part->AddComponent<BoxCollider>();
    });
    Physics::SyncTransforms();
    caster->fire();
    EXPECT_EQ(owner->GetComponent<DamageLog>()->hits, std::vector<float>{50});
}

TEST_F(RaycastFireTest, MarksFollowWhatWasHitAndStayBounded) {
    GameObject& w = wall(6, "metal");
    w.transform().SetLocalScale({1, 1.5f, 0.25f});  // a thin board, as the range's targets are
    Physics::SyncTransforms();
    caster->inaccuracy = 0.2f;
    caster->projectilecount = 10;
    for (int i = 0; i < 8; ++i) {
        caster->fire();
        frame();
    }
    EXPECT_EQ(marksOf("metal"), raycastfire::kMarksPerKind) << "80 hits, the oldest marks reused";
    // On a scaled wall a reused mark keeps the size it was made with (the wall's scale is
    // taken out once, not once more for every reuse).
    for (int i = 0; i < w.transform().childCount(); ++i) {
        const Vector3 size = w.transform().GetChild(i)->lossyScale();
        EXPECT_NEAR(size.x, 1, 1e-3) << "mark " << i;
        EXPECT_NEAR(size.y, 1, 1e-3) << "mark " << i;
        EXPECT_NEAR(size.z, 1, 1e-3) << "mark " << i;
    }
    Transform& first = *w.transform().GetChild(0);
    const Vector3 before = first.position();
    w.transform().SetPosition(w.transform().position() + Vector3(3, 0, 0));
    EXPECT_NEAR(first.position().x, before.x + 3, 1e-4);
    // A mark that went with a destroyed object is made anew.
    Destroy(w);
    frame();
    GameObject& again = wall(6, "metal");
    caster->fire();
    EXPECT_EQ(again.transform().childCount(), 10);
}

}  // namespace
}  // namespace quarry
