#pragma once
// A small stage for hand-held weapons: targets that log the "Damage" they receive, frames
// with held inputs, and a player rig (selector, controller, pitch look, main and weapon
// cameras, a damage caster) that carries any weapon class with the model's fields. The rig
// fills only the fields a class has, so one typed suite runs over every firearm class.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "firearms/raycastfire.h"
#include "infantry/camerarotate.h"
#include "infantry/playercontroller.h"
#include "infantry/weaponselector.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HeldInput.h"

namespace quarry::testing {

/// Logs every "Damage" its object receives.
class DamageLog final : public Component {
public:
    static void DeclareOperations(Operations<DamageLog>& ops) { ops.add("Damage", &DamageLog::Damage); }
    std::vector<float> hits;
    float total() const {
        float t = 0;
        for (float h : hits) t += h;
        return t;
    }
    void Damage(float amount) { hits.push_back(amount); }
};

inline std::shared_ptr<const AudioClip> TestSound(const std::string& name, float seconds = 0.1f) {
    return AudioClip::Create(name, 1, 8000, std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.1f));
}

inline std::shared_ptr<const AnimationClip> TestClip(const std::string& name, float seconds) {
    return std::make_shared<AnimationClip>(name, seconds);
}

/// A template whose clones are plain named objects (optionally with a small body).
inline TemplateRef MarkTemplate(const std::string& name, bool body = false) {
    return MakeTemplate(name, [body](GameObject& root) {
        if (!body) return;
        root.AddComponent<SphereCollider>().SetRadius(0.02f);
        root.AddComponent<Rigidbody>().SetMass(0.01f);
    });
}

class WeaponStage : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    WeaponStage() {
        Time::SetFixedDeltaTime(kStep);
        Input::system().Reset();
    }
    ~WeaponStage() override { Input::system().Reset(); }

    /// A static box with a damage log, tagged `tag`.
    GameObject& target(const std::string& name, Vector3 centre, Vector3 size, const std::string& tag = "Untagged",
                       bool body = false) {
        GameObject& go = CreateGameObject(name);
        go.tag = tag;
        go.transform().SetPosition(centre);
        go.AddComponent<BoxCollider>().SetSize(size);
        if (body) {
            auto& rb = go.AddComponent<Rigidbody>();
            rb.SetUseGravity(false);
        }
        go.AddComponent<DamageLog>();
        return go;
    }

    /// One frame with these inputs held.
    void frame(const Hold& hold = {}, double dt = 1.0 / 60.0) {
        FrameInput f;
        for (const std::string& b : hold.buttons) f.injectedButtons[b] = true;
        for (const auto& [name, v] : hold.axes) f.injectedAxes[name] = v;
        Input::system().BeginFrame(f, static_cast<float>(dt));
        engine->RunFrame(dt);
    }
    /// Frames with `hold` until `seconds` have passed or `until` holds; whether it held.
    bool run(double seconds, const Hold& hold = {}, const std::function<bool()>& until = {}) {
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            frame(hold);
            if (until && until()) return true;
        }
        return false;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (GameObject* go : engine->AllObjects())
            if (go->name == name && !go->destroying() && go->activeInHierarchy()) ++n;
        return n;
    }
};

/// The clips and sounds a rig hands to its weapon, with the lengths the tests reckon with.
struct RigClips {
    std::shared_ptr<const AnimationClip> fire = TestClip("fire", 0.33f), reload = TestClip("reload", 1.0f),
                                         ready = TestClip("ready", 0.5f), hide = TestClip("hide", 0.3f),
                                         melee = TestClip("melee", 0.5f), throwing = TestClip("throw", 0.6f),
                                         ambient = TestClip("ambient", 1.0f);
    std::shared_ptr<const AudioClip> shot = TestSound("shot"), empty = TestSound("empty", 0.2f),
                                     readySound = TestSound("ready"), reloadSound = TestSound("reload"),
                                     meleeSound = TestSound("melee"), throwSound = TestSound("throw");
};

/// The player and one weapon of class W in the selector's first column. The weapon shows
/// 0.5 s after the first frame, as the selector brings up weapon 0.
template <typename W>
struct Rig {
    Ref<GameObject> player, view, weaponObject, rayfirer, muzzle, clipShell, shellPos, crosshair;
    Ref<weaponselector> selector;
    Ref<playercontroller> controller;
    Ref<camerarotate> look;
    Ref<Camera> mainCamera, weaponCamera;
    Ref<raycastfire> caster;
    Ref<AudioSource> fireSource, ownSource;
    W* weapon = nullptr;
    RigClips clips;
    TemplateRef grenade = MarkTemplate("Grenade", true);
    TemplateRef shell = MarkTemplate("Case", true);

    Animation& anim() const { return *weapon->myanimation; }
    bool playing(const std::shared_ptr<const AnimationClip>& c) const { return anim().IsPlaying(c->name); }
};

