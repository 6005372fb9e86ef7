#include "content/hunt/RifleRigs.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/hunt/BulletTemplates.h"
#include "content/hunt/HuntLayers.h"
#include "content/art/ModelKit.h"
#include "content/art/RifleModels.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/RigInputController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/render/TextureShapes.h"

namespace quarry {

namespace {

// Where the rifle model rests in front of the eye, and its moving parts inside it.
const Vector3 kModelRest{0.19f, -0.25f, 0.52f};
constexpr Vector3 kBoltRest = RifleModels::kBoltRest;
constexpr Vector3 kMagazineRest = RifleModels::kMagazineRest;

/// One animated property of the rifle and its rest value.
struct Channel {
    const char* path;
    TransformProperty property;
    float rest;
};
enum ChannelId { ModelX, ModelY, ModelZ, ModelPitch, ModelRoll, BoltTurn, BoltSlide, MagazineDrop, kChannels };
const std::array<Channel, kChannels> kChannelTable = {{
    {"Model", TransformProperty::LocalPositionX, kModelRest.x},
    {"Model", TransformProperty::LocalPositionY, kModelRest.y},
    {"Model", TransformProperty::LocalPositionZ, kModelRest.z},
    {"Model", TransformProperty::LocalEulerX, 0},
    {"Model", TransformProperty::LocalEulerZ, 0},
    {"Model/Bolt", TransformProperty::LocalEulerZ, 0},
    {"Model/Bolt", TransformProperty::LocalPositionZ, kBoltRest.z},
    {"Model/Magazine", TransformProperty::LocalPositionY, kMagazineRest.y},
}};

using Keys = std::vector<std::pair<float, float>>;  // (time as a fraction of the clip, offset from rest)

/// A clip that drives every channel: those without keys hold their rest value, so any clip
/// cross-faded in puts the whole rifle back where it belongs.
std::shared_ptr<const AnimationClip> RifleClip(const char* name, float length, WrapMode wrap,
                                               const std::vector<std::pair<ChannelId, Keys>>& moves) {
    auto clip = std::make_shared<AnimationClip>(name, length, wrap);
    for (int c = 0; c < kChannels; ++c) {
        const Channel& channel = kChannelTable[static_cast<std::size_t>(c)];
        AnimationCurve curve;
        const Keys* keys = nullptr;
        for (const auto& [id, k] : moves)
            if (id == c) keys = &k;
        if (keys) {
            for (auto [t, offset] : *keys) curve.AddKey(t * length, channel.rest + offset);
        } else {
            curve = AnimationCurve::Constant(0, length, channel.rest);
        }
        clip->SetCurve(channel.path, channel.property, curve);
    }
    return clip;
}

/// The scope camera's thermal look: bodies glow yellow on a red world. Heat is read from the
/// green channel, the one that parts coats from the land: fur and hide keep it below about
/// 0.42 in the sun, while grass, leaves, rock and sky sit at 0.5 and above, so the green
/// output drops steeply between the two and only the animals come out yellow.
void ThermalCurves(ColorCurvesEffect& thermal) {
    thermal.redChannel = AnimationCurve{{0, 1.0f}, {0.45f, 0.95f}, {0.75f, 0.4f}, {1, 0.25f}};
    thermal.greenChannel = AnimationCurve{{0, 0.95f}, {0.42f, 0.9f}, {0.5f, 0.12f}, {1, 0.05f}};
    thermal.blueChannel = AnimationCurve{{0, 0.6f}, {0.3f, 0.2f}, {0.6f, 0.12f}, {1, 0.3f}};
    thermal.saturation = 1.2f;
}

}  // namespace

std::shared_ptr<const AnimationClip> RifleRigs::IdleClip() {
    return RifleClip("Idle", 3.0f, WrapMode::Loop, {{ModelY, {{0, 0}, {0.5f, 0.004f}, {1, 0}}}});
}

std::shared_ptr<const AnimationClip> RifleRigs::ShootClip() {
    return RifleClip("Shoot", 0.3f, WrapMode::Once,
                     {{ModelZ, {{0, 0}, {0.12f, -0.06f}, {1, 0}}}, {ModelPitch, {{0, 0}, {0.12f, -7}, {1, 0}}}});
}

std::shared_ptr<const AnimationClip> RifleRigs::BoltClip(float seconds) {
    // Lift the handle, pull it back (the case flies at 0.35), push it home, turn it down.
    return RifleClip("Bolt", seconds, WrapMode::ClampForever,
                     {{BoltTurn, {{0, 0}, {0.15f, -70}, {0.75f, -70}, {0.9f, 0}, {1, 0}}},
                      {BoltSlide, {{0, 0}, {0.15f, 0}, {0.4f, -0.08f}, {0.65f, -0.08f}, {0.8f, 0}, {1, 0}}},
                      {ModelRoll, {{0, 0}, {0.3f, 8}, {0.8f, 8}, {1, 0}}}});
}

std::shared_ptr<const AnimationClip> RifleRigs::ReloadClip(float seconds) {
    // Down and rolled, the magazine out and in again, then back up.
    return RifleClip("Reload", seconds, WrapMode::ClampForever,
                     {{ModelY, {{0, 0}, {0.2f, -0.12f}, {0.8f, -0.12f}, {1, 0}}},
                      {ModelRoll, {{0, 0}, {0.2f, 25}, {0.8f, 25}, {1, 0}}},
                      {MagazineDrop, {{0, 0}, {0.25f, 0}, {0.4f, -0.15f}, {0.6f, -0.15f}, {0.72f, 0}, {1, 0}}}});
}

GameObject& RifleRigs::Build(int rifle, const hunt_plan::Rifle& tuning, const std::shared_ptr<ModelKit>& kit,
                             const BulletTemplates& bullets, const RifleHudLinks& hud) {
    GameObject& root = CreateGameObject("Sniper" + std::to_string(rifle));
    root.tag = "Player";
    root.layer = hunt_layers::kRig;

    // Children 0 and 1: the body's anchor and the input controller.
    ModelKit::Pivot(root.transform(), "Body", {0, 0.9f, 0});
    GameObject& input = ModelKit::Pivot(root.transform(), "Input", {});

    // Child 2: the camera holder the controller pitches.
    GameObject& holder = ModelKit::Pivot(root.transform(), "CameraHolder", {0, kEyeHeight, 0});

    GameObject& scope = ModelKit::Pivot(holder.transform(), "ScopeCamera", {});
    scope.tag = "MainCamera";
    Camera& camera = scope.AddComponent<Camera>();
    camera.SetFieldOfView(tuning.restingFov);
    camera.SetNearClipPlane(0.1f);
    camera.SetFarClipPlane(1500);
    camera.cullingMask = hunt_layers::kWorldCameraMask;
    ColorCurvesEffect& thermal = scope.AddComponent<ColorCurvesEffect>();
    ThermalCurves(thermal);
    thermal.SetEnabled(false);
    FisheyeEffect& lens = scope.AddComponent<FisheyeEffect>();
    lens.strengthX = lens.strengthY = 0.06f;
    lens.SetEnabled(false);
    scope.AddComponent<AudioListener>();

    GameObject& gunView = ModelKit::Pivot(holder.transform(), "GunViewCamera", {});
    Camera& gunCamera = gunView.AddComponent<Camera>();
    gunCamera.depth = 1;
    gunCamera.clearFlags = CameraClearFlags::Depth;
    gunCamera.cullingMask = hunt_layers::Bit(hunt_layers::kGunModel);
    gunCamera.SetFieldOfView(55);
    gunCamera.SetNearClipPlane(0.02f);
    gunCamera.SetFarClipPlane(10);

    GameObject& gunObject = ModelKit::Pivot(holder.transform(), "Gun", {});
    GameObject& model = ModelKit::Pivot(gunObject.transform(), "Model", kModelRest);
    model.layer = hunt_layers::kGunModel;
    // The hunt's rifle carries its own parts and finish; upgrades show in the workshop only.
    const RifleModels::Parts parts = RifleModels::Build(*kit, model.transform(), rifle, tuning, 1,
                                                        RifleModels::Paints(*kit, rifle, tuning)[0]);
    GameObject& muzzle = ModelKit::Pivot(model.transform(), "Muzzle", parts.muzzleTip);
    GameObject& shellSpawn = ModelKit::Pivot(model.transform(), "ShellSpawn", {0.03f, 0.03f, -0.02f});

    Animation& anim = gunObject.AddComponent<Animation>();
    anim.AddClip(IdleClip());
    anim.AddClip(ShootClip());
    anim.AddClip(BoltClip(tuning.boltSeconds));
    anim.AddClip(ReloadClip(tuning.reloadSeconds));
    anim.clip = anim.GetClip("Idle");
    AudioSource& audio = gunObject.AddComponent<AudioSource>();
    audio.playOnAwake = false;

    const hunt_plan::Bullets& ammo = hunt_plan::BulletTuning();
    Gun& gun = gunObject.AddComponent<Gun>();
    gun.bulletslow = bullets.slowBullet;
    gun.Bullets = bullets.bullet;
    gun.LifeTimeBullet = ammo.lifeTime;
    gun.Shell = bullets.shell;
    gun.ShellSpawn = shellSpawn.transform();
    gun.MuzzlePoint = muzzle.transform();
    gun.MuzzleFX = bullets.muzzleFlash;
    gun.FireRate = tuning.fireRate;
    gun.KickPower = tuning.kick;
    gun.ZoomFOVLists = tuning.zoomSteps;
    gun.CooldownTime = tuning.cooldown;
    gun.CrosshairImg = TextureShapes::Crosshair(48, 2, 8);
    gun.CrosshairZoom = TextureShapes::ScopeMask(256);
    gun.SoundGunFire = SoundLibrary::Get("shot");
    gun.SoundBoltStart = SoundLibrary::Get("bolt");
    gun.SoundBoltEnd = SoundLibrary::Get("case_drop");
    gun.SoundReloadStart = SoundLibrary::Get("reload_start");
    gun.SoundReloadEnd = SoundLibrary::Get("reload_end");
    gun.MouseSensitive = tuning.mouseSensitivity;
    gun.Spread = tuning.spread;
    gun.ClipSize = tuning.clipSize;
    gun.Clip = tuning.clipSize;
    gun.actioncamera = hud.actionCamera;
    gun.Scopecanvas = hud.scopeOverlay;
    gun.gameplayGUI = hud.gameplayGroup;
    gun.Ignore = hunt_layers::kAimMask;
    gun.ZoomButton = hud.zoomButton;

    CharacterController& body = root.AddComponent<CharacterController>();
    body.SetRadius(0.35f);
    body.SetHeight(1.8f);
    body.SetCenter({0, 0.9f + body.skinWidth(), 0});
    SniperRigController& motor = root.AddComponent<SniperRigController>();
    motor.cameraHolder = holder.transform();
    motor.gunViewCamera = gunCamera;
    GunHanddle& handdle = root.AddComponent<GunHanddle>();
    handdle.FPScamera = camera;
    handdle.Guns = {Ref<Gun>(gun)};
    RigInputController& controls = input.AddComponent<RigInputController>();
    controls.gunHanddle = handdle;
    controls.motor = motor;
    return root;
}

}  // namespace quarry
