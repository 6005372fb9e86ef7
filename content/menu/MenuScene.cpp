/*
 * Builds the main menu scene in code: cameras, light, sound, rifle models, and the panels, buttons
 * and messages over them. The entry function creates the logic components first, then the 3D part,
 * then the widgets, because each later step binds clicks to those components or stores its objects
 * in their fields. Buttons reach the menu mostly through operations bound by name, and through
 * small lambdas where a click only shows or hides something. Most lists handed to the menu and the
 * workshop are filled in rifle or level order, so position in a list serves as identity and the
 * order of building matters.
 */
#include "content/menu/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Campaign.h"
#include "content/art/ModelKit.h"
#include "content/hunt/HuntPlan.h"
#include "content/menu/MenuBackdrop.h"
#include "content/art/MenuPalette.h"
#include "content/art/RifleModels.h"
#include "content/settings/SettingsScreen.h"
#include "frontend/AdsManager.h"
#include "frontend/LevelIconController.h"
#include "frontend/Loadiing.h"
#include "frontend/MenuManager.h"
#include "frontend/PurchaseFadeOut.h"
#include "frontend/UnlockWeapons.h"
#include "frontend/WorkshopRifleView.h"
#include "frontend/flowObject.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/WidgetBuilder.h"

namespace quarry {
namespace {

// ---------------------------------------------------------------- look

using namespace menu_palette;
// The solid colour behind everything: the main camera clears to it, and the level selection and
// loading panels are filled with it.
constexpr Color kBackdrop{0.07f, 0.11f, 0.09f, 1.0f};
// The alpha below one lets a little of the scene show through panels; the bar and glow colours
// beneath are more transparent still, so what lies under them stays readable.
constexpr Color kPanel{0.1f, 0.14f, 0.12f, 0.94f};
constexpr Color kBar{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kGlow{1.0f, 0.85f, 0.2f, 0.35f};

// Anchors are fractions of the parent's rectangle, with 0 at the left or bottom edge and 1 at the
// right or top edge.
constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
constexpr Vector2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f};
constexpr Vector2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

/// Where an animated panel waits, above the screen.
constexpr float kPanelAway = 800.0f;
// Serves both as the clip's length and as the time of the curve's last key, so the movement ends
// exactly when the clip does.
constexpr float kSlideSeconds = 0.3f;

// ---------------------------------------------------------------- widget helpers

/// White captions on the warm main buttons.
const WidgetBuilder ui({{26, TextAnchor::MiddleCenter, Color::white()}, {kButton, nullptr, {26}, ""}});

// The position is an offset from the anchor. A widget hung from the top or right edge therefore
// takes a negative y or x to lie inside its parent, as the coin badges do with {-30, -30}.
WidgetRect At(Vector2 anchor, Vector2 position, Vector2 size) {
    return WidgetRect::Anchored(anchor, position, size);
}

/// A button face of `color` with captions of `fontSize`.
ButtonStyle Face(Color color, int fontSize = 26) {
    // Starts from the shared button style and changes only face and caption size, so anything else
    // set on the builder's style carries over to these buttons.
    return ui.button().Faced(color).CaptionSized(fontSize);
}

/// A small square marker beside a control (an indicator the menu shows and hides).
GameObject& Marker(const std::string& name, GameObject& parent, Vector2 position, bool shown) {
    // Pointers pass through the marker, so it cannot take a click meant for a control it overlaps.
    GameObject& go = ui.AddPanel(parent, name, At(kCentre, position, {28, 28}), kMarker, Pointers::PassThrough);
    go.SetActive(shown);
    return go;
}

// The listener runs long after the build function has returned, so fn must capture handles or
// values. A captured reference to a local or to the MenuBuild would dangle by the time of the
// click.
void OnClick(Button& button, std::function<void()> fn) { button.onClick.AddListener(std::move(fn)); }

/// Binds a menu operation that takes a scene object.
void OnClick(Button& button, MenuManager& menu, void (MenuManager::*op)(GameObject&), GameObject& target) {
    // Both objects are held by Ref and tested at the moment of the click, so the click does
    // nothing once either handle tests false. The operation itself is a plain member pointer and
    // is copied into the lambda.
    OnClick(button, [m = Ref<MenuManager>(menu), t = Ref<GameObject>(target), op] {
        if (m && t) (m.get()->*op)(*t);
    });
}

// An empty handle is ignored, so callers can pass menu fields without testing them first.
void SetShown(const Ref<GameObject>& target, bool shown) {
    if (GameObject* go = target.get()) go->SetActive(shown);
}

// ---------------------------------------------------------------- sliding panels

std::shared_ptr<const AnimationClip> SlideClip(const char* name, float from, float to) {
    // ClampForever holds the last value after the clip ends. The panel thus stays at its target
    // height instead of starting over or falling back.
    auto clip = std::make_shared<AnimationClip>(name, kSlideSeconds, WrapMode::ClampForever);
    // The curve drives only y, and the setter leaves x alone, so a panel keeps its horizontal
    // place while it slides. The easing runs from `from` at time 0 to `to` at 0.3 seconds.
    clip->SetFloatCurve("", "anchoredPosition.y",
                        [](GameObject& go, float y) { RectTransform::Of(go).anchoredPosition.y = y; },
                        AnimationCurve::EaseInOut(0, from, kSlideSeconds, to));
    return clip;
}

/// Slides a panel in while "PauseMenuOff" is false and away while it is true.
std::shared_ptr<const AnimatorController> SlidingPanelController() {
    // Built on the first call and shared by every sliding panel. The controller is held as const,
    // since a change for one panel would change the others as well.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("SlidingPanel");
        // The default of 1 makes the flag true, so a newly shown panel waits out of sight until
        // something clears the flag. With a default of false it would slide in by itself as soon
        // as its animator ran.
        c->AddParameter("PauseMenuOff", AnimatorParameterType::Bool, 1);
        // This state has no clip, so nothing moves the panel while it waits. It stays at the
        // height SlidingPanel gave it, which has to match the height where SlideIn begins.
        c->AddState("Away");
        c->AddState("SlideIn", SlideClip("SlideIn", kPanelAway, 0));
        c->AddState("SlideOut", SlideClip("SlideOut", 0, kPanelAway));
        // No transition leads back to Away. After the first showing the panel only alternates
        // between SlideIn and SlideOut, and the held end of SlideOut is the same height of 800.
        // The zero durations switch states without blending the two clips.
        c->AddTransition("Away", "SlideIn", {{AnimatorConditionMode::IfNot, "PauseMenuOff"}}, 0);
        c->AddTransition("SlideIn", "SlideOut", {{AnimatorConditionMode::If, "PauseMenuOff"}}, 0);
        c->AddTransition("SlideOut", "SlideIn", {{AnimatorConditionMode::IfNot, "PauseMenuOff"}}, 0);
        return c;
    }();
    return controller;
}

// The caller gets the panel inactive and 800 units above the centre. Showing one takes two things:
// activating the object and clearing "PauseMenuOff" on its animator.
GameObject& SlidingPanel(const std::string& name, GameObject& parent, Vector2 size) {
    GameObject& panel = ui.AddPanel(parent, name, At(kCentre, {0, kPanelAway}, size), kPanel);
    Animator& animator = panel.AddComponent<Animator>();
    animator.controller = SlidingPanelController();
    // Unscaled time keeps the panel sliding even when the game's time scale is zero.
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    panel.SetActive(false);
    return panel;
}

// ---------------------------------------------------------------- rifle models

/// The card of rifle `rifle` (1 to 4): its name and what it does in the field.
std::string RifleSpecs(const hunt_plan::Rifle& r) {
    // The smallest field of view is the strongest zoom, hence min_element. Without zoom steps the
    // resting field stands in for it, which gives a ratio of 1.
    const float widest = r.zoomSteps.empty() ? r.restingFov : *std::min_element(r.zoomSteps.begin(), r.zoomSteps.end());
    char text[160];
    // The zoom figure is the resting field divided by the narrowest one, rounded. A resting field
    // of 60 with steps of 30, 15 and 7.5 reads as "8x, 3 steps". The divisor is held at 1 or more,
    // so a zero or tiny step cannot blow up the ratio. snprintf cuts off text that would not fit
    // the buffer.
    std::snprintf(text, sizeof text, "Zoom up to %.0fx, %d steps\nClip %d rounds\nBolt %.1f s\nReload %.1f s\nRecoil %.0f",
                  std::round(r.restingFov / std::max(widest, 1.0f)), static_cast<int>(r.zoomSteps.size()), r.clipSize,
                  r.boltSeconds, r.reloadSeconds, r.kick);
    return text;
}

// The models are built with flowObject's count of variants, so a mismatch would leave the workshop
// switching parts that were not built, or missing some that were. The check turns that into a
// build error.
static_assert(RifleModels::kVariants == flowObject::kVariants, "the workshop switches every variant the model has");

// Plain pointers for passing on within the build. Anything that has to last beyond it is stored as
// a handle in the menu, the workshop logic or the view.
struct MenuRifleModel {
    GameObject* root = nullptr;
    RifleModels::Parts parts;
};

/// The hunt's rifle model lying along +x with the muzzle at the right, sized for the
/// weapon camera, with `variants` scope and muzzle variants.
MenuRifleModel MenuRifle(ModelKit& kit, const std::string& name, Transform& parent, int rifle, int variants,
                         const std::shared_ptr<Material>& paint) {
    // The root carries the placement, turn and scale, and the model is built beneath it. Showing
    // or hiding a rifle is therefore a matter of switching this one object.
    GameObject& root = CreateGameObject(name, &parent);
    root.transform().SetLocalPosition({-0.06f, 0.03f, 0});
    root.transform().SetLocalEulerAngles({0, 90, 0});
    root.transform().SetLocalScale(Vector3::one() * 1.2f);
    // Rifles are numbered from 1 but the table starts at 0, so rifle 1 reads entry 0. A rifle of 0
    // would wrap to a huge index after the cast, so callers must keep to 1 and up.
    const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(rifle - 1)];
    return {&root, RifleModels::Build(kit, root.transform(), rifle, look, variants, paint)};
}

