#pragma once
// A small stage for the infantry player: a floor, and a player root tagged "Player" with
// the character controller, the controller, the yaw look, the selector and pushing; its
// camera (the main camera) carries the pitch look; a blood overlay below it. One fixed
// step per frame unless a test says otherwise.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "infantry/BloodScreen.h"
#include "infantry/camerarotate.h"
#include "infantry/playercontroller.h"
#include "infantry/playerrotate.h"
#include "infantry/pushbodies.h"
#include "infantry/weaponselector.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HeldInput.h"

namespace quarry::testing {

inline std::shared_ptr<const AudioClip> TestClip(const std::string& name) {
    return AudioClip::Create(name, 1, 8000, std::vector<float>(800, 0.1f));
}

class InfantryTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;
    static constexpr int kPlayerLayer = 8;

    InfantryTest() {
        Time::SetFixedDeltaTime(kStep);
        Input::system().Reset();
    }
    ~InfantryTest() override { Input::system().Reset(); }

    GameObject& box(const std::string& name, Vector3 centre, Vector3 size) {
        GameObject& go = CreateGameObject(name);
        go.transform().SetPosition(centre);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
    /// A 200 x 200 floor whose top is at y = 0.
    GameObject& floor() { return box("floor", {0, -0.5f, 0}, {200, 1, 200}); }

    struct Player {
        GameObject* root = nullptr;
        GameObject* camera = nullptr;
        playercontroller* control = nullptr;
        weaponselector* selector = nullptr;
        camerarotate* pitch = nullptr;
        playerrotate* yaw = nullptr;
        BloodScreen* blood = nullptr;
        CharacterController* capsule = nullptr;
        AudioSource* voice = nullptr;
        Text* health = nullptr;
    };

    /// The player with feet at `feet`; `tune` sets designer values before anything wakes.
    Player player(Vector3 feet, const std::function<void(Player&)>& tune = {}) {
        Player p;
        engine->Build([&] {
            GameObject& root = CreateGameObject("Player");
            root.tag = "Player";
            root.layer = kPlayerLayer;
            root.transform().SetPosition(feet);
            p.root = &root;
            p.capsule = &root.AddComponent<CharacterController>();
            p.capsule->SetRadius(0.4f);
            p.capsule->SetHeight(2);
            p.capsule->SetCenter({0, 1, 0});
            p.yaw = &root.AddComponent<playerrotate>();
            p.selector = &root.AddComponent<weaponselector>();
            p.control = &root.AddComponent<playercontroller>();
            root.AddComponent<pushbodies>();
            p.voice = &root.AddComponent<AudioSource>();

            GameObject& cam = CreateGameObject("Camera", &root.transform());
            cam.tag = "MainCamera";
            cam.transform().SetLocalPosition({0, 1.75f, 0});
            cam.AddComponent<Camera>();
            p.pitch = &cam.AddComponent<camerarotate>();
            p.camera = &cam;
            GameObject& overlay = CreateGameObject("Blood", &cam.transform());
            p.blood = &overlay.AddComponent<BloodScreen>();
            GameObject& text = CreateGameObject("Health");
            p.health = &text.AddComponent<Text>();

            p.control->mycamera = cam;
            p.control->recoilCamera = cam;
            p.control->myAudioSource = *p.voice;
            p.control->healthtext = *p.health;
            p.control->mask.value = ~(1 << kPlayerLayer);
            p.control->hurtsounds = {TestClip("hurt0"), TestClip("hurt1"), TestClip("hurt2")};
            if (tune) tune(p);
        });
        return p;
    }

    /// One frame of `dt` with this input.
    void frame(const Hold& hold = {}, double dt = kStep) {
        FrameInput in;
        for (const std::string& b : hold.buttons) in.injectedButtons[b] = true;
        for (const auto& [name, value] : hold.axes) in.injectedAxes[name] = value;
        for (KeyCode k : hold.keys) in.SetKey(k);
        in.scrollDelta.y = hold.wheel;
        Input::system().BeginFrame(in, static_cast<float>(dt));
        engine->RunFrame(dt);
    }
    /// `n` frames with the same input.
    void hold(int n, const Hold& h = {}, double dt = kStep) {
        for (int i = 0; i < n; ++i) frame(h, dt);
    }
    /// Frames with no input until engine time passes `t`.
    void until(float t, const Hold& h = {}) {
        while (Time::time() < t) frame(h);
    }
};

}  // namespace quarry::testing
