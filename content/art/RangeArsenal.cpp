/*
 * Assembles eleven weapons from primitive parts and fills in the fields their components need.
 * Each block in Build follows the same path: WeaponObject makes the object and its sound sources,
 * Wire adds the component and sets the common fields, the block then adds parts and its own
 * settings, and finish hides the weapon and appends it to the result. The templates for spent
 * cases and for the blast are made first because several blocks share them. The kit supplies
 * meshes and materials throughout, so parts of one colour share a material between weapons.
 */
#include "content/art/RangeArsenal.h"

#include <memory>
#include <string>

#include "content/art/ModelKit.h"
#include "content/art/WeaponSounds.h"
#include "firearms/AutoShooter.h"
#include "firearms/CoilgunShooter.h"
#include "firearms/Disccutter.h"
#include "firearms/FlameThrower.h"
#include "firearms/GrenadierShooter.h"
#include "firearms/LMGshooter.h"
#include "firearms/RevolverShooter.h"
#include "firearms/RocketLauncher.h"
#include "firearms/ShotgunShooter.h"
#include "firearms/SniperShooter.h"
#include "firearms/akimboShooter.h"
#include "firearms/rocket.h"
#include "firearms/shell.h"
#include "infantry/ParticleDamage.h"
#include "infantry/explosionForce.h"
#include "infantry/grenadierSlug.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"

