/*
 * Builds the range's canvas in code and connects it to the objects that drive it. Build creates
 * the widgets, hands the health and ammunition labels, crosshair, bar and pictures to the player's
 * controller and selector, and gives the checklist and complete panel to the course. AddPause
 * comes second, because it attaches to the canvas Build made; its panel is only described here and
 * is built when the pause calls for it. The icons are drawn from shape tests instead of being
 * loaded, and buttons reach their targets through operation names.
 */
#include "content/range/RangeHud.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/range/BloodTint.h"
#include "content/range/ColumnStack.h"
#include "content/range/RangeCourse.h"
#include "content/range/RangePause.h"
#include "content/range/RangePlayer.h"
#include "content/settings/SettingsScreen.h"
#include "infantry/WeaponIconController.h"
#include "infantry/WeaponSelectionBarUI.h"
#include "infantry/camerarotate.h"
#include "infantry/gunsway.h"
#include "infantry/playercontroller.h"
#include "infantry/playerrotate.h"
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
#include "platform/ui/WidgetBuilder.h"

namespace quarry {
namespace {

const Color kPanel{0.05f, 0.07f, 0.06f, 0.72f};
const Color kButton{0.85f, 0.62f, 0.2f, 1.0f};
const Color kTextColor{0.97f, 0.95f, 0.9f, 1.0f};

/// The range's look: light text on dark strips, left-aligned; amber buttons with dark captions.
const WidgetBuilder ui({{18, TextAnchor::MiddleLeft, kTextColor},
                        {kButton, nullptr, {24, TextAnchor::MiddleCenter, Color(0.1f, 0.08f, 0.05f)}, "Label"}});

WidgetRect At(Vector2 anchor, Vector2 position, Vector2 size) { return WidgetRect::Anchored(anchor, position, size); }

Text& Label(GameObject& parent, const std::string& name, const WidgetRect& rect, const std::string& text, int size,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
    // Size and alignment vary per label; the rest of the style comes from the shared look above.
    return ui.AddLabel(parent, name, rect, text, ui.text(size).Aligned(alignment));
}

// ---------------------------------------------------------------- drawn pictures

std::shared_ptr<Sprite> Drawn(int size, const std::function<bool(float, float)>& inside, Color c) {
    // Starts fully transparent, so whatever the shape test rejects stays see-through.
    auto t = std::make_shared<Texture2D>(size, size, Color::clear());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, mapped to -1..1 so shapes do not depend on the size: with 64
            // pixels, column 0 gives about -0.98 and column 63 about 0.98.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            if (inside(u, v)) t->SetPixel(x, y, c);
        }
    // Comes after the last pixel is written, so the sprite is made from the finished picture.
    t->Apply();
    return std::make_shared<Sprite>(t);
}

/// A heart: two lobes over a point (v up).
std::shared_ptr<Sprite> HeartSprite() {
    return Drawn(64, [](float u, float v) {
        // Scales and shifts the curve to fit the square. Along u = 0 the heart covers y from -1 to
        // 1, which is v from about -0.85 at the point to 0.69 at the notch.
        float x = u * 1.3f, y = v * 1.3f + 0.1f;
        float a = x * x + y * y - 1;
        return a * a * a - x * x * y * y * y <= 0;
    }, Color::white());
}

std::shared_ptr<Sprite> GrenadeSprite() {
    return Drawn(48, [](float u, float v) {
        // An oval body centred a little low, reaching up to about v = 0.62, and a narrow neck that
        // starts at 0.4, so the two overlap with no gap.
        return (u * u / 0.45f + (v + 0.15f) * (v + 0.15f) / 0.6f <= 1) || (std::abs(u) < 0.18f && v > 0.4f && v < 0.75f);
    }, Color::white());
}

std::shared_ptr<Sprite> RifleIcon() {
    return Drawn(96, [](float u, float v) {
        // Where two parts meet, one bound includes the edge and the other leaves it out, so no
        // pixel on a seam is missed: the body ends below u = 0.3 and the barrel starts at it.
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
        // The upper edge is flat up to u = 0.5 and then slopes down to 0 at the tip: at u = 0.675
        // it is 0.06. The max keeps the slope from raising the edge before that point.
        bool blade = u > -0.1f && u < 0.85f && v > -0.05f && v < 0.12f - 0.12f * std::max(0.0f, u - 0.5f) / 0.35f;
        bool guard = u > -0.18f && u <= -0.1f && v > -0.15f && v < 0.2f;
        bool handle = u > -0.7f && u <= -0.18f && v > -0.06f && v < 0.09f;
        return blade || guard || handle;
    }, Color::white());
}

// The bounds are left, right, bottom and top, all exclusive, so parts that must join without a
// seam are better overlapped.
bool InBox(float u, float v, float x0, float x1, float y0, float y1) { return u > x0 && u < x1 && v > y0 && v < y1; }
bool InDisc(float u, float v, float cx, float cy, float r) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) < r * r; }
bool InRing(float u, float v, float cx, float cy, float r, float w) {
    // The radius is the outer one and the width goes inward: 0.6 with 0.16 fills from 0.44 to 0.6.
    return InDisc(u, v, cx, cy, r) && !InDisc(u, v, cx, cy, r - w);
}

