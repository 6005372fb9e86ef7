// Image effects, the 2D overlays and screenshots as the GL renderer produces them.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <limits>
#include <utility>

#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/render/Graphics.h"
#include "platform/render/TextureShapes.h"
#include "tests/gl/GlFixture.h"

namespace quarry {
namespace {

using testing::Bytes;
using testing::GlTest;
using testing::kTestHeight;
using testing::kTestWidth;
using testing::Near;

/// A camera on a black background looking at a warm box and a cold wall.
class ThermalScene : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        cam = &AddCamera({0, 0, -5});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color{0.1f, 0.2f, 0.5f};  // the cold world
        AddMesh(MeshShapes::Box({1, 1, 1}), {0, 0, 0}, Color{0.9f, 0.4f, 0.2f}, "Unlit/Color", "Deer");
    }
    Camera* cam = nullptr;
};

TEST_F(ThermalScene, ColourCurvesMakeWarmThingsBrightAgainstACold) {
    ColorCurvesEffect& thermal = cam->gameObject().AddComponent<ColorCurvesEffect>();
    // A thermal palette: warmth read from red, shown as white-hot; blue and green suppressed.
    thermal.redChannel = AnimationCurve::Linear(0, 0, 0.6f, 1);
    thermal.greenChannel = AnimationCurve::Linear(0, 0, 1, 0.3f);
    thermal.blueChannel = AnimationCurve::Linear(0, 0.1f, 1, 0.2f);
    thermal.saturation = 0.4f;
    RgbaImage img = Draw();
    Color32 deer = img.At(kTestWidth / 2, kTestHeight / 2), world = img.At(10, 10);
    // Exactly the effect's own mapping, pixel for pixel (to rounding).
    EXPECT_TRUE(Near(deer, Bytes(thermal.Apply({0.9f, 0.4f, 0.2f})), 4));
    EXPECT_TRUE(Near(world, Bytes(thermal.Apply(cam->backgroundColor)), 4));
    EXPECT_GT(deer.r + deer.g + deer.b, 2 * (world.r + world.g + world.b));
    EXPECT_EQ(renderer->lastFrameStats().imagePasses, 1);
}

