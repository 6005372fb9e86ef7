#pragma once
// The game's own scenes (menu, hunt) drawn through the real OpenGL renderer in a small
// hidden window, and helpers that judge broad regions of the frame: a median colour, the
// share of pixels that pass a test. Regions come from the widgets' own rectangles and
// from world points the camera projects, so the checks follow layout changes instead of
// pinning pixels. Frames that only move the game along run with the renderer detached,
// which keeps a test to a few seconds even under the sanitizers.
//
// Tests skip (with the reason) only where no GL context can be had at all. Set
// QUARRY_SCREENS_DIR to keep every checked frame as a PNG there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Scenes.h"
#include "content/SceneTable.h"
#include "content/hunt/HuntScene.h"
#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/TextTyper.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/input/FrameInput.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/UiTesting.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LookToward.h"
#include "tests/gl/GlFixture.h"

namespace quarry::testing {

/// The game's reference layout, so every widget sits where a player sees it.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;

/// A rectangle of pixels, top-left origin, end exclusive.
struct PixelBox {
    int x0, y0, x1, y1;
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

inline int Luma(Color32 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

/// The part of `box` inside the image.
inline PixelBox Clip(const RgbaImage& img, PixelBox b) {
    return {std::clamp(b.x0, 0, img.width), std::clamp(b.y0, 0, img.height), std::clamp(b.x1, 0, img.width),
            std::clamp(b.y1, 0, img.height)};
}

/// A box given in fractions of the image's width and height.
inline PixelBox Fraction(const RgbaImage& img, float x0, float y0, float x1, float y1) {
    auto px = [](float f, int side) { return static_cast<int>(std::lround(f * static_cast<float>(side))); };
    return {px(x0, img.width), px(y0, img.height), px(x1, img.width), px(y1, img.height)};
}

/// The share of the box's pixels (0..1) for which `test` holds; 0 for an empty box.
inline float Share(const RgbaImage& img, PixelBox box, const std::function<bool(Color32)>& test) {
    PixelBox b = Clip(img, box);
    if (b.area() == 0) return 0;
    int hits = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) hits += test(img.At(x, y));
    return static_cast<float>(hits) / static_cast<float>(b.area());
}

/// The per-channel median of the box: the colour most of it has, whatever sits on a corner.
inline Color32 Median(const RgbaImage& img, PixelBox box) {
    PixelBox b = Clip(img, box);
    std::vector<std::uint8_t> ch[3];
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            Color32 c = img.At(x, y);
            ch[0].push_back(c.r), ch[1].push_back(c.g), ch[2].push_back(c.b);
        }
    if (ch[0].empty()) return {0, 0, 0, 0};
    auto mid = [](std::vector<std::uint8_t>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {mid(ch[0]), mid(ch[1]), mid(ch[2]), 255};
}

/// Distinct colours in the image, counted on a coarse grid of levels: a blank or
/// one-colour frame has a handful, a drawn scene hundreds.
inline int ColourVariety(const RgbaImage& img) {
    std::vector<bool> seen(16 * 16 * 16);
    int n = 0;
    for (std::size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        std::size_t key = (img.pixels[i] >> 4) * 256u + (img.pixels[i + 1] >> 4) * 16u + (img.pixels[i + 2] >> 4);
        if (!seen[key]) seen[key] = true, ++n;
    }
    return n;
}

inline bool Light(Color32 c) { return std::min({c.r, c.g, c.b}) > 205; }
inline bool Dark(Color32 c) { return std::max({c.r, c.g, c.b}) < 24; }

inline std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class ScreenTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        window = OpenHiddenWindow(kScreenWidth, kScreenHeight, &error);
        if (!window) GTEST_SKIP() << "no OpenGL window: " << error;
        renderer = AttachOffscreenRenderer(&error);
        ASSERT_TRUE(renderer) << error;
        Prefs::ResetForTests();
        Input::system().Reset();
        RegisterScenes(*engine);
    }
    void TearDown() override {
        if (auto* rs = RenderSystem::Find()) rs->SetBackend(nullptr);
        // The scene's GPU copies go while the context is still there.
        engine.reset();
        renderer.reset();
        window.reset();
        Input::system().Reset();
        Prefs::ResetForTests();
    }

    /// One frame with this input, drawn or not.
    void step(const FrameInput& input = {}, bool draw = false) {
        if (draw)
            renderer->Attach();
        else
            RenderSystem::Get().SetBackend(nullptr);
        Input::system().BeginFrame(input, 1.0f / 60.0f);
        engine->RunFrame(1.0 / 60.0);
    }
    /// Undrawn frames until `done` holds, at most `limit`; false if it never did.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) step();
        return done();
    }
    /// Draws one frame with `input` and reads it back; kept as `name`.png when asked.
    RgbaImage Shot(const std::string& name, const FrameInput& input = {}) {
        step(input, true);
        RgbaImage img = renderer->CaptureFrame();
        if (const char* dir = std::getenv("QUARRY_SCREENS_DIR"); dir && *dir) {
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string file = std::string(info ? info->name() : "frame") + "-" + name + ".png";
            std::filesystem::create_directories(dir);
            if (!SavePng(std::filesystem::path(dir) / file, img, &error)) ADD_FAILURE() << error;
        }
        return img;
    }

    /// The widget's rectangle on the frame (top-left origin), empty if it is not there.
    static PixelBox WidgetBox(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rt) return {0, 0, 0, 0};
        Rect r = rt->guiRect();
        return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                static_cast<int>(std::lround(r.x + r.width)), static_cast<int>(std::lround(r.y + r.height))};
    }

    /// Where `world` lands on the frame through `camera` (top-left origin).
    static Vector2 PixelOf(const Camera& camera, Vector3 world) {
        Vector3 s = camera.WorldToScreenPoint(world);
        return {s.x, static_cast<float>(kScreenHeight) - s.y};
    }

    // ----- the hunt -----

    /// Loads the level as the menu would, closes the briefing with its button and lets play
    /// begin, with the opening fade cleared.
    void StartHunt(int level) {
        Prefs::SetInt("StartDeerlevel", level);
        Prefs::SetInt("Sniper", 1);
        ASSERT_TRUE(engine->LoadSceneNow(scenes::kHunt.buildIndex));
        ASSERT_TRUE(until([] { return GameObject::Find("HUD/Briefing/Close") != nullptr; }, 2400))
            << "the briefing's button never came up";
        UiClickResult click = UiTesting::Click("HUD/Briefing/Close");
        ASSERT_TRUE(click) << click.reason;
        ASSERT_TRUE(until([] { return TextTyper::chkTrue; }, 120)) << "play never began";
        for (int i = 0; i < 90; ++i) step();
    }

    GameManager& manager() { return *GameManager::Instance; }
    Gun& gun() { return *manager().finalSniper->transform().GetChild(2)->GetChild(2)->gameObject().GetComponent<Gun>(); }
    Camera& scopeCamera() { return *gun().NormalCamera; }

    /// Input that turns the rig's view toward `target` this frame, as a drag would; sets
    /// `aligned` when it already points there within `tolerance` degrees.
    FrameInput AimAt(Vector3 target, bool& aligned, float tolerance = 0.15f) {
        return LookToward(*manager().finalSniper, scopeCamera().transform(), target, aligned, tolerance);
    }

    std::unique_ptr<Window> window;
    std::shared_ptr<GlRenderer> renderer;
};

}  // namespace quarry::testing
