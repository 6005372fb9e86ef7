/*
 * Checks the hunt's designer tables and the scene built from them, and collects every problem as a
 * readable line instead of stopping at the first. One entry point reads the tables alone; the
 * other also starts from the scene's single GameManager and follows its references to rigs,
 * levels, spawners and templates, then checks the HUD. Templates are cloned into a switched-off
 * sandbox so that their components can be inspected without waking them. Rigs must be checked
 * before animals, because the bullet damage found on the rigs decides whether an animal can be
 * killed.
 */
#include "content/hunt/HuntValidation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "catalog/Campaign.h"
#include "content/hunt/HuntLayers.h"
#include "content/hunt/HuntPlan.h"
#include "hunt/DamageManager.h"
#include "hunt/DeerMovement.h"
#include "hunt/DeerSpawning.h"
#include "hunt/DestroyRagdollAfter.h"
#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "hunt/Gun.h"
#include "hunt/GunHanddle.h"
#include "hunt/Hit_Body.h"
#include "hunt/Hit_Head.h"
#include "hunt/Hit_Normal.h"
#include "hunt/HuntBulletRules.h"
#include "hunt/MaterialScript.h"
#include "hunt/PointsManager.h"
#include "hunt/RigInputController.h"
#include "hunt/SceneFadeInOut.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "hunt/TouchAreaInputController.h"
#include "hunt/TutorialHandler.h"
#include "hunt/WaypointGroup.h"
#include "hunt/bulletRotation.h"
#include "hunt/camerSlowMo.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sniperkit/RayBullet.h"
#include "platform/sniperkit/SniperRigController.h"
#include "platform/touch/TouchRig.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace quarry {