/// The arsenal's pictures, muzzle to the right, in the order the arsenal builds its weapons:
/// each shows what tells the weapon apart in hand (drum, scope, tube and pump, cylinder,
/// belt, two pistols, wide cylinder, rocket, coils, tank and nozzle, disc).
std::vector<std::shared_ptr<Sprite>> ArsenalIcons() {
    using Shape = bool (*)(float, float);
    // Lambdas without captures convert to plain function pointers, which lets the shapes sit in
    // one table. A new shape belongs at its weapon's place in the arsenal order, since the
    // pictures are later matched by position.
    static constexpr Shape kShapes[] = {
        [](float u, float v) {  // automatic rifle: a drum under the receiver
            return InBox(u, v, -0.6f, 0.35f, -0.05f, 0.14f) || InBox(u, v, 0.35f, 0.9f, 0.02f, 0.08f) ||
                   InBox(u, v, -0.95f, -0.6f, -0.15f, 0.1f) || InDisc(u, v, 0.05f, -0.25f, 0.2f) ||
                   InBox(u, v, -0.42f, -0.3f, -0.35f, -0.05f);
        },
        [](float u, float v) {  // sniper rifle: long barrel and scope
            return InBox(u, v, -0.55f, 0.2f, -0.05f, 0.1f) || InBox(u, v, 0.2f, 0.98f, 0.0f, 0.05f) ||
                   InBox(u, v, -0.98f, -0.55f, -0.18f, 0.08f) || InBox(u, v, -0.35f, 0.15f, 0.16f, 0.28f) ||
                   InBox(u, v, -0.3f, -0.2f, -0.3f, -0.05f);
        },
        [](float u, float v) {  // shotgun: barrel over the tube, the pump grip
            return InBox(u, v, -0.5f, 0.1f, -0.05f, 0.12f) || InBox(u, v, 0.1f, 0.95f, 0.04f, 0.12f) ||
                   InBox(u, v, 0.1f, 0.8f, -0.05f, 0.02f) || InBox(u, v, 0.25f, 0.55f, -0.12f, 0.04f) ||
                   InBox(u, v, -0.95f, -0.5f, -0.15f, 0.08f);
        },
        [](float u, float v) {  // revolver: the cylinder and its chambers
            // The two small discs are cut out of the large one and stay transparent, which is what
            // makes the chambers visible.
            return (InDisc(u, v, -0.1f, 0.1f, 0.24f) && !InDisc(u, v, -0.1f, 0.22f, 0.06f) &&
                    !InDisc(u, v, -0.1f, -0.02f, 0.06f)) ||
                   InBox(u, v, 0.1f, 0.75f, 0.08f, 0.2f) || InBox(u, v, -0.55f, -0.3f, -0.55f, 0.05f);
        },
        [](float u, float v) {  // machine gun: box and belt of cartridges
            bool belt = false;
            // Five upright cartridges, each 0.05 wide at a spacing of 0.09: the first covers -0.5
            // to -0.45 and the last -0.14 to -0.09.
            for (int i = 0; i < 5; ++i) belt = belt || InBox(u, v, -0.5f + 0.09f * i, -0.45f + 0.09f * i, -0.45f, -0.2f);
            return InBox(u, v, -0.7f, 0.3f, -0.08f, 0.16f) || InBox(u, v, 0.3f, 0.95f, 0.02f, 0.1f) ||
                   InBox(u, v, -0.1f, 0.2f, -0.35f, -0.08f) || belt || InBox(u, v, -0.98f, -0.7f, -0.15f, 0.1f);
        },
        [](float u, float v) {  // dual pistols
            // Describes one pistol around its own origin, so the same test serves for both.
            auto pistol = [](float u, float v) {
                return InBox(u, v, -0.35f, 0.35f, 0.0f, 0.16f) || InBox(u, v, -0.3f, -0.12f, -0.3f, 0.0f);
            };
            // Subtracting an offset moves the shape the other way: u + 0.35 and v - 0.3 put the
            // first pistol's origin at (-0.35, 0.3), up and to the left.
            return pistol(u + 0.35f, v - 0.3f) || pistol(u - 0.3f, v + 0.25f);
        },
        [](float u, float v) {  // grenade launcher: the wide cylinder and short barrel
            return InDisc(u, v, -0.15f, 0.05f, 0.34f) || InBox(u, v, 0.15f, 0.8f, -0.02f, 0.2f) ||
                   InBox(u, v, -0.6f, -0.4f, -0.6f, -0.1f);
        },
        [](float u, float v) {  // rocket launcher: the tube with the rocket's head
            // The cone's half height shrinks from 0.16 at the tube, wider than the tube's 0.12, to
            // 0 at u = 0.95; halfway, at 0.75, it is 0.08.
            const bool head = u > 0.55f && u < 0.95f && std::abs(v) < 0.16f * (0.95f - u) / 0.4f;
            return InBox(u, v, -0.95f, 0.55f, -0.12f, 0.12f) || head || InBox(u, v, -0.2f, -0.08f, -0.4f, -0.12f);
        },
        [](float u, float v) {  // coil gun: rings of coil and the barrel
            return InRing(u, v, -0.25f, 0.05f, 0.3f, 0.09f) || InRing(u, v, 0.15f, 0.05f, 0.22f, 0.07f) ||
                   InBox(u, v, 0.3f, 0.95f, 0.0f, 0.1f) || InBox(u, v, -0.9f, -0.5f, -0.05f, 0.15f);
        },
        [](float u, float v) {  // flame thrower: tank under a pipe and nozzle
            // Flares towards the muzzle: the half height grows from 0.05 at u = 0.6 to 0.17 at
            // 0.95.
            const bool nozzle = u > 0.6f && u < 0.95f && std::abs(v - 0.2f) < 0.05f + 0.12f * (u - 0.6f) / 0.35f;
            return InBox(u, v, -0.7f, 0.6f, 0.15f, 0.25f) || nozzle || InDisc(u, v, -0.45f, -0.2f, 0.25f) ||
                   InDisc(u, v, 0.0f, -0.2f, 0.25f) || InBox(u, v, -0.45f, 0.0f, -0.45f, 0.05f);
        },
        [](float u, float v) {  // disc cutter: housing and the disc
            return InRing(u, v, 0.3f, 0.0f, 0.6f, 0.16f) || InDisc(u, v, 0.3f, 0.0f, 0.1f) ||
                   InBox(u, v, -0.9f, 0.2f, -0.12f, 0.12f);
        },
    };
    std::vector<std::shared_ptr<Sprite>> icons;
    // Drawn in white so that the colour set on the image decides how the icon looks, as the bar
    // needs for its default and selected states.
    for (Shape shape : kShapes) icons.push_back(Drawn(96, shape, Color::white()));
    return icons;
}

