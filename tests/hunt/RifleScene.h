#pragma once
// Small rifle scenes: a rig laid out as the rifle rigs are (camera holder at child 2, the
// gun at child 2 of the holder), clips for the cycle, and templates that remember their clones.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hunt/DeerMovement.h"
#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/FisheyeEffect.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

/// A template whose clones are kept, so a test can count and inspect them.
struct Recorded {
    TemplateRef recipe;
    std::shared_ptr<std::vector<Ref<GameObject>>> clones = std::make_shared<std::vector<Ref<GameObject>>>();

    Recorded(std::string name, std::function<void(GameObject&)> build = {}) {
        auto list = clones;
        recipe = MakeTemplate(std::move(name), [list, build](GameObject& go) {
            if (build) build(go);
            list->emplace_back(go);
        });
    }
    int count() const { return static_cast<int>(clones->size()); }
    GameObject& last() const { return *clones->back(); }
};

struct RigOptions {
    /// Give the rig the kit's first-person controller.
    bool controller = true;
    /// Wrap mode of the shot, bolt and reload clips, and their lengths (seconds).
    WrapMode wrap = WrapMode::Once;
    float boltLength = 1.0f;
    float reloadLength = 2.0f;
    /// Designer values of the gun, applied before it wakes.
    std::function<void(Gun&)> configure;
};

struct Rig {
    Ref<GameObject> root;
    Ref<Camera> camera;
    Ref<Gun> gun;
    Ref<Animation> anim;
    Ref<AudioSource> audio;
    Ref<GunHanddle> holder;
    Ref<SniperRigController> motor;
};

class RifleScene : public EngineTest {
protected:
    RifleScene() {
        Prefs::ResetForTests();
        Input::system().Reset();
    }
    ~RifleScene() override { Input::system().Reset(); }

    /// A fresh engine and shared state, for tables of cases that each need a scene.
    void restart() {
        engine.reset();
        SharedStatics::ResetAll();
        Prefs::ResetForTests();
        engine = std::make_unique<Engine>();
    }

    Recorded bullets{"Bullet"};
    Recorded slowBullets{"BulletSlow"};
    Recorded shells{"Shell", [](GameObject& go) {
                        go.AddComponent<BoxCollider>().SetSize({0.02f, 0.02f, 0.05f});
                        go.AddComponent<Rigidbody>();
                    }};

    static std::shared_ptr<AnimationClip> clip(const std::string& name, float length, WrapMode wrap) {
        return std::make_shared<AnimationClip>(name, length, wrap);
    }

    /// A rifle rig at the origin looking along +z.
    Rig rifle(const RigOptions& o = {}) {
        Rig rig;
        engine->Build([&] {
            GameObject& root = CreateGameObject("Rig");
            root.tag = "Player";
            CreateGameObject("Body", &root.transform());
            CreateGameObject("Feet", &root.transform());
            GameObject& holder = CreateGameObject("CameraHolder", &root.transform());
            rig.camera = holder.AddComponent<Camera>();
            holder.AddComponent<FisheyeEffect>().SetEnabled(false);
            CreateGameObject("Scope", &holder.transform());
            CreateGameObject("Aux", &holder.transform());
            GameObject& gunObject = CreateGameObject("Gun", &holder.transform());
            auto& audio = gunObject.AddComponent<AudioSource>();
            audio.playOnAwake = false;
            auto& anim = gunObject.AddComponent<Animation>();
            anim.playAutomatically = false;
            anim.AddClip(clip("Idle", 1.0f, WrapMode::Loop));
            anim.AddClip(clip("Shoot", 0.3f, o.wrap));
            anim.AddClip(clip("Bolt", o.boltLength, o.wrap));
            anim.AddClip(clip("Reload", o.reloadLength, o.wrap));
            auto& gun = gunObject.AddComponent<Gun>();
            gun.Bullets = bullets.recipe;
            gun.bulletslow = slowBullets.recipe;
            gun.Shell = shells.recipe;
            gun.ShellSpawn = gunObject.transform();
            gun.ZoomFOVLists = {40, 20, 10};
            if (o.configure) o.configure(gun);
            auto& handdle = root.AddComponent<GunHanddle>();
            handdle.FPScamera = *rig.camera;
            if (o.controller) {
                rig.motor = root.AddComponent<SniperRigController>();
                GameObject& gunView = CreateGameObject("GunView", &holder.transform());
                rig.motor->gunViewCamera = gunView.AddComponent<Camera>();
            }
            rig.root = root;
            rig.gun = gun;
            rig.anim = anim;
            rig.audio = audio;
            rig.holder = handdle;
        });
        return rig;
    }

    /// An animal root (with the marker behaviour switched off, so it stands still) and one
    /// hit zone in front of the rifle at distance `z`.
    GameObject& animal(float z, const std::string& zoneTag = "body") {
        GameObject& root = CreateGameObject("Deer");
        root.transform().SetPosition({0, 0, z});
        root.AddComponent<DeerMovement>().SetEnabled(false);
        GameObject& zone = CreateGameObject("Zone", &root.transform());
        zone.tag = zoneTag;
        zone.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        return root;
    }

    GameObject& wall(float z, const std::string& tag = "Untagged") {
        GameObject& go = CreateGameObject("Wall");
        go.tag = tag;
        go.transform().SetPosition({0, 0, z});
        go.AddComponent<BoxCollider>().SetSize({20, 20, 2});
        return go;
    }

    /// Runs frames of `dt` until `seconds` of real time have passed.
    void run(double seconds, double dt = 1.0 / 60.0) {
        int n = static_cast<int>(seconds / dt + 0.5);
        frames(n, dt);
    }

    /// One frame with this raw input.
    void frameWith(const FrameInput& input, double dt = 1.0 / 60.0) {
        Input::system().BeginFrame(input, static_cast<float>(dt));
        engine->RunFrame(dt);
    }
};

}  // namespace quarry::testing