// ---------------------------------------------------------------- the scene

struct Scene3D {
    // What the later builders need from the 3D part. The workshop's models are absent here because
    // Build3D hands them straight to flowObject and the rifle view.
    GameObject* gunsParents = nullptr;
    std::vector<GameObject*> storeRifles;
    GameObject* weaponsCamera = nullptr;
    std::array<GameObject*, 4> stations{};
};

// Besides returning the store's objects, this fills the material and part lists of `flow` and the
// model list of `workshopView`. It is meant to run once per scene, since a second run would append
// every rifle again and upset the indices.
Scene3D Build3D(flowObject& flow, WorkshopRifleView& workshopView) {
    Scene3D s;
    GameObject& mainCamera = CreateGameObject("Main Camera");
    mainCamera.tag = "MainCamera";
    Camera& main = mainCamera.AddComponent<Camera>();
    main.clearFlags = CameraClearFlags::SolidColor;
    main.backgroundColor = kBackdrop;
    mainCamera.AddComponent<AudioListener>();
    mainCamera.transform().SetPosition({0, 1.5f, -8});

    // The click every menu operation plays is this light's audio source.
    GameObject& light = CreateGameObject("Directional Light");
    Light& sun = light.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.intensity = 1.1f;
    light.transform().SetEulerAngles({50, -30, 0});
    AudioSource& click = light.AddComponent<AudioSource>();
    click.clip = SoundLibrary::Get("menu_click");
    // The click sounds only when an operation asks for it. The music source below does the
    // opposite and starts with the scene.
    click.playOnAwake = false;

    GameObject& music = CreateGameObject("Music");
    AudioSource& loop = music.AddComponent<AudioSource>();
    loop.clip = SoundLibrary::Get("music");
    loop.loop = true;
    loop.playOnAwake = true;
    // Puts the loop in the music group, apart from the click, which keeps its default group.
    loop.group = SoundGroup::Music;

    // Workshop stations: default, body, muzzle, scope (the camera keeps looking along +z).
    static constexpr Vector3 kStations[] = {{0.35f, 0.1f, -2.2f}, {-0.1f, 0.05f, -1.4f}, {0.8f, 0.05f, -0.9f},
                                            {0.05f, 0.17f, -0.85f}};
    for (int i = 0; i < 4; ++i) {
        // The objects are named CamPos1 to CamPos4, while the array counts from 0: stations[0] is
        // CamPos1. The entry function hands them to campos1 to campos4 in the same order.
        GameObject& station = CreateGameObject("CamPos" + std::to_string(i + 1));
        station.transform().SetPosition(kStations[i]);
        s.stations[i] = &station;
    }
    // A second camera films the rifles alone at close range. It starts at the first station, with
    // a narrower, explicitly set field of view and its own background colour.
    GameObject& weaponsCamera = CreateGameObject("WeaponsCamera");
    Camera& filming = weaponsCamera.AddComponent<Camera>();
    filming.depth = 1;
    filming.SetFieldOfView(40);
    filming.clearFlags = CameraClearFlags::SolidColor;
    filming.backgroundColor = {0.16f, 0.2f, 0.18f, 1};
    weaponsCamera.transform().SetPosition(kStations[0]);
    s.weaponsCamera = &weaponsCamera;

    // The store's rifles as the hunt carries them, one shown at a time.
    auto kit = std::make_shared<ModelKit>();
    GameObject& gunsParents = CreateGameObject("GunsParents");
    s.gunsParents = &gunsParents;
    // Each store rifle gets a single scope and muzzle variant and the first of its paints. All
    // start hidden, and their order in storeRifles is the rifle order that the cards follow.
    for (int r = 1; r <= kRifleCount; ++r) {
        const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(r - 1)];
        MenuRifleModel model = MenuRifle(*kit, "Rifle" + std::to_string(r), gunsParents.transform(), r, 1,
                                         RifleModels::Paints(*kit, r, look)[0]);
        model.root->SetActive(false);
        s.storeRifles.push_back(model.root);
    }

    // The workshop's rifles: the same models with every scope, muzzle and paint it sells.
    GameObject& workshop = CreateGameObject("WorkshopRifles");
    // One paint list per rifle, addressed as lists[r - 1]. A fifth rifle would need both a fifth
    // list in flowObject and an entry here, or the loop would read past the end.
    std::vector<std::shared_ptr<Material>>* lists[] = {&flow.gunsmat, &flow.gunsmat1, &flow.gunsmat2, &flow.gunsmat3};
    for (int r = 1; r <= kRifleCount; ++r) {
        const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(r - 1)];
        // The paints must be in the list before the model is built, because the model takes
        // front() as its starting paint. Every rifle therefore needs at least one paint.
        for (const auto& paint : RifleModels::Paints(*kit, r, look)) lists[r - 1]->push_back(paint);
        MenuRifleModel model = MenuRifle(*kit, "WorkshopRifle" + std::to_string(r), workshop.transform(), r,
                                         flowObject::kVariants, lists[r - 1]->front());
        model.root->SetActive(false);
        // These four lists grow together, one entry per rifle, so index r - 1 means the same rifle
        // in each of them. Skipping one push would shift all the later rifles in that list.
        flow.gun.emplace_back(*model.parts.scopes);
        flow.gunmuzzle.emplace_back(*model.parts.muzzles);
        flow.meshrenderer.emplace_back(*model.parts.body);
        workshopView.models.emplace_back(*model.root);
    }
    return s;
}