namespace quarry {
namespace {

using Shape = ModelKit::Shape;
using ClipRef = std::shared_ptr<const AnimationClip>;

/// Laid along +z (the unit cylinder stands along y).
constexpr Vector3 kAlongZ{90, 0, 0};
/// Laid along x.
constexpr Vector3 kAlongX{0, 0, 90};

const Color kGunmetal{0.18f, 0.19f, 0.21f}, kSteel{0.55f, 0.56f, 0.6f}, kBrass{0.78f, 0.62f, 0.25f},
    kOlive{0.3f, 0.34f, 0.2f}, kRed{0.7f, 0.15f, 0.1f}, kCopper{0.72f, 0.42f, 0.2f}, kTank{0.55f, 0.12f, 0.1f},
    kGrenadeGreen{0.25f, 0.35f, 0.22f};

// The clip gets a name such as "AutoShooter.ready" and a length; no curves are added here, so what
// it contributes at this point is its timing.
ClipRef Clip(const std::string& weapon, const std::string& name, float seconds) {
    return std::make_shared<AnimationClip>(weapon + "." + name, seconds);
}

GameObject& Empty(Transform& parent, const std::string& name, Vector3 at, bool active = true) {
    GameObject& go = ModelKit::Pivot(parent, name, at);
    go.SetActive(active);
    return go;
}

/// A template of plain parts with a small body: spent cases and launched projectiles.
template <typename Fill>
TemplateRef BodyTemplate(const std::string& name, float radius, float mass, bool gravity, Fill fill) {
    // The builder captures by value and so keeps its own radius, mass and fill after this call
    // returns. The fills passed in below still refer to the kit, which must therefore live for as
    // long as a builder may run. fill comes last, so components it adds find the collider and the
    // body already in place.
    return MakeTemplate(name, [=](GameObject& root) {
        root.AddComponent<SphereCollider>().SetRadius(radius);
        auto& body = root.AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(gravity);
        fill(root);
    });
}

/// A stream of particles that hurts what it touches, along the weapon's forward axis.
GameObject& HurtingStream(Transform& parent, const std::string& name, Vector3 at, float speed, float damage,
                          Color colour) {
    GameObject& go = Empty(parent, name, at);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Speed times lifetime sets the reach: at 40 a particle gets 24 m in its 0.6 s, at 12 it gets
    // 7.2 m.
    ps.main.startSpeed = speed;
    ps.main.startLifetime = 0.6f;
    ps.main.startSize = 0.15f;
    ps.main.startColor = colour;
    ps.shape.angle = 6;
    ps.shape.radius = 0.02f;
    // Nothing flows until the rate is raised, so the object can stay active while the weapon is
    // idle.
    ps.emission.rateOverTime = 0;
    ps.collision.enabled = true;
    // A particle loses its whole remaining life on its first contact, so it doesn't bounce on to
    // hurt something else.
    ps.collision.lifetimeLoss = 1;
    go.AddComponent<ParticleDamage>().damage = damage;
    return go;
}

/// The weapon object, its two sources and the fields every class has.
struct Built {
    // A plain pointer that doesn't own the object, which hangs under the holder.
    GameObject* go = nullptr;
    Ref<AudioSource> fire, own;
};

Built WeaponObject(Transform& holder, const char* name) {
    GameObject& go = CreateGameObject(name, &holder);
    Built b;
    b.go = &go;
    b.fire = go.AddComponent<AudioSource>();
    b.own = go.AddComponent<AudioSource>();
    // Without this both sources would start by themselves when the weapon is switched on.
    b.fire->playOnAwake = b.own->playOnAwake = false;
    return b;
}

/// The fields a class has, set as the rig sets them: contacts, poses, clips and sounds.
template <typename W>
W& Wire(Built& b, const RangeArsenal::Contacts& c, float shotSeconds, float reloadSeconds, std::string_view voice) {
    // Fields set without a check must exist in every weapon class, or the build fails. Those
    // behind a requires test are optional, and a class without one simply goes without. A renamed
    // optional field therefore still compiles but is no longer set, so renames there have to be
    // carried over by hand.
    W& w = b.go->AddComponent<W>();
    // The object's name prefixes the clip names, so it has to match the name the blocks pass to
    // Clip for their extra clips.
    const std::string n = b.go->name;
    w.player = c.player;
    w.rayfirer = c.rayfirer;
    w.weaponcamera = c.weaponcamera;
    w.grenade = c.grenade;
    w.throwforce = 300;
    w.myAudioSource = b.own;
    // The poses are the same for all the weapons; what differs between them is set in the blocks
    // of Build, after this call.
    w.normalposition = {0.18f, -0.2f, 0.35f};
    w.retractPos = {0.18f, -0.6f, 0.2f};
    w.runposition = {0.1f, -0.25f, 0.3f};
    w.readyAnim = Clip(n, "ready", 0.5f);
    w.hideAnim = Clip(n, "hide", 0.3f);
    w.throwAnim = Clip(n, "throw", 0.6f);
    w.ambientAnim = Clip(n, "ambient", 1.2f);
    w.readySound = SoundLibrary::Get("reload_end");
    w.throwSound = SoundLibrary::Get("menu_click");
    if constexpr (requires { w.recoilCamera; }) w.recoilCamera = c.recoilCamera;
    if constexpr (requires { w.aimposition; }) w.aimposition = {0, -0.12f, 0.3f};
    if constexpr (requires { w.fireAnim; }) w.fireAnim = Clip(n, "fire", shotSeconds);
    // Shots get a source of their own, apart from the one in myAudioSource, so the two can be
    // controlled separately.
    if constexpr (requires { w.fireAudioSource; }) w.fireAudioSource = b.fire;
    if constexpr (requires { w.fireSound; }) w.fireSound = WeaponSounds::Get(voice);
    if constexpr (requires { w.reloadAnim; }) w.reloadAnim = Clip(n, "reload", reloadSeconds);
    if constexpr (requires { w.reloadSound; }) w.reloadSound = SoundLibrary::Get("reload_start");
    if constexpr (requires { w.meleeAnim; }) w.meleeAnim = Clip(n, "melee", 0.5f);
    if constexpr (requires { w.meleeSound; }) w.meleeSound = SoundLibrary::Get("hit_ground");
    if constexpr (requires { w.emptySound; }) w.emptySound = SoundLibrary::Get("dry_click");
    return w;
}

/// Receiver and barrel along +z; the barrel's tip is returned for the muzzle.
Vector3 Gun(ModelKit& kit, Transform& t, Color body, Vector3 receiver, float barrelLength, float bore) {
    kit.Part(t, "Receiver", Shape::Box, {0, 0, 0}, receiver, kit.Solid(body));
    // The receiver is centred on the origin, so half its depth is its front face.
    const float start = receiver.z * 0.5f;
    kit.Part(t, "Barrel", Shape::Cylinder, {0, 0.01f, start + barrelLength * 0.5f}, {bore, barrelLength * 0.5f, bore},
             kit.Solid(kSteel), kAlongZ);
    kit.Part(t, "Grip", Shape::Box, {0, -receiver.y * 0.9f, -receiver.z * 0.2f}, {receiver.x * 0.8f, 0.1f, 0.04f},
             kit.Solid(body), {15, 0, 0});
    // In the space of t, so whatever is placed there must hang under the same transform. For the
    // automatic rifle this is 0.18 + 0.3 = 0.48 along z.
    return {0, 0.01f, start + barrelLength};
}

/// The muzzle flash, hidden until a shot, and the case port.
template <typename W>
void MuzzleAndPort(ModelKit& kit, W& w, Transform& t, Vector3 tip, const TemplateRef& caseTemplate) {
    // One object serves both fields below, so a class that has both switches the same flash
    // through either. It is created inactive.
    GameObject& flash = Empty(t, "Muzzle", tip, false);
    kit.Part(flash.transform(), "Flash", Shape::Cone, {0, 0, 0.04f}, {0.05f, 0.08f, 0.05f},
             kit.Solid({1, 0.8f, 0.3f}), kAlongZ);
    if constexpr (requires { w.muzzle; }) w.muzzle = flash;
    if constexpr (requires { w.particlesmuzzle; }) w.particlesmuzzle = flash;
    // A class with shellPos must also have shell, since the second is set without a test of its
    // own. A class without shellPos gets no port object.
    if constexpr (requires { w.shellPos; }) {
        w.shellPos = Empty(t, "CasePort", {0.04f, 0.03f, 0.02f});
        w.shell = caseTemplate;
    }
}

/// A ring of `n` cartridges round the z axis (a cylinder's chambers).
template <std::size_t N>
void Chambers(ModelKit& kit, Transform& t, std::array<Ref<GameObject>*, N> bullets, Vector3 centre, float radius,
              Vector3 size, Color tip) {
    // Places the cartridges at equal angles from +x towards +y: with six they are 60 degrees
    // apart. Each part is written through the pointer, so the order of the array decides which
    // field gets which chamber.
    for (std::size_t i = 0; i < N; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(N);
        *bullets[i] = kit.Part(t, "Cartridge" + std::to_string(i + 1), Shape::Cylinder,
                               centre + Vector3{radius * std::cos(a), radius * std::sin(a), 0.02f}, size,
                               kit.Solid(tip), kAlongZ);
    }
}

}  // namespace

// The list is in the order in which Build appends its weapons, and uses the same names, so an
// index means the same weapon in both. A new weapon has to go to the same place in each. The
// vector is made on the first call and lives until the program ends.
const std::vector<const char*>& RangeArsenal::ClassNames() {
    static const std::vector<const char*> names{"AutoShooter",   "SniperShooter",  "ShotgunShooter", "RevolverShooter",
                                                "LMGshooter",    "akimboShooter",  "GrenadierShooter", "RocketLauncher",
                                                "CoilgunShooter", "FlameThrower",  "Disccutter"};
    return names;
}

std::vector<Ref<GameObject>> RangeArsenal::Build(ModelKit& kit, Transform& holder, const Contacts& c) {
    // One template for all the weapons that throw out cases.
    const TemplateRef caseTemplate = BodyTemplate("Case", 0.01f, 0.01f, true, [&kit](GameObject& root) {
        kit.Part(root.transform(), "Brass", Shape::Cylinder, {}, {0.012f, 0.02f, 0.012f}, kit.Solid(kBrass));
        auto& s = root.AddComponent<shell>();
        // Both entries are the same sound, so the list has two items whichever one is picked.
        s.shellsounds = {SoundLibrary::Get("case_drop"), SoundLibrary::Get("case_drop")};
        s.myAudioSource = root.AddComponent<AudioSource>();
    });
    // The grenade and the rocket templates copy this reference, so it must be made before their
    // blocks. It has no body or mesh, just the blast component and its sound.
    const TemplateRef blast = MakeTemplate("Blast", [](GameObject& root) {
        auto& e = root.AddComponent<explosionForce>();
        e.myaudio = root.AddComponent<AudioSource>();
        e.explodeSound = SoundLibrary::Get("explosion");
    });
    std::vector<Ref<GameObject>> out;
    auto finish = [&](Built& b) {
        // Done last, when all parts and fields are in place. The caller receives weapons that are
        // all inactive and has to switch on the one it wants.
        b.go->SetActive(false);
        out.emplace_back(*b.go);
    };

    {  // Automatic rifle: a drum magazine under the receiver.
        Built b = WeaponObject(holder, "AutoShooter");
        // Damage and ammunition aren't set in this block, so the class's own defaults stand.
        auto& w = Wire<AutoShooter>(b, c, 0.1f, 1.6f, "rifle_shot");
        Transform& t = b.go->transform();
        const Vector3 tip = Gun(kit, t, kGunmetal, {0.05f, 0.08f, 0.36f}, 0.3f, 0.022f);
        GameObject& drum = Empty(t, "Drum", {0, -0.1f, 0.05f});
        kit.Part(drum.transform(), "DrumCase", Shape::Cylinder, {}, {0.14f, 0.03f, 0.14f}, kit.Solid(kOlive), kAlongX);
        // The node goes into the field, not the case inside it, so moving or hiding it takes the
        // case along and leaves the case's turn onto x untouched.
        w.clipShell = drum;
        w.reloadClipAnim = Clip("AutoShooter", "reloadClip", 1.1f);
        w.reloadClipSound = SoundLibrary::Get("reload_end");
        MuzzleAndPort(kit, w, t, tip, caseTemplate);
        finish(b);
    }
    {  // Sniper rifle: long barrel, scope and bolt.
        Built b = WeaponObject(holder, "SniperShooter");
        auto& w = Wire<SniperShooter>(b, c, 0.35f, 2.0f, "sniper_shot");
        Transform& t = b.go->transform();
        const Vector3 tip = Gun(kit, t, kOlive, {0.05f, 0.07f, 0.42f}, 0.55f, 0.02f);
        kit.Part(t, "Scope", Shape::Cylinder, {0, 0.075f, 0.05f}, {0.04f, 0.14f, 0.04f}, kit.Solid(kGunmetal), kAlongZ);
        kit.Part(t, "BoltKnob", Shape::Sphere, {0.05f, 0.02f, -0.08f}, {0.025f, 0.025f, 0.025f}, kit.Solid(kSteel));
        // Here the part itself is the magazine object, as it needs no turn of its own and no
        // further pieces.
        w.clipShell = kit.Part(t, "Magazine", Shape::Box, {0, -0.07f, 0.02f}, {0.04f, 0.06f, 0.09f}, kit.Solid(kGunmetal));
        w.boltAnim = Clip("SniperShooter", "bolt", 0.6f);
        w.boltSound = SoundLibrary::Get("bolt");
        w.damage = 120;
        MuzzleAndPort(kit, w, t, tip, caseTemplate);
        finish(b);
    }
    {  // Pump shotgun: a tube magazine under the barrel and the pump grip.
        Built b = WeaponObject(holder, "ShotgunShooter");
        // The whole-reload length is 0 because the reload is split into the separate clips set
        // below: one to begin, one for a single round, and two ways to end.
        auto& w = Wire<ShotgunShooter>(b, c, 0.3f, 0.0f, "shotgun_shot");
        Transform& t = b.go->transform();
        const Vector3 tip = Gun(kit, t, kGunmetal, {0.055f, 0.08f, 0.34f}, 0.45f, 0.03f);
        kit.Part(t, "Tube", Shape::Cylinder, {0, -0.025f, 0.38f}, {0.026f, 0.2f, 0.026f}, kit.Solid(kSteel), kAlongZ);
        kit.Part(t, "Pump", Shape::Box, {0, -0.03f, 0.3f}, {0.05f, 0.05f, 0.12f}, kit.Solid({0.4f, 0.25f, 0.12f}));
        w.pumpAnim = Clip("ShotgunShooter", "pump", 0.5f);
        w.toreloadAnim = Clip("ShotgunShooter", "toreload", 0.4f);
        w.reloadonceAnim = Clip("ShotgunShooter", "reloadonce", 0.45f);
        w.reloadlastAnim = Clip("ShotgunShooter", "reloadlast", 0.35f);
        w.reloadlastpumpAnim = Clip("ShotgunShooter", "reloadlastpump", 0.5f);
        w.pumpSound = SoundLibrary::Get("bolt");
        w.reloadonceSound = SoundLibrary::Get("reload_end");
        w.projectilecount = 8;
        w.damage = 20;
        w.spreadNormal = 0.12f;
        // Half the normal spread.
        w.spreadAim = 0.06f;
        w.currentammo = 8;
        MuzzleAndPort(kit, w, t, tip, caseTemplate);
        finish(b);
    }
    {  // Revolver: a six-chamber cylinder with its cartridges showing.
        Built b = WeaponObject(holder, "RevolverShooter");
        auto& w = Wire<RevolverShooter>(b, c, 0.3f, 0.0f, "pistol_shot");
        Transform& t = b.go->transform();
        const Vector3 tip = Gun(kit, t, kSteel, {0.04f, 0.07f, 0.12f}, 0.14f, 0.018f);
        kit.Part(t, "Cylinder", Shape::Cylinder, {0, 0.005f, 0.0f}, {0.06f, 0.03f, 0.06f}, kit.Solid(kGunmetal), kAlongZ);
        // The count is spelled out because a braced list can't tell the compiler the array's size.
        // The cylinder reaches 0.015 forward and the cartridges 0.0355, so they stand out 0.02 in
        // front; at 0.019 from the axis they also stay within its radius of 0.03.
        Chambers<6>(kit, t, {&w.bullet1, &w.bullet2, &w.bullet3, &w.bullet4, &w.bullet5, &w.bullet6},
                    {0, 0.005f, 0.0f}, 0.019f, {0.011f, 0.031f, 0.011f}, kBrass);
        w.toreloadAnim = Clip("RevolverShooter", "toreload", 0.6f);
        // Pointers to the six fields let one loop fill them; entry i belongs to chamber i + 1, as
        // with the bullets above.
        ClipRef* chambers[] = {&w.reloadB1Anim, &w.reloadB2Anim, &w.reloadB3Anim,
                               &w.reloadB4Anim, &w.reloadB5Anim, &w.reloadB6Anim};
        for (int i = 0; i < 6; ++i) *chambers[i] = Clip("RevolverShooter", "reloadB" + std::to_string(i + 1), 0.3f);
        w.reloadlastAnim = Clip("RevolverShooter", "reloadlast", 0.4f);
        w.toreloadSound = SoundLibrary::Get("reload_start");
        w.reloadonceSound = SoundLibrary::Get("case_drop");
        w.reloadlastSound = SoundLibrary::Get("reload_end");
        // Matches the six cartridges on show; a different count would start the weapon with the
        // picture and the number apart.
        w.currentammo = 6;
        w.damage = 70;
        MuzzleAndPort(kit, w, t, tip, caseTemplate);
        finish(b);
    }
    {  // Machine gun: a belt of seven cartridges out of the box.
        Built b = WeaponObject(holder, "LMGshooter");
        auto& w = Wire<LMGshooter>(b, c, 0.09f, 2.4f, "lmg_shot");
        Transform& t = b.go->transform();
        const Vector3 tip = Gun(kit, t, kOlive, {0.07f, 0.09f, 0.42f}, 0.4f, 0.028f);
        kit.Part(t, "AmmoBox", Shape::Box, {-0.07f, -0.08f, 0.02f}, {0.08f, 0.09f, 0.12f}, kit.Solid(kOlive));
        // The first link sits at the receiver's side and each next one is 0.012 further out and
        // 0.008 lower. The seventh ends at (-0.102, -0.058), inside the ammunition box, so the
        // belt seems to come out of it.
        Ref<GameObject>* belt[] = {&w.bullet1, &w.bullet2, &w.bullet3, &w.bullet4, &w.bullet5, &w.bullet6, &w.bullet7};
        for (int i = 0; i < 7; ++i)
            *belt[i] = kit.Part(t, "Link" + std::to_string(i + 1), Shape::Cylinder,
                                {-0.03f - 0.012f * static_cast<float>(i), -0.01f - 0.008f * static_cast<float>(i), 0.03f},
                                {0.01f, 0.025f, 0.01f}, kit.Solid(kBrass));
        w.reloadBAnim = Clip("LMGshooter", "reloadB", 1.8f);
        w.chainAnim = Clip("LMGshooter", "chain", 0.8f);
        w.chainSound = SoundLibrary::Get("footstep");
        w.currentammo = 100;
        MuzzleAndPort(kit, w, t, tip, caseTemplate);
        finish(b);
    }
    {  // Dual pistols, fired in turn.
        Built b = WeaponObject(holder, "akimboShooter");
        auto& w = Wire<akimboShooter>(b, c, 0.18f, 1.4f, "pistol_shot");
        Transform& t = b.go->transform();
        w.fireAnim1 = Clip("akimboShooter", "fire1", 0.18f);
        w.fireAnim2 = Clip("akimboShooter", "fire2", 0.18f);
        w.fireSound = WeaponSounds::Get("pistol_shot");
        w.fireAudioSource1 = b.fire;
        // The second pistol gets its own source, the third on this object, so its shot doesn't
        // have to share the first one's. It needs the same switch against playing on wake as the
        // others.
        w.fireAudioSource2 = b.go->AddComponent<AudioSource>();
        w.fireAudioSource2->playOnAwake = false;
        w.shell = caseTemplate;
        // The class has a separate field for each hand, so the flash and port are made here and
        // not by MuzzleAndPort. Gun returns the tip in the pistol's own space, which is why both
        // hang under the pistol; under t the left one would be 0.16 off.
        for (int side = 0; side < 2; ++side) {
            GameObject& pistol = Empty(t, side == 0 ? "Pistol1" : "Pistol2", {side == 0 ? -0.16f : 0.0f, 0, 0});
            const Vector3 tip = Gun(kit, pistol.transform(), kGunmetal, {0.035f, 0.05f, 0.16f}, 0.06f, 0.015f);
            GameObject& flash = Empty(pistol.transform(), "Muzzle", tip, false);
            kit.Part(flash.transform(), "Flash", Shape::Cone, {0, 0, 0.03f}, {0.04f, 0.06f, 0.04f},
                     kit.Solid({1, 0.8f, 0.3f}), kAlongZ);
            GameObject& port = Empty(pistol.transform(), "CasePort", {0.03f, 0.02f, 0.02f});
            (side == 0 ? w.muzzle1 : w.muzzle2) = flash;
            (side == 0 ? w.particlesmuzzle1 : w.particlesmuzzle2) = flash;
            (side == 0 ? w.shellPos1 : w.shellPos2) = port;
        }
        w.currentammo = 24;
        finish(b);
    }
    {  // Grenade launcher: a wide six-chamber cylinder with the grenades showing.
        Built b = WeaponObject(holder, "GrenadierShooter");
        auto& w = Wire<GrenadierShooter>(b, c, 0.5f, 0.0f, "launcher_thump");
        Transform& t = b.go->transform();
        const Vector3 tip = Gun(kit, t, kOlive, {0.06f, 0.08f, 0.14f}, 0.22f, 0.05f);
        kit.Part(t, "Cylinder", Shape::Cylinder, {0, 0.005f, 0.03f}, {0.15f, 0.07f, 0.15f}, kit.Solid(kGunmetal), kAlongZ);
        // The grenades lie 0.05 from the axis and are 0.0175 in radius, so they fit inside the
        // drum's 0.075. Their front ends reach 0.021 past its face.
        Chambers<6>(kit, t, {&w.bullet1, &w.bullet2, &w.bullet3, &w.bullet4, &w.bullet5, &w.bullet6},
                    {0, 0.005f, 0.03f}, 0.05f, {0.035f, 0.072f, 0.035f}, kGrenadeGreen);
        w.toreloadAnim = Clip("GrenadierShooter", "toreload", 0.6f);
        ClipRef* chambers[] = {&w.reloadB1Anim, &w.reloadB2Anim, &w.reloadB3Anim,
                               &w.reloadB4Anim, &w.reloadB5Anim, &w.reloadB6Anim};
        for (int i = 0; i < 6; ++i) *chambers[i] = Clip("GrenadierShooter", "reloadB" + std::to_string(i + 1), 0.35f);
        w.reloadlastAnim = Clip("GrenadierShooter", "reloadlast", 0.4f);
        w.toreloadSound = SoundLibrary::Get("reload_start");
        w.reloadonceSound = SoundLibrary::Get("case_drop");
        w.reloadlastSound = SoundLibrary::Get("reload_end");
        // Gravity is on, so the slug falls in an arc, unlike the rocket below. blast is captured
        // by value, which keeps the template's reference valid after Build returns.
        w.projectile = BodyTemplate("Slug", 0.04f, 0.2f, true, [&kit, blast](GameObject& root) {
            kit.Part(root.transform(), "Shell", Shape::Sphere, {}, {0.07f, 0.07f, 0.09f}, kit.Solid(kGrenadeGreen));
            root.AddComponent<grenadierSlug>().explosion = blast;
        });
        // The muzzle point is at z 0.29 and this one at 0.34. The slug's collider has a radius of
        // 0.04, so it starts wholly in front of the muzzle point.
        w.projectilepos = Empty(t, "LaunchPoint", tip + Vector3{0, 0, 0.05f});
        w.projectileForce = 600;
        w.currentammo = 6;
        w.ammo = 30;
        MuzzleAndPort(kit, w, t, tip, caseTemplate);
        finish(b);
    }
    {  // Rocket launcher: a tube with the loaded rocket's head showing at the front.
        Built b = WeaponObject(holder, "RocketLauncher");
        auto& w = Wire<RocketLauncher>(b, c, 0.6f, 2.5f, "rocket_whoosh");
        Transform& t = b.go->transform();
        kit.Part(t, "Tube", Shape::Cylinder, {0, 0.02f, 0.15f}, {0.11f, 0.45f, 0.11f}, kit.Solid(kOlive), kAlongZ);
        kit.Part(t, "Grip", Shape::Box, {0, -0.08f, 0.0f}, {0.03f, 0.1f, 0.04f}, kit.Solid(kGunmetal));
        kit.Part(t, "Sight", Shape::Box, {-0.06f, 0.08f, 0.1f}, {0.02f, 0.05f, 0.06f}, kit.Solid(kGunmetal));
        GameObject& loaded = Empty(t, "LoadedRocket", {0, 0.02f, 0.6f});
        kit.Part(loaded.transform(), "Warhead", Shape::Cone, {0, 0, 0.06f}, {0.09f, 0.12f, 0.09f}, kit.Solid(kRed),
                 kAlongZ);
        // This is the rocket shown in the tube. The one that flies is made from the projectile
        // template below, so hiding this one doesn't affect it.
        w.Rocket = loaded;
        // Gravity is off, so the missile doesn't drop on its way.
        w.projectile = BodyTemplate("Missile", 0.05f, 1.0f, false, [&kit, blast](GameObject& root) {
            kit.Part(root.transform(), "Body", Shape::Cylinder, {}, {0.08f, 0.2f, 0.08f}, kit.Solid(kOlive), kAlongZ);
            kit.Part(root.transform(), "Warhead", Shape::Cone, {0, 0, 0.25f}, {0.09f, 0.12f, 0.09f}, kit.Solid(kRed),
                     kAlongZ);
            root.AddComponent<rocket>().explosion = blast;
        });
        w.projectilepos = Empty(t, "TubeEnd", {0, 0.02f, 0.75f});
        w.currentammo = 1;
        w.ammo = 10;
        // The tube isn't built by Gun, so there is no returned tip and the muzzle point is given
        // by hand.
        MuzzleAndPort(kit, w, t, {0, 0.02f, 0.62f}, caseTemplate);
        finish(b);
    }
    {  // Coil gun: a drum of copper coils that spins and a barrel that recoils.
        Built b = WeaponObject(holder, "CoilgunShooter");
        auto& w = Wire<CoilgunShooter>(b, c, 0, 2.0f, "coil_hum");
        Transform& t = b.go->transform();
        kit.Part(t, "Receiver", Shape::Box, {0, 0, 0}, {0.08f, 0.1f, 0.3f}, kit.Solid(kGunmetal));
        GameObject& drum = Empty(t, "Drum", {0, 0.0f, 0.2f});
        // The coils form a ring of radius 0.04 round the drum node's z axis, the same axis given
        // as cliprotatedirection, so a spin carries them round in place.
        for (int i = 0; i < 6; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 6;
            kit.Part(drum.transform(), "Coil" + std::to_string(i + 1), Shape::Cylinder,
                     {0.04f * std::cos(a), 0.04f * std::sin(a), 0}, {0.03f, 0.08f, 0.03f}, kit.Solid(kCopper), kAlongZ);
        }
        w.clip = drum;
        w.cliprotatedirection = {0, 0, 1};
        // A node of its own, so the barrel can slide back without moving the receiver or the drum.
        GameObject& barrel = Empty(t, "Barrel", {0, 0, 0.38f});
        kit.Part(barrel.transform(), "Tube", Shape::Cylinder, {}, {0.03f, 0.12f, 0.03f}, kit.Solid(kSteel), kAlongZ);
        w.barrel = barrel;
        w.barrelretractz = 0.04f;
        w.fireLoopAnim = Clip("CoilgunShooter", "fireLoop", 0.5f);
        w.muzzle = Empty(t, "Muzzle", {0, 0, 0.52f}, false);
        kit.Part(w.muzzle->transform(), "Glow", Shape::Sphere, {}, {0.05f, 0.05f, 0.05f}, kit.Solid({0.5f, 0.8f, 1}));
        // Hung under the weapon and not under the muzzle, which starts inactive and would switch
        // the stream off with it.
        w.coilparticles = HurtingStream(t, "Bolts", {0, 0, 0.52f}, 40, 8, {0.5f, 0.8f, 1});
        finish(b);
    }
    {  // Flame thrower: a tank under a nozzle.
        Built b = WeaponObject(holder, "FlameThrower");
        // Like the coil gun it has a looping fire clip, so the length for a single shot is 0.
        auto& w = Wire<FlameThrower>(b, c, 0, 2.0f, "flame_roar");
        Transform& t = b.go->transform();
        kit.Part(t, "Tank", Shape::Capsule, {0, -0.08f, 0}, {0.1f, 0.15f, 0.1f}, kit.Solid(kTank));
        kit.Part(t, "Pipe", Shape::Cylinder, {0, 0, 0.15f}, {0.03f, 0.18f, 0.03f}, kit.Solid(kSteel), kAlongZ);
        kit.Part(t, "Nozzle", Shape::Cone, {0, 0, 0.36f}, {0.06f, 0.08f, 0.06f}, kit.Solid(kGunmetal), kAlongZ);
        w.fireLoopAnim = Clip("FlameThrower", "fireLoop", 0.5f);
        w.muzzle = Empty(t, "Muzzle", {0, 0, 0.4f}, false);
        kit.Part(w.muzzle->transform(), "PilotFlame", Shape::Sphere, {}, {0.03f, 0.03f, 0.05f}, kit.Solid({1, 0.5f, 0.1f}));
        // Slower than the coil gun's bolts and so shorter in reach, 7.2 m against 24 m, with 5
        // damage against 8.
        w.fireparticles = HurtingStream(t, "Flames", {0, 0, 0.4f}, 12, 5, {1, 0.45f, 0.1f});
        finish(b);
    }
    {  // Disc cutter: a housing and a disc that spins about its axle.
        Built b = WeaponObject(holder, "Disccutter");
        auto& w = Wire<Disccutter>(b, c, 0, 0, "disc_whine");
        Transform& t = b.go->transform();
        kit.Part(t, "Housing", Shape::Box, {0, 0, 0}, {0.09f, 0.1f, 0.22f}, kit.Solid({0.8f, 0.6f, 0.1f}));
        GameObject& disc = Empty(t, "Disc", {0.06f, 0, 0.18f}, true);
        kit.Part(disc.transform(), "Blade", Shape::Cylinder, {}, {0.2f, 0.004f, 0.2f}, kit.Solid(kSteel));
        // The node is turned, not the blade. The cylinder's axle thus stays the node's own y axis,
        // which discrotatedirection names, while the disc stands upright along the weapon; turning
        // the blade instead would make it tumble.
        disc.transform().SetLocalEulerAngles(kAlongX);
        w.disc = disc;
        w.discrotatedirection = {0, 1, 0};
        w.fireLoopAnim = Clip("Disccutter", "fireLoop", 0.4f);
        w.fireEndAnim = Clip("Disccutter", "fireEnd", 0.3f);
        GameObject& sparks = Empty(t, "Sparks", {0.06f, 0, 0.28f});
        auto& ps = sparks.AddComponent<ParticleSystem>();
        // The rate below is already set, so it is this switch that keeps the sparks quiet until
        // the system is played; the streams above rely on a zero rate instead. While playing,
        // about 18 sparks are alive at once (60 a second for 0.3 s).
        ps.main.playOnAwake = false;
        ps.main.startLifetime = 0.3f;
        ps.main.startSpeed = 3;
        ps.main.startSize = 0.03f;
        ps.main.startColor = {1, 0.8f, 0.3f};
        ps.emission.rateOverTime = 60;
        w.sparksparticle = sparks;
        finish(b);
    }
    return out;
}

}  // namespace quarry