namespace {

using hunt_plan::Reaction;

constexpr int kLevels = kLevelCount;
// Fewest carcass templates an animal's DamageManager may hold.
constexpr int kMinCarcasses = 3;

// Collects problem lines in the order they are found. Calling the object joins its arguments into
// one line, so a check can mix text and numbers freely. lines() gives write access so that the
// entry points can move the finished list out; the collector is not used after that.
class Problems {
public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    template <typename... Parts>
    void operator()(const Parts&... parts) {
        add(Concat(parts...));
    }
    std::vector<std::string>& lines() { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Walks from the object up to its root and puts each parent's name in front, so the content of
// level 3 reads 'Levels/Level03'. The quotes are part of the result.
std::string PathOf(const GameObject& go) {
    std::string path = go.name;
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return "'" + path + "'";
}

std::string LevelName(int n) { return Concat("level ", n); }

// ---------------------------------------------------------------- the plan

/// What the mission texts of levels 1 to 6 promise.
struct Promise {
    int level, count;
    std::vector<std::string_view> species;
    const char* what;
};

// Reads the tables only and touches no scene object, which is why both entry points can run it. It
// indexes the level table directly for levels 1 to kLevels, so that table must have at least that
// many rows.
void CheckPlan(Problems& p) {
    const auto& levels = hunt_plan::Levels();
    const hunt_plan::Bullets& bullet = hunt_plan::BulletTuning();
    for (const hunt_plan::Species& s : hunt_plan::AllSpecies()) {
        // Scoring goes by the name of the live animal, and Instantiate adds "(Clone)" to the
        // template's name, so the check has to use the name with that suffix.
        std::string clone = std::string(s.templateName) + "(Clone)";
        if (!PointsManager::ShowsPicture(clone) && s.templateName != "Swan_goose_prefab")
            p("species '", s.templateName, "': the scoring does not know the clone name '", clone, "'");
        // Written as "not above 0" rather than "at most 0" so that a NaN is reported as well.
        if (!(s.moveSpeed > 0) || !(s.runSpeed > 0) || !(s.minDist > 0))
            p("species '", s.templateName, "': walking speed, running speed and arrival distance must be above 0");
        // The product is cut to a whole number before the comparison. With a damage of 25 and a
        // multiplier of 1.5 a hit takes 37 points, not 37.5: an animal with 37 hit points passes
        // and one with 38 is reported.
        if (s.reaction == Reaction::Body && static_cast<int>(s.damageMult * static_cast<float>(bullet.damage)) < s.hp)
            p("species '", s.templateName, "': its body reaction takes one hit only, and a bullet does ",
              static_cast<int>(s.damageMult * static_cast<float>(bullet.damage)), " of its ", s.hp,
              " hit points, so a normal bullet can never kill it");
    }
    for (int n = 1; n <= kLevels; ++n) {
        const hunt_plan::Level& level = levels[static_cast<std::size_t>(n - 1)];
        // A level without a plan row gives null here, and its ground is then not compared with
        // anything.
        const GameManager::LevelPlanRow* row = GameManager::PlanRow(n);
        if (row && level.ground != row->waypointGroup)
            p(LevelName(n), ": its animals roam ground ", level.ground, " but the level plan activates waypoint group ",
              row->waypointGroup);
        // Infinity is above 0, so it needs the separate finite test.
        if (!(level.countdown > 0) || !std::isfinite(level.countdown)) p(LevelName(n), ": the countdown must be above 0");
        if (hunt_plan::AnimalCount(level) < 1) p(LevelName(n), ": it has no animals");
        int unkillable = 0;
        for (const hunt_plan::Herd& herd : level.herds) {
            const hunt_plan::Species* s = hunt_plan::FindSpecies(herd.species);
            if (!s) {
                p(LevelName(n), ": unknown species '", herd.species, "'");
                // Without a species entry there is no reaction to look at, so the rest of this
                // herd's checks are skipped.
                continue;
            }
            if (herd.count < 1) p(LevelName(n), ": a herd of ", herd.count, " '", herd.species, "'");
            if (s->reaction == Reaction::Normal) unkillable += herd.count;
        }
        // Only the kill shot kills through a reaction that does no damage, and only the last
        // animal gets one.
        if (unkillable > 1)
            p(LevelName(n), ": ", unkillable, " of its animals cannot be hurt by a normal bullet; at most the last one can be left to the kill shot");
    }

    const std::vector<Promise> promises = {
        {1, 1, {"Dear", "Deer_Female_prefab"}, "deer"},       {2, 2, {"Dear", "Deer_Female_prefab"}, "deer"},
        {3, 2, {"Dear", "Deer_Female_prefab"}, "deer"},       {4, 4, {"Dear", "Deer_Female_prefab"}, "deer"},
        {5, 5, {"Cape_buffalo"}, "cape buffalos"},            {6, 6, {"Rhinoceros"}, "rhinoceros"},
    };
    for (const Promise& promise : promises) {
        const hunt_plan::Level& level = levels[static_cast<std::size_t>(promise.level - 1)];
        // Any mix of the listed species will do: two "Dear", or one "Dear" and one
        // "Deer_Female_prefab", both meet level 2. A single herd of another kind fails the level
        // even when the total is right.
        bool onlyThose = std::all_of(level.herds.begin(), level.herds.end(), [&](const hunt_plan::Herd& h) {
            return std::find(promise.species.begin(), promise.species.end(), h.species) != promise.species.end();
        });
        if (hunt_plan::AnimalCount(level) != promise.count || !onlyThose)
            p(LevelName(promise.level), ": its mission asks for ", promise.count, " ", promise.what, " but it holds ",
              hunt_plan::AnimalCount(level), " animals", onlyThose ? "" : " of other kinds");
    }
    // Gathers the species used from level 7 on, so that the loop after this one can report any
    // that those levels leave out.
    std::set<std::string_view> mixed;
    for (int n = 7; n <= kLevels; ++n) {
        const hunt_plan::Level& level = levels[static_cast<std::size_t>(n - 1)];
        if (level.herds.size() < 2) p(LevelName(n), ": a mixed level needs at least two species");
        // Index n - 2 is the level before, so level 7 is measured against level 6. The growth is
        // strict: with the six animals promised for level 6, level 7 needs at least seven and
        // level 12 at least twelve.
        if (hunt_plan::AnimalCount(level) <= hunt_plan::AnimalCount(levels[static_cast<std::size_t>(n - 2)]))
            p(LevelName(n), ": the herds must grow from level to level");
        for (const hunt_plan::Herd& h : level.herds) mixed.insert(h.species);
    }
    for (const hunt_plan::Species& s : hunt_plan::AllSpecies())
        if (!mixed.count(s.templateName)) p("levels 7 to 12: no level uses the species '", s.templateName, "'");

    for (std::size_t i = 0; i < hunt_plan::Rifles().size(); ++i) {
        const hunt_plan::Rifle& r = hunt_plan::Rifles()[i];
        std::string who = Concat("rifle ", i + 1, " '", r.name, "'");
        if (r.zoomSteps.size() < 2) p(who, ": the zoom slider needs at least two zoom steps");
        // Both ends are excluded: a step equal to the resting view would not zoom at all.
        for (float fov : r.zoomSteps)
            if (!(fov > 0 && fov < r.restingFov)) p(who, ": zoom step ", fov, " must lie between 0 and the resting view ", r.restingFov);
        if (r.clipSize < 1) p(who, ": clip size ", r.clipSize);
        if (!(r.cooldown > 0 && r.boltSeconds > 0 && r.reloadSeconds > 0)) p(who, ": cool-down, bolt and reload times must be above 0");
    }
    // The radius scales both the waypoint ring and the spawn spiral, so at 0 everything on that
    // ground would fall on its centre.
    for (const hunt_plan::Ground& g : hunt_plan::Grounds())
        if (!(g.radius > 0) || g.ringPoints < 1) p("ground '", g.name, "': it needs a radius and at least one ring waypoint");
}

// ---------------------------------------------------------------- templates

/// Builds template clones where nothing wakes them: under an inactive object that goes
/// at the end of the frame.
class Sandbox {
public:
    Sandbox() {
        GameObject& box = CreateGameObject("ValidationSandbox");
        // The box is switched off before the first clone is made; a clone created under an active
        // parent could wake and start running its scripts in the real scene.
        box.SetActive(false);
        box_ = box;
    }
    ~Sandbox() {
        // The reference may already be empty if something else removed the box, so it is tested
        // first.
        if (GameObject* box = box_.get()) Destroy(*box);
    }
    // A copy would share the same box, and the first of the two to go would destroy it under the
    // other.
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    // Every call makes a new clone, which lives until the box is destroyed. The reference is meant
    // for use while the sandbox exists.
    GameObject& make(const Template& t) { return Instantiate(t, {}, Quaternion::identity(), &box_->transform()); }

private:
    Ref<GameObject> box_;
};

// Lists the tags on colliders below the root, or on trigger colliders only. The root is left out
// because its own colliders sit on the layer bullets pass through, so a tag there would not count
// as a hit zone. Inactive objects are included, since everything in the sandbox is switched off.
std::set<std::string> TagsOf(GameObject& root, bool triggersOnly) {
    std::set<std::string> tags;
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (&c->gameObject() != &root && (!triggersOnly || c->isTrigger())) tags.insert(c->gameObject().tag);
    return tags;
}

// Inspects one clone of the template for what movement, scoring, damage and the briefing expect of
// it. The template reference must be set, which the caller ensures by skipping spawners without
// one.
void CheckAnimal(Problems& p, Sandbox& sandbox, const TemplateRef& t, int bulletDamage) {
    GameObject& root = sandbox.make(*t);
    const std::string who = "animal template '" + t->name + "'";
    if (!PointsManager::ShowsPicture(root.name) && root.name != "Swan_goose_prefab(Clone)")
        p(who, ": the scoring does not know its clone name '", root.name, "'");
    DeerMovement* movement = root.GetComponent<DeerMovement>();
    if (!movement) p(who, ": no DeerMovement on its root, so it is neither counted nor moved");
    else if (!(movement->moveSpeed > 0) || !(movement->runSpeed > 0) || !(movement->minDist > 0))
        p(who, ": its walking speed, running speed and arrival distance must be above 0");
    if (!root.GetComponent<CharacterController>()) p(who, ": no CharacterController on its root");
    std::vector<Collider*> rootColliders = root.GetComponents<Collider>();
    // A CharacterController is itself a Collider and so appears in this list; the cast filters it
    // out to see whether another collider is left.
    bool bodyCollider = std::any_of(rootColliders.begin(), rootColliders.end(),
                                    [](Collider* c) { return !dynamic_cast<CharacterController*>(c); });
    if (!bodyCollider) p(who, ": no collider besides the controller on its root (the ground probe needs one)");
    // Anything on the root but the pass-through layer would take the bullet's one scoring
    // chance before the zones inside.
    if (!rootColliders.empty() && root.layer != hunt_layers::kAnimalShell)
        p(who, ": its root colliders are on layer ", root.layer, "; bullets must pass them (layer ",
          hunt_layers::kAnimalShell, ")");

    Animation* clips = root.GetComponentInChildren<Animation>(true);
    if (!clips) p(who, ": no clip player");
    else
        for (const char* clip : {"Run", "Idle", "aimPose"})
            if (!clips->GetClip(clip)) p(who, ": its clip player has no \"", clip, "\" clip");

    DamageManager* damage = root.GetComponent<DamageManager>();
    if (!damage) p(who, ": no DamageManager on its root, so it cannot die");
    std::vector<HitReaction*> reactions = root.GetComponents<HitReaction>();
    // The loop below still runs when the count is wrong, so each reaction's own problems are
    // reported too.
    if (reactions.size() != 1) p(who, ": ", reactions.size(), " hit reactions on its root; it needs exactly one");
    bool bodyReaction = false;
    for (HitReaction* r : reactions) {
        if (r->RootObject.get() != &root) p(who, ": its hit reaction's RootObject is not the animal's root");
        // -1 stands for a reaction whose carcass number is not read here. It passes the range test
        // below only because the list size is cast to int; compared with the unsigned size, -1
        // would turn into a huge number and be reported.
        int suffix = -1;
        if (auto* body = dynamic_cast<Hit_Body*>(r)) {
            bodyReaction = true;
            suffix = body->Suffix;
            // The same rule as in the plan check, here applied to the values on the built template
            // and to the damage read from the rigs' bullets.
            if (damage && static_cast<int>(body->DamageMult * static_cast<float>(bulletDamage)) < damage->hp)
                p(who, ": its body reaction takes one hit only and a bullet does not take its ", damage->hp,
                  " hit points; a normal bullet can never kill it");
        } else if (auto* head = dynamic_cast<Hit_Head*>(r)) {
            suffix = head->Suffix;
        }
        // Carcass numbers start at 0, so with three carcasses the highest valid suffix is 2.
        if (damage && suffix >= static_cast<int>(damage->deadbody.size()))
            p(who, ": its hit reaction leaves carcass ", suffix, " but it has ", damage->deadbody.size());
    }
    if (damage) {
        if (static_cast<int>(damage->deadbody.size()) < kMinCarcasses)
            p(who, ": ", damage->deadbody.size(), " carcass templates; it needs at least ", kMinCarcasses);
        for (std::size_t i = 0; i < damage->deadbody.size(); ++i) {
            const TemplateRef& carcass = damage->deadbody[i];
            if (!carcass) {
                p(who, ": carcass ", i, " is not set");
                continue;
            }
            // Each carcass is a template of its own and has to be cloned before its components can
            // be looked up.
            GameObject& body = sandbox.make(*carcass);
            if (!body.GetComponent<DestroyRagdollAfter>()) p(who, ": carcass '", carcass->name, "' has no DestroyRagdollAfter");
        }
    }

    std::set<std::string> tags = TagsOf(root, false);
    // Every animal needs these four zones. The three inner ones are demanded only when a Hit_Body
    // reaction was found above, so this has to stay after the reaction loop.
    std::vector<const char*> zones = {"head", "body", "FrontLeg", "BackLeg"};
    if (bodyReaction) zones.insert(zones.end(), {"Heart", "Lungs", "DearBody"});
    for (const char* zone : zones)
        if (!tags.count(zone)) p(who, ": no hit zone tagged \"", zone, "\"");
    // Here the collider must be a trigger: a solid one with the same tag does not satisfy the
    // check.
    if (!TagsOf(root, true).count("stg")) p(who, ": no startle trigger tagged \"stg\"");

    // The camera is found by position, not by name, so adding or moving children in front of it in
    // the template breaks the briefing view.
    GameObject* camera = ChildObject(&root, 2);
    if (!camera || !camera->GetComponent<Camera>()) p(who, ": child 2 is not the briefing camera");
    else if (camera->activeSelf()) p(who, ": its briefing camera must start switched off");
}

// Checks the normal and the slow bullet of one gun. A missing template is passed over because
// CheckRig has already reported it. When the normal bullet has a RayBullet, its damage overwrites
// bulletDamage; otherwise the earlier value stays.
void CheckBullets(Problems& p, Sandbox& sandbox, const Gun& gun, const std::string& who, int& bulletDamage) {
    if (gun.Bullets) {
        GameObject& b = sandbox.make(*gun.Bullets);
        RayBullet* ray = b.GetComponent<RayBullet>();
        if (!ray) p(who, ": its bullet template '", gun.Bullets->name, "' has no RayBullet");
        else {
            bulletDamage = ray->damage;
            for (int layer : {hunt_layers::kZones, hunt_layers::kStartle})
                if (!(ray->layerMask & (1 << layer))) p(who, ": its bullets cannot strike layer ", layer);
        }
        if (!b.GetComponent<HuntBulletRules>()) p(who, ": its bullet template has no HuntBulletRules, so nothing scores");
    }
    if (gun.bulletslow) {
        GameObject& b = sandbox.make(*gun.bulletslow);
        const std::string slow = who + ": its slow bullet '" + gun.bulletslow->name + "'";
        if (!b.GetComponent<bulletRotation>()) p(slow, " has no bulletRotation");
        if (!b.GetComponent<Rigidbody>()) p(slow, " has no rigid body");
        bool solid = false;
        // Only colliders on the bullet's own root count, and one that is not a trigger is enough.
        for (Collider* c : b.GetComponents<Collider>()) solid = solid || !c->isTrigger();
        if (!solid) p(slow, " has no solid collider to strike a zone with");
        // This search goes through the children as well, so the root's own collider is skipped by
        // comparing objects.
        for (Collider* c : b.GetComponentsInChildren<Collider>(true))
            if (&c->gameObject() != &b) p(slow, " has a collider on ", PathOf(c->gameObject()), " that would fly as part of it");
        if (!ChildObject(&b, 0)) p(slow, " has no model at child 0");
        // The rig is looked up by child position: the model is child 0 and the camera rig child 2,
        // so the order of the bullet's children is part of its contract.
        GameObject* rig = ChildObject(&b, 2);
        Animation* flight = rig ? rig->GetComponent<Animation>() : nullptr;
        if (!rig || !flight || !rig->GetComponent<camerSlowMo>() || !rig->GetComponentInChildren<Camera>(true)) {
            p(slow, ": child 2 must be the camera rig with a clip player, camerSlowMo and a camera");
        } else {
            // Clip events call functions by name, so only the names matter here. If the player has
            // no clip set, the set stays empty and all three events are reported as missing.
            std::set<std::string> events;
            if (flight->clip)
                for (const AnimationEvent& e : flight->clip->events()) events.insert(e.functionName);
            for (const char* e : {"unparent1", "unparent", "stop"})
                if (!events.count(e)) p(slow, ": its flight clip has no \"", e, "\" event");
        }
    }
}

// Checks one rifle rig from its root down to the gun and its bullets. The field name is used only
// when the rig is missing, since there is then no path to show.
void CheckRig(Problems& p, Sandbox& sandbox, GameObject* rig, const char* field, int& bulletDamage) {
    if (!rig) {
        p("GameManager.", field, ": no rifle rig");
        return;
    }
    const std::string who = "rifle rig " + PathOf(*rig);
    if (!rig->CompareTag("Player")) p(who, ": it must be tagged \"Player\"");
    // The rig is navigated by child index: child 2 of the root is the camera holder, whose child 0
    // is the scope camera and child 2 the gun. These lookups run before holder is tested, so
    // ChildObject has to accept a null parent.
    GameObject* holder = ChildObject(rig, 2);
    GameObject* scope = ChildObject(holder, 0);
    GameObject* gunObject = ChildObject(holder, 2);
    if (!holder) p(who, ": no camera holder at child 2");
    // A null scope leaves camera null, which gives one report here, while the two lens checks
    // below are skipped to avoid repeating the same cause.
    Camera* camera = scope ? scope->GetComponent<Camera>() : nullptr;
    if (!camera) p(who, ": child 0 of the camera holder is not the scope camera");
    if (scope && !scope->GetComponent<ColorCurvesEffect>()) p(who, ": the scope camera has no colour curves for the thermal view");
    if (scope && !scope->GetComponent<FisheyeEffect>()) p(who, ": the scope camera has no fish-eye lens for the zoom");
    Gun* gun = gunObject ? gunObject->GetComponent<Gun>() : nullptr;
    if (!gun) p(who, ": child 2 of the camera holder has no Gun");
    GunHanddle* handdle = rig->GetComponent<GunHanddle>();
    if (!handdle) p(who, ": no GunHanddle on its root");
    else {
        // If both the camera and the reference are null they compare equal, so a missing scope
        // camera is not reported a second time here. The Guns entry below works the same way.
        if (handdle->FPScamera.get() != camera) p(who, ": GunHanddle.FPScamera is not the scope camera");
        if (handdle->Guns.empty() || handdle->Guns[0].get() != gun) p(who, ": entry 0 of GunHanddle.Guns is not its Gun");
    }
    if (!rig->GetComponent<SniperRigController>()) p(who, ": no first-person controller (SniperRigController)");
    // Either kind of input controller will do, and it may sit on a child that is switched off.
    if (!rig->GetComponentInChildren<RigInputController>(true) && !rig->GetComponentInChildren<TouchAreaInputController>(true))
        p(who, ": no input controller");
    // Everything from here on reads the gun's fields. Without a Gun, already reported above, the
    // function ends and bulletDamage keeps its value.
    if (!gun) return;
    const std::string g = who + ": its Gun";
    if (!gun->Bullets) p(g, " has no bullet template (Bullets)");
    if (!gun->bulletslow) p(g, " has no slow bullet template (bulletslow)");
    if (!gun->Shell || !gun->ShellSpawn) p(g, " has no spent case or case spawn point");
    if (!gun->MuzzlePoint || !gun->MuzzleFX) p(g, " has no muzzle point or muzzle flash");
    if (!gun->CrosshairImg || !gun->CrosshairZoom) p(g, " has no crosshair or scope picture");
    if (!gun->Scopecanvas) p(g, " has no scope overlay (Scopecanvas)");
    if (!gun->gameplayGUI) p(g, " has no gameplay canvas group (gameplayGUI)");
    if (!gun->actioncamera) p(g, " has no actioncamera object");
    if (gun->ZoomFOVLists.empty()) p(g, " has no zoom steps");
    if (!gun->SoundGunFire) p(g, " has no shot sound");
    if (!gunObject->GetComponent<AudioSource>()) p(g, " has no audio source");
    Animation* anim = gunObject->GetComponent<Animation>();
    if (!anim) p(g, " has no clip player");
    else
        for (const char* clip : {"Idle", "Shoot", "Bolt", "Reload"}) {
            // A missing clip is reported once and its wrap mode is not looked at. Idle and Shoot
            // may use any wrap mode.
            auto c = anim->GetClip(clip);
            if (!c) p(g, " has no \"", clip, "\" clip");
            // The rifle polls the bolt and reload clips for 0.9 and 0.8 of their length.
            else if ((std::string_view(clip) == "Bolt" || std::string_view(clip) == "Reload") && c->wrapMode != WrapMode::ClampForever)
                p(g, "'s \"", clip, "\" clip must hold its last frame (ClampForever)");
        }
    // The bullets come last, with the gun's text as the start of their messages, so their problems
    // still name the rig.
    CheckBullets(p, sandbox, *gun, g, bulletDamage);
}

// ---------------------------------------------------------------- HUD and briefing

bool HasState(GameObject* go, const char* state) {
    Animator* a = go ? go->GetComponent<Animator>() : nullptr;
    return a && a->controller && a->controller->FindState(state) >= 0;
}

// The same test for a controller parameter, with the same meaning of a negative index.
bool HasParameter(GameObject* go, const char* name) {
    Animator* a = go ? go->GetComponent<Animator>() : nullptr;
    return a && a->controller && a->controller->FindParameter(name) >= 0;
}

// Checks what the manager, the briefing and the HUD components point to. typer may be null: the
// caller has reported that already, and its block is then skipped.
void CheckHud(Problems& p, GameManager& manager, TextTyper* typer) {
    if (!manager.remainingDeers) p("GameManager.remainingDeers: no label");
    if (!manager.pausescreentext || !manager.gameovertext || !manager.gamecompletetext)
        p("GameManager: the pause, game-over and level-complete labels must all be set");
    if (typer) {
        if (!typer->textComp) p("TextTyper.textComp: no label to type the briefing into");
        else if (!typer->textComp->text.empty()) p("TextTyper.textComp ", PathOf(typer->textComp->gameObject()), ": it must start empty");
        // HasParameter accepts a null object, so an unset Instructions panel ends up in this same
        // message.
        if (!HasParameter(typer->Instructions.get(), "panelDown") || !HasParameter(typer->Instructions.get(), "panelUp"))
            p("TextTyper.Instructions: the briefing panel needs an animator with \"panelDown\" and \"panelUp\"");
        if (!typer->CF2 || !typer->CF2->GetComponent<Canvas>()) p("TextTyper.CF2: no touch-control canvas");
        if (!typer->Dimg) p("TextTyper.Dimg: no gameplay overlay");
        if (!typer->timer || !typer->timer->GetComponent<Timer>() || !typer->timer->GetComponent<Text>())
            p("TextTyper.timer: the countdown display needs a Timer and a Text");
        if (!typer->button || !typer->button->GetComponent<Button>()) p("TextTyper.button: no close button");
        if (typer->managerScript.get() != &manager) p("TextTyper.managerScript: not the scene's GameManager");
    }

    std::vector<GUIManager*> guis = FindObjectsOfType<GUIManager>(true);
    // Both none and several are reported. The loop still looks at each one found, so surplus
    // copies get their own lines too.
    if (guis.size() != 1) p(guis.size(), " GUIManager components in the scene; it needs exactly one");
    for (GUIManager* gui : guis) {
        if (!gui->zoomSlider) p("GUIManager.zoomSlider: not set");
        if (!gui->actionCam || !gui->InstructionsPanel || !gui->gameOverPanel || !gui->levelCompletePanel || !gui->pausebut)
            p("GUIManager: actionCam, InstructionsPanel, gameOverPanel, levelCompletePanel and pausebut must all be set");
        GameObject* pause = gui->PauseMenuPanel.get();
        if (!HasParameter(pause, "PauseMenuOff")) p("GUIManager.PauseMenuPanel: no animator with the bool \"PauseMenuOff\"");
        // Panels that are unset or have no Animator are passed over here, because this loop is
        // only about the update mode. An animator on scaled time would stand still while the game
        // is stopped, and the panel would never finish appearing.
        for (GameObject* panel : {pause, gui->gameOverPanel.get(), gui->levelCompletePanel.get()})
            if (Animator* a = panel ? panel->GetComponent<Animator>() : nullptr; a && a->updateMode != AnimatorUpdateMode::UnscaledTime)
                p("panel ", PathOf(*panel), ": its animator must run on unscaled time (it is shown at time scale 0)");
    }
    std::vector<SceneFadeInOut*> fades = FindObjectsOfType<SceneFadeInOut>(true);
    if (fades.empty()) p("no fade overlay (SceneFadeInOut): neither end panel could come up");
    for (SceneFadeInOut* fade : fades) {
        Image* image = fade->GetComponent<Image>();
        // An Image that catches touches would take them from the controls it covers, even while it
        // is transparent.
        if (!image) p("fade overlay ", PathOf(fade->gameObject()), ": no Image");
        else if (image->raycastTarget) p("fade overlay ", PathOf(fade->gameObject()), ": it must not catch touches (raycastTarget)");
    }
    std::vector<PointsManager*> points = FindObjectsOfType<PointsManager>(true);
    if (points.size() != 1) p(points.size(), " PointsManager components in the scene; it needs exactly one");
    for (PointsManager* pm : points) {
        if (!pm->DeerHead || !pm->DeerBody || !pm->DeerLeg) p("PointsManager: the popup pictures must all be set");
        // Pairs each popup with its field name so that the messages can say which one is at fault.
        // All three must have the same layout: the picture at child 0 and the value at child 2.
        for (auto [popup, name] : {std::pair{pm->HeadShoot.get(), "HeadShoot"}, {pm->BodyShoot.get(), "BodyShoot"},
                                   {pm->LegShoot.get(), "LegShoot"}}) {
            if (!popup) {
                p("PointsManager.", name, ": no popup");
                continue;
            }
            GameObject* picture = ChildObject(popup, 0);
            GameObject* value = ChildObject(popup, 2);
            if (!picture || !picture->GetComponent<Image>()) p("PointsManager.", name, ": child 0 must be an Image");
            if (!value || !value->GetComponent<Text>()) p("PointsManager.", name, ": child 2 must be a Text");
            if (!HasState(popup, "PointsAnim")) p("PointsManager.", name, ": its animator has no \"PointsAnim\" state");
        }
    }
    std::vector<TutorialHandler*> tutorials = FindObjectsOfType<TutorialHandler>(true);
    if (tutorials.size() != 1) p(tutorials.size(), " TutorialHandler components in the scene; it needs exactly one");
    // One message covers all of these objects, so it tells that something is unset but not which
    // one.
    for (TutorialHandler* t : tutorials)
        if (!t->one || !t->two || !t->three || !t->four || !t->five || !t->panel || !t->firebutton || !t->aimButton ||
            !t->left || !t->right || !t->TouchPad)
            p("TutorialHandler: every step and hint object must be set");
    if (FindObjectsOfType<MaterialScript>(true).empty()) p("no MaterialScript: the thermal toggle has no material helper");
    // The touch controls are looked up by name, and switched-off objects count as well.
    if (!Engine::current().FindObject(TouchRig::kCanvasName, true)) p("no touch controls named \"", TouchRig::kCanvasName, "\"");
}

}  // namespace

// Needs no scene, so it can run before anything is built. The list is moved out because lines()
// returns a reference, which a plain return would copy.
std::vector<std::string> ValidateHuntPlan() {
    Problems p;
    CheckPlan(p);
    return std::move(p.lines());
}

// Runs the plan check first, then the scene checks. The order matters in two places: the managers
// are counted before anything is read from one, and the rigs are checked before the animals.
std::vector<std::string> ValidateHuntScene() {
    Problems p;
    CheckPlan(p);

    std::vector<GameManager*> managers = FindObjectsOfType<GameManager>(true);
    // Everything below is reached through the manager. With none or several there is no single
    // scene to check, so only the plan's problems and this line are returned.
    if (managers.size() != 1) {
        p(managers.size(), " GameManager components in the scene; it needs exactly one");
        return std::move(p.lines());
    }
    GameManager& manager = *managers.front();
    TextTyper* typer = manager.GetComponent<TextTyper>();
    if (!typer) p("GameManager ", PathOf(manager.gameObject()), ": no TextTyper on the same object");

    Sandbox sandbox;
    // Starts with the damage from the plan, so the animals can still be checked if no rig has a
    // usable bullet. Each CheckRig call may overwrite it, and the last value found is the one the
    // animals are measured against.
    int bulletDamage = hunt_plan::BulletTuning().damage;
    CheckRig(p, sandbox, manager.Sniper1.get(), "Sniper1", bulletDamage);
    CheckRig(p, sandbox, manager.Sniper2.get(), "Sniper2", bulletDamage);
    CheckRig(p, sandbox, manager.Sniper3.get(), "Sniper3", bulletDamage);
    CheckRig(p, sandbox, manager.Sniper4.get(), "Sniper4", bulletDamage);
    if (!manager.finalSniper) p("GameManager.finalSniper: no rig chosen");

    // Only lists that are too short are reported; extra entries are accepted and not looked at.
    if (static_cast<int>(manager.level.size()) < kLevels) p("GameManager.level: ", manager.level.size(), " level contents; it needs ", kLevels);
    if (static_cast<int>(manager.spawnPoint.size()) < kLevels)
        p("GameManager.spawnPoint: ", manager.spawnPoint.size(), " firing positions; it needs ", kLevels);
    if (static_cast<int>(manager.timers.size()) < kLevels) p("GameManager.timers: ", manager.timers.size(), " countdowns; it needs ", kLevels);

    GameObject* groups = manager.wayPointsGroupSlection.get();
    if (!groups) p("GameManager.wayPointsGroupSlection: no waypoint groups");

    // Keyed by the template's address, so a template shared by many spawners is checked once
    // instead of once per animal. The map is ordered by address, so the order of the animal
    // messages can differ between runs.
    std::map<const Template*, TemplateRef> animals;
    for (int n = 1; n <= kLevels; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        // The size tests here and below keep a short list from being read past its end. The
        // shortage itself was reported once above and is not repeated for each level.
        if (i < manager.timers.size() && !(manager.timers[i] > 0)) p(LevelName(n), ": countdown ", manager.timers[i], " s");
        if (i < manager.spawnPoint.size() && !manager.spawnPoint[i]) p(LevelName(n), ": no firing position");
        // The plan row's group number is used as a child index, so the groups must stay in the
        // same order as the grounds. A level without a row has no group to check.
        if (const GameManager::LevelPlanRow* row = GameManager::PlanRow(n); row && groups) {
            GameObject* group = ChildObject(groups, row->waypointGroup);
            WaypointGroup* wp = group ? group->GetComponent<WaypointGroup>() : nullptr;
            if (!wp || group->transform().childCount() < 1)
                p(LevelName(n), ": waypoint group ", row->waypointGroup, " is missing or has no waypoints");
        }
        GameObject* content = i < manager.level.size() ? manager.level[i].get() : nullptr;
        if (!content) {
            // Tells an empty entry from a list that is too short: only the empty entry gets its
            // own line.
            if (i < manager.level.size()) p(LevelName(n), ": no level content");
            continue;
        }
        const std::string who = LevelName(n) + " content " + PathOf(*content);
        if (content->activeSelf()) p(who, ": it must start switched off (its animals appear when the level is activated)");
        std::vector<DeerSpawning*> spawners = content->GetComponentsInChildren<DeerSpawning>(true);
        if (spawners.empty()) p(who, ": no animal spawners, so the level would be cleared at once");
        int expected = hunt_plan::AnimalCount(hunt_plan::Levels()[i]);
        // Compares the scene with the plan: herds of 3 and 4 must have given 7 spawners. An empty
        // level was reported just above, so it is left out here.
        if (!spawners.empty() && static_cast<int>(spawners.size()) != expected)
            p(who, ": ", spawners.size(), " spawners but the level plan has ", expected, " animals");
        int unkillable = 0;
        for (DeerSpawning* s : spawners) {
            if (!s->deerInstance) {
                p("spawner ", PathOf(s->gameObject()), ": no animal template");
                // Without a template there is nothing to add to the map or to count, so the
                // spawner's remaining checks are skipped.
                continue;
            }
            if (!s->animalSpawner) p("spawner ", PathOf(s->gameObject()), ": no parent for its clone (animalSpawner)");
            // emplace leaves an existing entry alone, so repeated templates cost nothing.
            animals.emplace(s->deerInstance.get(), s->deerInstance);
            // The lookup uses the template's own name, without the "(Clone)" its live copies
            // carry. A name the plan does not know is not counted.
            if (const hunt_plan::Species* sp = hunt_plan::FindSpecies(s->deerInstance->name); sp && sp->reaction == Reaction::Normal)
                ++unkillable;
        }
        // The same limit as in the plan check, counted here from the templates the spawners really
        // hold.
        if (unkillable > 1) p(who, ": ", unkillable, " animals no normal bullet can kill; the level cannot be cleared");
    }
    if (groups)
        for (Transform* child : groups->transform().children()) {
            GameObject& group = child->gameObject();
            if (!group.GetComponent<WaypointGroup>()) p("waypoint group ", PathOf(group), ": no WaypointGroup");
            // The animals take the first active group they find: only the level's own may be on.
            if (group.activeSelf()) p("waypoint group ", PathOf(group), ": it must start switched off");
        }
    // By now bulletDamage holds what the rigs' bullets do, so moving this loop above the CheckRig
    // calls would measure the animals against the plan's figure alone.
    for (const auto& [raw, t] : animals) CheckAnimal(p, sandbox, t, bulletDamage);

    CheckHud(p, manager, typer);
    return std::move(p.lines());
}

}  // namespace quarry