// Shared by the panel builders and alive only while BuildMenuScene runs. Lambdas for clicks copy
// the handle `m` instead of capturing this struct or its references.
struct MenuBuild {
    MenuManager& menu;
    flowObject& flow;
    const MenuContent& content;
    Ref<MenuManager> m;
};

void BuildMainMenu(MenuBuild& b, GameObject& canvas, const Scene3D& s) {
    MenuManager& menu = b.menu;
    // The landscape is painted once at 640 by 360 and stretched over the canvas; a larger painting
    // would cost more work at startup. The image catches pointers, so clicks on empty areas stop
    // here.
    GameObject& panel = ui.AddImage(canvas, "MainMenuPanel", WidgetRect::Stretched(),
                                    std::make_shared<Sprite>(MenuBackdrop(640, 360)), Color::white(), Pointers::Catch)
                            .gameObject();
    menu.mainMenuPanel = panel;
    ui.AddLabel(panel, "Title", At(kTop, {0, -60}, {900, 120}), "QUARRY", 80);
    ui.AddLabel(panel, "Subtitle", At(kTop, {0, -170}, {900, 50}), "Big game hunting", 30);
    GameObject& badge =
        ui.AddPanel(panel, "CoinsBadge", At(kTopRight, {-30, -30}, {240, 60}), kBar, Pointers::PassThrough);
    menu.coins = ui.AddLabel(badge, "Coins", WidgetRect::Stretched(), "0", 30);

    Button& play = ui.AddButton(panel, "PlayButton", At(kCentre, {0, 40}, {340, 84}), "PLAY", Face(kButton, 36));
    play.onClick.AddCall(menu, "Play");
    // The weapon panel opens with its camera on (Play itself leaves the camera alone).
    OnClick(play, menu, &MenuManager::ActivateMenu, *s.weaponsCamera);
    ui.AddButton(panel, "SettingsButton", At(kCentre, {0, -64}, {340, 70}), "SETTINGS")
        .onClick.AddCall(menu, "Settings");
    ui.AddButton(panel, "MoreGamesButton", At(kCentre, {0, -150}, {340, 70}), "MORE GAMES")
        .onClick.AddCall(menu, "MoreGamesPanal");
    ui.AddButton(panel, "RateUsButton", At(kBottomLeft, {40, 40}, {220, 64}), "RATE US", Face(kQuiet))
        .onClick.AddCall(menu, "RateUs");
    ui.AddButton(panel, "MilitaryGamesButton", At(kBottomLeft, {280, 40}, {300, 64}), "MILITARY GAMES", Face(kQuiet))
        .onClick.AddCall(menu, "militaryAdd");
    ui.AddButton(panel, "QuitButton", At(kBottomRight, {-40, 40}, {200, 64}), "QUIT", Face(kQuiet))
        .onClick.AddCall(menu, "Quit");
}

