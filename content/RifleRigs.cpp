/*
 * Assembles a playable rifle rig from its tuning: the body, the input object, two cameras, the
 * modelled rifle and the components wired to each other. It also makes the four clips that move
 * the rifle. Clips find their targets by path below the object holding the Animation, so the pivot
 * names used when building must match the channel table. The rest positions are shared the same
 * way: the model is built at them and the clips return to them.
 */
#include "content/RifleRigs.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/BulletTemplates.h"
#include "content/HuntLayers.h"
#include "content/HuntModels.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/RigInputController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kits/SniperRigController.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/render/TextureShapes.h"

namespace quarry {

namespace {

using Shape = ModelKit::Shape;

// Where the rifle model rests in front of the eye, and its moving parts inside it.
const Vector3 kModelRest{0.2f, -0.24f, 0.5f};
// The channel table copies these rest values when it is initialised, so they must stay defined
// above it.
const Vector3 kBoltRest{0.035f, 0.03f, -0.06f};
const Vector3 kMagazineRest{0, -0.06f, 0.0f};

/// One animated property of the rifle and its rest value.
struct Channel {
    // Path from the object that carries the Animation, here "Gun", down to the moving part.
    const char* path;
    TransformProperty property;
    // In the property's own units: local distance for positions, degrees for angles.
    float rest;
};
// Each id is the row number in the table below, so both must keep the same order; kChannels comes
// last and gives the count.
enum ChannelId { ModelX, ModelY, ModelZ, ModelPitch, ModelRoll, BoltTurn, BoltSlide, MagazineDrop, kChannels };
// A new id needs its row here. A missing row would still compile, as the array fills it with a
// null path.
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
        // If a channel is listed twice, the later entry wins.
        for (const auto& [id, k] : moves)
            if (id == c) keys = &k;
        if (keys) {
            // Turns fractions into seconds and offsets into actual values: in the 0.3 second shot,
            // key (0.12, -0.06) on ModelZ becomes 0.44 at 0.036 seconds, from a rest of 0.5.
            for (auto [t, offset] : *keys) curve.AddKey(t * length, channel.rest + offset);
        } else {
            curve = AnimationCurve::Constant(0, length, channel.rest);
        }
        clip->SetCurve(channel.path, channel.property, curve);
    }
    return clip;
}

/// The scope camera's thermal look: warm and bright where the scene is darker, as the
/// animals' coats are against the sky and the sunlit ground, so bodies glow yellow on red.
void ThermalCurves(ColorCurvesEffect& thermal) {
    // Each curve maps a channel's input brightness to its output. Black comes out as (1, 0.95,
    // 0.6), a pale yellow, and white as (0.25, 0.05, 0.3), a dark purple, so light and dark trade
    // places.
    thermal.redChannel = AnimationCurve{{0, 1.0f}, {0.45f, 0.95f}, {0.75f, 0.4f}, {1, 0.25f}};
    thermal.greenChannel = AnimationCurve{{0, 0.95f}, {0.35f, 0.78f}, {0.6f, 0.15f}, {1, 0.05f}};
    thermal.blueChannel = AnimationCurve{{0, 0.6f}, {0.3f, 0.2f}, {0.6f, 0.12f}, {1, 0.3f}};
    thermal.saturation = 1.2f;
}

