#include "content/range/RangeHud.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/range/BloodTint.h"
#include "content/range/RangeCourse.h"
#include "content/range/RangePlayer.h"
#include "infantry/WeaponIconController.h"
#include "infantry/WeaponSelectionBarUI.h"
#include "infantry/playercontroller.h"
#include "infantry/weaponselector.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace quarry {
namespace {

const Color kPanel{0.05f, 0.07f, 0.06f, 0.72f};
const Color kButton{0.85f, 0.62f, 0.2f, 1.0f};
const Color kTextColor{0.97f, 0.95f, 0.9f, 1.0f};

GameObject& Widget(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& go = CreateGameObject(name, &parent);
    RectTransform::Of(go).Place(anchor, position, size);
    return go;
}

Image& Picture(GameObject& go, Color color, std::shared_ptr<Sprite> sprite = nullptr, bool catchesPointers = false) {
    Image& image = go.AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    image.raycastTarget = catchesPointers;
    return image;
}

Text& Label(GameObject& go, const std::string& text, int size, TextAnchor alignment = TextAnchor::MiddleLeft,
            Color color = kTextColor) {
    Text& label = go.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

GameObject& MakeButton(Transform& parent, const std::string& name, Vector2 position, const std::string& caption) {
    GameObject& go = Widget(name, parent, {0.5f, 0.5f}, position, {240, 56});
    Picture(go, kButton, nullptr, true);
    GameObject& text = CreateGameObject("Label", &go.transform());
    RectTransform::Of(text).Stretch();
    Label(text, caption, 24, TextAnchor::MiddleCenter, Color(0.1f, 0.08f, 0.05f));
    go.AddComponent<Button>();
    return go;
}

// ---------------------------------------------------------------- drawn pictures

std::shared_ptr<Sprite> Drawn(int size, const std::function<bool(float, float)>& inside, Color c) {
    auto t = std::make_shared<Texture2D>(size, size, Color::clear());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            if (inside(u, v)) t->SetPixel(x, y, c);
        }
    t->Apply();
    return std::make_shared<Sprite>(t);
}

/// A heart: two lobes over a point (v up).
std::shared_ptr<Sprite> HeartSprite() {
    return Drawn(64, [](float u, float v) {
        float x = u * 1.3f, y = v * 1.3f + 0.1f;
        float a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y <= 0;
    }, Color::white());
}

std::shared_ptr<Sprite> GrenadeSprite() {
    return Drawn(48, [](float u, float v) {
        return (u * u / 0.45f + (v + 0.15f) * (v + 0.15f) / 0.6f <= 1) || (std::abs(u) < 0.18f && v > 0.4f && v < 0.75f);
    }, Color::white());
}

std::shared_ptr<Sprite> RifleIcon() {
    return Drawn(96, [](float u, float v) {
        bool body = u > -0.6f && u < 0.3f && v > -0.08f && v < 0.12f;
        bool barrel = u >= 0.3f && u < 0.9f && v > 0.0f && v < 0.06f;
        bool stock = u > -0.95f && u <= -0.6f && v > -0.2f && v < 0.1f;
        bool mag = u > -0.05f && u < 0.1f && v > -0.4f && v <= -0.08f;
        bool grip = u > -0.4f && u < -0.28f && v > -0.32f && v <= -0.08f;
        return body || barrel || stock || mag || grip;
    }, Color::white());
}

std::shared_ptr<Sprite> KnifeIcon() {
    return Drawn(96, [](float u, float v) {
        bool blade = u > -0.1f && u < 0.85f && v > -0.05f && v < 0.12f - 0.12f * std::max(0.0f, u - 0.5f) / 0.35f;
        bool guard = u > -0.18f && u <= -0.1f && v > -0.15f && v < 0.2f;
        bool handle = u > -0.7f && u <= -0.18f && v > -0.06f && v < 0.09f;
        return blade || guard || handle;
    }, Color::white());
}

/// The heart's "heartpump" clip: a beat per second, which the controller speeds up as health falls.
std::shared_ptr<const AnimationClip> HeartPump() {
    auto clip = std::make_shared<AnimationClip>("heartpump", 1.0f, WrapMode::Loop);
    AnimationCurve scale{{0, 1}, {0.12f, 1.22f}, {0.25f, 1}, {0.37f, 1.12f}, {0.5f, 1}, {1, 1}};
    clip->SetCurve("", TransformProperty::LocalScaleX, scale);
    clip->SetCurve("", TransformProperty::LocalScaleY, scale);
    return clip;
}

/// One cell of the weapon bar: background and weapon picture.
TemplateRef IconCell() {
    return MakeTemplate("WeaponIcon", [](GameObject& root) {
        RectTransform::Of(root).Place({0.5f, 1}, {0, 0}, {96, 56});
        WeaponIconController& cell = root.AddComponent<WeaponIconController>();
        cell.iconBackGround = Picture(root, Color::white(), nullptr);
        GameObject& picture = CreateGameObject("Weapon", &root.transform());
        RectTransform::Of(picture).Place({0.5f, 0.5f}, {0, 0}, {84, 50});
        cell.iconWeapon = Picture(picture, Color::white(), nullptr);
    });
}

}  // namespace

