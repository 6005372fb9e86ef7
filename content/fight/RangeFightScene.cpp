/*
 * Adds the fight to a finished range in dependency order: soldier templates and waves, then the
 * player's corpse and damage display, then the HUD, and last the referee and its panels. Most of
 * the work is wiring, as components get references to objects made earlier here. From then on the
 * spawners send the soldiers and RangeFight judges the result.
 */
#include "content/fight/RangeFightScene.h"

#include <string>
#include <vector>

#include "catalog/Scenes.h"
#include "content/art/ModelKit.h"
#include "content/art/SoldierModels.h"
#include "content/fight/FightPlan.h"
#include "content/fight/RangeFight.h"
#include "content/fight/SoldierWaves.h"
#include "content/range/RangeHud.h"
#include "content/range/RangePlayer.h"
#include "firearms/GenericShooter.h"
#include "hunt/SceneFadeInOut.h"
#include "infantry/Enemy.h"
#include "infantry/PlayerDeath.h"
#include "infantry/SelfDamage.h"
#include "infantry/playercontroller.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/WidgetBuilder.h"

namespace quarry::fight {
namespace {

using namespace fight_plan;

const Color kPanelColor{0.05f, 0.07f, 0.06f, 0.9f};
const Color kButtonColor{0.85f, 0.62f, 0.2f, 1.0f};
const Color kTextColor{0.97f, 0.95f, 0.9f, 1.0f};

const WidgetBuilder ui({{22, TextAnchor::MiddleCenter, kTextColor},
                        {kButtonColor, nullptr, {24, TextAnchor::MiddleCenter, Color(0.1f, 0.08f, 0.05f)}, "Label"}});

WidgetRect At(Vector2 anchor, Vector2 position, Vector2 size) { return WidgetRect::Anchored(anchor, position, size); }

/// A soldier template that makes for `waypoint` while it has not seen the player.
TemplateRef WithWaypoint(TemplateRef base, Ref<GameObject> waypoint) {
    // The base builder runs first because it adds the Enemy that receives the waypoint. Keeping
    // the base's name leaves the clones' names unchanged. Both captures are held by value, since
    // the template outlives this call.
    return MakeTemplate(base->name, [base, waypoint](GameObject& root) {
        base->build(root);
        if (Enemy* soldier = root.GetComponent<Enemy>()) soldier->sTargetPosition = waypoint;
    });
}

/// The body left where the player fell: a figure in the player's colours, and a camera that
/// looks down on it, since the player's own cameras go with the player.
TemplateRef PlayerCorpse(std::shared_ptr<ModelKit> kit) {
    // RangeFight looks the body up as "PlayerCorpse(Clone)", so a new name here needs the same
    // change in its corpseName.
    return MakeTemplate("PlayerCorpse", [kit](GameObject& root) {
        SoldierModels::Look look;
        look.uniform = Color(0.25f, 0.3f, 0.42f);
        look.gear = Color(0.16f, 0.18f, 0.24f);
        // Figure and camera hang side by side under the root, so moving or turning Body leaves the
        // view still.
        GameObject& body = CreateGameObject("Body", &root.transform());
        SoldierModels::Build(*kit, body.transform(), look);
        body.AddComponent<PlayerDeath>();
        GameObject& view = CreateGameObject("CorpseCamera", &root.transform());
        view.tag = "MainCamera";
        // From 3.2 m up, a 50 degree downward pitch meets the ground about 2.7 m ahead (3.2 / tan
        // 50). Starting 2.6 m behind, the view centres almost on the root.
        view.transform().SetLocalPosition({0, 3.2f, -2.6f});
        view.transform().SetLocalEulerAngles({50, 0, 0});
        Camera& camera = view.AddComponent<Camera>();
        camera.SetFieldOfView(60);
        camera.SetNearClipPlane(0.05f);
    });
}

// Plain pointers to objects in the canvas, kept just long enough to fill the referee's references.
struct EndPanel {
    GameObject* panel = nullptr;
    Text* status = nullptr;
};

// Both endings share this layout. The status label starts empty because RangeFight::end writes the
// tally into it just before showing the panel.
EndPanel MakeEndPanel(GameObject& canvas, const char* name, const char* title, RangeFight& fight) {
    EndPanel p;
    p.panel = &ui.AddPanel(canvas, name, At({0.5f, 0.5f}, {0, 0}, {520, 320}), kPanelColor);
    ui.AddLabel(*p.panel, "Title", At({0.5f, 1}, {0, -25}, {480, 50}), title, 40);
    p.status = &ui.AddLabel(*p.panel, "Status", At({0.5f, 1}, {0, -85}, {480, 40}), "", 20);
    // The calls are bound by name, so "Replay" and "Home" must match the operations that
    // RangeFight declares.
    ui.AddButton(*p.panel, "Replay", At({0.5f, 0.5f}, {0, -30}, {240, 56}), "REPLAY").onClick.AddCall(fight, "Replay");
    ui.AddButton(*p.panel, "Home", At({0.5f, 0.5f}, {0, -100}, {240, 56}), "HOME").onClick.AddCall(fight, "Home");
    return p;
}

}  // namespace

std::vector<Ref<GameObject>> BuildRangeFight(const std::shared_ptr<ModelKit>& kit, const RangePlayer& player,
                                             const RangeHud& hud) {
    // The soldiers and their waves.
    GameObject& waypoint = CreateGameObject("RiflemenWaypoint");
    waypoint.transform().SetPosition(kRiflemenWaypoint);
    SoldierKind riflemen = Rifleman();
    // Both overrides must come before SoldierTemplate, which copies the kind into its builder;
    // later changes to riflemen would not reach the soldiers.
    riflemen.chaseDistance = kRiflemanChase;
    riflemen.shootOnSightDist = 0;
    const TemplateRef rifleman = WithWaypoint(SoldierTemplate(kit, riflemen), waypoint);
    const TemplateRef sentry = SoldierTemplate(kit, Sentry());
    for (const FightWave& w : Waves()) {
        std::vector<TemplateRef> soldiers;
        // Each test excludes the opposite kind, so Mixed passes both and gives {rifleman, sentry},
        // while Riflemen and Sentries give one template each. The list is never empty.
        if (w.kinds != Kinds::Sentries) soldiers.push_back(rifleman);
        if (w.kinds != Kinds::Riflemen) soldiers.push_back(sentry);
        BuildWave(w.wave, soldiers);
    }

    // The player: one health shown on the display's bar, a corpse, more rounds.
    playercontroller& control = *player.controller;
    control.Deadplayer = PlayerCorpse(kit);
    SelfDamage& display = player.root->AddComponent<SelfDamage>();
    display.TextureDamage = TextureShapes::RadialGradient(64, Color(0.6f, 0, 0, 0), Color(0.7f, 0, 0, 0.8f), 0.3f);
    display.playerHit = SoundLibrary::Get("pain_2");
    // Replaces the reserve that the range gave the rifle, rather than adding to it.
    player.rifle->ammo = kFightReserve;

    // The HUD: the health bar over the health panel, soldiers left where the checklist was,
    // the fade above play and the end panels above it.
    GameObject& canvas = *hud.canvas;
    GameObject& barBack = ui.AddPanel(canvas, "HealthBar", At({0, 0}, {20, 96}, {220, 14}), Color(0.05f, 0.07f, 0.06f, 0.72f),
                                      Pointers::PassThrough);
    Image& fill = ui.AddImage(barBack, "Fill", WidgetRect::Stretched(), nullptr, Color(0.8f, 0.15f, 0.1f, 1));
    // A filled image can be cut off along its width without resizing its rectangle, which is how
    // the damage display can shorten the bar through healthFill.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    display.healthFill = fill;
    GameObject& count = ui.AddPanel(canvas, "Soldiers", At({0, 1}, {20, -20}, {240, 50}), Color(0.05f, 0.07f, 0.06f, 0.72f),
                                    Pointers::PassThrough);
    // Stays blank until the referee's first Update writes the count.
    Text& soldiersText = ui.AddLabel(count, "Count", WidgetRect::Stretched(), "", ui.text(28));

    // It stretches over the whole canvas, so it must let the pointer through. Creation order does
    // the layering: made after the end panels, it would cover them.
    GameObject& fade = ui.AddPanel(canvas, "Fade", WidgetRect::Stretched(), Color::clear(), Pointers::PassThrough);
    SceneFadeInOut& fader = fade.AddComponent<SceneFadeInOut>();
    display.fader = fader;

    GameObject& referee = CreateGameObject("Fight");
    // The referee has to exist before its panels, because their buttons are bound to it; the panel
    // references are therefore filled in afterwards.
    RangeFight& fight = referee.AddComponent<RangeFight>();
    fight.player = player.controller;
    fight.rifle = player.rifle;
    fight.soldiersText = soldiersText;
    // These build indices replace the defaults in RangeFight, so Replay and Home follow the scene
    // catalog.
    fight.fightScene = scenes::kRangeFight.buildIndex;
    fight.menuScene = scenes::kMenu.buildIndex;
    const EndPanel lost = MakeEndPanel(canvas, "RangeLost", "YOU WERE KILLED", fight);
    fight.lostPanel = *lost.panel;
    fight.lostStatus = *lost.status;
    const EndPanel cleared = MakeEndPanel(canvas, "RangeCleared", "RANGE CLEARED", fight);
    fight.clearedPanel = *cleared.panel;
    fight.clearedStatus = *cleared.status;
    // The panels are not hidden here; RangeFight::Start does that. The order is lost, then
    // cleared.
    return {*lost.panel, *cleared.panel};
}

}  // namespace quarry::fight