/// The rifle model under `model` (on the gun-model layer), pointing along +z.
void BuildRifleModel(ModelKit& kit, Transform& model, const hunt_plan::Rifle& r) {
    auto wood = kit.Solid(r.stock);
    auto metal = kit.Solid(r.metal);
    auto glass = kit.Solid(Color(0.15f, 0.25f, 0.3f));
    const float barrel = r.barrelLength, scope = r.scopeLength;
    kit.Part(model, "Stock", Shape::Box, {0, -0.03f, -0.32f}, {0.045f, 0.09f, 0.34f}, wood);
    kit.Part(model, "Butt", Shape::Box, {0, -0.05f, -0.5f}, {0.05f, 0.14f, 0.04f}, kit.Solid(Color(0.1f, 0.1f, 0.1f)));
    kit.Part(model, "Grip", Shape::Box, {0, -0.07f, -0.12f}, {0.035f, 0.09f, 0.05f}, wood, {-15, 0, 0});
    kit.Part(model, "Forend", Shape::Box, {0, -0.025f, 0.14f}, {0.05f, 0.05f, 0.3f}, wood);
    kit.Part(model, "Receiver", Shape::Box, {0, 0.005f, -0.03f}, {0.042f, 0.05f, 0.22f}, metal);
    // Turned to lie along z and centred at half its length, so the barrel runs from the model's
    // origin to z = barrelLength whatever the tuning.
    kit.Part(model, "Barrel", Shape::Cylinder, {0, 0.01f, barrel * 0.5f}, {0.022f, barrel, 0.022f}, metal, {90, 0, 0});
    kit.Part(model, "MuzzleBrake", Shape::Cylinder, {0, 0.01f, barrel}, {0.032f, 0.05f, 0.032f}, metal, {90, 0, 0});
    kit.Part(model, "TriggerGuard", Shape::Box, {0, -0.045f, -0.07f}, {0.01f, 0.03f, 0.07f}, metal);
    // The scope: a tube with bells at both ends on two mounts.
    const float scopeY = 0.07f;
    kit.Part(model, "ScopeTube", Shape::Cylinder, {0, scopeY, 0.0f}, {0.032f, scope, 0.032f}, metal, {90, 0, 0});
    kit.Part(model, "ScopeFront", Shape::Cylinder, {0, scopeY, scope * 0.5f}, {0.05f, 0.07f, 0.05f}, metal, {90, 0, 0});
    kit.Part(model, "ScopeBack", Shape::Cylinder, {0, scopeY, -scope * 0.5f}, {0.042f, 0.05f, 0.042f}, metal, {90, 0, 0});
    // The front bell is 0.07 long and ends 0.035 past the tube, so 0.036 puts the thin glass right
    // at its mouth rather than inside it.
    kit.Part(model, "Lens", Shape::Cylinder, {0, scopeY, scope * 0.5f + 0.036f}, {0.045f, 0.003f, 0.045f}, glass,
             {90, 0, 0});
    // The mounts span y 0.0225 to 0.0575, which bridges the receiver's top at 0.03 and the tube's
    // underside at 0.054.
    kit.Part(model, "MountFront", Shape::Box, {0, 0.04f, scope * 0.3f}, {0.02f, 0.035f, 0.02f}, metal);
    kit.Part(model, "MountBack", Shape::Box, {0, 0.04f, -scope * 0.3f}, {0.02f, 0.035f, 0.02f}, metal);
    // Moving parts the clips work.
    GameObject& bolt = ModelKit::Pivot(model, "Bolt", kBoltRest);
    // The handle starts at the pivot's origin, so turning the pivot about z swings the handle and
    // its knob round the bolt's axis.
    kit.Limb(bolt.transform(), "Handle", Shape::Cylinder, {0, 0, 0}, {0.05f, -0.01f, 0}, 0.01f, metal);
    kit.Part(bolt.transform(), "Knob", Shape::Sphere, {0.055f, -0.012f, 0}, Vector3::one() * 0.022f, metal);
    GameObject& magazine = ModelKit::Pivot(model, "Magazine", kMagazineRest);
    kit.Part(magazine.transform(), "Box", Shape::Box, {0, -0.02f, 0}, {0.03f, 0.05f, 0.07f}, metal);
}

}  // namespace

// The first and last keys are equal, so the loop has no jump: the rifle rises 0.004 by 1.5 seconds
// and is back at 3.
std::shared_ptr<const AnimationClip> RifleRigs::IdleClip() {
    return RifleClip("Idle", 3.0f, WrapMode::Loop, {{ModelY, {{0, 0}, {0.5f, 0.004f}, {1, 0}}}});
}

// A fast kick and a slow return: the rifle is 0.06 back and tilted 7 degrees at 0.036 seconds,
// then takes the remaining 0.264 to settle.
std::shared_ptr<const AnimationClip> RifleRigs::ShootClip() {
    return RifleClip("Shoot", 0.3f, WrapMode::Once,
                     {{ModelZ, {{0, 0}, {0.12f, -0.06f}, {1, 0}}}, {ModelPitch, {{0, 0}, {0.12f, -7}, {1, 0}}}});
}

// `seconds` stretches the whole movement, as the keys are fractions. The slide's second key holds
// it still until the handle is up at 0.15. ClampForever keeps the last pose, which is the rest
// pose because each list ends at offset 0.
std::shared_ptr<const AnimationClip> RifleRigs::BoltClip(float seconds) {
    // Lift the handle, pull it back (the case flies at 0.35), push it home, turn it down.
    return RifleClip("Bolt", seconds, WrapMode::ClampForever,
                     {{BoltTurn, {{0, 0}, {0.15f, -70}, {0.75f, -70}, {0.9f, 0}, {1, 0}}},
                      {BoltSlide, {{0, 0}, {0.15f, 0}, {0.4f, -0.08f}, {0.65f, -0.08f}, {0.8f, 0}, {1, 0}}},
                      {ModelRoll, {{0, 0}, {0.3f, 8}, {0.8f, 8}, {1, 0}}}});
}

