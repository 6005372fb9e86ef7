#pragma once
// A small hidden window with the GL renderer attached to a fresh engine, and helpers to
// build test scenes and read the drawn pixels. Tests skip (with the reason) where no GL
// context can be had; on a machine with Mesa they really draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/RenderSystem.h"
#include "platform/gl/GlRenderer.h"
#include "platform/window/Window.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

inline constexpr int kTestWidth = 320;
inline constexpr int kTestHeight = 180;

/// Adds 2D commands to the GUI pass each frame, after any UI system has made its own.
class GuiInjector final : public EngineSystem {
public:
    GuiFrame canvases, gui;
    void Render() override {
        RenderSystem& rs = RenderSystem::Get();
        for (const auto& c : canvases.commands) rs.canvasOverlay().commands.push_back(c);
        for (const auto& c : gui.commands) rs.guiOverlay().commands.push_back(c);
    }
};

/// A hidden, fixed-size window without vsync, for drawing tests; null with the reason when
/// this machine cannot give one.
inline std::unique_ptr<Window> OpenHiddenWindow(int width, int height, std::string* error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.resizable = false;
    options.vsync = false;
    return Window::Open(options, error);
}

/// A renderer drawing into its own frame (so tests read back exactly what it drew), made
/// the engine's backend; null with the reason when it cannot be made.
inline std::shared_ptr<GlRenderer> AttachOffscreenRenderer(std::string* error) {
    GlRendererOptions options;
    options.offscreenFrame = true;
    std::shared_ptr<GlRenderer> renderer = GlRenderer::Create(options, error);
    if (renderer) renderer->Attach();
    return renderer;
}

class GlTest : public EngineTest {
protected:
    void SetUp() override {
        std::string error;
        window = OpenHiddenWindow(kTestWidth, kTestHeight, &error);
        if (!window) GTEST_SKIP() << "no OpenGL window: " << error;
        renderer = AttachOffscreenRenderer(&error);
        ASSERT_TRUE(renderer) << error;
        // Plain lighting for exact colour checks: no fog, no ambient unless a test wants it.
        renderer->environment().fog = false;
        injector = std::make_shared<GuiInjector>();
        engine->AddSystem(injector);
    }
    void TearDown() override {
        // The renderer's GL objects go while the context is still there.
        if (auto* rs = RenderSystem::Find()) rs->SetBackend(nullptr);
        renderer.reset();
        window.reset();
    }

    /// Runs one frame and reads it back.
    RgbaImage Draw() {
        frames(1);
        return renderer->CaptureFrame();
    }

    Camera& AddCamera(Vector3 position, Vector3 euler = {}, const char* name = "Camera") {
        GameObject& go = engine->CreateObject(name);
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }

    Light& AddSun(Vector3 euler, float intensity = 1.0f) {
        GameObject& go = engine->CreateObject("Sun");
        go.transform().SetEulerAngles(euler);
        Light& l = go.AddComponent<Light>();
        l.type = LightType::Directional;
        l.intensity = intensity;
        return l;
    }

    /// An object drawing `mesh` with a material of `shader` and `color`.
    MeshRenderer& AddMesh(std::shared_ptr<Mesh> mesh, Vector3 position, Color color,
                          const std::string& shader = "Standard", const char* name = "Mesh") {
        GameObject& go = engine->CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>().mesh = std::move(mesh);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        auto m = std::make_shared<Material>(shader);
        m->SetColor(color);
        r.SetSharedMaterial(m);
        return r;
    }

    std::unique_ptr<Window> window;
    std::shared_ptr<GlRenderer> renderer;
    std::shared_ptr<GuiInjector> injector;
};

/// Channels within `tolerance` of the expected colour.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ") is not within " << tolerance << " of ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ")";
}

inline Color32 Bytes(Color c) { return Color32::From(c); }

}  // namespace quarry::testing
