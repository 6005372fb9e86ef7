// Cosmetic behaviours whose timing or bounds are easy to get subtly wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/Lightflicker.h"
#include "frontend/bloodUvscroller.h"
#include "frontend/disableCam.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

namespace quarry {
namespace {

using testing::EngineTest;

// Each test builds one object with a cosmetic component, steps the engine and reads the effect
// from that component or from its neighbour on the same object. The decal is followed until it
// removes itself, the camera is checked after each change of time scale, and the light is sampled
// over many frames. Settings made between frames are checked only after a further frame has run.
TEST_F(EngineTest, ABloodDecalGoesInTheFrameOfItsTenthStep) {
    Ref<bloodUvscroller> decal;
    Ref<MeshRenderer> renderer;
    engine->Build([&] {
        GameObject& go = CreateGameObject("Blood");
        renderer = go.AddComponent<MeshRenderer>();
        decal = go.AddComponent<bloodUvscroller>();
        decal->UVoffsetrate = {0.1f, 0};
        decal->colorname = "_MainTex";
        decal->normalname = "_BumpMap";
    });
    float last = 0, diedAt = -1;
    for (int i = 0; i < 60 && diedAt < 0; ++i) {
        frames(1);
        // The Ref turns false once the decal is destroyed, so last keeps the offset from the final
        // frame it lived through.
        if (decal) {
            last = decal->UVoffset.x;
            EXPECT_EQ(renderer->material()->GetTextureOffset("_BumpMap").x, last);
        } else {
            diedAt = Time::time();
        }
    }
    // Nine steps of 0.1 stay below 1; the tenth passes it in single precision.
    EXPECT_FLOAT_EQ(last, 0.9f);
    // This allows 0.26 to 0.34 s; one step per frame at 60 fps would end near 0.17 s and fail.
    EXPECT_NEAR(diedAt, 0.3f, 0.04f);
}

TEST_F(EngineTest, ACameraIsOffInSlowMotionOnlyNotWhenPaused) {
    Camera* camera = nullptr;
    engine->Build([&] {
        GameObject& go = CreateGameObject("ActionCamera");
        camera = &go.AddComponent<Camera>();
        go.AddComponent<disableCam>();
    });
    struct Case {
        float scale;
        bool on;
    };
    // Scale 0 follows a case that switched the camera off, so the component must switch it back on
    // while time stands still.
    for (Case c : {Case{0.2f, false}, Case{0.0f, true}, Case{1.0f, true}, Case{0.99f, false}, Case{1.5f, true}}) {
        Time::SetTimeScale(c.scale);
        frames(1);
        EXPECT_EQ(camera->enabled(), c.on) << c.scale;
    }
}

TEST_F(EngineTest, AFlickeringLightStaysWithinItsBoundsAndVaries) {
    Light* light = nullptr;
    engine->Build([&] {
        GameObject& go = CreateGameObject("Torch");
        light = &go.AddComponent<Light>();
        go.AddComponent<Lightflicker>();
    });
    float low = 100, high = -100;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        low = std::min(low, light->intensity);
        high = std::max(high, light->intensity);
    }
    EXPECT_GE(low, 0.5f);
    EXPECT_LE(high, 2.5f);
    // A light stuck at 1.0 would pass both bounds, so the spread is checked as well.
    EXPECT_GT(high - low, 0.3f) << "it flickers";
}

}  // namespace
}  // namespace quarry
