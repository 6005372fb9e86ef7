/*
 * Turns plain tuning tables into working soldiers and spawners. SoldierTemplate wraps a builder
 * that copies a SoldierKind into the components of a soldier's root and figure, and BuildWave
 * gives such templates to an area spawner. SoldiersLeft then adds the living to those still to
 * come, which both the HUD and the end of the fight rely on.
 */
#include "content/fight/SoldierWaves.h"

#include "content/art/ModelKit.h"
#include "infantry/Enemy.h"
#include "infantry/EnemyHealth.h"
#include "infantry/EnemySpawner.h"
#include "infantry/HeadController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace quarry::fight {

namespace {
constexpr float kCapsuleRadius = 0.35f;
}  // namespace

// Everything but the name keeps the SoldierKind defaults, so changing a default changes the
// riflemen too.
SoldierKind Rifleman() {
    SoldierKind kind;
    kind.name = "Rifleman";
    return kind;
}

// Each hit takes 0.05 of the player's health against the default 0.04, so 20 hits use up full
// health instead of 25.
SoldierKind Sentry() {
    SoldierKind kind;
    kind.name = "Sentry";
    kind.moveAndShoot = false;
    kind.shootOnSightDist = 40;
    kind.shootTime = 1.6f;
    kind.playerDamage = 0.05f;
    kind.look = SoldierModels::Desert();
    return kind;
}

TemplateRef SoldierTemplate(std::shared_ptr<ModelKit> kit, const SoldierKind& kind) {
    // The builder holds its own copy of the kind and a share in the kit, so neither has to outlive
    // this call at the caller.
    return MakeTemplate(kind.name, [kit, kind](GameObject& root) {
        root.tag = "flesh";
        CharacterController& capsule = root.AddComponent<CharacterController>();
        capsule.SetRadius(kCapsuleRadius);
        capsule.SetHeight(SoldierModels::kHeight);
        // The root is at the feet, so a centre at half of 1.8 m makes the capsule span 0 to 1.8.
        capsule.SetCenter({0, SoldierModels::kHeight / 2, 0});

        SoldierModels::Parts figure = SoldierModels::Build(*kit, root.transform(), kind.look);
        // Sits on the model beside the clip player, whose walk events drive the footsteps.
        HeadController& feet = figure.model->AddComponent<HeadController>();
        feet.mask.value = Physics::kDefaultRaycastLayers;
        feet.footaudiosource = figure.model->AddComponent<AudioSource>();
        const auto step = SoundLibrary::Get("footstep");
        feet.footnormal = feet.footdirt = feet.footwood = feet.footmetal = {step, step};

        // Made after the figure, which must stay child 0. Hanging from the root, the muzzle keeps
        // its height whatever clip moves the model.
        GameObject& muzzle = CreateGameObject("Muzzle", &root.transform());
        muzzle.transform().SetLocalPosition(SoldierModels::kMuzzle);

        Enemy& soldier = root.AddComponent<Enemy>();
        soldier.Myself = *figure.model;
        soldier.MoveAndShoot = kind.moveAndShoot;
        soldier.chaseDistance = kind.chaseDistance;
        soldier.shootDistance = kind.shootDistance;
        soldier.shootOnSightDist = kind.shootOnSightDist;
        soldier.bulletRange = kind.bulletRange;
        soldier.shootTime = kind.shootTime;
        soldier.playerDamage = kind.playerDamage;
        soldier.muzzlePoint = muzzle;
        soldier.muzzleFlash = *figure.flash;

        EnemyHealth& health = root.AddComponent<EnemyHealth>();
        health.hitpoints = kind.hitpoints;
        health.corpseTime = kind.corpseTime;
        health.Myself = *figure.model;
    });
}

EnemySpawner& BuildWave(const Wave& wave, std::span<const TemplateRef> soldiers) {
    GameObject& go = CreateGameObject(wave.name);
    go.transform().SetPosition(wave.centre);
    // The object's scale carries the area, so resizing a wave means changing its scale.
    go.transform().SetLocalScale(wave.area);
    EnemySpawner& spawner = go.AddComponent<EnemySpawner>();
    // The references are copied, so the caller's list may be a local that dies after the call.
    spawner.Objectman.assign(soldiers.begin(), soldiers.end());
    spawner.TimeSpawn = wave.every;
    spawner.MaxObject = wave.maxAlive;
    spawner.TotalObjects = wave.total;
    return spawner;
}

int SoldiersLeft() {
    int left = EnemyHealth::alive;
    // Unsent soldiers must count, or the fight would be cleared before the first one appears. With
    // waves of 3, 2 and 3 the count starts at 8.
    for (const EnemySpawner* wave : FindObjectsOfType<EnemySpawner>(true)) left += wave->toCome();
    return left;
}

}  // namespace quarry::fight
