#include "content/menu/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/Campaign.h"
#include "catalog/Scenes.h"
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
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace quarry {
namespace {

// ---------------------------------------------------------------- look

using namespace menu_palette;
constexpr Color kBackdrop{0.07f, 0.11f, 0.09f, 1.0f};
constexpr Color kPanel{0.1f, 0.14f, 0.12f, 0.94f};
constexpr Color kBar{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kGlow{1.0f, 0.85f, 0.2f, 0.35f};

constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
constexpr Vector2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f};
constexpr Vector2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

/// Where an animated panel waits, above the screen.
constexpr float kPanelAway = 800.0f;
constexpr float kSlideSeconds = 0.3f;

// ---------------------------------------------------------------- widget helpers

GameObject& Node(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& go = CreateGameObject(name, &parent.transform());
    RectTransform::Of(go).Place(anchor, position, size);
    return go;
}

GameObject& FullScreen(const std::string& name, GameObject& parent) {
    GameObject& go = CreateGameObject(name, &parent.transform());
    RectTransform::Of(go).Stretch();
    return go;
}

Image& Paint(GameObject& go, Color color) {
    Image& image = go.AddComponent<Image>();
    image.color = color;
    return image;
}

/// A text on `go` that never catches the pointer.
Text& Write(GameObject& go, const std::string& text, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& label = go.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.raycastTarget = false;
    return label;
}

Text& Label(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
            const std::string& text, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter) {
    return Write(Node(name, parent, anchor, position, size), text, fontSize, alignment);
}

/// A button with a caption child; `caption` empty leaves it without text.
Button& MakeButton(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& caption, Color color = kButton, int fontSize = 26) {
    GameObject& go = Node(name, parent, anchor, position, size);
    Paint(go, color);
    Button& button = go.AddComponent<Button>();
    if (!caption.empty()) Write(FullScreen(name + "Caption", go), caption, fontSize);
    return button;
}

/// A small square marker beside a control (an indicator the menu shows and hides).
GameObject& Marker(const std::string& name, GameObject& parent, Vector2 position, bool shown) {
    GameObject& go = Node(name, parent, kCentre, position, {28, 28});
    Paint(go, kMarker).raycastTarget = false;
    go.SetActive(shown);
    return go;
}

void OnClick(Button& button, std::function<void()> fn) { button.onClick.AddListener(std::move(fn)); }

/// Binds a menu operation that takes a scene object.
void OnClick(Button& button, MenuManager& menu, void (MenuManager::*op)(GameObject&), GameObject& target) {
    OnClick(button, [m = Ref<MenuManager>(menu), t = Ref<GameObject>(target), op] {
        if (m && t) (m.get()->*op)(*t);
    });
}

void SetShown(const Ref<GameObject>& target, bool shown) {
    if (GameObject* go = target.get()) go->SetActive(shown);
}

// ---------------------------------------------------------------- sliding panels

std::shared_ptr<const AnimationClip> SlideClip(const char* name, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name, kSlideSeconds, WrapMode::ClampForever);
    clip->SetFloatCurve("", "anchoredPosition.y",
                        [](GameObject& go, float y) { RectTransform::Of(go).anchoredPosition.y = y; },
                        AnimationCurve::EaseInOut(0, from, kSlideSeconds, to));
    return clip;
}

/// Slides a panel in while "PauseMenuOff" is false and away while it is true.
std::shared_ptr<const AnimatorController> SlidingPanelController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("SlidingPanel");
        c->AddParameter("PauseMenuOff", AnimatorParameterType::Bool, 1);
        c->AddState("Away");
        c->AddState("SlideIn", SlideClip("SlideIn", kPanelAway, 0));
        c->AddState("SlideOut", SlideClip("SlideOut", 0, kPanelAway));
        c->AddTransition("Away", "SlideIn", {{AnimatorConditionMode::IfNot, "PauseMenuOff"}}, 0);
        c->AddTransition("SlideIn", "SlideOut", {{AnimatorConditionMode::If, "PauseMenuOff"}}, 0);
        c->AddTransition("SlideOut", "SlideIn", {{AnimatorConditionMode::IfNot, "PauseMenuOff"}}, 0);
        return c;
    }();
    return controller;
}