/// The heart's "heartpump" clip: a beat per second, which the controller speeds up as health falls.
std::shared_ptr<const AnimationClip> HeartPump() {
    auto clip = std::make_shared<AnimationClip>("heartpump", 1.0f, WrapMode::Loop);
    // A strong beat at 0.12 s, a weaker one at 0.37 s, then rest from 0.5 s on. The first and last
    // keys are both 1, so the loop closes without a jump.
    AnimationCurve scale{{0, 1}, {0.12f, 1.22f}, {0.25f, 1}, {0.37f, 1.12f}, {0.5f, 1}, {1, 1}};
    // The empty path means the object that carries the Animation, so the clip needs no child of a
    // given name.
    clip->SetCurve("", TransformProperty::LocalScaleX, scale);
    clip->SetCurve("", TransformProperty::LocalScaleY, scale);
    return clip;
}

/// One cell of the weapon bar: background and weapon picture.
TemplateRef IconCell() {
    return MakeTemplate("WeaponIcon", [](GameObject& root) {
        // Anchored to the column's top edge, from which ColumnStack measures its rows; at 56 units
        // high and the default spacing of 60, cells have 4 units between them.
        At({0.5f, 1}, {0, 0}, {96, 56}).ApplyTo(RectTransform::Of(root));
        WeaponIconController& cell = root.AddComponent<WeaponIconController>();
        cell.iconBackGround = root.AddComponent<Image>();
        cell.iconBackGround->raycastTarget = false;
        cell.iconWeapon = ui.AddImage(root, "Weapon", At({0.5f, 0.5f}, {0, 0}, {84, 50}), nullptr);
    });
}

}  // namespace

