#pragma once
// Small hunt scenes for the animal, damage and scoring tests: a floor, a waypoint group and
// animals built the way the animal templates are.
#include <memory>
#include <string>
#include <vector>

#include "hunt/DamageManager.h"
#include "hunt/DestroyRagdollAfter.h"
#include "hunt/GameManager.h"
#include "hunt/PointsManager.h"
#include "hunt/DeerMovement.h"
#include "hunt/WaypointGroup.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace quarry::testing {

class AnimalScene : public EngineTest {
protected:
    /// A fresh engine and shared state, for tables of cases that each need a scene.
    AnimalScene() { Prefs::ResetForTests(); }
    ~AnimalScene() override { Prefs::ResetForTests(); }

    void restart() {
        Prefs::ResetForTests();
        engine.reset();
        SharedStatics::ResetAll();
        engine = std::make_unique<Engine>();
    }

    /// A 200 × 200 floor whose top is at y = 0.
    GameObject& floor() { return box("floor", {0, -0.5f, 0}, {200, 1, 200}); }

    GameObject& box(const std::string& name, Vector3 centre, Vector3 size, const std::string& tag = "Untagged") {
        GameObject& go = CreateGameObject(name);
        go.tag = tag;
        go.transform().SetPosition(centre);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }

    /// A waypoint group with one child per point.
    WaypointGroup& waypoints(const std::vector<Vector3>& points) {
        GameObject& group = CreateGameObject("Waypoints");
        for (std::size_t i = 0; i < points.size(); ++i)
            CreateGameObject("wp" + std::to_string(i), &group.transform()).transform().SetPosition(points[i]);
        return group.AddComponent<WaypointGroup>();
    }

    /// What an animal template puts on its root: movement, controller, body collider and a
    /// child with the three poses.
    static void BuildAnimal(GameObject& root, bool runner) {
        auto& cc = root.AddComponent<CharacterController>();
        cc.SetRadius(0.4f);
        cc.SetHeight(1.6f);
        cc.SetCenter({0, 0.8f, 0});
        auto& body = root.AddComponent<SphereCollider>();
        body.SetRadius(0.5f);
        body.SetCenter({0, 0.8f, 0});
        auto& move = root.AddComponent<DeerMovement>();
        move.moveSpeed = 2;
        move.runSpeed = 6;
        move.minDist = 1;
        move.running = runner;
        GameObject& model = CreateGameObject("model", &root.transform());
        auto& anim = model.AddComponent<Animation>();
        for (const char* pose : {"Run", "Idle", "aimPose"}) {
            auto clip = std::make_shared<AnimationClip>(pose, 1.0f, WrapMode::Loop);
            anim.AddClip(clip);
        }
    }

    DeerMovement& animal(Vector3 feet, bool runner = false, const std::string& name = "Dear(Clone)") {
        GameObject* root = nullptr;
        engine->Build([&] {
            root = &CreateGameObject(name);
            root->transform().SetPosition(feet);
            BuildAnimal(*root, runner);
        });
        return *root->GetComponent<DeerMovement>();
    }

    static Animation& poses(DeerMovement& m) { return *m.GetComponentInChildren<Animation>(); }

    /// A level manager that plays no level (its set-up has nothing to place), so that deaths
    /// are counted off `GameManager::deers`.
    GameManager& levelManager(int liveAnimals) {
        Prefs::SetInt("StartDeerlevel", 0);
        GameManager& manager = CreateGameObject("GameManager").AddComponent<GameManager>();
        GameManager::deers = liveAnimals;
        return manager;
    }

    /// Carcass templates "Carcass0".. that remove themselves while animals remain.
    static std::vector<TemplateRef> carcasses(int count) {
        std::vector<TemplateRef> out;
        for (int i = 0; i < count; ++i)
            out.push_back(MakeTemplate("Carcass" + std::to_string(i),
                                       [](GameObject& root) { root.AddComponent<DestroyRagdollAfter>(); }));
        return out;
    }

    /// An animal that can die: movement plus a damage component with `carcassCount` carcasses.
    DamageManager& mortal(Vector3 feet, int carcassCount = 3, const std::string& name = "Dear(Clone)") {
        if (!FindObjectOfType<WaypointGroup>()) waypoints({feet + Vector3(0, 0, 10)});
        DeerMovement& m = animal(feet, false, name);
        auto& damage = m.gameObject().AddComponent<DamageManager>();
        damage.deadbody = carcasses(carcassCount);
        return damage;
    }

    /// A points popup as the HUD has them: picture (child 0), frame, points text (child 2)
    /// and an animator with the state "PointsAnim". Hidden until a hit shows it.
    GameObject& popup(const std::string& name) {
        static const auto controller = [] {
            auto c = std::make_shared<AnimatorController>("Popup");
            c->AddState("Rest");
            c->AddState("PointsAnim", std::make_shared<AnimationClip>("PointsAnim", 1.0f));
            return c;
        }();
        GameObject& p = CreateGameObject(name);
        CreateGameObject("Picture", &p.transform()).AddComponent<Image>();
        CreateGameObject("Frame", &p.transform());
        CreateGameObject("Points", &p.transform()).AddComponent<Text>();
        p.AddComponent<Animator>().controller = controller;
        p.SetActive(false);
        return p;
    }

    static std::shared_ptr<Sprite> sprite(const std::string& name) {
        auto s = std::make_shared<Sprite>(std::make_shared<Texture2D>(4, 4));
        s->name = name;
        return s;
    }

    /// The scene's scoring component with its three popups and pictures.
    PointsManager& pointsManager(int head, int body, int leg) {
        PointsManager* points = nullptr;
        engine->Build([&] {
            points = &CreateGameObject("PointsManager").AddComponent<PointsManager>();
            points->HeadShoot = popup("HeadShoot");
            points->BodyShoot = popup("BodyShoot");
            points->LegShoot = popup("LegShoot");
            points->DeerHead = sprite("DeerHead");
            points->DeerBody = sprite("DeerBody");
            points->DeerLeg = sprite("DeerLeg");
            points->HeadShootPoint = head;
            points->BodyShootPoint = body;
            points->LegShootPoint = leg;
        });
        return *points;
    }

    /// The picture on a popup now (null when none was set).
    static std::shared_ptr<Sprite> pictureOf(const Ref<GameObject>& popup) {
        return popup->transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite;
    }

    /// Live objects named `name`.
    static int countNamed(const std::string& name) {
        int n = 0;
        for (GameObject* go : Engine::current().AllObjects())
            if (go->name == name) ++n;
        return n;
    }
};

}  // namespace quarry::testing
