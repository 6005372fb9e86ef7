#pragma once
// Scene helpers for the physics tests: a fresh engine per test, stepped one fixed step
// per frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() { Time::SetFixedDeltaTime(kStep); }

    /// Runs n frames of one fixed step each.
    void steps(int n) { frames(n, kStep); }

    GameObject& box(const std::string& name, Vector3 position, Vector3 size, Quaternion rotation = {}) {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(position);
        go.transform().SetRotation(rotation);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }

    /// A 100 × 100 floor whose top is at y = 0.
    GameObject& floor() { return box("floor", {0, -0.5f, 0}, {100, 1, 100}); }

    /// A square terrain of `resolution` samples whose corner is at `corner`, heights from
    /// `height(x, z)` in world units (x, z in world units from the corner), height range `top`.
    HeightfieldCollider& terrain(Vector3 corner, float width, int resolution, float top,
                                 const std::function<float(float, float)>& height) {
        GameObject& go = CreateGameObject("terrain");
        go.transform().SetPosition(corner);
        auto& hf = go.AddComponent<HeightfieldCollider>();
        std::vector<float> h(static_cast<std::size_t>(resolution) * resolution);
        float spacing = width / static_cast<float>(resolution - 1);
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x)
                h[static_cast<std::size_t>(z) * resolution + x] = height(x * spacing, z * spacing) / top;
        hf.SetHeights(resolution, std::move(h), {width, top, width});
        return hf;
    }

    /// A controller with radius 0.4, height 2, feet at `feet`.
    CharacterController& walker(Vector3 feet, const std::string& name = "walker") {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(feet);
        auto& cc = go.AddComponent<CharacterController>();
        cc.SetRadius(0.4f);
        cc.SetHeight(2.0f);
        cc.SetCenter({0, 1, 0});
        return cc;
    }

    /// Moves the controller `n` times by `perMove` plus a downward pull (as game code does).
    void walk(CharacterController& cc, Vector3 perMove, int n, float fall = 0.1f) {
        for (int i = 0; i < n; ++i) cc.Move(perMove + Vector3(0, -fall, 0));
    }

    /// Height of the capsule's bottom above the object's feet point.
    static float feetY(const CharacterController& cc) { return cc.transform().position().y; }
};

}  // namespace quarry::testing