GameObject& SlidingPanel(const std::string& name, GameObject& parent, Vector2 size) {
    GameObject& panel = Node(name, parent, kCentre, {0, kPanelAway}, size);
    Paint(panel, kPanel);
    Animator& animator = panel.AddComponent<Animator>();
    animator.controller = SlidingPanelController();
    animator.updateMode = AnimatorUpdateMode::UnscaledTime;
    panel.SetActive(false);
    return panel;
}

// ---------------------------------------------------------------- rifle models

/// The card of rifle `rifle` (1 to 4): its name and what it does in the field.
std::string RifleSpecs(const hunt_plan::Rifle& r) {
    const float widest = r.zoomSteps.empty() ? r.restingFov : *std::min_element(r.zoomSteps.begin(), r.zoomSteps.end());
    char text[160];
    std::snprintf(text, sizeof text, "Zoom up to %.0fx, %d steps\nClip %d rounds\nBolt %.1f s\nReload %.1f s\nRecoil %.0f",
                  std::round(r.restingFov / std::max(widest, 1.0f)), static_cast<int>(r.zoomSteps.size()), r.clipSize,
                  r.boltSeconds, r.reloadSeconds, r.kick);
    return text;
}

static_assert(RifleModels::kVariants == flowObject::kVariants, "the workshop switches every variant the model has");

struct MenuRifleModel {
    GameObject* root = nullptr;
    RifleModels::Parts parts;
};

/// The hunt's rifle model lying along +x with the muzzle at the right, sized for the
/// weapon camera, with `variants` scope and muzzle variants.
MenuRifleModel MenuRifle(ModelKit& kit, const std::string& name, Transform& parent, int rifle, int variants,
                         const std::shared_ptr<Material>& paint) {
    GameObject& root = CreateGameObject(name, &parent);
    root.transform().SetLocalPosition({-0.06f, 0.03f, 0});
    root.transform().SetLocalEulerAngles({0, 90, 0});
    root.transform().SetLocalScale(Vector3::one() * 1.2f);
    const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(rifle - 1)];
    return {&root, RifleModels::Build(kit, root.transform(), rifle, look, variants, paint)};
}

// ---------------------------------------------------------------- the scene

struct Scene3D {
    GameObject* gunsParents = nullptr;
    std::vector<GameObject*> storeRifles;
    GameObject* weaponsCamera = nullptr;
    std::array<GameObject*, 4> stations{};
};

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
    click.playOnAwake = false;

    GameObject& music = CreateGameObject("Music");
    AudioSource& loop = music.AddComponent<AudioSource>();
    loop.clip = SoundLibrary::Get("music");
    loop.loop = true;
    loop.playOnAwake = true;
    loop.group = SoundGroup::Music;

    // Workshop stations: default, body, muzzle, scope (the camera keeps looking along +z).
    static constexpr Vector3 kStations[] = {{0.35f, 0.1f, -2.2f}, {-0.1f, 0.05f, -1.4f}, {0.8f, 0.05f, -0.9f},
                                            {0.05f, 0.17f, -0.85f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& station = CreateGameObject("CamPos" + std::to_string(i + 1));
        station.transform().SetPosition(kStations[i]);
        s.stations[i] = &station;
    }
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
    for (int r = 1; r <= kRifleCount; ++r) {
        const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(r - 1)];
        MenuRifleModel model = MenuRifle(*kit, "Rifle" + std::to_string(r), gunsParents.transform(), r, 1,
                                         RifleModels::Paints(*kit, r, look)[0]);
        model.root->SetActive(false);
        s.storeRifles.push_back(model.root);
    }

    // The workshop's rifles: the same models with every scope, muzzle and paint it sells.
    GameObject& workshop = CreateGameObject("WorkshopRifles");
    std::vector<std::shared_ptr<Material>>* lists[] = {&flow.gunsmat, &flow.gunsmat1, &flow.gunsmat2, &flow.gunsmat3};
    for (int r = 1; r <= kRifleCount; ++r) {
        const hunt_plan::Rifle& look = hunt_plan::Rifles()[static_cast<std::size_t>(r - 1)];
        for (const auto& paint : RifleModels::Paints(*kit, r, look)) lists[r - 1]->push_back(paint);
        MenuRifleModel model = MenuRifle(*kit, "WorkshopRifle" + std::to_string(r), workshop.transform(), r,
                                         flowObject::kVariants, lists[r - 1]->front());
        model.root->SetActive(false);
        flow.gun.emplace_back(*model.parts.scopes);
        flow.gunmuzzle.emplace_back(*model.parts.muzzles);
        flow.meshrenderer.emplace_back(*model.parts.body);
        workshopView.models.emplace_back(*model.root);
    }
    return s;
}

