// The follow camera settles behind its target.
#include <gtest/gtest.h>

#include "platform/sniperkit/SmoothFollow.h"
#include "tests/support/SniperKitFixture.h"

namespace quarry {
namespace {

using SmoothFollowTest = testing::SniperKitTest;

TEST_F(SmoothFollowTest, SettlesBehindTheTargetAtTheSharedDistanceAndHeight) {
    GameObject& target = CreateGameObject("Bullet");
    target.transform().SetPosition({10, 2, 0});
    target.transform().SetEulerAngles({0, 90, 0});  // heading +x
    GameObject& cam = CreateGameObject("Camera");
    cam.transform().SetPosition({0, 0, 30});
    SmoothFollow& follow = cam.AddComponent<SmoothFollow>();
    follow.target = target.transform();
    // Both settings are static, so they apply to the class and not just to this camera.
    SmoothFollow::distance = 5;  // what the action camera writes
    SmoothFollow::height = 10;
    // The camera starts far off at z = 30 and approaches gradually, so it gets 400 steps to
    // converge.
    steps(400);
    const Vector3 at = cam.transform().position();
    // With the target heading +x, behind it means -x: 10 - 5 = 5. The height adds to the target's
    // own: 2 + 10 = 12.
    EXPECT_NEAR(at.x, 5.0f, 0.01f);
    EXPECT_NEAR(at.y, 12.0f, 0.01f);
    EXPECT_NEAR(at.z, 0.0f, 0.01f);
    const Vector3 toTarget = (target.transform().position() - at).normalized();
    // Both vectors have unit length, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(Vector3::Dot(cam.transform().forward(), toTarget), 1.0f, 1e-4f) << "it looks at the target";

    SharedStatics::ResetAll();
    EXPECT_EQ(SmoothFollow::distance, 10.0f) << "the shared settings return to their defaults";
    EXPECT_EQ(SmoothFollow::height, 5.0f);
}

}  // namespace
}  // namespace quarry