TEST_F(ThermalScene, TheFisheyeLensReadsFromWhereTheEffectSays) {
    FisheyeEffect& lens = cam->gameObject().AddComponent<FisheyeEffect>();
    lens.strengthX = 0.3f;
    lens.strengthY = 0.3f;
    RgbaImage plain;
    {
        lens.SetEnabled(false);
        plain = Draw();
        lens.SetEnabled(true);
    }
    RgbaImage bent = Draw();
    int checked = 0;
    for (int x = 0; x < kTestWidth; x += 16) {
        for (int y = 0; y < kTestHeight; y += 16) {
            Vector2 uv{(x + 0.5f) / kTestWidth, 1.0f - (y + 0.5f) / kTestHeight};
            Vector2 from = lens.SourceCoordinate(uv);
            int sx = static_cast<int>(from.x * kTestWidth), sy = static_cast<int>((1.0f - from.y) * kTestHeight);
            // Near the box's edges a pixel's worth of rounding changes the colour: skip those.
            bool edge = false;
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    edge = edge || !(plain.At(sx + dx, sy + dy) == plain.At(sx, sy));
            if (edge) continue;
            EXPECT_TRUE(Near(bent.At(x, y), plain.At(sx, sy), 2)) << "at " << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 150);
    // The middle of the left edge reads from inside the image: still the cold world, but the
    // box now reaches further out than it did.
    int wide = 0, narrow = 0;
    for (int x = 0; x < kTestWidth; ++x) {
        wide += bent.At(x, kTestHeight / 2).r > 150;
        narrow += plain.At(x, kTestHeight / 2).r > 150;
    }
    EXPECT_GT(wide, narrow);
}

/// Copies the camera image through a material, as the blood overlay does.
class OverlayEffect final : public ImageEffect {
public:
    Material material{"Hidden/BloodOverlay"};
    void OnRenderImage(const RenderImage& source, const RenderImage& destination) override {
        Graphics::Blit(source, destination, &material);
    }
};

TEST_F(ThermalScene, ABlitMaterialFadesItsOverlayOverTheImage) {
    OverlayEffect& blood = cam->gameObject().AddComponent<OverlayEffect>();
    blood.material.SetTexture("_BloodTex", TextureShapes::Solid(4, 4, Color::red()));
    blood.material.SetFloat("_fade", 0.25f);
    Color32 world = Draw().At(10, 10);
    Color expected = Color::Lerp(cam->backgroundColor, Color::red(), 0.25f);
    EXPECT_TRUE(Near(world, Bytes(expected), 3));
    blood.material.SetFloat("_fade", 0.0f);
    EXPECT_TRUE(Near(Draw().At(10, 10), Bytes(cam->backgroundColor), 2));
}

GuiDrawCommand TextureAt(Rect rect, std::shared_ptr<Texture2D> texture) {
    GuiDrawCommand c;
    c.kind = GuiDrawKind::Texture;
    c.rect = rect;
    c.texture = Ref<const Texture2D>(*texture);
    c.source = "test";
    return c;
}

TEST_F(GlTest, AGuiPassTextureLandsExactlyWhereItWasDrawn) {
    Camera& cam = AddCamera({0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::black();
    auto green = TextureShapes::Solid(8, 8, Color::green());
    injector->gui.commands.push_back(TextureAt({40, 30, 50, 20}, green));  // top-left origin
    RgbaImage img = Draw();
    EXPECT_TRUE(Near(img.At(40, 30), Bytes(Color::green()), 1));
    EXPECT_TRUE(Near(img.At(89, 49), Bytes(Color::green()), 1));
    EXPECT_TRUE(Near(img.At(39, 30), Bytes(Color::black()), 1));
    EXPECT_TRUE(Near(img.At(90, 40), Bytes(Color::black()), 1));
    EXPECT_TRUE(Near(img.At(60, 50), Bytes(Color::black()), 1));
}

TEST_F(GlTest, AtAReducedRenderScaleTheWorldFillsTheWindowAndTheGuiStaysSharp) {
    Camera& cam = AddCamera({0, 0, -5});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::blue();
    AddMesh(MeshShapes::Box({1, 1, 1}), {0, 0, 0}, Color::red(), "Unlit/Color");
    auto green = TextureShapes::Solid(8, 8, Color::green());
    injector->gui.commands.push_back(TextureAt({41, 31, 7, 5}, green));

    renderer->SetRenderScale(0.5f);
    RgbaImage img = Draw();
    ASSERT_EQ(img.width, kTestWidth);
    ASSERT_EQ(img.height, kTestHeight);
    EXPECT_EQ(renderer->lastFrameStats().sceneWidth, kTestWidth / 2);
    EXPECT_EQ(renderer->lastFrameStats().sceneHeight, kTestHeight / 2);
    // The world reaches every edge of the window, the box in the middle.
    for (auto [x, y] : {std::pair{0, 0}, {kTestWidth - 1, 0}, {0, kTestHeight - 1}, {kTestWidth - 1, kTestHeight - 1}})
        EXPECT_TRUE(Near(img.At(x, y), Bytes(Color::blue()), 1)) << x << "," << y;
    EXPECT_TRUE(Near(img.At(kTestWidth / 2, kTestHeight / 2), Bytes(Color::red()), 1));
    // The GUI is drawn at the window's own size: its odd-pixel edges stay sharp.
    EXPECT_TRUE(Near(img.At(41, 31), Bytes(Color::green()), 1));
    EXPECT_TRUE(Near(img.At(47, 35), Bytes(Color::green()), 1));
    EXPECT_TRUE(Near(img.At(40, 31), Bytes(Color::blue()), 1));
    EXPECT_TRUE(Near(img.At(48, 35), Bytes(Color::blue()), 1));

    // A camera with an image effect is drawn small too and still covers the window.
    ColorCurvesEffect& curves = cam.gameObject().AddComponent<ColorCurvesEffect>();
    curves.blueChannel = AnimationCurve::Linear(0, 0, 1, 0.5f);
    img = Draw();
    EXPECT_TRUE(Near(img.At(kTestWidth - 1, kTestHeight - 1), Bytes(curves.Apply(Color::blue())), 4));
    EXPECT_TRUE(Near(img.At(kTestWidth / 2, kTestHeight / 2), Bytes(curves.Apply(Color::red())), 4));
    EXPECT_EQ(renderer->lastFrameStats().imagePasses, 1);
    curves.SetEnabled(false);

    // Back at full size the cameras draw straight onto the frame; odd values are brought into range.
    renderer->SetRenderScale(1.0f);
    Draw();
    EXPECT_EQ(renderer->lastFrameStats().sceneWidth, kTestWidth);
    renderer->SetRenderScale(0.1f);
    EXPECT_EQ(renderer->renderScale(), GlRenderer::kMinRenderScale);
    renderer->SetRenderScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(renderer->renderScale(), 1.0f);
}

TEST_F(GlTest, TheScopeMaskShowsTheSceneInsideABlackRing) {
    Camera& cam = AddCamera({0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color::white();
    auto scope = TextureShapes::ScopeMask(256, 0.9f, 8);
    float side = kTestHeight;
    float left = (kTestWidth - side) / 2;
    injector->canvases.commands.push_back(TextureAt({left, 0, side, side}, scope));
    RgbaImage img = Draw();
    int cx = kTestWidth / 2, cy = kTestHeight / 2;
    EXPECT_TRUE(Near(img.At(cx, cy), Bytes(Color::white()), 2)) << "the view through the scope";
    EXPECT_TRUE(Near(img.At(static_cast<int>(left) + 2, 2), Bytes(Color::black()), 2)) << "the mask's corner";
    // Along the horizontal through the centre, the ring sits just inside the clear circle's edge.
    int ringX = static_cast<int>(cx + side * 0.5f * 0.9f) - 2;
    EXPECT_TRUE(Near(img.At(ringX, cy), Bytes(Color::black()), 40)) << "the black ring";
    EXPECT_TRUE(Near(img.At(cx + static_cast<int>(side * 0.3f), cy), Bytes(Color::white()), 2));
}

TEST_F(GlTest, AnImageWithAClearMiddleDrawsTheSamePixelsWithoutIt) {
    // The renderer draws only the strips round a fully transparent middle. The same
    // vignette with one barely visible texel in the middle has no clear middle and is drawn
    // whole: away from that texel the two frames must match.
    Camera& cam = AddCamera({0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color{0.9f, 0.8f, 0.7f};
    auto holed = TextureShapes::RadialGradient(64, Color::clear(), Color(0.1f, 0.2f, 0.3f, 0.8f), 0.6f);
    auto whole = TextureShapes::RadialGradient(64, Color::clear(), Color(0.1f, 0.2f, 0.3f, 0.8f), 0.6f);
    whole->SetPixel(32, 32, Color(0, 0, 0, 1.0f / 255.0f));
    whole->Apply();
    Rect screen{0, 0, static_cast<float>(kTestWidth), static_cast<float>(kTestHeight)};
    auto drawOnly = [&](const std::shared_ptr<Texture2D>& texture) {
        RenderSystem::Get().canvasOverlay().commands.clear();  // no canvas system here to renew it
        injector->canvases.commands = {TextureAt(screen, texture)};
        return Draw();
    };
    RgbaImage a = drawOnly(holed);
    RgbaImage b = drawOnly(whole);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    float texelW = kTestWidth / 64.0f, texelH = kTestHeight / 64.0f;
    int differing = 0;
    for (int y = 0; y < kTestHeight; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            if (std::abs(x - kTestWidth / 2) < 2 * texelW && std::abs(y - kTestHeight / 2) < 2 * texelH) continue;
            differing += !Near(a.At(x, y), b.At(x, y), 1);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(a.At(kTestWidth / 2, kTestHeight / 2), Bytes(cam.backgroundColor), 1)) << "the clear middle";
    EXPECT_FALSE(Near(a.At(1, 1), Bytes(cam.backgroundColor), 40)) << "the dark corner";
}

TEST_F(GlTest, ASmoothGradientDrawnAsVertexColoursMatchesTheTexturedDrawing) {
    // A smooth vignette is drawn as vertex colours, without its texture; the same vignette
    // with one sharp texel in a corner is not smooth and is drawn textured. Away from that
    // corner the two frames agree within a few levels.
    Camera& cam = AddCamera({0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color{0.9f, 0.8f, 0.7f};
    auto smooth = TextureShapes::RadialGradient(64, Color::clear(), Color(0.1f, 0.2f, 0.3f, 0.8f), 0.6f);
    auto sharp = TextureShapes::RadialGradient(64, Color::clear(), Color(0.1f, 0.2f, 0.3f, 0.8f), 0.6f);
    sharp->SetPixel(63, 63, Color::white());
    sharp->Apply();
    Rect screen{0, 0, static_cast<float>(kTestWidth), static_cast<float>(kTestHeight)};
    auto drawOnly = [&](const std::shared_ptr<Texture2D>& texture) {
        RenderSystem::Get().canvasOverlay().commands.clear();
        injector->canvases.commands = {TextureAt(screen, texture)};
        return Draw();
    };
    RgbaImage a = drawOnly(smooth);
    RgbaImage b = drawOnly(sharp);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int differing = 0;
    for (int y = kTestHeight / 8; y < kTestHeight; ++y)  // row 0 is the top: the sharp texel's corner is cut off
        for (int x = 0; x < kTestWidth * 7 / 8; ++x) differing += !Near(a.At(x, y), b.At(x, y), 3);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(a.At(kTestWidth / 2, kTestHeight / 2), Bytes(cam.backgroundColor), 1)) << "the clear middle";
    EXPECT_FALSE(Near(a.At(1, kTestHeight - 2), Bytes(cam.backgroundColor), 40)) << "the dark corner";
}

TEST_F(GlTest, TextIsDrawnInItsColourInsideItsRect) {
    GuiDrawCommand label;
    label.kind = GuiDrawKind::Label;
    label.rect = {20, 20, 200, 60};
    label.text = "Quarry 0123";
    label.fontSize = 28;
    label.textColor = Color::yellow();
    injector->gui.commands.push_back(label);
    RgbaImage img = Draw();  // no camera: the frame is black under the overlay
    int lit = 0, outside = 0;
    for (int y = 0; y < kTestHeight; ++y)
        for (int x = 0; x < kTestWidth; ++x) {
            Color32 c = img.At(x, y);
            bool ink = c.r > 200 && c.g > 200 && c.b < 60;
            bool inRect = x >= 20 && x < 220 && y >= 20 && y < 80;
            (inRect ? lit : outside) += ink;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(renderer->gui().usingFallbackFont());
}

TEST_F(GlTest, TextMeasuresWiderWithMoreLettersAndWrapsIntoLines) {
    const GlGuiRenderer& gui = renderer->gui();
    Vector2 short1 = gui.MeasureText("Deer", 20);
    Vector2 long1 = gui.MeasureText("Deer left: 12", 20);
    EXPECT_GT(long1.x, short1.x);
    EXPECT_FLOAT_EQ(long1.y, 20);
    EXPECT_GT(gui.MeasureText("Deer", 40).x, short1.x * 1.8f);
    Vector2 wrapped = gui.MeasureText("Shoot every animal before the time runs out", 20, 120);
    EXPECT_LE(wrapped.x, 120);
    EXPECT_GE(wrapped.y, 60);
}

TEST_F(GlTest, ARadialFillShowsOnlyItsShare) {
    GuiDrawCommand c;
    c.kind = GuiDrawKind::Image;
    c.rect = {100, 40, 100, 100};
    c.color = Color::white();
    c.fill = ImageFill{FillMethod::Radial360, 0.5f, 0, true};  // from the bottom, clockwise: the left half
    injector->gui.commands.push_back(c);
    RgbaImage img = Draw();
    EXPECT_TRUE(Near(img.At(120, 90), Bytes(Color::white()), 1));
    EXPECT_TRUE(Near(img.At(180, 90), Bytes(Color::black()), 1));
}

TEST_F(GlTest, WithoutItsFontFileTheBuiltInFontStillDrawsText) {
    GlRendererOptions options;
    options.fontFile = "/nonexistent/font.ttf";
    std::string error;
    LogCapture log;
    auto fallback = GlRenderer::Create(options, &error);
    ASSERT_TRUE(fallback) << error;
    EXPECT_TRUE(fallback->gui().usingFallbackFont());
    EXPECT_TRUE(log.contains("using the built-in font"));
    EXPECT_GT(fallback->gui().MeasureText("abc", 20).x, 0);
}

TEST_F(GlTest, AScreenshotIsThePngOfTheLastFrame) {
    Camera& cam = AddCamera({0, 0, 0});
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color{0.2f, 0.6f, 0.4f};
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "quarry-window-shot";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / "frame.png";
    std::string error;
    EXPECT_FALSE(renderer->Screenshot(file, &error)) << "nothing drawn yet";
    EXPECT_NE(error.find("no frame"), std::string::npos);

    RgbaImage frame = Draw();
    ASSERT_TRUE(renderer->Screenshot(file, &error)) << error;
    auto back = LoadPng(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, kTestWidth);
    EXPECT_EQ(back->height, kTestHeight);
    EXPECT_EQ(back->pixels, frame.pixels);
    EXPECT_FALSE(std::filesystem::exists(dir / "frame.png.tmp"));

    EXPECT_FALSE(renderer->Screenshot(dir / "missing-folder" / "x.png", &error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quarry