struct MenuBuild {
    MenuManager& menu;
    flowObject& flow;
    const MenuContent& content;
    Ref<MenuManager> m;
};

void BuildMainMenu(MenuBuild& b, GameObject& canvas, const Scene3D& s) {
    MenuManager& menu = b.menu;
    GameObject& panel = FullScreen("MainMenuPanel", canvas);
    Image& backdrop = Paint(panel, Color::white());
    backdrop.sprite = std::make_shared<Sprite>(MenuBackdrop(640, 360));
    menu.mainMenuPanel = panel;
    Label("Title", panel, kTop, {0, -60}, {900, 120}, "QUARRY", 80);
    Label("Subtitle", panel, kTop, {0, -170}, {900, 50}, "Big game hunting", 30);
    GameObject& badge = Node("CoinsBadge", panel, kTopRight, {-30, -30}, {240, 60});
    Paint(badge, kBar).raycastTarget = false;
    menu.coins = Write(FullScreen("Coins", badge), "0", 30);

    Button& play = MakeButton("PlayButton", panel, kCentre, {0, 40}, {340, 84}, "PLAY", kButton, 36);
    play.onClick.AddCall(menu, "Play");
    // The weapon panel opens with its camera on (Play itself leaves the camera alone).
    OnClick(play, menu, &MenuManager::ActivateMenu, *s.weaponsCamera);
    MakeButton("SettingsButton", panel, kCentre, {0, -64}, {340, 70}, "SETTINGS").onClick.AddCall(menu, "Settings");
    MakeButton("MoreGamesButton", panel, kCentre, {0, -150}, {340, 70}, "MORE GAMES")
        .onClick.AddCall(menu, "MoreGamesPanal");
    MakeButton("RateUsButton", panel, kBottomLeft, {40, 40}, {220, 64}, "RATE US", kQuiet).onClick.AddCall(menu, "RateUs");
    MakeButton("MilitaryGamesButton", panel, kBottomLeft, {280, 40}, {300, 64}, "MILITARY GAMES", kQuiet)
        .onClick.AddCall(menu, "militaryAdd");
    MakeButton("QuitButton", panel, kBottomRight, {-40, 40}, {200, 64}, "QUIT", kQuiet).onClick.AddCall(menu, "Quit");
    // The training range stands beside the hunt: no rifle or level to choose, nothing to pay.
    OnClick(MakeButton("RangeButton", panel, kBottomRight, {-40, 124}, {300, 64}, "TRAINING RANGE", kQuiet),
            [] { SceneManager::LoadScene(scenes::kRange.buildIndex); });
}

