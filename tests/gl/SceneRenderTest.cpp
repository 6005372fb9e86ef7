// The scene as the GL renderer draws it: sky, lit and shadowed meshes, vertex colours and
// textures, cameras in depth order with their viewports, lines and particles.
#include <gtest/gtest.h>

#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture2D.h"
#include "tests/gl/GlFixture.h"

namespace quarry {
namespace {

using testing::Bytes;
using testing::GlTest;
using testing::kTestHeight;
using testing::kTestWidth;
using testing::Near;

// No clear flags are set on the camera, so what the boxes leave uncovered shows the sky. Image
// rows count from the top: row 5 looks above the horizon, kTestHeight - 5 below it.
TEST_F(GlTest, SkyAboveTheHorizonAndALitBoxInFront) {
    AddCamera({0, 0, 0});
    AddSun({50, 30, 0});
    AddMesh(MeshShapes::Box({2, 2, 2}), {0, 0, 6}, Color::red());
    RgbaImage img = Draw();
    ASSERT_EQ(img.width, kTestWidth);
    ASSERT_EQ(img.height, kTestHeight);

    // Top rows: sky, blue over red and green.
    Color32 sky = img.At(10, 5);
    EXPECT_GT(sky.b, sky.r + 40);
    EXPECT_GT(sky.b, 150);
    // Bottom rows: below the horizon, the sky's ground colour (warmer than blue).
    Color32 ground = img.At(10, kTestHeight - 5);
    EXPECT_GT(ground.r, ground.b);
    // The box's face towards the camera: ambient plus the sun at its angle, red only.
    const RenderEnvironment& env = renderer->environment();
    // Pitch 50 and yaw 30 turn the sun's forward to (sin 30 cos 50, -sin 50, cos 30 cos 50). The
    // near face has normal (0, 0, -1), so the dot product with the direction back to the sun is
    // cos 50 × cos 30, about 0.643 × 0.866 = 0.557.
    float sunOnFace = std::cos(50 * Mathf::Deg2Rad) * std::cos(30 * Mathf::Deg2Rad);
    Color expected{env.ambientLight.r + sunOnFace, 0, 0};
    EXPECT_TRUE(Near(img.At(kTestWidth / 2, kTestHeight / 2), Bytes(expected), 6));
    EXPECT_GT(renderer->lastFrameStats().scene.drawCalls, 0);
}

TEST_F(GlTest, BackFacesAreNotDrawnSoTheBoxInteriorStaysHidden) {
    // From inside a box every face is seen from behind: only the sky shows.
    AddCamera({0, 0, 0});
    // Unlit red makes the check independent of lighting: a wall drawn by mistake would have no
    // blue at all and fail the comparison below.
    AddMesh(MeshShapes::Box({4, 4, 4}), {0, 0, 0}, Color::red(), "Unlit/Color");
    Color32 c = Draw().At(kTestWidth / 2, 10);
    EXPECT_GT(c.b, c.r);
}

TEST_F(GlTest, VertexColoursAndTexturesMultiplyTheMaterialColour) {
    Camera& cam = AddCamera({0, 0, -5});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    // A quad facing the camera, left half of its vertices green, right half blue.
    auto quad = std::make_shared<Mesh>();
    // The halves meet at x = 0 but do not share vertices there. With shared ones the colours would
    // be interpolated across the seam instead of changing sharply from green to blue.
    quad->SetVertices({{-2, -1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 1, 0}, {2, 1, 0}, {2, -1, 0}});
    quad->SetColors({Color::green(), Color::green(), Color::green(), Color::green(), Color::blue(), Color::blue(),
                     Color::blue(), Color::blue()});
    // Each half spans the whole texture, with v = 0 at y = -1 and v = 1 at y = 1, so both show the
    // dark row below and the white row above.
    quad->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Seen from the camera at z = -5 the triangles run clockwise (bottom left, top left, top
    // right). The opposite winding would make them back faces, which are not drawn.
    quad->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    MeshRenderer& r = AddMesh(quad, {0, 0, 0}, Color{1, 1, 1}, "Unlit/Texture");
    // A texture dark at the bottom row and white at the top.
    auto tex = std::make_shared<Texture2D>(2, 2, Color::white());
    tex->SetPixel(0, 0, Color{0.5f, 0.5f, 0.5f});
    tex->SetPixel(1, 0, Color{0.5f, 0.5f, 0.5f});
    // Point sampling gives exact texel values; filtering between the rows would blend grey and
    // white around the middle of the quad.
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    r.sharedMaterial()->SetMainTexture(tex);
    RgbaImage img = Draw();
    // The smaller row number is the upper one. There white × green stays green, while below grey ×
    // green gives (0, 0.5, 0).
    int y0 = kTestHeight / 2 - 20, y1 = kTestHeight / 2 + 20;  // upper and lower parts of the quad
    EXPECT_TRUE(Near(img.At(kTestWidth / 2 - 30, y0), Bytes(Color::green()), 3));
    EXPECT_TRUE(Near(img.At(kTestWidth / 2 + 30, y0), Bytes(Color::blue()), 3));
    EXPECT_TRUE(Near(img.At(kTestWidth / 2 - 30, y1), Bytes(Color{0, 0.5f, 0}), 3));
    EXPECT_TRUE(Near(img.At(5, 5), Bytes(Color::black()), 1));
}

TEST_F(GlTest, SeeThroughSurfacesBlendAndCutOutSurfacesHaveHoles) {
    Camera& cam = AddCamera({0, 0, -5});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::blue();
    auto quad = MeshShapes::Plane(2, 2);  // faces up: turned to face the camera below
    MeshRenderer& glass = AddMesh(quad, {-1.5f, 0, 0}, Color{1, 0, 0, 0.5f}, "Unlit/Transparent", "Glass");
    // Turning by -90 about x takes the plane's up normal (0, 1, 0) to (0, 0, -1), towards the
    // camera. Without it the plane would be edge-on.
    glass.transform().SetEulerAngles({-90, 0, 0});
    MeshRenderer& leaves = AddMesh(quad, {1.5f, 0, 0}, Color::white(), "Unlit/Cutout", "Leaves");
    leaves.transform().SetEulerAngles({-90, 0, 0});
    auto tex = std::make_shared<Texture2D>(2, 1, Color::green());
    tex->SetPixel(0, 0, Color::clear());  // the left half is a hole
    tex->filterMode = FilterMode::Point;
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->Apply();
    leaves.sharedMaterial()->SetMainTexture(tex);
    RgbaImage img = Draw();
    // The 2-unit quad centred on x = 1.5 spans 0.5 to 2.5, so x = 1.0 lies a quarter of the way
    // across, in the clear texel, and x = 2.0 three quarters across, in the green one.
    Vector3 glassCentre = cam.WorldToScreenPoint({-1.5f, 0, 0});
    Vector3 leafLeft = cam.WorldToScreenPoint({1.0f, 0, 0}), leafRight = cam.WorldToScreenPoint({2.0f, 0, 0});
    // Screen points measure y from the bottom and image rows count from the top, hence the flip: y
    // = 0 becomes row kTestHeight - 1.
    auto at = [&](Vector3 p) { return img.At(static_cast<int>(p.x), kTestHeight - 1 - static_cast<int>(p.y)); };
    // Half of the red glass plus half of the blue background: 0.5 × (1, 0, 0) + 0.5 × (0, 0, 1).
    EXPECT_TRUE(Near(at(glassCentre), Bytes(Color{0.5f, 0, 0.5f}), 3));
    EXPECT_TRUE(Near(at(leafLeft), Bytes(Color::blue()), 1)) << "through the hole";
    EXPECT_TRUE(Near(at(leafRight), Bytes(Color::green()), 1));
}

TEST_F(GlTest, FogFadesFarSurfacesIntoTheFogColour) {
    Camera& cam = AddCamera({0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    RenderEnvironment& env = renderer->environment();
    env.fog = true;
    env.fogDensity = 0.01f;
    env.fogColor = Color{0.6f, 0.6f, 0.7f};
    // This box covers x from -1.5 to -0.5 and the far one 10 to 70, on opposite sides of the view
    // axis, so neither hides the other.
    AddMesh(MeshShapes::Box({1, 1, 1}), {-1, 0, 5}, Color::red(), "Unlit/Color", "Near");
    AddMesh(MeshShapes::Box({60, 60, 1}), {40, 0, 200}, Color::red(), "Unlit/Color", "Far");
    RgbaImage img = Draw();
    // The points are on the front faces, half a unit nearer than the box centres: 5 - 0.5 and 200
    // - 0.5.
    Vector3 nearPx = cam.WorldToScreenPoint({-1, 0, 4.5f}), farPx = cam.WorldToScreenPoint({40, 0, 199.5f});
    auto at = [&](Vector3 p) { return img.At(static_cast<int>(p.x), kTestHeight - 1 - static_cast<int>(p.y)); };
    // Exponential squared fog: the surface keeps exp(-(distance × density)²) of its colour. At 4.6
    // that is exp(-0.0021), about 0.998, almost pure red; at 203.5 it is exp(-4.14), about 0.016,
    // almost pure fog.
    auto fogged = [&](float distance) {
        float f = distance * env.fogDensity;
        return Color::Lerp(env.fogColor, Color::red(), std::exp(-f * f));
    };
    // Distances are straight lines from the camera at the origin: √(1² + 4.5²) is about 4.6 and
    // √(40² + 199.5²) about 203.5.
    EXPECT_TRUE(Near(at(nearPx), Bytes(fogged(4.6f)), 4));
    EXPECT_TRUE(Near(at(farPx), Bytes(fogged(203.5f)), 6));
}

TEST_F(GlTest, APointLightLightsOnlyWhatIsWithinItsRange) {
    Camera& cam = AddCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
    // With no ambient light and no sun, ground beyond the point light's range must come out
    // exactly black.
    renderer->environment().ambientLight = Color::black();
    auto ground = MeshShapes::Plane(40, 40, 40);  // fine enough for light worked out per vertex
    AddMesh(ground, {0, 0, 0}, Color::white());
    GameObject& flash = engine->CreateObject("MuzzleFlash");
    flash.transform().SetPosition({-4, 1, 0});
    Light& light = flash.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = Color{1, 0.8f, 0.4f};
    light.range = 4;
    light.intensity = 2;
    RgbaImage img = Draw();
    auto at = [&](Vector3 p) {
        Vector3 s = cam.WorldToScreenPoint(p);
        return img.At(static_cast<int>(s.x), kTestHeight - 1 - static_cast<int>(s.y));
    };
    // The light hangs 1 unit above the first point. The second is √(8² + 1²), about 8.06, away
    // from it, well past the range of 4.
    Color32 lit = at({-4, 0, 0}), dark = at({4, 0, 0});
    EXPECT_GT(lit.r, 200);
    EXPECT_GT(lit.r, lit.b) << "in the light's colour";
    EXPECT_TRUE(Near(dark, Bytes(Color::black()), 1));
}

TEST_F(GlTest, TheSunCastsAShadowOnTheGround) {
    AddCamera({0, 6, -6}, {45, 0, 0});
    Light& sun = AddSun({90, 0, 0});  // straight down
    // Shadows are switched on both for the light and for the environment.
    sun.shadows = LightShadows::Hard;
    renderer->environment().shadows = true;
    AddMesh(MeshShapes::Plane(40, 40), {0, 0, 0}, Color::white());
    // The box floats with its underside at y = 2.25, so the slanted view reaches the ground at (0,
    // 0, 2) beneath it. Its shadow covers x from -0.75 to 0.75, which leaves x = 3 in the sun.
    AddMesh(MeshShapes::Box({1.5f, 1.5f, 1.5f}), {0, 3, 2}, Color::white(), "Standard", "Blocker");
    Camera* cam = Camera::main();
    // When there is no main camera, take the first registered one; this scene has just one, the
    // camera the picture is drawn from.
    if (!cam) cam = RenderSystem::Get().cameras().front();
    RgbaImage img = Draw();
    auto pixelOf = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return img.At(static_cast<int>(s.x), kTestHeight - 1 - static_cast<int>(s.y));
    };
    Color32 underBox = pixelOf({0, 0, 2});
    Color32 inSun = pixelOf({3, 0, 2});
    float ambient = renderer->environment().ambientLight.r;
    EXPECT_TRUE(Near(underBox, Bytes(renderer->environment().ambientLight), 6)) << "shadowed ground is ambient only";
    // An overhead sun adds its full strength to the white ground, so ambient plus 1 is capped at 1
    // before the conversion to bytes.
    EXPECT_TRUE(Near(inSun, Bytes(Color{std::min(1.0f, ambient + 1), 1, 1}), 6));
    EXPECT_GT(renderer->lastFrameStats().scene.shadowCasters, 0);
}

// Red fills the screen and blue its right half; `left` and `right` are the bytes expected in each
// half once both have drawn.
struct ViewportCase {
    float redDepth, blueDepth;
    Color32 left, right;
};

// Each case runs on a new fixture object, so the cameras of one case do not carry over to the
// next.
class CameraOrderTest : public GlTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(CameraOrderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    const ViewportCase& p = GetParam();
    Camera& red = AddCamera({0, 0, 0}, {}, "Red");
    red.clearFlags = CameraClearFlags::SolidColor;
    red.backgroundColor = Color::red();
    red.depth = p.redDepth;
    Camera& blue = AddCamera({0, 0, 0}, {}, "Blue");
    blue.clearFlags = CameraClearFlags::SolidColor;
    blue.backgroundColor = Color::blue();
    blue.depth = p.blueDepth;
    // The rectangle is x, y, width and height as fractions of the screen. Blue's clear must stay
    // inside it, or the left sample would turn blue too.
    blue.SetRect({0.5f, 0, 0.5f, 1});  // right half
    RgbaImage img = Draw();
    EXPECT_TRUE(Near(img.At(20, 90), p.left, 1));
    EXPECT_TRUE(Near(img.At(300, 90), p.right, 1));
    // Both cameras count as drawn, even when the later one covers everything the earlier one drew.
    EXPECT_EQ(renderer->lastFrameStats().cameras, 2);
}

// In the first case red (depth 0) clears the whole screen, then blue (depth 1) clears the right
// half over it.
INSTANTIATE_TEST_SUITE_P(Order, CameraOrderTest,
                         ::testing::Values(ViewportCase{0, 1, {255, 0, 0, 255}, {0, 0, 255, 255}},
                                           // The full-screen camera last covers the small one.
                                           ViewportCase{1, 0, {255, 0, 0, 255}, {255, 0, 0, 255}}));

TEST_F(GlTest, ADepthOnlyCameraDrawsOverTheCameraBeforeIt) {
    Camera& world = AddCamera({0, 0, 0}, {}, "World");
    world.clearFlags = CameraClearFlags::SolidColor;
    world.backgroundColor = Color::green();
    Camera& gun = AddCamera({0, 0, 0}, {}, "Gun");
    // Clearing depth alone keeps the colours already drawn, which is why the corner stays green,
    // and stops earlier depths from hiding this camera's meshes.
    gun.clearFlags = CameraClearFlags::Depth;
    gun.depth = 1;
    // Bit 8 matches the layer given to the box below; change the two together or this camera draws
    // nothing.
    gun.cullingMask = 1 << 8;
    MeshRenderer& box = AddMesh(MeshShapes::Box({1, 1, 1}), {0, 0, 3}, Color::red(), "Unlit/Color");
    box.gameObject().layer = 8;
    RgbaImage img = Draw();
    EXPECT_TRUE(Near(img.At(kTestWidth / 2, kTestHeight / 2), Bytes(Color::red()), 1));
    EXPECT_TRUE(Near(img.At(5, 5), Bytes(Color::green()), 1));
}

TEST_F(GlTest, LayersOutsideTheCullingMaskAndDisabledRenderersAreNotDrawn) {
    Camera& cam = AddCamera({0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    // Every layer bit is set except bit 9, the layer of the first box. The second box keeps a
    // visible layer, so only its disabled renderer can keep it out.
    cam.cullingMask = ~(1 << 9);
    MeshRenderer& hidden = AddMesh(MeshShapes::Box({1, 1, 1}), {-1, 0, 4}, Color::red(), "Unlit/Color");
    hidden.gameObject().layer = 9;
    MeshRenderer& off = AddMesh(MeshShapes::Box({1, 1, 1}), {1, 0, 4}, Color::red(), "Unlit/Color");
    off.SetEnabled(false);
    RgbaImage img = Draw();
    for (int x : {100, 160, 220}) EXPECT_TRUE(Near(img.At(x, 90), Bytes(Color::black()), 1)) << "x " << x;
}

TEST_F(GlTest, LinesAndParticlesAreDrawnOverTheScene) {
    Camera& cam = AddCamera({0, 0, -10});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    GameObject& lineObject = engine->CreateObject("Tracer");
    LineRenderer& line = lineObject.AddComponent<LineRenderer>();
    line.SetPositions({{-5, 2, 0}, {5, 2, 0}});
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = Color::yellow();

    GameObject& sparks = engine->CreateObject("Sparks");
    sparks.transform().SetPosition({0, -2, 0});
    ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
    // No speed and no shape keep the particle at the emitter's position, where it is sampled, and
    // a long lifetime keeps it alive until the draw.
    ps.main.startSpeed = 0.0f;
    ps.main.startSize = 2.0f;
    ps.main.startLifetime = 10.0f;
    ps.main.startColor = Color{1, 0.5f, 0, 1};
    // With no emission over time, the single Emit below is the sole source, so the particle count
    // can be checked exactly.
    ps.emission.rateOverTime = 0;
    ps.shape.enabled = false;
    ps.Emit(1);

    RgbaImage img = Draw();
    Vector3 onLine = cam.WorldToScreenPoint({0, 2, 0});
    Vector3 onSpark = cam.WorldToScreenPoint({0, -2, 0});
    Color32 l = img.At(static_cast<int>(onLine.x), kTestHeight - 1 - static_cast<int>(onLine.y));
    Color32 s = img.At(static_cast<int>(onSpark.x), kTestHeight - 1 - static_cast<int>(onSpark.y));
    EXPECT_TRUE(Near(l, Bytes(Color::yellow()), 3));
    EXPECT_GT(s.r, 200);  // the soft spot is full strength at its centre
    // The colour's green is 0.5, about 127 in bytes; the loose bound leaves room for the soft
    // falloff around the centre.
    EXPECT_GT(s.g, 80);
    EXPECT_LT(s.b, 10);
    EXPECT_EQ(renderer->lastFrameStats().scene.lines, 1);
    EXPECT_EQ(renderer->lastFrameStats().scene.particles, 1);
}

TEST_F(GlTest, ManyCopiesOfOneMeshAreDrawnInOneInstancedCall) {
    Camera& cam = AddCamera({0, 0, -30});
    cam.clearFlags = CameraClearFlags::SolidColor;
    // All fifty renderers share this one mesh object; a separate box for each would be fifty
    // different meshes.
    auto box = MeshShapes::Box();
    // i % 10 gives the column and i / 10, an integer division, the row: ten columns from x = -9 to
    // 9 and five rows from y = -4 to 4. The colours vary by column, so different colours must not
    // split the batch.
    for (int i = 0; i < 50; ++i)
        AddMesh(box, {float(i % 10) * 2 - 9, float(i / 10) * 2 - 4, 0}, Color{0.1f * (i % 10), 1, 1});
    Draw();
    const SceneDrawStats& s = renderer->lastFrameStats().scene;
    EXPECT_EQ(s.instances, 50);
    EXPECT_EQ(s.drawCalls, 1);
}

TEST_F(GlTest, MeshChangesAndDestroyedMeshesReachTheGpu) {
    Camera& cam = AddCamera({0, 0, -5});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    MeshRenderer& r = AddMesh(MeshShapes::Box({1, 1, 1}), {-3, 0, 0}, Color::white(), "Unlit/Color");
    // Holds the same mesh as the filter, so the edit below changes it in place. The renderer has
    // to notice new contents behind an unchanged pointer.
    auto mesh = r.GetComponent<MeshFilter>()->mesh;
    EXPECT_TRUE(Near(Draw().At(kTestWidth / 2, kTestHeight / 2), Bytes(Color::black()), 1));
    // Moving the vertices into view: the next frame shows the new geometry.
    std::vector<Vector3> v = mesh->vertices();
    // The object itself stays at x = -3; shifting its local vertices by 3 puts the box in the
    // middle of the view.
    for (Vector3& p : v) p.x += 3;
    mesh->SetVertices(v);
    EXPECT_TRUE(Near(Draw().At(kTestWidth / 2, kTestHeight / 2), Bytes(Color::white()), 1));
    // A new mesh in the filter (the old one freed) is what the next frame shows.
    r.GetComponent<MeshFilter>()->mesh = MeshShapes::Sphere();
    // Drops the test's own reference before the next draw, so the old mesh is not kept alive by
    // this variable.
    mesh.reset();
    // The sphere's vertices are not shifted, so it sits at x = -3 and the middle is black again.
    // White here would mean the old box was still being drawn.
    EXPECT_TRUE(Near(Draw().At(kTestWidth / 2, kTestHeight / 2), Bytes(Color::black()), 1));
    // Moving the object to the origin shows that the sphere really is drawn, and that the black
    // frame before was due to its position.
    r.transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(Draw().At(kTestWidth / 2, kTestHeight / 2), Bytes(Color::white()), 1));
}

}  // namespace
}  // namespace quarry