// Needs a player whose controller and selector are set, since both are dereferenced near the end,
// and a course whose Start has yet to run, as that fills the checklist lines and hides the
// complete panel.
RangeHud RangeHud::Build(const RangePlayer& player, RangeCourse& course) {
    RangeHud hud;
    GameObject& canvas = WidgetBuilder::MakeCanvas(kCanvas, 60);
    hud.canvas = canvas;

    // The blood overlay, under everything else.
    Image& bloodImage = ui.AddImage(canvas, "BloodOverlay", WidgetRect::Stretched(),
                                    std::make_shared<Sprite>(TextureShapes::RadialGradient(
                                        128, Color(0.6f, 0, 0, 0.15f), Color(0.55f, 0, 0, 1), 0.25f)),
                                    Color(1, 1, 1, 0));
    // The overlay is created with alpha 0, so nothing shows until this component raises it.
    BloodTint& tint = canvas.AddComponent<BloodTint>();
    tint.source = player.blood;
    tint.overlay = bloodImage;

    Image& crosshair = ui.AddImage(canvas, "Crosshair", At({0.5f, 0.5f}, {0, 0}, {40, 40}),
                                   std::make_shared<Sprite>(TextureShapes::Crosshair(40, 2, 8)), Color(1, 1, 1, 0.9f));
    hud.crosshair = crosshair.gameObject();

    // Health: the heart and the number, bottom left.
    GameObject& healthPanel = ui.AddPanel(canvas, "Health", At({0, 0}, {20, 20}, {220, 70}), kPanel, Pointers::PassThrough);
    GameObject& heart = ui.AddImage(healthPanel, "Heart", At({0, 0.5f}, {16, 0}, {46, 46}), HeartSprite()).gameObject();
    Animation& pump = heart.AddComponent<Animation>();
    pump.AddClip(HeartPump());
    // Looked up by name, so the string must stay the same as the one HeartPump gives its clip.
    pump.clip = pump.GetClip("heartpump");
    hud.heart = heart;
    Text& health = Label(healthPanel, "HealthText", At({0, 0.5f}, {78, 0}, {130, 60}), "100", 40);

    // Ammunition and grenades, bottom right.
    GameObject& ammoPanel = ui.AddPanel(canvas, "Ammo", At({1, 0}, {-20, 20}, {300, 70}), kPanel, Pointers::PassThrough);
    Text& ammo = Label(ammoPanel, "AmmoText", At({0, 0.5f}, {16, 0}, {170, 60}), "", 36);
    ui.AddImage(ammoPanel, "GrenadeIcon", At({1, 0.5f}, {-66, 0}, {34, 34}), GrenadeSprite(), Color(0.55f, 0.65f, 0.4f));
    Text& grenades = Label(ammoPanel, "GrenadeText", At({1, 0.5f}, {-8, 0}, {54, 60}), "10", 34);

    // The weapon bar along the bottom, shown while the grid is open; a column's second row sits
    // below its first, still clear of health and ammunition.
    GameObject& bar = ui.AddNode(canvas, "WeaponBar", At({0.5f, 0}, {0, 170}, {1040, 90}));
    WeaponSelectionBarUI& barUi = bar.AddComponent<WeaponSelectionBarUI>();
    barUi.weaponIconPrefab = IconCell();
    barUi.weaponBackgroundColorDefault = Color(0.1f, 0.12f, 0.1f, 0.75f);
    barUi.weaponBackgroundColorSelected = Color(0.85f, 0.62f, 0.2f, 0.95f);
    barUi.weaponIconColorDefault = Color(0.85f, 0.85f, 0.8f, 1);
    barUi.weaponIconColorSelected = Color(0.1f, 0.08f, 0.05f, 1);
    for (int c = 0; c < weaponselector::kColumns; ++c) {
        // Follows the number row, where 0 comes after 9: column 0 gets key 1 and column 9 gets key
        // 0.
        const std::string key = std::to_string((c + 1) % 10);
        // Columns are 96 wide at a pitch of 104; column 9 would start at 940 and end at 1036, just
        // inside the bar's 1040.
        GameObject& column = ui.AddNode(bar, "Column" + key, At({0, 1}, {4 + 104 * static_cast<float>(c), -30}, {96, 56}));
        // The name matters: ColumnStack skips the child called "Key" when it numbers the rows, so
        // under another name the label would be moved as if it were a cell.
        Label(column, "Key", At({0.5f, 1}, {0, 14}, {96, 24}), key, 18, TextAnchor::MiddleCenter);
        column.AddComponent<ColumnStack>();
        // Added in column order, so a column's index here is its index in the loop.
        barUi.columnTransforms.emplace_back(column);
    }

    // The checklist, top left.
    GameObject& list = ui.AddPanel(canvas, "Checklist", At({0, 1}, {20, -20}, {330, 409}), kPanel, Pointers::PassThrough);
    course.progress = Label(list, "Progress", At({0, 1}, {14, -8}, {310, 30}), "", 22);
    // Lines are 24 units apart from 42 down, so the fifteenth ends at 402 in a panel 409 high; one
    // more action needs a taller panel. The texts stay empty until the course writes them.
    for (int a = 0; a < RangeCourse::kActionCount; ++a)
        course.lines[static_cast<std::size_t>(a)] =
            Label(list, "Line" + std::to_string(a), At({0, 1}, {14, -42 - 24 * static_cast<float>(a)}, {310, 24}), "", 18);

    // The range-complete panel.
    GameObject& done = ui.AddPanel(canvas, "RangeComplete", At({0.5f, 0.5f}, {0, 0}, {520, 320}),
                                   Color(0.05f, 0.07f, 0.06f, 0.9f));
    Label(done, "Title", At({0.5f, 1}, {0, -25}, {480, 50}), "RANGE COMPLETE", 40, TextAnchor::MiddleCenter);
    course.completeStatus = Label(done, "Status", At({0.5f, 1}, {0, -85}, {480, 40}), "", 20, TextAnchor::MiddleCenter);
    Button& replay = ui.AddButton(done, "Replay", At({0.5f, 0.5f}, {0, -30}, {240, 56}), "REPLAY");
    // The string must match a name that RangeCourse adds in DeclareOperations; the compiler cannot
    // check it.
    replay.onClick.AddCall(course, "Replay");
    Button& home = ui.AddButton(done, "Home", At({0.5f, 0.5f}, {0, -100}, {240, 56}), "HOME");
    home.onClick.AddCall(course, "Home");
    // Left active here; the course hides it in its Start and shows it again on completion.
    course.completePanel = done;
    hud.completePanel = done;
    hud.replay = replay.gameObject();
    hud.home = home.gameObject();

    playercontroller& control = *player.controller;
    control.healthtext = health;
    // The same object that carries the pump animation, so the controller can reach the beat
    // through it.
    control.hearticon = heart;
    control.normalUiColor = Color(0.95f, 0.95f, 0.92f, 1);
    control.damageUiColor = Color(0.9f, 0.1f, 0.08f, 1);
    weaponselector& selector = *player.selector;
    selector.ammotext = ammo;
    selector.grenadetext = grenades;
    selector.AIM = crosshair.gameObject();
    selector.weaponSelectionBar = barUi;
    // Position decides which weapon gets which picture: rifle 0, knife 1, and the arsenal's from 2
    // on in building order. The assignment replaces whatever list was there.
    selector.weaponsprites = {RifleIcon(), KnifeIcon()};
    for (auto& icon : ArsenalIcons()) selector.weaponsprites.push_back(icon);
    return hud;
}

