// The render phase: cameras in depth order, their post-render hooks and image effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

std::vector<std::string> g_calls;

class PostRenderProbe : public Component {
public:
    void OnPostRender() override { g_calls.push_back(name() + ".post"); }
};

/// An overlay copied to the screen through its own material, as the blood overlay is.
class FadeOverlay : public ImageEffect {
public:
    Material material{"Hidden/Fade"};
    float fade = 0.25f;
    void OnRenderImage(const RenderImage& source, const RenderImage& destination) override {
        g_calls.push_back(name() + ".fade");
        material.SetFloat("_fade", fade);
        Graphics::Blit(source, destination, &material);
    }
};

class RenderPassTest : public EngineTest {
protected:
    void SetUp() override { g_calls.clear(); }
    Camera& MakeCamera(const char* name, float depth) {
        GameObject& go = CreateGameObject(name);
        Camera& c = go.AddComponent<Camera>();
        c.depth = depth;
        go.AddComponent<PostRenderProbe>();
        return c;
    }
};

TEST_F(RenderPassTest, EachEnabledCameraRunsItsHooksThenItsEnabledEffectsInDepthOrder) {
    Camera& scope = MakeCamera("scope", 2);
    Camera& rifle = MakeCamera("rifle", 1);
    Camera& off = MakeCamera("off", 0);
    off.SetEnabled(false);
    auto& curves = scope.gameObject().AddComponent<ColorCurvesEffect>();
    auto& fade = scope.gameObject().AddComponent<FadeOverlay>();
    auto& lens = rifle.gameObject().AddComponent<FisheyeEffect>();
    lens.SetEnabled(false);
    frames(1);

    EXPECT_EQ(g_calls, (std::vector<std::string>{"rifle.post", "scope.post", "scope.fade"}));
    const auto& passes = RenderSystem::Get().cameraPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].cameraName, "rifle");
    EXPECT_TRUE(passes[0].effects.empty()) << "a disabled effect does not run";
    EXPECT_EQ(passes[1].effects, (std::vector<std::string>{"ColorCurvesEffect", "FadeOverlay"}));
    EXPECT_EQ(curves.passCount(), 1);
    EXPECT_EQ(lens.passCount(), 0);

    // The second effect reads what the first wrote, and its material is recorded as it was.
    const auto& blits = RenderSystem::Get().blits();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].source.id, 4u) << "the spare image the colour curves wrote";
    EXPECT_EQ(blits[0].destination.id, 3u);
    ASSERT_TRUE(blits[0].material.has_value());
    EXPECT_FLOAT_EQ(blits[0].material->GetFloat("_fade"), 0.25f);

    lens.SetEnabled(true);
    fade.gameObject().SetActive(false);
    g_calls.clear();
    frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"rifle.post"}));
    EXPECT_EQ(lens.passCount(), 1);
    EXPECT_EQ(RenderSystem::Get().cameraPasses().size(), 1u);
}

TEST_F(RenderPassTest, DestroyedCamerasLeaveTheListsOnceTheyAreGone) {
    // The lists are combed only after something was destroyed: cameras that come and go
    // (a kill camera, an intro shot) must neither pile up nor draw once gone.
    Camera& rifle = MakeCamera("rifle", 1);
    for (int i = 0; i < 50; ++i) {
        Camera& shot = MakeCamera("shot", 2);
        frames(1);
        Destroy(shot.gameObject());
        frames(1);
    }
    g_calls.clear();
    frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"rifle.post"}));
    EXPECT_EQ(RenderSystem::Get().cameraHandles().size(), 1u);
    EXPECT_EQ(RenderSystem::Get().cameras(), (std::vector<Camera*>{&rifle}));
}

TEST(ImageEffectMaths, CurvesAndLensMapColoursAndCoordinates) {
    ColorCurvesEffect thermal;
    // A thermal look: red lifted, green and blue crushed, then fully desaturated.
    thermal.redChannel = AnimationCurve::Linear(0, 0.5f, 1, 1);
    thermal.greenChannel = AnimationCurve::Constant(0, 1, 0);
    thermal.blueChannel = AnimationCurve::Constant(0, 1, 0);
    Color c = thermal.Apply({0.0f, 0.8f, 0.8f, 0.4f});
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.g, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
    thermal.saturation = 0;
    c = thermal.Apply({1, 0, 0, 1});
    EXPECT_NEAR(c.r, c.g, 1e-5f);
    EXPECT_NEAR(c.g, c.b, 1e-5f);

    FisheyeEffect lens;
    lens.strengthX = lens.strengthY = 0.2f;
    Vector2 centre = lens.SourceCoordinate({0.5f, 0.5f});
    EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
    Vector2 edge = lens.SourceCoordinate({1.0f, 0.5f});
    EXPECT_LT(edge.x, 1.0f) << "the edge reads from further in: the picture bulges";
    EXPECT_NEAR(edge.y, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace quarry