/// Music buttons and quality toggles with their indicators, for the settings panel or
/// the weapon panel's settings.
void MusicAndQuality(MenuBuild& b, GameObject& panel, bool weaponPanel) {
    const std::string prefix = weaponPanel ? "Weapon" : "";
    MenuManager& menu = b.menu;
    Label(prefix + "MusicLabel", panel, kCentre, {-200, 110}, {200, 50}, "Music", 30);
    MakeButton(weaponPanel ? "WeaponMusicOn" : "MusicOnButton", panel, kCentre, {0, 110}, {140, 56}, "ON")
        .onClick.AddCall(menu, "MusicToggle", 0);
    MakeButton(weaponPanel ? "WeaponMusicOff" : "MusicOffButton", panel, kCentre, {170, 110}, {140, 56}, "OFF")
        .onClick.AddCall(menu, "MusicToggle", 1);
    // Music is on until the store says otherwise; the menu start sets the main panel's pair.
    GameObject& on = Marker(weaponPanel ? "NewMusicOn" : "MusicOnMark", panel, {-90, 110}, true);
    GameObject& off = Marker(weaponPanel ? "NewMusicOff" : "MusicOffMark", panel, {260, 110}, false);

    Label(prefix + "QualityLabel", panel, kCentre, {-200, 10}, {200, 50}, "Quality", 30);
    GameObject& group = Node(prefix + "QualityGroup", panel, kCentre, {0, 10}, {10, 10});
    ToggleGroup& exclusive = group.AddComponent<ToggleGroup>();
    exclusive.allowSwitchOff = true;
    static constexpr const char* kNames[] = {"Low", "Mid", "High"};
    static constexpr const char* kOps[] = {"ToggleLowGraphics", "ToggleMidGraphics", "ToggleHighGraphics"};
    std::array<GameObject*, 3> markers{};
    for (int i = 0; i < 3; ++i) {
        const std::string name = prefix + "Quality" + kNames[i];
        GameObject& go = Node(name, panel, kCentre, {-40.0f + 130.0f * i, 10}, {120, 56});
        Paint(go, kQuiet);
        Toggle& toggle = go.AddComponent<Toggle>();
        toggle.SetIsOnWithoutNotify(false);
        toggle.SetGroup(&exclusive);
        toggle.onValueChanged.AddDynamicCall(menu, kOps[i]);
        static constexpr const char* kCaptions[] = {"LOW", "MEDIUM", "HIGH"};
        Write(FullScreen(name + "Caption", go), kCaptions[i], 22);
        // The indicator of a quality sits under its toggle, hidden until the menu shows it.
        static constexpr const char* kMarkers[] = {"LowGra", "MedGra", "HighGra"};
        markers[i] = &Marker((weaponPanel ? "New" : "") + std::string(kMarkers[i]), panel,
                             {-40.0f + 130.0f * i, -36}, false);
    }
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
    Label("SettingsTitle", panel, kTop, {0, -20}, {600, 60}, "SETTINGS", 40);
    MusicAndQuality(b, panel, false);
    // Look, keys, display and volumes have a screen of their own over the menu.
    SettingsScreen& screen = BuildSettingsScreen();
    OnClick(MakeButton("MoreSettingsButton", panel, kCentre, {0, -76}, {340, 46}, "MORE SETTINGS", kButton, 24),
            [s = Ref<SettingsScreen>(screen)] {
                if (s) s->Open();
            });
    MakeButton("CloseSettingsButton", panel, kBottom, {0, 24}, {220, 60}, "CLOSE")
        .onClick.AddCall(b.menu, "CloseSettings");
}

