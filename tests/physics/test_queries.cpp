// Rays, sweeps and overlaps: ordering, layer masks, triggers, bodies, terrain, bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/NonFinite.h"

namespace quarry {
namespace {

using testing::PhysicsTest;

using testing::kInf;
using testing::kNaN;

// Builds small scenes from boxes, balls and terrain, queries them, and compares the answers with
// distances worked out by hand from the shapes' faces. This helper reduces a hit list to object
// names in the order given, so one comparison checks both what was struck and in which order.
// Tables of cases drive the mask, trigger and bad-input tests, and each case sets up the global
// switch or log capture it depends on. Where a test moves an object or changes its layer after a
// query, it steps or calls SyncTransforms before querying again.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name);
    return out;
}

// The row is built on request and not in the set-up, so tests that place their own colliders do
// not have these boxes in the way.
class QueryTest : public PhysicsTest {
protected:
    /// A row of unit boxes along +x: near (x 2, layer 0), mid (x 5, layer 3), zone (x 6.5,
    /// a trigger), far (x 8, layer 11), hidden (x 9.5, layer 2).
    void row() {
        // Every box reaches 0.5 either side of its centre. A ray from x = -1 along +x therefore
        // meets the near faces at distances 2.5, 5.5, 7, 8.5 and 10, which the tests below rely
        // on.
        box("near", {2, 0, 0}, {1, 1, 1});
        box("mid", {5, 0, 0}, {1, 1, 1}).layer = 3;
        box("zone", {6.5f, 0, 0}, {1, 1, 1}).GetComponent<BoxCollider>()->SetIsTrigger(true);
        box("far", {8, 0, 0}, {1, 1, 1}).layer = 11;
        box("hidden", {9.5f, 0, 0}, {1, 1, 1}).layer = Physics::kIgnoreRaycastLayer;
    }
};

TEST_F(QueryTest, RaycastAllListsEveryColliderNearestFirst) {
    row();
    std::vector<RaycastHit> hits = Physics::RaycastAll({-1, 0, 0}, {1, 0, 0});
    // With no mask given, the ray leaves out the box on the ignore-raycast layer, while the
    // trigger is still listed.
    EXPECT_EQ(names(hits), (std::vector<std::string>{"near", "mid", "zone", "far"}));
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // The direction has length 1 and the ray starts at x = -1, so distance and point must
        // agree: a face at x = 1.5 is 2.5 away.
        EXPECT_NEAR(hits[i].distance, hits[i].point.x + 1, 1e-4f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-4f);
        if (i > 0) {
            EXPECT_LT(hits[i - 1].distance, hits[i].distance);
        }
    }
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
}