/// Music buttons and quality toggles with their indicators, for the settings panel or
/// the weapon panel's settings.
void MusicAndQuality(MenuBuild& b, GameObject& panel, bool weaponPanel) {
    // The same controls are built twice in one scene. The prefix keeps the names of the two sets
    // apart.
    const std::string prefix = weaponPanel ? "Weapon" : "";
    MenuManager& menu = b.menu;
    ui.AddLabel(panel, prefix + "MusicLabel", At(kCentre, {-200, 110}, {200, 50}), "Music", 30);
    // The argument is 0 for on and 1 for off, the reverse of a usual boolean.
    ui.AddButton(panel, weaponPanel ? "WeaponMusicOn" : "MusicOnButton", At(kCentre, {0, 110}, {140, 56}), "ON")
        .onClick.AddCall(menu, "MusicToggle", 0);
    ui.AddButton(panel, weaponPanel ? "WeaponMusicOff" : "MusicOffButton", At(kCentre, {170, 110}, {140, 56}), "OFF")
        .onClick.AddCall(menu, "MusicToggle", 1);
    // Music is on until the store says otherwise; the menu start sets the main panel's pair.
    GameObject& on = Marker(weaponPanel ? "NewMusicOn" : "MusicOnMark", panel, {-90, 110}, true);
    GameObject& off = Marker(weaponPanel ? "NewMusicOff" : "MusicOffMark", panel, {260, 110}, false);

    ui.AddLabel(panel, prefix + "QualityLabel", At(kCentre, {-200, 10}, {200, 50}), "Quality", 30);
    GameObject& group = ui.AddNode(panel, prefix + "QualityGroup", At(kCentre, {0, 10}, {10, 10}));
    ToggleGroup& exclusive = group.AddComponent<ToggleGroup>();
    // All three toggles start switched off and the group has to accept that state; without this a
    // group normally insists on one member being on.
    exclusive.allowSwitchOff = true;
    static constexpr const char* kNames[] = {"Low", "Mid", "High"};
    static constexpr const char* kOps[] = {"ToggleLowGraphics", "ToggleMidGraphics", "ToggleHighGraphics"};
    std::array<GameObject*, 3> markers{};
    // The toggles stand 130 units apart at x = -40, 90 and 220. Operation, caption and marker are
    // all picked by the same index, so the name tables must keep the order low, medium, high.
    for (int i = 0; i < 3; ++i) {
        const std::string name = prefix + "Quality" + kNames[i];
        Toggle& toggle = ui.AddToggle(panel, name, At(kCentre, {-40.0f + 130.0f * i, 10}, {120, 56}), kQuiet);
        GameObject& go = toggle.gameObject();
        // Set without notifying and before the operation is bound, so building the menu cannot
        // trigger a change of quality.
        toggle.SetIsOnWithoutNotify(false);
        toggle.SetGroup(&exclusive);
        toggle.onValueChanged.AddDynamicCall(menu, kOps[i]);
        static constexpr const char* kCaptions[] = {"LOW", "MEDIUM", "HIGH"};
        ui.AddLabel(go, name + "Caption", WidgetRect::Stretched(), kCaptions[i], 22);
        // The indicator of a quality sits under its toggle, hidden until the menu shows it.
        static constexpr const char* kMarkers[] = {"LowGra", "MedGra", "HighGra"};
        markers[i] = &Marker((weaponPanel ? "New" : "") + std::string(kMarkers[i]), panel,
                             {-40.0f + 130.0f * i, -36}, false);
    }
    // The menu has separate fields for the two sets of markers. Assigning the wrong set would
    // light indicators on a panel the player is not looking at.
    if (weaponPanel) {
        menu.newmusicOn = on;
        menu.newmusicOff = off;
        menu.newlowgra = *markers[0];
        menu.newmedgra = *markers[1];
        menu.newhighgra = *markers[2];
    } else {
        menu.musicOn = on;
        menu.musicOff = off;
        menu.lowgra = *markers[0];
        menu.medgra = *markers[1];
        menu.highgra = *markers[2];
    }
}

void BuildSettings(MenuBuild& b, GameObject& canvas) {
    GameObject& panel = SlidingPanel("SettingsPanel", canvas, {760, 420});
    b.menu.settingsPanel = panel;
    ui.AddLabel(panel, "SettingsTitle", At(kTop, {0, -20}, {600, 60}), "SETTINGS", 40);
    MusicAndQuality(b, panel, false);
    // Look, keys, display and volumes have a screen of their own over the menu.
    SettingsScreen& screen = BuildSettingsScreen();
    OnClick(
        ui.AddButton(panel, "MoreSettingsButton", At(kCentre, {0, -76}, {340, 46}), "MORE SETTINGS", Face(kButton, 24)),
        [s = Ref<SettingsScreen>(screen)] {
            if (s) s->Open();
        });
    ui.AddButton(panel, "CloseSettingsButton", At(kBottom, {0, 24}, {220, 60}), "CLOSE")
        .onClick.AddCall(b.menu, "CloseSettings");
}

