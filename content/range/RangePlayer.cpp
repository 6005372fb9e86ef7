/*
 * Assembles the range's player as a tree of game objects: the body with its capsule and controls,
 * the eye camera on it, and under that camera a ray caster, a second camera for weapons and the
 * holder the weapons hang from. The rifle and the knife are made here from simple shapes and
 * keyframe clips; the arsenal comes ready built and is only put on the weapon layer, placed and
 * listed. Build goes in order of need: the selector and the controller are added early, because
 * other parts refer to them, and get their weapons, cameras and sounds at the end.
 */
#include "content/range/RangePlayer.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/art/ModelKit.h"
#include "content/art/RangeArsenal.h"
#include "content/range/Footsteps.h"
#include "content/range/RangePlan.h"
#include "content/range/RangeProps.h"
#include "content/range/WeaponInHand.h"
#include "firearms/GenericShooter.h"
#include "firearms/raycastfire.h"
#include "infantry/BloodScreen.h"
#include "infantry/camerarotate.h"
#include "infantry/gunsway.h"
#include "infantry/knifeWeapon.h"
#include "infantry/playercontroller.h"
#include "infantry/playerrotate.h"
#include "infantry/pushbodies.h"
#include "infantry/weaponselector.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace quarry {
namespace {

using Shape = ModelKit::Shape;
using namespace range_plan;

/// One animated property of a held weapon's model, relative to its rest.
struct Channel {
    // Looked up from the object that carries the Animation, so it must match the child names given
    // by WeaponObject ("Model") and CarbineModel ("Magazine").
    const char* path;
    TransformProperty property;
    float rest;
};
// The values index kRifleChannels, so the two must keep the same order. MagazineY has to stay the
// last before the count: the knife passes it as its number of channels and so gets the six before
// it, with no curve for a part it lacks.
enum ChannelId { X, Y, Z, Pitch, Yaw, Roll, MagazineY, kChannels };
// Used both as the channel's rest and as the height of the magazine's pivot in CarbineModel. If
// the two differed, the magazine would jump as soon as a clip played.
constexpr float kMagazineRest = -0.1f;
// Where the weapons rest at the hip, seen through the weapon camera's narrow field of view.
constexpr Vector3 kRifleHip{0.26f, -0.24f, 1.1f};
constexpr Vector3 kKnifeHip{0.17f, -0.14f, 0.6f};
const std::array<Channel, kChannels> kRifleChannels = {{
    {"Model", TransformProperty::LocalPositionX, 0},
    {"Model", TransformProperty::LocalPositionY, 0},
    {"Model", TransformProperty::LocalPositionZ, 0},
    {"Model", TransformProperty::LocalEulerX, 0},
    {"Model", TransformProperty::LocalEulerY, 0},
    {"Model", TransformProperty::LocalEulerZ, 0},
    {"Model/Magazine", TransformProperty::LocalPositionY, kMagazineRest},
}};

using Keys = std::vector<std::pair<float, float>>;  // (fraction of the clip, offset from rest)

/// A clip over every channel (`channels` of them); channels without keys hold their rest,
/// so each clip leaves the model where it belongs. Played once: the weapon's gate opens
/// when it ends.
std::shared_ptr<const AnimationClip> WeaponClip(const char* name, float length, int channels,
                                                const std::vector<std::pair<ChannelId, Keys>>& moves,
                                                WrapMode wrap = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name, length, wrap);
    for (int c = 0; c < channels; ++c) {
        const Channel& channel = kRifleChannels[static_cast<std::size_t>(c)];
        AnimationCurve curve;
        const Keys* keys = nullptr;
        // Should a channel be listed twice in `moves`, the later entry wins.
        for (const auto& [id, k] : moves)
            if (id == c) keys = &k;
        // Times are scaled by the clip's length and offsets added to the rest: the reload's
        // magazine key (0.4, -0.2) in a clip of 1.6 s becomes -0.1 - 0.2 = -0.3 at 0.64 s. A
        // channel without keys still gets a curve, so a shot played after a reload broken off half
        // way also takes the roll back to 0.
        if (keys)
            for (auto [t, offset] : *keys) curve.AddKey(t * length, channel.rest + offset);
        else
            curve = AnimationCurve::Constant(0, length, channel.rest);
        clip->SetCurve(channel.path, channel.property, curve);
    }
    return clip;
}

