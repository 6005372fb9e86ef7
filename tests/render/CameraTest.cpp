// Camera projections, rays through the screen and the camera order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

std::string Str(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

::testing::AssertionResult Near(Vector3 got, Vector3 want, float tol = 1e-3f) {
    // The tolerance bounds the length of the difference, not each component. A NaN component makes
    // the comparison false and so fails the check.
    if ((got - want).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(got) << ", want " << Str(want);
}

class CameraTest : public EngineTest {
protected:
    // Builds a camera on its own object, with the angles in degrees. Field of view, clip planes
    // and rect keep their defaults, and the tests below count on the 60 degree view.
    Camera& MakeCamera(Vector3 position, Vector3 euler, const char* name = "Cam") {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ViewportCentreRayOfARotatedCameraRunsAlongItsForwardFromTheNearPlane) {
    Camera& cam = MakeCamera({1, 2, 3}, {20, 45, 0});
    const Transform& t = cam.transform();
    Ray centre = cam.ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_TRUE(Near(centre.direction, t.forward(), 1e-5f));
    // The ray starts on the near plane, ahead of the camera's own position.
    EXPECT_TRUE(Near(centre.origin, t.position() + t.forward() * cam.nearClipPlane()));

    // The edges of the viewport lie half the field of view away, towards the camera's own
    // up and right (vertical field of view; the horizontal one follows the aspect).
    Ray top = cam.ViewportPointToRay({0.5f, 1.0f, 0});
    // Half of the default 60 degree view is 30. Angle has no sign, so the dot product after it
    // tells top from bottom.
    EXPECT_NEAR(Vector3::Angle(top.direction, t.forward()), 30.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(top.direction, t.up()), 0.0f);
    Ray right = cam.ViewportPointToRay({1.0f, 0.5f, 0});
    // The aspect scales the tangent, not the angle: tan 30 is 0.577, times 1280/720 gives 1.026,
    // whose arctangent is about 45.7 degrees. Scaling the angle itself would give 53.3.
    float halfWidth = std::atan(std::tan(30.0f * Mathf::Deg2Rad) * 1280.0f / 720.0f) * Mathf::Rad2Deg;
    EXPECT_NEAR(Vector3::Angle(right.direction, t.forward()), halfWidth, 1e-3f);
    EXPECT_GT(Vector3::Dot(right.direction, t.right()), 0.0f);

    // The screen centre at depth 0 is the camera itself (where the rifle's bullets start).
    EXPECT_TRUE(Near(cam.ScreenToWorldPoint({640, 360, 0}), t.position()));
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTripsAndAgreesWithTheMatrices) {
    Camera& cam = MakeCamera({-4, 1.5f, 2}, {-10, 200, 5});
    cam.SetFieldOfView(50);
    // The right-hand matrix applies first: world to camera, then projection.
    Matrix4x4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    const Transform& t = cam.transform();
    // One point on the axis and two off it, all within the 50 degree view. At depth 80 half the
    // view is about 37 units high, so 20 up still fits.
    const Vector3 points[] = {
        t.position() + t.forward() * 10,
        t.position() + t.forward() * 3 + t.right() * 1 - t.up() * 0.5f,
        t.position() + t.forward() * 80 - t.right() * 30 + t.up() * 20,
    };
    for (Vector3 p : points) {
        SCOPED_TRACE(Str(p));
        Vector3 screen = cam.WorldToScreenPoint(p);
        // The screen point carries its depth in z, which is what makes the way back possible.
        EXPECT_TRUE(Near(cam.ScreenToWorldPoint(screen), p, 2e-3f));
        Ray ray = cam.ScreenPointToRay(screen);
        // Finds the ray's closest point to p by projecting onto the direction. This holds only for
        // a direction of length 1.
        Vector3 along = ray.origin + ray.direction * Vector3::Dot(p - ray.origin, ray.direction);
        EXPECT_TRUE(Near(along, p, 2e-3f)) << "the ray through the pixel passes through the point";

        // The GL renderer uses the matrices; they must put the point on the same pixel.
        Vector3 ndc = viewProj.MultiplyPoint(p);
        // Maps -1..1 onto the pixels, so 0 lands on 640.
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1280.0f, screen.x, 0.05f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 720.0f, screen.y, 0.05f);
        EXPECT_GT(screen.z, 0.0f);
        EXPECT_LT(std::fabs(ndc.z), 1.0f) << "inside the clip depth";
    }
}

TEST_F(CameraTest, ViewportRectAndScreenSizeMoveThePixels) {
    Screen::SetResolution(1920, 1080);
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.SetRect({0.5f, 0, 0.5f, 1});
    // The right half of a 1920 pixel screen runs from 960 to 1920, so a point straight ahead lands
    // at its middle, 1440. The aspect follows the viewport, 960 by 1080, not the screen.
    Vector3 ahead = cam.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(ahead.x, 1440, 1e-2f);
    EXPECT_NEAR(ahead.y, 540, 1e-2f);
    EXPECT_NEAR(cam.aspect(), 960.0f / 1080.0f, 1e-5f);

    LogCapture log;
    cam.SetRect({2, 2, 1, 1});
    cam.SetFieldOfView(std::nanf(""));
    // A refused setter keeps the previous value and logs, one line for each of the two calls.
    EXPECT_EQ(cam.rect(), Rect(0.5f, 0, 0.5f, 1)) << "a viewport off the screen is refused";
    EXPECT_EQ(cam.fieldOfView(), 60.0f);
    EXPECT_EQ(log.count("refused"), 2);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOneInDepthOrder) {
    Camera& front = MakeCamera({}, {}, "front");
    front.depth = 1;
    front.gameObject().tag = "MainCamera";
    Camera& off = MakeCamera({}, {}, "off");
    off.depth = -1;
    off.gameObject().tag = "MainCamera";
    off.SetEnabled(false);
    Camera& back = MakeCamera({}, {}, "back");
    back.depth = 0;

    // "off" has the lowest depth but is disabled, and "back" has no tag, which leaves "front".
    EXPECT_EQ(Camera::main(), &front);
    std::vector<Camera*> all = Camera::allCameras();
    // Sorted by depth, not by creation: "back" was made last and comes first. The disabled camera
    // is missing.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &back);
    EXPECT_EQ(all[1], &front);

    off.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &off);
    front.gameObject().SetActive(false);
    off.gameObject().SetActive(false);
    // "back" is still enabled, but without the tag it can't stand in as the main camera.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace quarry