/// Builds the rig; `configure` sets the class's own values before the weapon wakes.
template <typename W>
Rig<W> BuildRig(Engine& engine, const std::function<void(W&, Rig<W>&)>& configure = {}) {
    Rig<W> r;
    engine.Build([&] {
        GameObject& player = CreateGameObject("Player");
        player.tag = "Player";
        r.player = player;
        r.controller = player.AddComponent<playercontroller>();
        GameObject& view = CreateGameObject("View", &player.transform());
        view.tag = "MainCamera";
        view.transform().SetLocalPosition({0, 1.6f, 0});
        r.view = view;
        r.mainCamera = view.AddComponent<Camera>();
        r.mainCamera->SetFieldOfView(65);
        r.look = view.AddComponent<camerarotate>();
        GameObject& rayfirer = CreateGameObject("Rayfirer", &view.transform());
        r.rayfirer = rayfirer;
        r.caster = rayfirer.AddComponent<raycastfire>();
        GameObject& crosshair = CreateGameObject("Crosshair");
        r.crosshair = crosshair;

        GameObject& weaponObject = CreateGameObject("Weapon", &view.transform());
        r.weaponObject = weaponObject;
        GameObject& weaponCam = CreateGameObject("WeaponCamera", &view.transform());
        r.weaponCamera = weaponCam.AddComponent<Camera>();
        r.weaponCamera->SetFieldOfView(32);
        r.muzzle = CreateGameObject("Muzzle", &weaponObject.transform());
        r.muzzle->SetActive(false);
        r.clipShell = CreateGameObject("Magazine", &weaponObject.transform());
        r.shellPos = CreateGameObject("CasePort", &weaponObject.transform());
        r.shellPos->transform().SetLocalPosition({0.1f, 0, 0.2f});
        r.fireSource = weaponObject.AddComponent<AudioSource>();
        r.ownSource = weaponObject.AddComponent<AudioSource>();
        r.fireSource->playOnAwake = r.ownSource->playOnAwake = false;

        W& w = weaponObject.AddComponent<W>();
        r.weapon = &w;
        w.player = player;
        w.rayfirer = rayfirer;
        w.weaponcamera = r.weaponCamera;
        w.myAudioSource = r.ownSource;
        w.grenade = r.grenade;
        w.throwforce = 100;
        w.readyAnim = r.clips.ready;
        w.hideAnim = r.clips.hide;
        w.throwAnim = r.clips.throwing;
        w.ambientAnim = r.clips.ambient;
        w.readySound = r.clips.readySound;
        w.throwSound = r.clips.throwSound;
        w.normalposition = {0.2f, -0.2f, 0.4f};
        w.retractPos = {0.2f, -0.6f, 0.2f};
        w.runposition = {0.3f, -0.3f, 0.3f};
        if constexpr (requires { w.recoilCamera; }) w.recoilCamera = view;
        if constexpr (requires { w.aimposition; }) w.aimposition = {0, -0.1f, 0.3f};
        if constexpr (requires { w.fireAnim; }) w.fireAnim = r.clips.fire;
        if constexpr (requires { w.fireAudioSource; }) w.fireAudioSource = r.fireSource;
        if constexpr (requires { w.fireSound; }) w.fireSound = r.clips.shot;
        if constexpr (requires { w.reloadAnim; }) w.reloadAnim = r.clips.reload;
        if constexpr (requires { w.reloadSound; }) w.reloadSound = r.clips.reloadSound;
        if constexpr (requires { w.meleeAnim; }) w.meleeAnim = r.clips.melee;
        if constexpr (requires { w.meleeSound; }) w.meleeSound = r.clips.meleeSound;
        if constexpr (requires { w.emptySound; }) w.emptySound = r.clips.empty;
        if constexpr (requires { w.muzzle; }) w.muzzle = r.muzzle;
        if constexpr (requires { w.clipShell; }) w.clipShell = r.clipShell;
        if constexpr (requires { w.shell; }) w.shell = r.shell;
        if constexpr (requires { w.shellPos; }) w.shellPos = r.shellPos;
        // Classes with a second reload clip or a pair of pistols get the same clips and parts twice.
        if constexpr (requires { w.reloadClipAnim; }) w.reloadClipAnim = r.clips.reload;
        if constexpr (requires { w.reloadBAnim; }) w.reloadBAnim = r.clips.reload;
        if constexpr (requires { w.fireAnim1; }) {
            w.fireAnim1 = w.fireAnim2 = r.clips.fire;
            w.fireAudioSource1 = w.fireAudioSource2 = r.fireSource;
            w.muzzle1 = w.muzzle2 = r.muzzle;
            w.shellPos1 = w.shellPos2 = r.shellPos;
        }

        auto& selector = player.AddComponent<weaponselector>();
        selector.Weapons = {weaponObject};
        selector.weaponIndexColumn1 = {0};
        selector.AIM = crosshair;
        r.selector = selector;
        if (configure) configure(w, r);
    });
    // The tests drive running and the view kick directly.
    r.controller->SetEnabled(false);
    r.look->SetEnabled(false);
    return r;
}

}  // namespace quarry::testing