// A weapon fills only the clips it has and leaves the others null: the rifle has no stabs, the
// knife no fire, reload or melee. WeaponObject skips the null ones.
struct WeaponClips {
    std::shared_ptr<const AnimationClip> ready, hide, fire, reload, melee, throwing, ambient, stab1, stab2;
};

WeaponClips RifleClips() {
    const int n = kChannels;
    WeaponClips c;
    c.ready = WeaponClip("Ready", 0.5f, n, {{Y, {{0, -0.25f}, {1, 0}}}, {Pitch, {{0, 40}, {1, 0}}}});
    // Ends lowered by 0.25 and pitched by 40, which is exactly where Ready begins, so putting away
    // and drawing join without a jump. Change the two together. Unlike the clips that follow, this
    // one does not end at rest; Ready brings the model back.
    c.hide = WeaponClip("Hide", 0.3f, n, {{Y, {{0, 0}, {1, -0.25f}}}, {Pitch, {{0, 0}, {1, 40}}}});
    c.fire = WeaponClip("Fire", 0.13f, n, {{Z, {{0, 0}, {0.25f, -0.035f}, {1, 0}}}, {Pitch, {{0, 0}, {0.25f, -3}, {1, 0}}}});
    // The magazine moves only while the weapon is held tilted. The tilt is full from 0.32 s to
    // 1.28 s; within that the magazine drops between 0.4 s and 0.64 s, stays out until 0.96 s and
    // is back in at 1.2 s.
    c.reload = WeaponClip("Reload", 1.6f, n,
                          {{Y, {{0, 0}, {0.2f, -0.06f}, {0.8f, -0.06f}, {1, 0}}},
                           {Roll, {{0, 0}, {0.2f, 30}, {0.8f, 30}, {1, 0}}},
                           {MagazineY, {{0, 0}, {0.25f, 0}, {0.4f, -0.2f}, {0.6f, -0.2f}, {0.75f, 0}, {1, 0}}}});
    c.melee = WeaponClip("Melee", 0.5f, n,
                         {{Z, {{0, 0}, {0.35f, 0.18f}, {1, 0}}}, {Yaw, {{0, 0}, {0.35f, -25}, {1, 0}}},
                          {X, {{0, 0}, {0.35f, -0.1f}, {1, 0}}}});
    c.throwing = WeaponClip("Throw", 0.7f, n, {{Y, {{0, 0}, {0.3f, -0.3f}, {0.8f, -0.3f}, {1, 0}}},
                                                {Pitch, {{0, 0}, {0.3f, 35}, {0.8f, 35}, {1, 0}}}});
    c.ambient = WeaponClip("Idle", 2.0f, n, {{Roll, {{0, 0}, {0.3f, 25}, {0.7f, 25}, {1, 0}}},
                                              {Yaw, {{0, 0}, {0.3f, 15}, {0.7f, 15}, {1, 0}}}});
    return c;
}

WeaponClips KnifeClips() {
    const int n = MagazineY;  // the knife has no magazine
    WeaponClips c;
    c.ready = WeaponClip("Ready", 0.4f, n, {{Y, {{0, -0.25f}, {1, 0}}}, {Pitch, {{0, 50}, {1, 0}}}});
    // Mirrors Ready as the rifle's does, with the knife's own pitch of 50.
    c.hide = WeaponClip("Hide", 0.3f, n, {{Y, {{0, 0}, {1, -0.25f}}}, {Pitch, {{0, 0}, {1, 50}}}});
    c.stab1 = WeaponClip("Stab1", 0.45f, n, {{Z, {{0, 0}, {0.4f, 0.3f}, {1, 0}}}, {X, {{0, 0}, {0.4f, -0.12f}, {1, 0}}},
                                              {Pitch, {{0, 0}, {0.4f, -20}, {1, 0}}}});
    c.stab2 = WeaponClip("Stab2", 0.45f, n, {{Z, {{0, 0}, {0.4f, 0.25f}, {1, 0}}}, {Yaw, {{0, 0}, {0.4f, -40}, {1, 0}}},
                                              {X, {{0, 0}, {0.4f, -0.2f}, {1, 0}}}});
    c.throwing = WeaponClip("Throw", 0.7f, n, {{Y, {{0, 0}, {0.3f, -0.3f}, {0.8f, -0.3f}, {1, 0}}},
                                                {Pitch, {{0, 0}, {0.3f, 45}, {0.8f, 45}, {1, 0}}}});
    // One full turn about the blade's length. It ends at 360 and not at 0, which is the same pose
    // as the rest but keeps the roll going one way; a last key of 0 would unwind the second half.
    c.ambient = WeaponClip("Idle", 1.6f, n, {{Roll, {{0, 0}, {0.5f, 180}, {1, 360}}}});
    return c;
}