// Builds one full-size card per rifle with its data, select, upgrade and buy buttons, then links
// neighbouring cards. Cards start hidden, and `gunsspecs` receives them in rifle order.
void BuildCards(MenuBuild& b, GameObject& weapons, const Scene3D& s) {
    MenuManager& menu = b.menu;
    std::array<GameObject*, kRifleCount> cards{};
    for (int r = 1; r <= kRifleCount; ++r) {
        // The card's name is the rifle's number: the paging and the unlock key read it.
        GameObject& card = ui.AddNode(weapons, std::to_string(r), WidgetRect::Stretched());
        card.SetActive(false);
        cards[r - 1] = &card;
        menu.gunsspecs.emplace_back(card);
        GameObject& info =
            ui.AddPanel(card, Concat("Info", r), At({1, 0.5f}, {-30, 50}, {380, 400}), kPanel, Pointers::PassThrough);
        const hunt_plan::Rifle& rifle = hunt_plan::Rifles()[static_cast<std::size_t>(r - 1)];
        ui.AddLabel(info, Concat("Title", r), At(kTop, {0, -16}, {340, 50}), std::string(rifle.name), 32);
        ui.AddLabel(info, Concat("Specs", r), At(kTop, {0, -80}, {320, 280}), RifleSpecs(rifle),
                    ui.text(24).Aligned(TextAnchor::UpperLeft));

        Button& select = ui.AddButton(card, Concat("Select", r), At(kBottomRight, {-30, 40}, {190, 70}), "SELECT");
        select.onClick.AddCall(menu, "SelectWeapon", r);
        Button& upgrade =
            ui.AddButton(card, Concat("Upgrade", r), At(kBottomRight, {-30, 130}, {190, 60}), "UPGRADE", Face(kQuiet));
        // One click runs three operations, added in this order. Keep the order when adding
        // another, since they act on the same menu.
        upgrade.onClick.AddCall(menu, "updatebutoninweponpajnel");
        upgrade.onClick.AddCall(menu, "upgateweponbut");
        upgrade.onClick.AddCall(menu, "SoundFunc");
        if (r >= 2) {
            // Rifles 2 to 4 are chosen once bought: their select button starts locked.
            select.interactable = false;
            // Rifle 1 has no entry here or in GunPrices, so both lists run one behind the cards:
            // rifle 2 is at index 0 and rifle 4 at index 2. The prices in the content are read
            // with the same offset.
            menu.NextButtons.emplace_back(select);
            Button& buyButton =
                ui.AddButton(card, Concat("Buy", r), At(kBottomRight, {-240, 40}, {200, 70}), "", Face(kGold));
            GameObject& buy = buyButton.gameObject();
            // The price is the buy button's only text.
            Text& price = ui.AddLabel(buy, Concat("Price", r), WidgetRect::Stretched(),
                                      std::to_string(b.content.riflePrices[r - 2]), 30);
            menu.GunPrices.emplace_back(price.gameObject());
            // The buy button's object carries the link to its select button and is itself the
            // argument of BuyWeapon. Whatever handles the purchase can thus reach the price label
            // and the button to unlock from that one object.
            buy.AddComponent<UnlockWeapons>().select = select.gameObject();
            OnClick(buyButton, menu, &MenuManager::BuyWeapon, buy);
        }
    }
    // A second pass is needed because a paging button refers to a neighbouring card, and the next
    // card does not exist yet while the first pass is building the current one.
    for (int r = 1; r <= kRifleCount; ++r) {
        GameObject& card = *cards[r - 1];
        if (r >= 2) {
            Button& prev =
                ui.AddButton(card, Concat("Prev", r), At(kBottomLeft, {30, 40}, {100, 70}), "<", Face(kQuiet, 36));
            OnClick(prev, menu, &MenuManager::thisWeapon, card);
            // `cards` counts from 0, so the card before rifle r is cards[r - 2] and the one after
            // is cards[r]. For rifle 2 that is cards[0], rifle 1, and cards[2], rifle 3. The first
            // card gets no "<".
            OnClick(prev, menu, &MenuManager::PrevWeapon, *cards[r - 2]);
        }
        // The last rifle has no next card, and cards[r] would lie past the end for it. This limit
        // is written as a number and must follow kRifleCount if that changes.
        if (r <= 3) {
            Button& next =
                ui.AddButton(card, Concat("Next", r), At(kBottomLeft, {150, 40}, {100, 70}), ">", Face(kQuiet, 36));
            OnClick(next, menu, &MenuManager::thisWeapon, card);
            OnClick(next, menu, &MenuManager::NextWeapon, *cards[r]);
        }
    }
    // Same order as `gunsspecs`, so a card and its model share an index.
    for (GameObject* rifle : s.storeRifles) menu.guns.emplace_back(*rifle);
}