// The magazine moves only while the rifle is held low, between 0.2 and 0.8. With 2 seconds it
// starts out at 0.5, is fully out at 0.8, and is home again at 1.44.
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
    // Both picture effects start switched off, so the resting view is plain.
    thermal.SetEnabled(false);
    FisheyeEffect& lens = scope.AddComponent<FisheyeEffect>();
    lens.strengthX = lens.strengthY = 0.06f;
    lens.SetEnabled(false);
    scope.AddComponent<AudioListener>();

    GameObject& gunView = ModelKit::Pivot(holder.transform(), "GunViewCamera", {});
    Camera& gunCamera = gunView.AddComponent<Camera>();
    // Drawn after a camera of depth 0, and clearing depth alone: the world's picture stays, and
    // the rifle goes on top of it without being cut by nearby walls.
    gunCamera.depth = 1;
    gunCamera.clearFlags = CameraClearFlags::Depth;
    gunCamera.cullingMask = hunt_layers::Bit(hunt_layers::kGunModel);
    // A field of view of its own keeps the rifle's size on screen independent of the scope
    // camera's.
    gunCamera.SetFieldOfView(50);
    // Parts of the rifle sit very close to the eye and would be clipped by the scope camera's 0.1.
    gunCamera.SetNearClipPlane(0.02f);
    gunCamera.SetFarClipPlane(10);

    GameObject& gunObject = ModelKit::Pivot(holder.transform(), "Gun", {});
    GameObject& model = ModelKit::Pivot(gunObject.transform(), "Model", kModelRest);
    // The gun camera draws this layer alone, so rifle parts on another layer would be missing from
    // its picture.
    model.layer = hunt_layers::kGunModel;
    BuildRifleModel(*kit, model.transform(), tuning);
    // The muzzle brake reaches 0.025 past the barrel's end, so 0.03 lies just in front of it. As a
    // child of the model, the point follows the recoil and the other clips.
    GameObject& muzzle = ModelKit::Pivot(model.transform(), "Muzzle", {0, 0.01f, tuning.barrelLength + 0.03f});
    GameObject& shellSpawn = ModelKit::Pivot(model.transform(), "ShellSpawn", {0.03f, 0.03f, -0.02f});

    Animation& anim = gunObject.AddComponent<Animation>();
    anim.AddClip(IdleClip());
    anim.AddClip(ShootClip());
    // The clips take their lengths from the tuning, so each rifle's bolt and reload movements last
    // as long as its tuned times.
    anim.AddClip(BoltClip(tuning.boltSeconds));
    anim.AddClip(ReloadClip(tuning.reloadSeconds));
    // Looked up by name, so the idle clip must have been added first.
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
    // The rifle starts with a full magazine.
    gun.Clip = tuning.clipSize;
    gun.actioncamera = hud.actionCamera;
    gun.Scopecanvas = hud.scopeOverlay;
    gun.gameplayGUI = hud.gameplayGroup;
    gun.Ignore = hunt_layers::kAimMask;
    gun.ZoomButton = hud.zoomButton;

    CharacterController& body = root.AddComponent<CharacterController>();
    body.SetRadius(0.35f);
    body.SetHeight(1.8f);
    // The capsule is 1.8 high, so a centre at 0.9 would put its foot at the root's origin. Raising
    // it by the skin width leaves room for that skin, and the root can stand at ground level.
    body.SetCenter({0, 0.9f + body.skinWidth(), 0});
    SniperRigController& motor = root.AddComponent<SniperRigController>();
    motor.cameraHolder = holder.transform();
    motor.gunViewCamera = gunCamera;
    GunHanddle& handdle = root.AddComponent<GunHanddle>();
    handdle.FPScamera = camera;
    // The rig carries one rifle, so the list has a single entry.
    handdle.Guns = {Ref<Gun>(gun)};
    // Sits on the input child but drives components on the root, which is why it is wired last,
    // once both exist.
    RigInputController& controls = input.AddComponent<RigInputController>();
    controls.gunHanddle = handdle;
    controls.motor = motor;
    return root;
}

}  // namespace quarry