/// The model firearm: a compact carbine along +z, bore at y = 0.02.
void CarbineModel(ModelKit& kit, GameObject& model) {
    std::shared_ptr<Material> dark = kit.Solid(Color(0.16f, 0.17f, 0.18f));
    std::shared_ptr<Material> tan = kit.Solid(Color(0.55f, 0.48f, 0.36f));
    const std::array<ModelKit::Piece, 8> body = {{
        ModelKit::Placed(Shape::Box, {0, 0, 0}, {0.06f, 0.09f, 0.34f}),
        ModelKit::Between(Shape::Cylinder, {0, 0.02f, 0.17f}, {0, 0.02f, 0.56f}, 0.022f),
        ModelKit::Placed(Shape::Box, {0, 0.065f, 0.0f}, {0.028f, 0.03f, 0.2f}),
        ModelKit::Placed(Shape::Box, {0, 0.09f, 0.07f}, {0.012f, 0.03f, 0.012f}),
        ModelKit::Placed(Shape::Box, {0, -0.085f, -0.09f}, {0.04f, 0.1f, 0.05f}, {-15, 0, 0}),
        ModelKit::Placed(Shape::Box, {0.012f, 0.085f, -0.1f}, {0.006f, 0.012f, 0.015f}),
        ModelKit::Placed(Shape::Box, {-0.012f, 0.085f, -0.1f}, {0.006f, 0.012f, 0.015f}),
        ModelKit::Placed(Shape::Box, {0, 0.05f, 0.5f}, {0.01f, 0.04f, 0.01f}),
    }};
    // Pieces of one colour are merged into one part, so the eight here and the two of the
    // furniture make two meshes.
    kit.MergedPart(model.transform(), "Body", body, dark);
    const std::array<ModelKit::Piece, 2> furniture = {{
        ModelKit::Placed(Shape::Box, {0, 0.012f, 0.28f}, {0.07f, 0.07f, 0.2f}),
        ModelKit::Placed(Shape::Box, {0, -0.02f, -0.3f}, {0.05f, 0.1f, 0.24f}),
    }};
    kit.MergedPart(model.transform(), "Furniture", furniture, tan);
    // Kept out of the merged body because the reload clip moves it by its path. The clip drives
    // the pivot, while the box below has its own offset and tilt, which the clip leaves alone.
    GameObject& magazine = ModelKit::Pivot(model.transform(), "Magazine", {0, kMagazineRest, 0.07f});
    kit.Part(magazine.transform(), "Box", Shape::Box, {0, -0.02f, 0}, {0.035f, 0.14f, 0.07f}, dark, {10, 0, 0});
}

// The clips move the knife's model as a whole, so its parts hang directly on it and need no pivots
// of their own.
void KnifeModel(ModelKit& kit, GameObject& model) {
    kit.Part(model.transform(), "Handle", Shape::Box, {0, 0, -0.05f}, {0.03f, 0.035f, 0.11f},
             kit.Solid(Color(0.12f, 0.1f, 0.08f)));
    kit.Part(model.transform(), "Guard", Shape::Box, {0, 0, 0.01f}, {0.06f, 0.012f, 0.012f},
             kit.Solid(Color(0.4f, 0.4f, 0.42f)));
    kit.Part(model.transform(), "Blade", Shape::Box, {0, 0.004f, 0.1f}, {0.006f, 0.03f, 0.18f},
             kit.Solid(Color(0.8f, 0.82f, 0.85f)));
}