void BuildWorkshop(MenuBuild& b, GameObject& weapons) {
    MenuManager& menu = b.menu;
    flowObject& flow = b.flow;
    // The backdrop covers the store's top bar while the workshop is open.
    GameObject& back = ui.AddPanel(weapons, "UpdatePanelBack", At(kTop, {0, 0}, {1280, 90}), {0.05f, 0.07f, 0.06f, 1});
    ui.AddLabel(back, "WorkshopTitle", At(kCentre, {0, 0}, {400, 60}), "WORKSHOP", 34);
    back.SetActive(false);
    menu.updatepanelback = back;

    GameObject& panel = ui.AddNode(weapons, "UpdatePanel", WidgetRect::Stretched());
    panel.SetActive(false);
    menu.updatepanel = panel;
    Button& leave = ui.AddButton(panel, "UpgradeBack", At(kTopLeft, {20, -15}, {160, 60}), "BACK", Face(kQuiet));
    leave.onClick.AddCall(menu, "backbuttfromupgratde");
    leave.onClick.AddCall(menu, "SoundFunc");
    // Leaving takes away the panel and the backdrop before the weapon panel is activated again.
    // The handles are copied because the locals are gone when the button is pressed.
    OnClick(leave, [m = b.m, panelRef = Ref<GameObject>(panel), backRef = Ref<GameObject>(back),
                    weaponsRef = Ref<GameObject>(weapons)] {
        SetShown(panelRef, false);
        SetShown(backRef, false);
        if (m && weaponsRef) m->ActivateMenu(*weaponsRef);
    });
    GameObject& coinBadge =
        ui.AddPanel(panel, "WorkshopCoins", At(kTopRight, {-30, -15}, {240, 60}), kBar, Pointers::PassThrough);
    menu.newtext = ui.AddLabel(coinBadge, "NewText", WidgetRect::Stretched(), "0", 30);

    struct Tab {
        const char* name;
        const char* caption;
        const char* menuOp;
        const char* flowTab;   // flowObject's tab choice (empty: none)
        const char* flowView;  // flowObject's view
        float y;
    };
    // The row order fixes where each glow lands in insidebuttonimagwa: muzzle 0, paint 1, scope 2,
    // thermal 3. Rows may change their y freely, but moving a row changes those indices.
    static constexpr Tab kTabs[] = {
        {"MuzzleTab", "MUZZLE", "muzzleupdate", "muzzlebool", "setboolsilencer", 150},
        {"BodyTab", "PAINT", "bodyupdate", "bodybool", "setboolbody", 60},
        {"ScopeTab", "SCOPE", "scopeupdate", "scopebool", "setboolscope", -30},
        {"InfraredTab", "THERMAL", "infaredupdate", "", "setboolinfared", -120},
    };
    for (const Tab& t : kTabs) {
        Button& tab = ui.AddButton(panel, t.name, At(kLeft, {20, t.y}, {200, 70}), "", Face(kQuiet));
        GameObject& go = tab.gameObject();
        // The highlight lies under the caption.
        GameObject& glow =
            ui.AddPanel(go, std::string(t.name) + "Glow", WidgetRect::Stretched(), kGlow, Pointers::PassThrough);
        glow.SetActive(false);
        menu.insidebuttonimagwa.emplace_back(glow);
        ui.AddLabel(go, std::string(t.name) + "Caption", WidgetRect::Stretched(), t.caption, 26);
        tab.onClick.AddCall(menu, t.menuOp);
        if (*t.flowTab) tab.onClick.AddCall(flow, t.flowTab);
        // The thermal view is bound without an argument, the other three with true. The name is
        // wrapped in std::string so that the text is compared, not the addresses of two literals.
        if (std::string(t.flowView) == "setboolinfared")
            tab.onClick.AddCall(flow, t.flowView);
        else
            tab.onClick.AddCall(flow, t.flowView, true);
        tab.onClick.AddCall(menu, "SoundFunc");
    }

    struct Offer {
        const char* name;
        std::string caption;
        const char* op;
    };
    // The buy buttons go into gunonebuybtn in this order: scope 0, muzzle 1, paint 2, thermal 3.
    // This differs from the order of the tabs, so an index from one list does not fit the other.
    const Offer offers[] = {
        {"BuyScope", Concat("SCOPE  ", flowObject::kScopePrice), "buyscope"},
        {"BuyMuzzle", Concat("MUZZLE  ", flowObject::kMuzzlePrice), "buymuzzle"},
        {"BuyBody", Concat("PAINT  ", flowObject::kBodyPrice), "buybody"},
        {"BuyInfrared", "THERMAL", ""},
    };
    for (const Offer& o : offers) {
        // All the offers lie on the same spot and start hidden, so at most one should be shown at
        // a time.
        Button& buy = ui.AddButton(panel, o.name, At(kBottom, {0, 40}, {320, 70}), o.caption, Face(kGold));
        if (*o.op) buy.onClick.AddCall(flow, o.op);
        buy.onClick.AddCall(menu, "SoundFunc");
        buy.gameObject().SetActive(false);
        flow.gunonebuybtn.emplace_back(buy.gameObject());
    }
}

void BuildWeaponPanel(MenuBuild& b, GameObject& canvas, const Scene3D& s) {
    MenuManager& menu = b.menu;
    // No backdrop: the weapon camera's rifle shows through.
    GameObject& weapons = ui.AddNode(canvas, "WeaponsPanel", WidgetRect::Stretched());
    weapons.SetActive(false);
    menu.weaponsPanel = weapons;

    GameObject& bar = ui.AddPanel(weapons, "WeaponTopBar", At(kTop, {0, 0}, {1280, 90}), kBar);
    GameObject& badge = ui.AddPanel(bar, "Coins1Badge", At(kCentre, {0, 0}, {240, 60}), kBar, Pointers::PassThrough);
    menu.coins1 = ui.AddLabel(badge, "Coins1", WidgetRect::Stretched(), "0", 30);

    Button& back = ui.AddButton(bar, "WeaponBack", At(kLeft, {20, 0}, {160, 60}), "BACK", Face(kQuiet));
    back.onClick.AddCall(menu, "GunSelectionBack_AD");
    back.onClick.AddCall(menu, "AdCall");
    back.onClick.AddCall(menu, "SoundFunc");
    // The panels are read from the menu when the button is pressed, not when it is built. The
    // weapon camera goes off together with the panel, since that camera belongs to this view and
    // would otherwise keep filming behind the main menu.
    OnClick(back, [m = b.m] {
        if (!m) return;
        SetShown(m->weaponsPanel, false);
        SetShown(m->weaponsCamera, false);
        SetShown(m->mainMenuPanel, true);
    });

    BuildCards(b, weapons, s);

    // Unlike the main settings panel this one does not slide. It sits at its final place, and two
    // lambdas switch it on and off; the menu holds no handle to the panel itself, only to the
    // markers inside.
    GameObject& settings = ui.AddPanel(weapons, "WeaponSettingsPanel", At(kCentre, {0, -20}, {760, 420}), kPanel);
    settings.SetActive(false);
    ui.AddLabel(settings, "WeaponSettingsTitle", At(kTop, {0, -20}, {600, 60}), "SETTINGS", 40);
    MusicAndQuality(b, settings, true);
    Button& closeSettings = ui.AddButton(settings, "CloseWeaponSettings", At(kBottom, {0, 24}, {220, 60}), "CLOSE");
    closeSettings.onClick.AddCall(menu, "SoundFunc");
    OnClick(closeSettings, [panel = Ref<GameObject>(settings)] { SetShown(panel, false); });

    Button& openSettings =
        ui.AddButton(bar, "WeaponSettingsButton", At({1, 0.5f}, {-20, 0}, {180, 60}), "SETTINGS", Face(kQuiet));
    openSettings.onClick.AddCall(menu, "settingbutoninweponpajnel");
    openSettings.onClick.AddCall(menu, "SoundFunc");
    OnClick(openSettings, [panel = Ref<GameObject>(settings)] { SetShown(panel, true); });
    ui.AddButton(bar, "BonusButton", At({1, 0.5f}, {-220, 0}, {160, 60}), "BONUS", Face(kQuiet))
        .onClick.AddCall(menu, "BonusButton");

    GameObject& store = ui.AddPanel(weapons, "StorePanel", At(kCentre, {0, -20}, {700, 400}), kPanel);
    store.SetActive(false);
    menu.storepanel = store;
    ui.AddLabel(store, "StoreTitle", At(kTop, {0, -20}, {600, 60}), "STORE", 40);
    ui.AddLabel(store, "StoreText", At(kCentre, {0, 20}, {600, 160}),
                "Coins are earned in the field:\n500 for every level cleared.", 26);
    Button& storeBack = ui.AddButton(store, "StoreBack", At(kBottom, {0, 24}, {220, 60}), "BACK");
    // The same pattern as leaving the workshop: hide the overlay first, then activate the weapon
    // panel beneath it.
    OnClick(storeBack, [m = b.m, storeRef = Ref<GameObject>(store), weaponsRef = Ref<GameObject>(weapons)] {
        SetShown(storeRef, false);
        if (m && weaponsRef) m->ActivateMenu(*weaponsRef);
    });
    ui.AddButton(bar, "StoreButton", At({1, 0.5f}, {-400, 0}, {160, 60}), "STORE", Face(kQuiet))
        .onClick.AddCall(menu, "storebutoninweponpajnel");

    // Comes last because later children draw over earlier ones. The workshop's backdrop has the
    // same place and size as the top bar and must cover it.
    BuildWorkshop(b, weapons);
}