TEST_F(QueryTest, AColliderFollowsWhateverMovesItsTransform) {
    // A collider is re-posed only when its placement may have changed: its own move, a
    // grandparent's, a re-parenting or a new scale must each reach the ray.
    GameObject& top = CreateGameObject("top");
    GameObject& middle = CreateGameObject("middle", &top.transform());
    GameObject& target = box("target", {2, 0, 0}, {1, 1, 1});
    target.transform().SetParent(&middle.transform());
    // Syncs first, so that transform changes made since the last query reach the colliders. A miss
    // gives -1, which no real hit can return, so it fails the comparison instead of passing for a
    // distance.
    auto distance = [] {
        Physics::SyncTransforms();
        RaycastHit hit;
        return Physics::Raycast({-1, 0, 0}, {1, 0, 0}, hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 2.5f, 1e-4f);
    steps(3);  // unmoved: still there
    EXPECT_NEAR(distance(), 2.5f, 1e-4f);
    top.transform().SetPosition({1, 0, 0});
    // The target's centre moves from x = 2 to 3, its near face to 2.5, and the ray starts at -1.
    EXPECT_NEAR(distance(), 3.5f, 1e-4f) << "the grandparent moved";
    target.transform().SetLocalPosition({3, 0, 0});
    EXPECT_NEAR(distance(), 4.5f, 1e-4f) << "its own move";
    middle.transform().SetLocalScale({2, 2, 2});
    // The centre is at 1 + 2 * 3 = 7 and the half size is now 1, so the near face is at 6, a
    // distance of 7.
    EXPECT_NEAR(distance(), 7.0f, 1e-4f) << "a parent's scale: twice as far and twice as big";
    target.transform().SetParent(nullptr, false);
    // Passing false keeps the local position (3, 0, 0) and drops the parents' offset and scale.
    // The face is back at 2.5; keeping the world placement would have given 7 again.
    EXPECT_NEAR(distance(), 3.5f, 1e-4f) << "re-parented, keeping its local placement";
}

TEST_F(QueryTest, LayerMasksAndTriggerSettingsChooseWhatCounts) {
    row();
    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalTriggers;
        std::vector<std::string> expected;
    };
    const int all = Physics::kAllLayers;
    // Bit n of the mask admits layer n, so ~(1 << 3) drops just the box called mid. A mask passed
    // explicitly replaces the default one, which is why hidden appears in these lists. UseGlobal
    // follows the global switch, while Ignore and Collide override it; the rows set the switch
    // against them to prove it.
    const std::vector<Case> cases = {
        {"no layer 3", ~(1 << 3), QueryTriggerInteraction::UseGlobal, true, {"near", "zone", "far", "hidden"}},
        {"layers 3 and 11", (1 << 3) | (1 << 11), QueryTriggerInteraction::UseGlobal, true, {"mid", "far"}},
        {"the ignore-raycast layer on request", all, QueryTriggerInteraction::UseGlobal, true,
         {"near", "mid", "zone", "far", "hidden"}},
        {"triggers ignored", all, QueryTriggerInteraction::Ignore, true, {"near", "mid", "far", "hidden"}},
        {"triggers off globally", all, QueryTriggerInteraction::UseGlobal, false, {"near", "mid", "far", "hidden"}},
        {"triggers asked for", all, QueryTriggerInteraction::Collide, false, {"near", "mid", "zone", "far", "hidden"}},
        {"nothing", 0, QueryTriggerInteraction::Collide, true, {}},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        EXPECT_EQ(names(Physics::RaycastAll({-1, 0, 0}, {1, 0, 0}, 100, c.mask, c.triggers)), c.expected) << c.what;
        RaycastHit hit;
        bool any = Physics::Raycast({-1, 0, 0}, {1, 0, 0}, hit, 100, c.mask, c.triggers);
        // Must be an ASSERT: if a hit came back where none was expected, front() below would read
        // an empty vector.
        ASSERT_EQ(any, !c.expected.empty()) << c.what;
        if (any) {
            EXPECT_EQ(hit.collider->gameObject().name, c.expected.front()) << c.what;
        }
    }
}