/// Where each of the arsenal's weapons is held at the hip and when aiming, in the order
/// the arsenal builds them. The models run along +z from their receiver at the origin.
struct Hold {
    // Positions relative to the weapon holder, which sits at the eye. With x = 0 and y = -0.1 the
    // point 0.1 above the model's origin comes to the middle of the view.
    Vector3 hip, aim;
};
// Matched to the arsenal by index alone; the names beside the rows are not checked. A weapon added
// to or moved within the arsenal needs the same change here, and in the selector's columns.
const std::array<Hold, 11> kArsenalHolds = {{
    {{0.24f, -0.24f, 1.0f}, {0, -0.1f, 0.85f}},       // AutoShooter
    {{0.24f, -0.24f, 1.05f}, {0, -0.13f, 0.8f}},      // SniperShooter: the scope just under the eye
    {{0.24f, -0.24f, 1.0f}, {0, -0.1f, 0.85f}},       // ShotgunShooter
    {{0.2f, -0.2f, 0.75f}, {0, -0.07f, 0.7f}},        // RevolverShooter
    {{0.26f, -0.27f, 1.05f}, {0, -0.12f, 0.9f}},      // LMGshooter
    {{0.08f, -0.17f, 0.85f}, {0.08f, -0.11f, 0.8f}},  // akimboShooter: a pistol either side
    {{0.24f, -0.24f, 0.95f}, {0, -0.17f, 0.85f}},     // GrenadierShooter: under its wide cylinder
    {{0.28f, -0.2f, 0.9f}, {0.12f, -0.17f, 0.75f}},   // RocketLauncher: on the shoulder
    {{0.24f, -0.24f, 0.95f}, {0, -0.14f, 0.85f}},     // CoilgunShooter
    {{0.24f, -0.2f, 0.95f}, {0, -0.12f, 0.85f}},      // FlameThrower
    {{0.22f, -0.2f, 0.9f}, {0, -0.1f, 0.8f}},         // Disccutter
}};

// Cameras choose by each object's own layer, so setting the top object alone would leave its
// children to the main camera. The walk goes through the whole tree below `go`.
void SetLayerDeep(GameObject& go, int layer) {
    go.layer = layer;
    for (int i = 0; i < go.transform().childCount(); ++i) SetLayerDeep(go.transform().GetChild(i)->gameObject(), layer);
}

/// A weapon object under the holder: its model on the weapon layer, its clips and sources.
GameObject& WeaponObject(GameObject& holder, const char* name, Vector3 hip, const WeaponClips& clips, Animation*& anim,
                         AudioSource*& own, AudioSource*& fire) {
    GameObject& go = ModelKit::Pivot(holder.transform(), name, hip);
    GameObject& model = ModelKit::Pivot(go.transform(), "Model", {});
    model.layer = kWeaponLayer;
    // Sits on the weapon object, the parent of "Model", because the channels' paths start from
    // here. The clips therefore move the model inside the weapon, and the weapon object's own
    // position stays free for the hip, aim and run positions.
    anim = &go.AddComponent<Animation>();
    for (const auto& clip : {clips.ready, clips.hide, clips.fire, clips.reload, clips.melee, clips.throwing,
                             clips.ambient, clips.stab1, clips.stab2})
        if (clip) anim->AddClip(clip);
    anim->playAutomatically = false;
    // Two sources, so that the sound of firing has one to itself and the weapon's other sounds use
    // the other. Neither starts by itself when the object wakes.
    own = &go.AddComponent<AudioSource>();
    own->playOnAwake = false;
    fire = &go.AddComponent<AudioSource>();
    fire->playOnAwake = false;
    return go;
}

}  // namespace