void BuildLevelSelection(MenuBuild& b, GameObject& canvas) {
    MenuManager& menu = b.menu;
    GameObject& panel = ui.AddPanel(canvas, "LevelSelectionPanel", WidgetRect::Stretched(), kBackdrop);
    panel.SetActive(false);
    menu.levelSelectionPanel = panel;
    ui.AddLabel(panel, "LevelTitle", At(kTop, {0, -40}, {800, 70}), "SELECT LEVEL", 44);
    GameObject& badge =
        ui.AddPanel(panel, "LevelCoins", At(kTopRight, {-30, -30}, {240, 60}), kBar, Pointers::PassThrough);
    menu.textiiii = ui.AddLabel(badge, "LevelCoinsText", WidgetRect::Stretched(), "0", 30);

    for (int n = 1; n <= kLevelCount; ++n) {
        const int i = n - 1;
        // Six levels to a row, with the column from the remainder and the row from the integer
        // division. Level 1 lands at (-450, 90), level 6 at (450, 90) and level 7 starts the
        // second row at (-450, -100). Steps of 180 and 190 leave gaps of 30 and 40 between buttons
        // of 150.
        Vector2 at{-450.0f + 180.0f * static_cast<float>(i % 6), 90.0f - 190.0f * static_cast<float>(i / 6)};
        Button& level = ui.AddButton(panel, Concat("Level", n), At(kCentre, at, {150, 150}), "", Face(kQuiet));
        GameObject& go = level.gameObject();
        // Locked until UnlockLevels says otherwise.
        level.interactable = false;
        level.onClick.AddCall(menu, "PlayLevel", n);
        // Buttons, number labels and glows are pushed once per level, so level n is at index n - 1
        // in all three lists. PlayLevel, by contrast, receives n itself.
        menu.levelsbut.emplace_back(level);
        Text& number = ui.AddLabel(go, Concat("LevelText", n), WidgetRect::Stretched(), std::to_string(n), 48);
        number.gameObject().SetActive(false);
        menu.levelstext.emplace_back(number);
        GameObject& glow = ui.AddPanel(go, Concat("Glow", n), WidgetRect::Stretched(), kGlow, Pointers::PassThrough);
        glow.SetActive(false);
        menu.glowslevs.emplace_back(glow);
    }
    Button& hunt = ui.AddButton(panel, "GoHunt", At(kBottomRight, {-40, 40}, {260, 80}), "HUNT!", Face(kButton, 36));
    // Starts locked; the handle stored in `gohunt` is how the menu can release it later.
    hunt.interactable = false;
    hunt.onClick.AddCall(menu, "loadscenlevel");
    menu.gohunt = hunt;
    Button& back = ui.AddButton(panel, "LevelBack", At(kBottomLeft, {40, 40}, {180, 70}), "BACK", Face(kQuiet));
    back.onClick.AddCall(menu, "GunSelectionBack_AD");
    // The same operation as the main menu's play button, but without activating the weapon camera,
    // which this click leaves as it is.
    back.onClick.AddCall(menu, "Play");
    back.onClick.AddCall(menu, "SoundFunc");
}