void BuildCards(MenuBuild& b, GameObject& weapons, const Scene3D& s) {
    MenuManager& menu = b.menu;
    std::array<GameObject*, kRifleCount> cards{};
    for (int r = 1; r <= kRifleCount; ++r) {
        // The card's name is the rifle's number: the paging and the unlock key read it.
        GameObject& card = FullScreen(std::to_string(r), weapons);
        card.SetActive(false);
        cards[r - 1] = &card;
        menu.gunsspecs.emplace_back(card);
        GameObject& info = Node(Concat("Info", r), card, {1, 0.5f}, {-30, 50}, {380, 400});
        Paint(info, kPanel).raycastTarget = false;
        const hunt_plan::Rifle& rifle = hunt_plan::Rifles()[static_cast<std::size_t>(r - 1)];
        Label(Concat("Title", r), info, kTop, {0, -16}, {340, 50}, std::string(rifle.name), 32);
        Label(Concat("Specs", r), info, kTop, {0, -80}, {320, 280}, RifleSpecs(rifle), 24, TextAnchor::UpperLeft);

        Button& select = MakeButton(Concat("Select", r), card, kBottomRight, {-30, 40}, {190, 70}, "SELECT");
        select.onClick.AddCall(menu, "SelectWeapon", r);
        Button& upgrade = MakeButton(Concat("Upgrade", r), card, kBottomRight, {-30, 130}, {190, 60}, "UPGRADE", kQuiet);
        upgrade.onClick.AddCall(menu, "updatebutoninweponpajnel");
        upgrade.onClick.AddCall(menu, "upgateweponbut");
        upgrade.onClick.AddCall(menu, "SoundFunc");
        if (r >= 2) {
            // Rifles 2 to 4 are chosen once bought: their select button starts locked.
            select.interactable = false;
            menu.NextButtons.emplace_back(select);
            GameObject& buy = Node(Concat("Buy", r), card, kBottomRight, {-240, 40}, {200, 70});
            Paint(buy, kGold);
            Button& buyButton = buy.AddComponent<Button>();
            // The price is the buy button's only text.
            Text& price = Write(FullScreen(Concat("Price", r), buy), std::to_string(b.content.riflePrices[r - 2]), 30);
            menu.GunPrices.emplace_back(price.gameObject());
            buy.AddComponent<UnlockWeapons>().select = select.gameObject();
            OnClick(buyButton, menu, &MenuManager::BuyWeapon, buy);
        }
    }
    for (int r = 1; r <= kRifleCount; ++r) {
        GameObject& card = *cards[r - 1];
        if (r >= 2) {
            Button& prev = MakeButton(Concat("Prev", r), card, kBottomLeft, {30, 40}, {100, 70}, "<", kQuiet, 36);
            OnClick(prev, menu, &MenuManager::thisWeapon, card);
            OnClick(prev, menu, &MenuManager::PrevWeapon, *cards[r - 2]);
        }
        if (r <= 3) {
            Button& next = MakeButton(Concat("Next", r), card, kBottomLeft, {150, 40}, {100, 70}, ">", kQuiet, 36);
            OnClick(next, menu, &MenuManager::thisWeapon, card);
            OnClick(next, menu, &MenuManager::NextWeapon, *cards[r]);
        }
    }
    for (GameObject* rifle : s.storeRifles) menu.guns.emplace_back(*rifle);
}