TEST_F(QueryTest, MaximumDistanceEndsTheRay) {
    row();
    // A limit of 6 takes in the faces at 2.5 and 5.5 and stops short of the trigger at 7.
    EXPECT_EQ(names(Physics::RaycastAll({-1, 0, 0}, {1, 0, 0}, 6.0f)), (std::vector<std::string>{"near", "mid"}));
    EXPECT_FALSE(Physics::Raycast({-1, 0, 0}, {1, 0, 0}, 2.4f));
    // No limit: far things are found, with an exact distance.
    box("distant", {5000, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, 1 << 0, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    // Starts just past the far face of near, at x = 2.5. The mask leaves out mid, far and hidden,
    // and the trigger is ignored, so nothing stands between the ray and the distant box.
    ASSERT_TRUE(Physics::Raycast({2.6f, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, 1 << 0,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name, "distant");
    // Floats near 5000 are about 0.0005 apart, hence a looser tolerance than for the close hits.
    EXPECT_NEAR(hit.distance, 5000 - 0.5f - 2.6f, 0.01f);
}

TEST_F(QueryTest, ARayStartingInsideAColliderPassesOutOfIt) {
    GameObject& boxed = box("box", {0, 0, 0}, {2, 2, 2});
    GameObject& ball = CreateGameObject("ball");
    ball.transform().SetPosition({0, 0, 5});
    ball.AddComponent<SphereCollider>().SetRadius(1);
    GameObject& pill = CreateGameObject("pill");
    pill.transform().SetPosition({0, 0, 10});
    pill.AddComponent<CapsuleCollider>();
    box("end", {0, 0, 15}, {2, 2, 2});
    (void)boxed;
    // Each ray starts 0.2 past the centre of its shape and heads along +z. A hit reported at the
    // starting point would lie at z + 0.2 and fail the bound. The box called end gives the last
    // ray, from inside the capsule, something to strike.
    for (float z : {0.0f, 5.0f, 10.0f}) {
        std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0.1f, z + 0.2f}, {0, 0, 1});
        ASSERT_FALSE(hits.empty()) << z;
        EXPECT_GT(hits.front().point.z, z + 0.9f) << "the ray from inside struck its own collider at z " << z;
    }
}

TEST_F(QueryTest, HitsOnABodyNameTheChildColliderAndTheBody) {
    GameObject& root = CreateGameObject("animal");
    root.transform().SetPosition({0, 0, 0});
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    GameObject& head = CreateGameObject("headzone", &root.transform());
    head.transform().SetLocalPosition({0, 0, 3});
    head.tag = "head";
    head.AddComponent<SphereCollider>().SetRadius(0.5f);
    GameObject& body = CreateGameObject("bodyzone", &root.transform());
    body.AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 3}, Vector3::down(), hit));
    EXPECT_EQ(&hit.collider->gameObject(), &head);
    EXPECT_EQ(hit.rigidbody, &rb);
    // The collider is the child's, but the hit's object is the one that carries the rigid body.
    EXPECT_EQ(hit.gameObject(), &root);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // A child on a masked-out layer is skipped even though its body is found.
    head.layer = 7;
    Physics::SyncTransforms();
    // The ray passes over z = 3, where the head was the thing to strike; the other child sits at
    // the root's origin, out of its path.
    ASSERT_TRUE(Physics::Raycast({0, 5, 3}, Vector3::down(), hit, 10, ~(1 << 7)) == false);
}

TEST_F(QueryTest, TerrainSamplesAgreeWithWhatRaysStrike) {
    // Uneven cells (2 wide, 1 long) and rough heights, so a wrong diagonal or axis shows.
    GameObject& go = CreateGameObject("terrain");
    go.transform().SetPosition({-10, 3, 5});
    auto& hf = go.AddComponent<HeightfieldCollider>();
    RandomSource rng(7);
    // 33 samples a side make 32 cells, so a size of 64 by 32 gives cells 2 wide and 1 long.
    const int res = 33;
    std::vector<float> h(res * res);
    for (float& v : h) v = rng.value();
    ASSERT_TRUE(hf.SetHeights(res, h, {64, 10, 32}));
    for (int i = 0; i < 300; ++i) {
        float x = -10 + rng.value() * 64, z = 5 + rng.value() * 32;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 50, z}, Vector3::down(), hit)) << i;
        float y;
        Vector3 n;
        ASSERT_TRUE(hf.SampleSurface(x, z, y, n));
        EXPECT_NEAR(hit.point.y, y, 2e-3f) << "at " << x << ", " << z;
        // A dot product above 0.999 allows the two normals to differ by about 2.5 degrees.
        EXPECT_GT(Vector3::Dot(hit.normal, n), 0.999f) << "at " << x << ", " << z;
        EXPECT_EQ(hit.collider, &hf);
    }
    // A block edit reaches both views.
    ASSERT_TRUE(hf.SetHeightsBlock(4, 4, 2, 2, {1, 1, 1, 1}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10 + 4 * 2 + 1, 50, 5 + 4 * 1 + 0.5f}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 13, 1e-3f);
    EXPECT_NEAR(hf.SampleHeight(hit.point), 13, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereFindsWhatReachesIntoIt) {
    box("inside", {0, 0, 0}, {1, 1, 1});
    box("edge", {5.4f, 0, 0}, {1, 1, 1});      // near face at 4.9
    box("outside", {0, 5.6f, 0}, {1, 1, 1});   // near face at 5.1
    box("zone", {0, 0, 3}, {1, 1, 1}).GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject& crate = box("crate", {-3, 0, 0}, {1, 1, 1});
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    auto found = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name);
        return out;
    };
    // The comparison includes order: the expected names stand in the order the objects were
    // created, with the rigid body among the static boxes.
    EXPECT_EQ(found(Physics::OverlapSphere({0, 0, 0}, 5)),
              (std::vector<std::string>{"inside", "edge", "zone", "crate"}));
    EXPECT_EQ(found(Physics::OverlapSphere({0, 0, 0}, 5, Physics::kAllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"inside", "edge", "crate"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1).empty());
}