void BuildSidePanels(MenuBuild& b, GameObject& canvas) {
    MenuManager& menu = b.menu;
    // The bonus panel slides like the settings panel, while the other two here are plain panels
    // that are simply switched on.
    GameObject& bonus = SlidingPanel("BonusPanel", canvas, {700, 400});
    menu.BonusPanel = bonus;
    ui.AddLabel(bonus, "BonusTitle", At(kTop, {0, -20}, {600, 60}), "BONUS", 40);
    ui.AddLabel(bonus, "BonusText", At(kCentre, {0, 40}, {600, 120}), "Watch a video for a reward.", 28);
    Button& watch = ui.AddButton(bonus, "WatchVideoButton", At(kCentre, {0, -50}, {300, 64}), "WATCH VIDEO");
    watch.onClick.AddCall(menu, "show_Rewarded_Video_AD", 1);
    OnClick(watch, [] {
        // The manager is looked up on each press, so the button is harmless when no instance
        // exists and still works if one appears after the menu was built.
        if (AdsManager::Instance) AdsManager::Instance->ShowRewardAd();
    });
    ui.AddButton(bonus, "CloseBonusButton", At(kBottom, {0, 24}, {220, 60}), "CLOSE")
        .onClick.AddCall(menu, "CloseBonusPanel");

    GameObject& more = ui.AddPanel(canvas, "MorePanel", At(kCentre, {0, 0}, {640, 320}), kPanel);
    more.SetActive(false);
    menu.MorePanal = more;
    ui.AddLabel(more, "MoreText", At(kTop, {0, -40}, {560, 120}), "Visit the developer page\nfor more games?", 30);
    ui.AddButton(more, "MoreYes", At(kBottom, {-130, 40}, {200, 64}), "YES").onClick.AddCall(menu, "YesMoreGames");
    ui.AddButton(more, "MoreNo", At(kBottom, {130, 40}, {200, 64}), "NO", Face(kQuiet))
        .onClick.AddCall(menu, "NoMoreGames");

    GameObject& loading = ui.AddPanel(canvas, "LoadingPanel", WidgetRect::Stretched(), kBackdrop);
    loading.SetActive(false);
    menu.LoadingPanel = loading;
    ui.AddLabel(loading, "LoadingTitle", At(kCentre, {0, 60}, {800, 80}), "Loading the hunt...", 40);
    Slider& bar = ui.AddSlider(loading, "LoadingBar", At(kBottom, {0, 140}, {800, 36}), kBar);
    // The fill gets a stretched parent of its own, so its size is worked out against the full area
    // of the bar.
    GameObject& fillArea = ui.AddNode(bar.gameObject(), "LoadingFillArea", WidgetRect::Stretched());
    ui.AddSliderFill(bar, "LoadingFill", kButton, &fillArea);
    // The bar only displays progress; the player must not be able to drag it.
    bar.interactable = false;
    // The loader sits on the loading panel itself, which is still inactive here, and gets its
    // slider, text and duration before anything shows the panel.
    Loadiing& loader = loading.AddComponent<Loadiing>();
    loader.loadSlider = bar;
    loader.loadTxt = ui.AddLabel(loading, "LoadingText", At(kBottom, {0, 190}, {300, 50}), "0%", 32);
    loader.loadTime = b.content.loadTime;
}

void BuildMessages(MenuBuild& b) {
    // Their own canvas, above the menu's, so a message shows over whichever panel is open.
    GameObject& canvas = WidgetBuilder::MakeCanvas("MessageCanvas", 10, Pointers::PassThrough);
    struct Message {
        const char* name;
        const char* text;
        Color colour;
        Ref<Text>* field;
    };
    Message messages[] = {
        {"UnsuffiecentBalance", "Not enough coins!", {1.0f, 0.35f, 0.3f, 1}, &b.menu.UnsuffiecentBalance},
        {"PurchaseSuccesfully", "Purchase successful!", {0.4f, 1.0f, 0.45f, 1}, &b.menu.PurchaseSuccesfully},
    };
    // `field` points at the menu's own member, so the loop can create a label and store its handle
    // in one step. Both messages share one position and start hidden, and a new message needs only
    // a row here and a field in the menu.
    for (const Message& m : messages) {
        Text& text =
            ui.AddLabel(canvas, m.name, At(kCentre, {0, -170}, {900, 80}), m.text, ui.text(44).Colored(m.colour));
        text.gameObject().AddComponent<PurchaseFadeOut>();
        text.gameObject().SetActive(false);
        *m.field = text;
    }
}

}  // namespace

// One default object, created on the first call and kept until the program ends, so the returned
// reference can be held without concern for its lifetime.
const MenuContent& DefaultMenuContent() {
    static const MenuContent content;
    return content;
}

// Creates a complete set of menu objects on every call, so it belongs in a fresh scene. `content`
// is handed to the panel builders by reference and must stay alive until this returns.
void BuildMenuScene(const MenuContent& content) {
    // It starts before the menu, so the menu's first unlock already sees level 1.
    CreateGameObject("LevelIconController").AddComponent<LevelIconController>();

    GameObject& manager = CreateGameObject("MenuManager");
    MenuManager& menu = manager.AddComponent<MenuManager>();
    menu.developerPageAddress = content.developerPageAddress;
    menu.rateUsAddress = content.rateUsAddress;
    menu.militaryGamesAddress = content.militaryGamesAddress;

    GameObject& workshopLogic = CreateGameObject("Workshop");
    flowObject& flow = workshopLogic.AddComponent<flowObject>();
    WorkshopRifleView& view = workshopLogic.AddComponent<WorkshopRifleView>();
    // Set before any widget is built, so the menu already knows the workshop logic when the clicks
    // that involve both are bound.
    menu.flowobj = flow;

    // Has to precede the panels: the play button needs the weapon camera, and the cards need the
    // store rifles.
    Scene3D s = Build3D(flow, view);
    menu.GunsParents = *s.gunsParents;
    menu.weaponsCamera = *s.weaponsCamera;
    menu.campos1 = *s.stations[0];
    menu.campos2 = *s.stations[1];
    menu.campos3 = *s.stations[2];
    menu.campos4 = *s.stations[3];

    // The panels below become children of this canvas in the order they are built, so settings,
    // bonus, more games and loading lie above the main, weapon and level panels.
    GameObject& canvas = WidgetBuilder::MakeCanvas("MenuCanvas");

    MenuBuild b{menu, flow, content, Ref<MenuManager>(menu)};
    BuildMainMenu(b, canvas, s);
    BuildWeaponPanel(b, canvas, s);
    // Only possible now, because BuildWorkshop, called from within BuildWeaponPanel, is what sets
    // updatepanel. Moved above that call, this would dereference an empty handle.
    view.panel = *menu.updatepanel;
    BuildLevelSelection(b, canvas);
    BuildSettings(b, canvas);
    BuildSidePanels(b, canvas);
    BuildMessages(b);
}

}  // namespace quarry
