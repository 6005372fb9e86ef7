#pragma once
// Soldiers on the infantry stage: a soldier root with a capsule, a clip player holding
// the poses, hit points and a muzzle at chest height looking along the body; the player
// may carry a damage display.
#include <functional>
#include <memory>
#include <string>

#include "infantry/Enemy.h"
#include "infantry/EnemyHealth.h"
#include "infantry/EnemyOrg.h"
#include "infantry/SelfDamage.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenFader.h"
#include "tests/infantry/InfantryScene.h"

namespace quarry::testing {

/// A fade overlay whose darkness the test sets; it records that the fade was started.
class TestFader final : public ScreenFader {
public:
    bool fading = false;
    float opacity = 0;
    void FadeToBlack() override { fading = true; }
    float alpha() const override { return opacity; }
};

class SoldierTest : public InfantryTest {
protected:
    static constexpr float kMuzzleHeight = 1.5f;

    struct Soldier {
        GameObject* root = nullptr;
        Enemy* enemy = nullptr;
        EnemyOrg* org = nullptr;
        EnemyHealth* health = nullptr;
        Animation* clips = nullptr;
        MeshRenderer* flash = nullptr;
    };

    static void AddPoses(Animation& clips) {
        for (const char* name : {"Run", "Idle", "aimPose", "Death"})
            clips.AddClip(std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop));
    }

    /// A shooting soldier (Enemy) standing at `feet`; `tune` sets its designer values.
    Soldier soldier(Vector3 feet, const std::function<void(Enemy&)>& tune = {}) {
        Soldier s;
        engine->Build([&] {
            GameObject& root = body(s, feet);
            s.enemy = &root.AddComponent<Enemy>();
            GameObject& muzzle = CreateGameObject("Muzzle", &root.transform());
            muzzle.transform().SetLocalPosition({0, kMuzzleHeight, 0.5f});
            s.flash = &muzzle.AddComponent<MeshRenderer>();
            s.enemy->muzzlePoint = muzzle;
            s.enemy->muzzleFlash = *s.flash;
            if (tune) tune(*s.enemy);
        });
        return s;
    }
    /// A soldier that only closes in (EnemyOrg).
    Soldier closer(Vector3 feet, const std::function<void(EnemyOrg&)>& tune = {}) {
        Soldier s;
        engine->Build([&] {
            GameObject& root = body(s, feet);
            s.org = &root.AddComponent<EnemyOrg>();
            if (tune) tune(*s.org);
        });
        return s;
    }

    /// Gives the player a damage display with a health bar.
    SelfDamage& display(Player& p, Image** fill = nullptr) {
        SelfDamage* d = nullptr;
        engine->Build([&] {
            GameObject& bar = CreateGameObject("HealthBar");
            Image& image = bar.AddComponent<Image>();
            d = &p.root->AddComponent<SelfDamage>();
            d->healthFill = image;
            if (fill) *fill = &image;
        });
        return *d;
    }

    TestFader& fader() {
        TestFader* f = nullptr;
        engine->Build([&] { f = &CreateGameObject("Fader").AddComponent<TestFader>(); });
        return *f;
    }

private:
    GameObject& body(Soldier& s, Vector3 feet) {
        GameObject& root = CreateGameObject("Soldier");
        root.transform().SetPosition(feet);
        CharacterController& capsule = root.AddComponent<CharacterController>();
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        s.clips = &root.AddComponent<Animation>();
        AddPoses(*s.clips);
        s.health = &root.AddComponent<EnemyHealth>();
        s.root = &root;
        return root;
    }
};

}  // namespace quarry::testing
