#pragma once
// A fresh engine for the sniper-kit tests: one fixed step per frame, the input system
// advanced before each frame as the game loop does, and a few scene helpers.
#include <string>

#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

class SniperKitTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    SniperKitTest() {
        Time::SetFixedDeltaTime(kStep);
        Input::system().Reset();
    }
    ~SniperKitTest() override { Input::system().Reset(); }

    /// Runs n frames of one fixed step each, with empty device input.
    void steps(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) {
            Input::system().BeginFrame(FrameInput{}, dt);
            engine->RunFrame(dt);
        }
    }

    GameObject& box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
};

}  // namespace quarry::testing