// Builds the whole player in the current scene and returns the parts that others need to reach.
// `templates` supplies the caster's equipment and the shell, grenade and muzzle sparks that the
// weapons are given; `kit` makes the meshes and materials.
RangePlayer RangePlayer::Build(const std::shared_ptr<ModelKit>& kit, const RangeTemplates& templates) {
    RangePlayer p;
    GameObject& root = CreateGameObject("Player");
    root.tag = "Player";
    // kShotMask leaves this layer out, so a ray cast with that mask from the eye does not strike
    // the player's own capsule.
    root.layer = kPlayerLayer;
    root.transform().SetPosition(kStart);
    root.transform().SetEulerAngles({0, kStartYaw, 0});
    p.root = root;
    CharacterController& capsule = root.AddComponent<CharacterController>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(2);
    // Half the height of 2, which puts the capsule's bottom at the object's origin. That is why
    // kStart can be given as the position of the feet.
    capsule.SetCenter({0, 1, 0});
    p.yaw = root.AddComponent<playerrotate>();
    // Empty for now: its list and columns are filled below, once the weapons exist.
    weaponselector& selector = root.AddComponent<weaponselector>();
    p.selector = selector;
    playercontroller& control = root.AddComponent<playercontroller>();
    p.controller = control;
    root.AddComponent<pushbodies>();
    AudioSource& voice = root.AddComponent<AudioSource>();
    voice.playOnAwake = false;

    // The eye's height is read from the controller, so the controller has to be added first.
    GameObject& view = ModelKit::Pivot(root.transform(), "PlayerCamera", {0, control.camerahighposition, 0});
    view.tag = "MainCamera";
    p.camera = view;
    Camera& camera = view.AddComponent<Camera>();
    camera.SetFieldOfView(65);
    camera.SetNearClipPlane(0.05f);
    camera.SetFarClipPlane(300);
    // The two cameras share the work without overlap: this one draws every layer but the weapons',
    // the weapon camera that layer alone.
    camera.cullingMask = ~Bit(kWeaponLayer);
    p.pitch = view.AddComponent<camerarotate>();
    view.AddComponent<AudioListener>();

    // At the eye itself, with no offset, so what it casts starts from the centre of the view and
    // not from a barrel. The rifle, the knife and the arsenal are all given this one object.
    GameObject& rayfirer = ModelKit::Pivot(view.transform(), "Rayfirer", {});
    raycastfire& caster = rayfirer.AddComponent<raycastfire>();
    templates.Equip(caster);
    p.caster = caster;

    GameObject& weaponView = ModelKit::Pivot(view.transform(), "WeaponCamera", {});
    Camera& weaponCamera = weaponView.AddComponent<Camera>();
    // Drawn after the main camera, whose depth is left as it was. Clearing only the depth buffer
    // keeps the world's picture and lets the weapon cover it, so a weapon does not sink into a
    // wall the player stands against.
    weaponCamera.depth = 1;
    weaponCamera.clearFlags = CameraClearFlags::Depth;
    weaponCamera.cullingMask = Bit(kWeaponLayer);
    weaponCamera.SetFieldOfView(32);
    weaponCamera.SetNearClipPlane(0.02f);
    // The held models lie about a metre from the eye, so a short range is enough and keeps depth
    // precise.
    weaponCamera.SetFarClipPlane(5);

    GameObject& holder = ModelKit::Pivot(view.transform(), "WeaponRoot", {});
    holder.AddComponent<gunsway>().root = view;

    // The model firearm.
    const WeaponClips rc = RifleClips();
    // WeaponObject fills these three. The knife's call below overwrites them, so the rifle must
    // have taken its own before that.
    Animation* anim = nullptr;
    AudioSource *own = nullptr, *fireSource = nullptr;
    GameObject& rifleObject = WeaponObject(holder, "Rifle", kRifleHip, rc, anim, own, fireSource);
    p.rifleObject = rifleObject;
    GenericShooter& rifle = rifleObject.AddComponent<GenericShooter>();
    p.rifle = rifle;
    rifle.player = root;
    rifle.normalposition = kRifleHip;
    // Centres the rifle and lowers it by 0.088, which brings the height 0.088 of its model to the
    // eye's axis, between the two small boxes at the rear that reach from 0.079 to 0.091. Changing
    // their height in CarbineModel calls for a new value here.
    rifle.aimposition = {0, -0.088f, 0.75f};
    // Given as an offset from the hip, so it follows if the hip is moved: here (0.26, -0.59, 0.9),
    // lower and nearer to the eye.
    rifle.retractPos = kRifleHip + Vector3{0, -0.35f, -0.2f};
    rifle.runposition = kRifleHip + Vector3{0.05f, -0.05f, -0.1f};
    // The same clip objects that WeaponObject has added to the Animation; a clip set only here
    // would be unknown to that component.
    rifle.fireAnim = rc.fire;
    rifle.reloadAnim = rc.reload;
    rifle.readyAnim = rc.ready;
    rifle.hideAnim = rc.hide;
    rifle.meleeAnim = rc.melee;
    rifle.throwAnim = rc.throwing;
    rifle.ambientAnim = rc.ambient;
    rifle.fireSound = SoundLibrary::Get("shot");
    rifle.fireAudioSource = *fireSource;
    rifle.myAudioSource = *own;
    rifle.emptySound = SoundLibrary::Get("dry_click");
    rifle.readySound = SoundLibrary::Get("bolt");
    rifle.reloadSound = SoundLibrary::Get("reload_start");
    rifle.meleeSound = SoundLibrary::Get("swish");
    rifle.throwSound = SoundLibrary::Get("swish");
    rifle.damage = 34;
    rifle.currentammo = kRifleMagazine;
    rifle.ammo = kRifleReserve;
    rifle.shell = templates.shell;
    rifle.weaponcamera = weaponCamera;
    rifle.recoilCamera = view;
    rifle.rayfirer = rayfirer;
    rifle.grenade = templates.grenade;
    rifle.throwforce = kThrowForce;
    rifle.throwdelay = kThrowDelay;
    {
        // Found by the name WeaponObject gave it. The result is used without a check, so renaming
        // the child there breaks this line.
        GameObject& model = rifleObject.transform().Find("Model")->gameObject();
        CarbineModel(*kit, model);
        // CarbineModel must have run by now, as it creates this child.
        rifle.clipShell = model.transform().Find("Magazine")->gameObject();
        // On the bore's line, y = 0.02, and 0.04 beyond the barrel's end at z = 0.56. As a child
        // of the model it follows the kick of the fire clip.
        GameObject& muzzle = ModelKit::Pivot(model.transform(), "Muzzle", {0, 0.02f, 0.6f});
        // One merged mesh on the muzzle itself: showing it each shot touches one object.
        const std::array<ModelKit::Piece, 3> star = {{
            ModelKit::Placed(Shape::Box, {0, 0, 0.03f}, {0.12f, 0.02f, 0.06f}),
            ModelKit::Placed(Shape::Box, {0, 0, 0.03f}, {0.02f, 0.12f, 0.06f}),
            ModelKit::Placed(Shape::Sphere, {0, 0, 0.02f}, {0.05f, 0.05f, 0.08f}),
        }};
        muzzle.AddComponent<MeshFilter>().mesh = kit->Merge(star);
        muzzle.AddComponent<MeshRenderer>().SetSharedMaterial(kit->Solid(Color(1.0f, 0.85f, 0.45f)));
        // Hidden until a shot shows it.
        muzzle.SetActive(false);
        rifle.muzzle = muzzle;
        GameObject& sparks = Instantiate(*templates.muzzleSparks, &model.transform());
        // The copy gets the weapon layer so that the weapon camera draws it together with the
        // rifle, in the same narrow field of view.
        sparks.layer = kWeaponLayer;
        sparks.transform().SetLocalPosition({0, 0.02f, 0.58f});
        rifle.particlesmuzzle = sparks;
        // Just outside the receiver's side, whose half width is 0.03, so a case does not start
        // inside the body.
        GameObject& port = ModelKit::Pivot(model.transform(), "CasePort", {0.04f, 0.03f, 0.02f});
        rifle.shellPos = port;
    }

    // The knife.
    const WeaponClips kc = KnifeClips();
    GameObject& knifeObject = WeaponObject(holder, "Knife", kKnifeHip, kc, anim, own, fireSource);
    p.knifeObject = knifeObject;
    KnifeModel(*kit, knifeObject.transform().Find("Model")->gameObject());
    knifeWeapon& knife = knifeObject.AddComponent<knifeWeapon>();
    p.knife = knife;
    knife.player = root;
    knife.normalposition = kKnifeHip;
    knife.retractPos = kKnifeHip + Vector3{0, -0.35f, -0.2f};
    knife.runposition = kKnifeHip + Vector3{0.03f, -0.05f, -0.05f};
    // Both stabs go in one list, where the rifle has a single fire clip.
    knife.fireAnims = {kc.stab1, kc.stab2};
    knife.fireSound = SoundLibrary::Get("stab");
    knife.fireAudioSource = *fireSource;
    knife.myAudioSource = *own;
    knife.readyAnim = kc.ready;
    knife.hideAnim = kc.hide;
    knife.throwAnim = kc.throwing;
    knife.ambientAnim = kc.ambient;
    knife.readySound = SoundLibrary::Get("bolt");
    knife.throwSound = SoundLibrary::Get("swish");
    knife.rayfirer = rayfirer;
    knife.grenade = templates.grenade;
    knife.throwforce = kThrowForce;
    knife.throwdelay = kThrowDelay;

    GameObject& blood = ModelKit::Pivot(view.transform(), "Blood", {});
    p.blood = blood.AddComponent<BloodScreen>();

    // The arsenal's eleven, drawn by the weapon camera only.
    RangeArsenal::Contacts contacts;
    // The same objects the rifle was given, so every weapon shares one player, caster, view and
    // grenade.
    contacts.player = root;
    contacts.rayfirer = rayfirer;
    contacts.recoilCamera = view;
    contacts.weaponcamera = weaponCamera;
    contacts.grenade = templates.grenade;
    p.arsenal = RangeArsenal::Build(*kit, holder.transform(), contacts);
    // Stops at the shorter of the two lists: a weapon without a row in kArsenalHolds would get
    // neither the layer nor a position.
    for (std::size_t i = 0; i < p.arsenal.size() && i < kArsenalHolds.size(); ++i) {
        GameObject& weapon = *p.arsenal[i];
        SetLayerDeep(weapon, kWeaponLayer);
        WeaponInHand::Of(weapon).place(kArsenalHolds[i].hip, kArsenalHolds[i].aim);
    }

    // The selector: the rifle alone in column 1 (key 1), the knife in column 2, the arsenal
    // over the other eight, two rows in columns 3, 4 and 9:
    //   1 rifle | 2 knife | 3 auto rifle, sniper | 4 shotgun, revolver | 5 machine gun |
    //   6 pistols | 7 grenade launcher | 8 rocket launcher | 9 coil gun, flame thrower | 0 disc cutter
    selector.Weapons = {rifleObject, knifeObject};
    // The arsenal follows the rifle and the knife, so its weapon i has index i + 2 here: the auto
    // rifle 0 becomes 2, the disc cutter 10 becomes 12.
    selector.Weapons.insert(selector.Weapons.end(), p.arsenal.begin(), p.arsenal.end());
    selector.weaponIndexColumn1 = {0};
    selector.weaponIndexColumn2 = {1};
    // The numbers below hold only for 2 + 11 weapons. With any other count these columns are left
    // as they are, so that no index points past the list or at the wrong weapon.
    if (selector.Weapons.size() == 13) {
        selector.weaponIndexColumn3 = {2, 3};
        selector.weaponIndexColumn4 = {4, 5};
        selector.weaponIndexColumn5 = {6};
        selector.weaponIndexColumn6 = {7};
        selector.weaponIndexColumn7 = {8};
        selector.weaponIndexColumn8 = {9};
        selector.weaponIndexColumn9 = {10, 11};
        selector.weaponIndexColumn0 = {12};
    }
    selector.switchsound = SoundLibrary::Get("menu_click");
    // One source on the body serves both the selector's click and the controller's sounds.
    selector.myaudioSource = voice;

    control.mycamera = view;
    control.recoilCamera = view;
    control.weaponroot = holder;
    control.head = view;
    control.myAudioSource = voice;
    control.hurtsounds = {SoundLibrary::Get("pain_1"), SoundLibrary::Get("pain_2"), SoundLibrary::Get("pain_1")};
    // Steps get a source of their own, apart from the voice.
    AudioSource& feet = root.AddComponent<AudioSource>();
    feet.playOnAwake = false;
    Footsteps& steps = root.AddComponent<Footsteps>();
    steps.player = control;
    steps.source = feet;
    steps.footsteps = {SoundLibrary::Get("footstep"), SoundLibrary::Get("footstep_heel")};
    // Bit(0) is 1 << 0 = 1, the default layer alone. The player's layer 10, the weapons' 12 and
    // the projectiles' 13 are left out, so the controller's checks with this mask do not meet the
    // player's own body.
    control.mask.value = Bit(0);
    control.jumpHeight = kPlayer.jumpHeight;
    control.falldamage = kPlayer.falldamage;
    control.falltreshold = kPlayer.falltreshold;
    control.canclimb = kPlayer.canclimb;
    return p;
}

}  // namespace quarry