void BuildWorkshop(MenuBuild& b, GameObject& weapons) {
    MenuManager& menu = b.menu;
    flowObject& flow = b.flow;
    // The backdrop covers the store's top bar while the workshop is open.
    GameObject& back = Node("UpdatePanelBack", weapons, kTop, {0, 0}, {1280, 90});
    Paint(back, {0.05f, 0.07f, 0.06f, 1});
    Label("WorkshopTitle", back, kCentre, {0, 0}, {400, 60}, "WORKSHOP", 34);
    back.SetActive(false);
    menu.updatepanelback = back;

    GameObject& panel = FullScreen("UpdatePanel", weapons);
    panel.SetActive(false);
    menu.updatepanel = panel;
    Button& leave = MakeButton("UpgradeBack", panel, kTopLeft, {20, -15}, {160, 60}, "BACK", kQuiet);
    leave.onClick.AddCall(menu, "backbuttfromupgratde");
    leave.onClick.AddCall(menu, "SoundFunc");
    OnClick(leave, [m = b.m, panelRef = Ref<GameObject>(panel), backRef = Ref<GameObject>(back),
                    weaponsRef = Ref<GameObject>(weapons)] {
        SetShown(panelRef, false);
        SetShown(backRef, false);
        if (m && weaponsRef) m->ActivateMenu(*weaponsRef);
    });
    GameObject& coinBadge = Node("WorkshopCoins", panel, kTopRight, {-30, -15}, {240, 60});
    Paint(coinBadge, kBar).raycastTarget = false;
    menu.newtext = Write(FullScreen("NewText", coinBadge), "0", 30);

    struct Tab {
        const char* name;
        const char* caption;
        const char* menuOp;
        const char* flowTab;   // flowObject's tab choice (empty: none)
        const char* flowView;  // flowObject's view
        float y;
    };
    static constexpr Tab kTabs[] = {
        {"MuzzleTab", "MUZZLE", "muzzleupdate", "muzzlebool", "setboolsilencer", 150},
        {"BodyTab", "PAINT", "bodyupdate", "bodybool", "setboolbody", 60},
        {"ScopeTab", "SCOPE", "scopeupdate", "scopebool", "setboolscope", -30},
        {"InfraredTab", "THERMAL", "infaredupdate", "", "setboolinfared", -120},
    };
    for (const Tab& t : kTabs) {
        GameObject& go = Node(t.name, panel, kLeft, {20, t.y}, {200, 70});
        Paint(go, kQuiet);
        Button& tab = go.AddComponent<Button>();
        // The highlight lies under the caption.
        GameObject& glow = FullScreen(std::string(t.name) + "Glow", go);
        Paint(glow, kGlow).raycastTarget = false;
        glow.SetActive(false);
        menu.insidebuttonimagwa.emplace_back(glow);
        Write(FullScreen(std::string(t.name) + "Caption", go), t.caption, 26);
        tab.onClick.AddCall(menu, t.menuOp);
        if (*t.flowTab) tab.onClick.AddCall(flow, t.flowTab);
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
    const Offer offers[] = {
        {"BuyScope", Concat("SCOPE  ", flowObject::kScopePrice), "buyscope"},
        {"BuyMuzzle", Concat("MUZZLE  ", flowObject::kMuzzlePrice), "buymuzzle"},
        {"BuyBody", Concat("PAINT  ", flowObject::kBodyPrice), "buybody"},
        {"BuyInfrared", "THERMAL", ""},
    };
    for (const Offer& o : offers) {
        Button& buy = MakeButton(o.name, panel, kBottom, {0, 40}, {320, 70}, o.caption, kGold);
        if (*o.op) buy.onClick.AddCall(flow, o.op);
        buy.onClick.AddCall(menu, "SoundFunc");
        buy.gameObject().SetActive(false);
        flow.gunonebuybtn.emplace_back(buy.gameObject());
    }
}

void BuildWeaponPanel(MenuBuild& b, GameObject& canvas, const Scene3D& s) {
    MenuManager& menu = b.menu;
    // No backdrop: the weapon camera's rifle shows through.
    GameObject& weapons = FullScreen("WeaponsPanel", canvas);
    weapons.SetActive(false);
    menu.weaponsPanel = weapons;

    GameObject& bar = Node("WeaponTopBar", weapons, kTop, {0, 0}, {1280, 90});
    Paint(bar, kBar);
    GameObject& badge = Node("Coins1Badge", bar, kCentre, {0, 0}, {240, 60});
    Paint(badge, kBar).raycastTarget = false;
    menu.coins1 = Write(FullScreen("Coins1", badge), "0", 30);

    Button& back = MakeButton("WeaponBack", bar, kLeft, {20, 0}, {160, 60}, "BACK", kQuiet);
    back.onClick.AddCall(menu, "GunSelectionBack_AD");
    back.onClick.AddCall(menu, "AdCall");
    back.onClick.AddCall(menu, "SoundFunc");
    OnClick(back, [m = b.m] {
        if (!m) return;
        SetShown(m->weaponsPanel, false);
        SetShown(m->weaponsCamera, false);
        SetShown(m->mainMenuPanel, true);
    });

    BuildCards(b, weapons, s);

    GameObject& settings = Node("WeaponSettingsPanel", weapons, kCentre, {0, -20}, {760, 420});
    Paint(settings, kPanel);
    settings.SetActive(false);
    Label("WeaponSettingsTitle", settings, kTop, {0, -20}, {600, 60}, "SETTINGS", 40);
    MusicAndQuality(b, settings, true);
    Button& closeSettings = MakeButton("CloseWeaponSettings", settings, kBottom, {0, 24}, {220, 60}, "CLOSE");
    closeSettings.onClick.AddCall(menu, "SoundFunc");
    OnClick(closeSettings, [panel = Ref<GameObject>(settings)] { SetShown(panel, false); });

    Button& openSettings = MakeButton("WeaponSettingsButton", bar, {1, 0.5f}, {-20, 0}, {180, 60}, "SETTINGS", kQuiet);
    openSettings.onClick.AddCall(menu, "settingbutoninweponpajnel");
    openSettings.onClick.AddCall(menu, "SoundFunc");
    OnClick(openSettings, [panel = Ref<GameObject>(settings)] { SetShown(panel, true); });
    MakeButton("BonusButton", bar, {1, 0.5f}, {-220, 0}, {160, 60}, "BONUS", kQuiet).onClick.AddCall(menu, "BonusButton");

    GameObject& store = Node("StorePanel", weapons, kCentre, {0, -20}, {700, 400});
    Paint(store, kPanel);
    store.SetActive(false);
    menu.storepanel = store;
    Label("StoreTitle", store, kTop, {0, -20}, {600, 60}, "STORE", 40);
    Label("StoreText", store, kCentre, {0, 20}, {600, 160},
          "Coins are earned in the field:\n500 for every level cleared.", 26);
    Button& storeBack = MakeButton("StoreBack", store, kBottom, {0, 24}, {220, 60}, "BACK");
    OnClick(storeBack, [m = b.m, storeRef = Ref<GameObject>(store), weaponsRef = Ref<GameObject>(weapons)] {
        SetShown(storeRef, false);
        if (m && weaponsRef) m->ActivateMenu(*weaponsRef);
    });
    MakeButton("StoreButton", bar, {1, 0.5f}, {-400, 0}, {160, 60}, "STORE", kQuiet)
        .onClick.AddCall(menu, "storebutoninweponpajnel");

    BuildWorkshop(b, weapons);
}

void BuildLevelSelection(MenuBuild& b, GameObject& canvas) {
    MenuManager& menu = b.menu;
    GameObject& panel = FullScreen("LevelSelectionPanel", canvas);
    Paint(panel, kBackdrop);
    panel.SetActive(false);
    menu.levelSelectionPanel = panel;
    Label("LevelTitle", panel, kTop, {0, -40}, {800, 70}, "SELECT LEVEL", 44);
    GameObject& badge = Node("LevelCoins", panel, kTopRight, {-30, -30}, {240, 60});
    Paint(badge, kBar).raycastTarget = false;
    menu.textiiii = Write(FullScreen("LevelCoinsText", badge), "0", 30);

    for (int n = 1; n <= kLevelCount; ++n) {
        const int i = n - 1;
        Vector2 at{-450.0f + 180.0f * static_cast<float>(i % 6), 90.0f - 190.0f * static_cast<float>(i / 6)};
        GameObject& go = Node(Concat("Level", n), panel, kCentre, at, {150, 150});
        Paint(go, kQuiet);
        Button& level = go.AddComponent<Button>();
        // Locked until UnlockLevels says otherwise.
        level.interactable = false;
        level.onClick.AddCall(menu, "PlayLevel", n);
        menu.levelsbut.emplace_back(level);
        Text& number = Write(FullScreen(Concat("LevelText", n), go), std::to_string(n), 48);
        number.gameObject().SetActive(false);
        menu.levelstext.emplace_back(number);
        GameObject& glow = FullScreen(Concat("Glow", n), go);
        Paint(glow, kGlow).raycastTarget = false;
        glow.SetActive(false);
        menu.glowslevs.emplace_back(glow);
    }
    Button& hunt = MakeButton("GoHunt", panel, kBottomRight, {-40, 40}, {260, 80}, "HUNT!", kButton, 36);
    hunt.interactable = false;
    hunt.onClick.AddCall(menu, "loadscenlevel");
    menu.gohunt = hunt;
    Button& back = MakeButton("LevelBack", panel, kBottomLeft, {40, 40}, {180, 70}, "BACK", kQuiet);
    back.onClick.AddCall(menu, "GunSelectionBack_AD");
    back.onClick.AddCall(menu, "Play");
    back.onClick.AddCall(menu, "SoundFunc");
}

void BuildSidePanels(MenuBuild& b, GameObject& canvas) {
    MenuManager& menu = b.menu;
    GameObject& bonus = SlidingPanel("BonusPanel", canvas, {700, 400});
    menu.BonusPanel = bonus;
    Label("BonusTitle", bonus, kTop, {0, -20}, {600, 60}, "BONUS", 40);
    Label("BonusText", bonus, kCentre, {0, 40}, {600, 120}, "Watch a video for a reward.", 28);
    Button& watch = MakeButton("WatchVideoButton", bonus, kCentre, {0, -50}, {300, 64}, "WATCH VIDEO");
    watch.onClick.AddCall(menu, "show_Rewarded_Video_AD", 1);
    OnClick(watch, [] {
        if (AdsManager::Instance) AdsManager::Instance->ShowRewardAd();
    });
    MakeButton("CloseBonusButton", bonus, kBottom, {0, 24}, {220, 60}, "CLOSE").onClick.AddCall(menu, "CloseBonusPanel");

    GameObject& more = Node("MorePanel", canvas, kCentre, {0, 0}, {640, 320});
    Paint(more, kPanel);
    more.SetActive(false);
    menu.MorePanal = more;
    Label("MoreText", more, kTop, {0, -40}, {560, 120}, "Visit the developer page\nfor more games?", 30);
    MakeButton("MoreYes", more, kBottom, {-130, 40}, {200, 64}, "YES").onClick.AddCall(menu, "YesMoreGames");
    MakeButton("MoreNo", more, kBottom, {130, 40}, {200, 64}, "NO", kQuiet).onClick.AddCall(menu, "NoMoreGames");

    GameObject& loading = FullScreen("LoadingPanel", canvas);
    Paint(loading, kBackdrop);
    loading.SetActive(false);
    menu.LoadingPanel = loading;
    Label("LoadingTitle", loading, kCentre, {0, 60}, {800, 80}, "Loading the hunt...", 40);
    GameObject& barObject = Node("LoadingBar", loading, kBottom, {0, 140}, {800, 36});
    Paint(barObject, kBar);
    GameObject& fillArea = FullScreen("LoadingFillArea", barObject);
    GameObject& fill = FullScreen("LoadingFill", fillArea);
    Paint(fill, kButton).raycastTarget = false;
    Slider& bar = barObject.AddComponent<Slider>();
    bar.fillRect = RectTransform::Of(fill);
    bar.interactable = false;
    Loadiing& loader = loading.AddComponent<Loadiing>();
    loader.loadSlider = bar;
    loader.loadTxt = Label("LoadingText", loading, kBottom, {0, 190}, {300, 50}, "0%", 32);
    loader.loadTime = b.content.loadTime;
}

void BuildMessages(MenuBuild& b) {
    // Their own canvas, above the menu's, so a message shows over whichever panel is open.
    GameObject& canvas = CreateGameObject("MessageCanvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>().sortingOrder = 10;
    canvas.AddComponent<CanvasScaler>();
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
    for (const Message& m : messages) {
        Text& text = Label(m.name, canvas, kCentre, {0, -170}, {900, 80}, m.text, 44);
        text.color = m.colour;
        text.gameObject().AddComponent<PurchaseFadeOut>();
        text.gameObject().SetActive(false);
        *m.field = text;
    }
}

}  // namespace

const MenuContent& DefaultMenuContent() {
    static const MenuContent content;
    return content;
}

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
    menu.flowobj = flow;

    Scene3D s = Build3D(flow, view);
    menu.GunsParents = *s.gunsParents;
    menu.weaponsCamera = *s.weaponsCamera;
    menu.campos1 = *s.stations[0];
    menu.campos2 = *s.stations[1];
    menu.campos3 = *s.stations[2];
    menu.campos4 = *s.stations[3];

    GameObject& canvas = CreateGameObject("MenuCanvas");
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    canvas.AddComponent<GraphicRaycaster>();

    MenuBuild b{menu, flow, content, Ref<MenuManager>(menu)};
    BuildMainMenu(b, canvas, s);
    BuildWeaponPanel(b, canvas, s);
    view.panel = *menu.updatepanel;
    BuildLevelSelection(b, canvas);
    BuildSettings(b, canvas);
    BuildSidePanels(b, canvas);
    BuildMessages(b);
}

}  // namespace quarry