RangeHud RangeHud::Build(const RangePlayer& player, RangeCourse& course) {
    RangeHud hud;
    GameObject& canvas = CreateGameObject(kCanvas);
    RectTransform::Of(canvas);
    canvas.AddComponent<Canvas>().sortingOrder = 60;
    canvas.AddComponent<CanvasScaler>();
    canvas.AddComponent<GraphicRaycaster>();
    hud.canvas = canvas;
    Transform& root = canvas.transform();

    // The blood overlay, under everything else.
    GameObject& blood = CreateGameObject("BloodOverlay", &root);
    RectTransform::Of(blood).Stretch();
    Image& bloodImage = Picture(blood, Color(1, 1, 1, 0),
                                std::make_shared<Sprite>(TextureShapes::RadialGradient(
                                    128, Color(0.6f, 0, 0, 0.15f), Color(0.55f, 0, 0, 1), 0.25f)));
    BloodTint& tint = canvas.AddComponent<BloodTint>();
    tint.source = player.blood;
    tint.overlay = bloodImage;

    GameObject& crosshair = Widget("Crosshair", root, {0.5f, 0.5f}, {0, 0}, {40, 40});
    Picture(crosshair, Color(1, 1, 1, 0.9f), std::make_shared<Sprite>(TextureShapes::Crosshair(40, 2, 8)));
    hud.crosshair = crosshair;

    // Health: the heart and the number, bottom left.
    GameObject& healthPanel = Widget("Health", root, {0, 0}, {20, 20}, {220, 70});
    Picture(healthPanel, kPanel);
    GameObject& heart = Widget("Heart", healthPanel.transform(), {0, 0.5f}, {16, 0}, {46, 46});
    Picture(heart, Color::white(), HeartSprite());
    Animation& pump = heart.AddComponent<Animation>();
    pump.AddClip(HeartPump());
    pump.clip = pump.GetClip("heartpump");
    hud.heart = heart;
    Text& health = Label(Widget("HealthText", healthPanel.transform(), {0, 0.5f}, {78, 0}, {130, 60}), "100", 40);

    // Ammunition and grenades, bottom right.
    GameObject& ammoPanel = Widget("Ammo", root, {1, 0}, {-20, 20}, {300, 70});
    Picture(ammoPanel, kPanel);
    Text& ammo = Label(Widget("AmmoText", ammoPanel.transform(), {0, 0.5f}, {16, 0}, {170, 60}), "", 36);
    Picture(Widget("GrenadeIcon", ammoPanel.transform(), {1, 0.5f}, {-66, 0}, {34, 34}), Color(0.55f, 0.65f, 0.4f),
            GrenadeSprite());
    Text& grenades = Label(Widget("GrenadeText", ammoPanel.transform(), {1, 0.5f}, {-8, 0}, {54, 60}), "10", 34);

    // The weapon bar along the bottom, above health and ammunition, shown while the grid is open.
    GameObject& bar = Widget("WeaponBar", root, {0.5f, 0}, {0, 110}, {1040, 90});
    WeaponSelectionBarUI& barUi = bar.AddComponent<WeaponSelectionBarUI>();
    barUi.weaponIconPrefab = IconCell();
    barUi.weaponBackgroundColorDefault = Color(0.1f, 0.12f, 0.1f, 0.75f);
    barUi.weaponBackgroundColorSelected = Color(0.85f, 0.62f, 0.2f, 0.95f);
    barUi.weaponIconColorDefault = Color(0.85f, 0.85f, 0.8f, 1);
    barUi.weaponIconColorSelected = Color(0.1f, 0.08f, 0.05f, 1);
    for (int c = 0; c < weaponselector::kColumns; ++c) {
        GameObject& column = Widget("Column" + std::to_string((c + 1) % 10), bar.transform(), {0, 1},
                                    {4 + 104 * static_cast<float>(c), -30}, {96, 56});
        Label(Widget("Key", column.transform(), {0.5f, 1}, {0, 14}, {96, 24}), std::to_string((c + 1) % 10), 18,
              TextAnchor::MiddleCenter);
        barUi.columnTransforms.emplace_back(column);
    }

    // The checklist, top left.
    GameObject& list = Widget("Checklist", root, {0, 1}, {20, -20}, {330, 385});
    Picture(list, kPanel);
    course.progress = Label(Widget("Progress", list.transform(), {0, 1}, {14, -8}, {310, 30}), "", 22);
    for (int a = 0; a < RangeCourse::kActionCount; ++a)
        course.lines[static_cast<std::size_t>(a)] =
            Label(Widget("Line" + std::to_string(a), list.transform(), {0, 1}, {14, -42 - 24 * static_cast<float>(a)},
                         {310, 24}),
                  "", 18);

    // The range-complete panel.
    GameObject& done = Widget("RangeComplete", root, {0.5f, 0.5f}, {0, 0}, {520, 320});
    Picture(done, Color(0.05f, 0.07f, 0.06f, 0.9f), nullptr, true);
    Label(Widget("Title", done.transform(), {0.5f, 1}, {0, -25}, {480, 50}), "RANGE COMPLETE", 40, TextAnchor::MiddleCenter);
    course.completeStatus =
        Label(Widget("Status", done.transform(), {0.5f, 1}, {0, -85}, {480, 40}), "", 20, TextAnchor::MiddleCenter);
    GameObject& replay = MakeButton(done.transform(), "Replay", {0, -30}, "REPLAY");
    replay.GetComponent<Button>()->onClick.AddCall(course, "Replay");
    GameObject& home = MakeButton(done.transform(), "Home", {0, -100}, "HOME");
    home.GetComponent<Button>()->onClick.AddCall(course, "Home");
    course.completePanel = done;
    hud.completePanel = done;
    hud.replay = replay;
    hud.home = home;

    playercontroller& control = *player.controller;
    control.healthtext = health;
    control.hearticon = heart;
    control.normalUiColor = Color(0.95f, 0.95f, 0.92f, 1);
    control.damageUiColor = Color(0.9f, 0.1f, 0.08f, 1);
    weaponselector& selector = *player.selector;
    selector.ammotext = ammo;
    selector.grenadetext = grenades;
    selector.AIM = crosshair;
    selector.weaponSelectionBar = barUi;
    selector.weaponsprites = {RifleIcon(), KnifeIcon()};
    return hud;
}

}  // namespace quarry