// Call it after Build, with the same hud, because the canvas is used without a check.
void RangeHud::AddPause(RangeHud& hud, const RangePlayer& player, std::vector<Ref<GameObject>> endPanels, int menuScene) {
    RangePause& pause = hud.canvas->AddComponent<RangePause>();
    hud.pause = pause;
    // Holds its own copy of the canvas reference instead of pointing at the hud, which may be gone
    // when the panel is built; the check inside covers a canvas destroyed by then.
    pause.buildPanel = [canvas = hud.canvas](RangePause& p) {
        if (!canvas) return;
        GameObject& panel = ui.AddPanel(*canvas, "RangePause", At({0.5f, 0.5f}, {0, 0}, {520, 360}),
                                        Color(0.05f, 0.07f, 0.06f, 0.9f));
        Label(panel, "Title", At({0.5f, 1}, {0, -25}, {480, 50}), "PAUSED", 40, TextAnchor::MiddleCenter);
        // These names are resolved on the pause, not on the course, so this Home is a different
        // operation from the one on the complete panel.
        ui.AddButton(panel, "Resume", At({0.5f, 1}, {0, -110}, {240, 56}), "RESUME").onClick.AddCall(p, "Resume");
        ui.AddButton(panel, "Settings", At({0.5f, 1}, {0, -180}, {240, 56}), "SETTINGS").onClick.AddCall(p, "OpenSettings");
        ui.AddButton(panel, "Home", At({0.5f, 1}, {0, -250}, {240, 56}), "HOME").onClick.AddCall(p, "Home");
        p.panel = panel;
        // The settings screen over the panel; the pause keeps still (Escape included) while it is open.
        SettingsScreen& settings = BuildSettingsScreen();
        // Registers the pause with the settings screen, and the next line gives the pause its way
        // back to that screen; both links are needed.
        settings.suspendWhileOpen.emplace_back(p);
        p.settings = settings;
    };

    pause.player = player.root;
    pause.yaw = player.yaw;
    pause.pitch = player.pitch;
    pause.selector = player.selector;
    pause.controls = {Ref<Component>(player.controller), Ref<Component>(player.yaw), Ref<Component>(player.pitch),
                      Ref<Component>(player.selector)};
    // Sway is optional: a missing controller, weapon root or sway component just leaves the list
    // at the four controls above.
    if (const playercontroller* control = player.controller.get())
        if (GameObject* holder = control->weaponroot.get())
            if (gunsway* sway = holder->GetComponent<gunsway>()) pause.controls.emplace_back(*sway);
    // The list was taken by value, so it can be moved in without a second copy.
    pause.endPanels = std::move(endPanels);
    pause.menuScene = menuScene;
}

}  // namespace quarry