TEST_F(QueryTest, SphereCastStopsAtTheFirstSurfaceItMeets) {
    box("wall", {10, 0, 0}, {1, 4, 4});
    box("start", {0, 0, 0}, {0.5f, 0.5f, 0.5f});  // overlapped where the sphere starts: not reported
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1, {1, 0, 0}, hit, 50));
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
    // The distance is how far the centre travels, so it stops one radius short of the wall's face
    // at 9.5, while the hit point lies on the face itself.
    EXPECT_NEAR(hit.distance, 9.5f - 1, 0.01f);
    EXPECT_NEAR(hit.point.x, 9.5f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1, {1, 0, 0}, hit, 5));
}

TEST_F(QueryTest, DegenerateQueriesStrikeNothingAndNonFiniteOnesLogOnce) {
    // Stands on +z, so a NaN length mistaken for no limit, for example, would strike it and fail
    // the case.
    box("target", {0, 0, 5}, {1, 1, 1});
    struct Case {
        const char* what;
        std::function<bool()> query;
        int errors;
    };
    RaycastHit hit;
    // Degenerate but finite input is an ordinary miss and logs nothing; NaN or infinity is a
    // caller's error and logs once. The tiny direction counts as degenerate: its square, 1e-40, is
    // below the smallest normal float, about 1.2e-38. Queries that return lists are turned into a
    // bool by asking whether the list has anything in it.
    const std::vector<Case> cases = {
        {"zero direction", [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit); }, 0},
        {"zero length", [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0); }, 0},
        {"negative length", [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -5); }, 0},
        {"point line", [&] { return Physics::Linecast({0, 0, 0}, {0, 0, 0}, hit); }, 0},
        {"tiny direction", [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1e-20f}, hit); }, 0},
        {"NaN origin", [&] { return Physics::Raycast({kNaN, 0, 0}, {0, 0, 1}, hit); }, 1},
        {"infinite direction", [&] { return Physics::Raycast({0, 0, 0}, {0, 0, kInf}, hit); }, 1},
        {"NaN length", [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kNaN); }, 1},
        {"NaN ray for all hits", [&] { return !Physics::RaycastAll({0, kNaN, 0}, {0, 0, 1}).empty(); }, 1},
        {"NaN line", [&] { return Physics::Linecast({0, 0, 0}, {0, 0, kNaN}, hit); }, 1},
        {"NaN sphere radius", [&] { return Physics::SphereCast({0, 0, 0}, kNaN, {0, 0, 1}, hit); }, 1},
        {"NaN overlap", [&] { return !Physics::OverlapSphere({0, 0, kNaN}, 1).empty(); }, 1},
        {"infinite overlap radius", [&] { return !Physics::OverlapSphere({0, 0, 0}, kInf).empty(); }, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.query()) << c.what;
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.errors) << c.what;
    }
    // The same ray with good numbers does strike.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));
    // The direction had length 3, yet the distance is 4.5 and not 1.5: it is measured in world
    // units, not in multiples of the direction.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

}  // namespace
}  // namespace quarry
