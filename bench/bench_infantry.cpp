// The infantry player's per-frame move on flat ground.
// BM_PlayerMove: one playercontroller update (heading, input, walking, camera height, the
//   capsule's move, landing, regeneration and the health display) while walking a wide
//   circle over a flat floor with a few loose crates about; us_per_move (target: at most
//   10), and ratio_vs_bare_move = one update / one bare CharacterController::Move of the
//   same motion on the same floor, timed in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "infantry/BloodScreen.h"
#include "infantry/camerarotate.h"
#include "infantry/playercontroller.h"
#include "infantry/playerrotate.h"
#include "infantry/pushbodies.h"
#include "infantry/weaponselector.h"
#include "bench/Stopwatch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"

namespace quarry {
namespace {

using bench::Clock;
using bench::since;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTurnPerMove = 0.5f;  // degrees: a circle of about 7.6 units at walking speed

CharacterController& capsule(GameObject& go) {
    auto& cc = go.AddComponent<CharacterController>();
    cc.SetRadius(0.4f);
    cc.SetHeight(2);
    cc.SetCenter({0, 1, 0});
    return cc;
}

void BM_PlayerMove(benchmark::State& state) {
    Debug::SetConsoleEcho(false);
    auto engine = std::make_unique<Engine>();
    Input::system().Reset();
    GameObject& ground = CreateGameObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
    for (int i = 0; i < 8; ++i) {  // loose crates outside the walking circle
        GameObject& crate = CreateGameObject("crate" + std::to_string(i));
        crate.transform().SetPosition({-30.0f + 8 * static_cast<float>(i), 0.5f, 20});
        crate.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        crate.AddComponent<Rigidbody>();
    }

    playercontroller* control = nullptr;
    GameObject* root = nullptr;
    engine->Build([&] {
        root = &CreateGameObject("Player");
        root->tag = "Player";
        root->layer = 8;
        capsule(*root);
        root->AddComponent<playerrotate>();
        root->AddComponent<weaponselector>();
        control = &root->AddComponent<playercontroller>();
        root->AddComponent<pushbodies>();
        GameObject& cam = CreateGameObject("Camera", &root->transform());
        cam.tag = "MainCamera";
        cam.transform().SetLocalPosition({0, 1.75f, 0});
        cam.AddComponent<Camera>();
        cam.AddComponent<camerarotate>();
        CreateGameObject("Blood", &cam.transform()).AddComponent<BloodScreen>();
        control->mycamera = cam;
        control->recoilCamera = cam;
        control->healthtext = CreateGameObject("Health").AddComponent<Text>();
        control->mask.value = ~(1 << 8);
        control->hitpoints = 60;  // regenerating: the display changes every move
    });
    // The bare mover walks a circle of its own on the same floor, away from the player.
    GameObject& bareObject = CreateGameObject("bare");
    bareObject.transform().SetPosition({40, 0, -40});
    CharacterController& bare = capsule(bareObject);

    FrameInput walk;
    walk.injectedAxes["Vertical"] = 1;
    for (int i = 0; i < 120; ++i) {  // settle, get up to walking speed
        Input::system().BeginFrame(walk, kFrame);
        engine->RunFrame(kFrame);
    }
    Input::system().BeginFrame(walk, kFrame);

    double ours = 0, raw = 0;
    long moves = 0;
    float heading = 0;
    for (auto _ : state) {
        heading += kTurnPerMove;
        root->transform().SetRotation(Quaternion::Euler(0, heading, 0));
        auto t0 = Clock::now();
        control->Update();
        ours += since(t0);
        const Vector3 step = control->moveDirection * kFrame;
        t0 = Clock::now();
        bare.Move(step);
        raw += since(t0);
        ++moves;
    }
    state.counters["us_per_move"] = ours / static_cast<double>(moves) * 1e6;
    state.counters["bare_us_per_move"] = raw / static_cast<double>(moves) * 1e6;
    state.counters["ratio_vs_bare_move"] = ours / raw;
    state.counters["grounded"] = control->controller->isGrounded() ? 1 : 0;
    engine.reset();
    Input::system().Reset();
    Debug::SetConsoleEcho(true);
}
BENCHMARK(BM_PlayerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarry
