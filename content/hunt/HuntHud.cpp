#include "content/hunt/HuntHud.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/hunt/HuntPlan.h"
#include "content/settings/SettingsScreen.h"
#include "hunt/ControlHints.h"
#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "hunt/PointsManager.h"
#include "hunt/SceneFadeInOut.h"
#include "hunt/ShotFeedback.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "hunt/TutorialHandler.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/RadarMinimap.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchLookArea.h"
#include "platform/touch/TouchRig.h"
#include "platform/touch/TouchStick.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WidgetBuilder.h"

namespace quarry {

namespace {

const Color kPanelColor{0.06f, 0.08f, 0.07f, 0.82f};
const Color kButtonColor{0.85f, 0.62f, 0.2f, 1.0f};
const Color kTextColor{0.97f, 0.95f, 0.9f, 1.0f};
/// Readouts that are not the game's main numbers: range, cues.
const Color kReadoutColor{1.0f, 0.86f, 0.45f, 1.0f};
// Where the briefing rests on screen and where it waits out of sight above it.
constexpr float kBriefingShownY = -30, kBriefingHiddenY = 420;

/// Panels and labels read over the sky, the grass and the scope's black alike; the
/// buttons' captions are dark on their warm faces.
const WidgetBuilder ui({{22, TextAnchor::MiddleCenter, kTextColor},
                        {kButtonColor, nullptr, {22, TextAnchor::MiddleCenter, Color(0.1f, 0.08f, 0.05f)}, "Label"}});

WidgetRect At(Vector2 anchor, Vector2 position, Vector2 size) {
    return WidgetRect::Anchored(anchor, position, size);
}

/// A round button drawn like the touch controls, readable over the sky and the black scope,
/// with `icon` at its centre.
Button& IconButton(GameObject& parent, const std::string& name, const WidgetRect& rect, float iconSize,
                   std::shared_ptr<Sprite> icon) {
    Button& button = ui.AddButton(parent, name, rect, "", ui.button().Faced(Color::white(), TouchRig::ControlFace()));
    ui.AddImage(button.gameObject(), "Icon", At({0.5f, 0.5f}, {0, 0}, {iconSize, iconSize}), std::move(icon),
                TouchRig::kLabelColor);
    return button;
}

std::shared_ptr<Sprite> IconSprite(IconShape shape, Color color = Color::white()) {
    return std::make_shared<Sprite>(TextureShapes::Icon(shape, 64, color));
}

// ---------------------------------------------------------------- drawn pictures

void FillEllipse(Texture2D& t, float cx, float cy, float rx, float ry, Color c) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1) t.SetPixel(x, y, c);
        }
}

void FillStroke(Texture2D& t, Vector2 a, Vector2 b, float width, Color c) {
    Vector2 ab = b - a;
    float len2 = std::max(1e-4f, Vector2::Dot(ab, ab));
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float s = std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f);
            if (Vector2::Distance(p, a + ab * s) <= width * 0.5f) t.SetPixel(x, y, c);
        }
}

/// The popup pictures: a deer's head with antlers, its body, and a leg.
std::shared_ptr<Sprite> DeerPicture(int part) {
    const Color fur{0.62f, 0.42f, 0.24f, 1}, antler{0.9f, 0.84f, 0.7f, 1};
    auto t = std::make_shared<Texture2D>(64, 64, Color::clear());
    switch (part) {
        case 0:
            FillStroke(*t, {26, 40}, {16, 60}, 4, antler);
            FillStroke(*t, {38, 40}, {48, 60}, 4, antler);
            FillStroke(*t, {20, 50}, {10, 52}, 3, antler);
            FillStroke(*t, {44, 50}, {54, 52}, 3, antler);
            FillEllipse(*t, 32, 28, 13, 17, fur);
            FillEllipse(*t, 32, 14, 7, 6, Color(0.25f, 0.17f, 0.1f));
            break;
        case 1:
            FillEllipse(*t, 32, 34, 26, 14, fur);
            for (float x : {14.0f, 22.0f, 42.0f, 50.0f}) FillStroke(*t, {x, 26}, {x, 6}, 5, fur);
            break;
        default:
            FillStroke(*t, {32, 60}, {30, 14}, 10, fur);
            FillStroke(*t, {30, 14}, {34, 6}, 9, Color(0.2f, 0.14f, 0.08f));
    }
    t->Apply();
    return std::make_shared<Sprite>(t);
}

/// A brass cartridge standing upright, for the ammunition readout.
std::shared_ptr<Sprite> CartridgePicture() {
    auto t = std::make_shared<Texture2D>(64, 64, Color::clear());
    FillStroke(*t, {32, 6}, {32, 40}, 18, Color(0.85f, 0.66f, 0.28f, 1));
    FillStroke(*t, {32, 40}, {32, 50}, 12, Color(0.72f, 0.42f, 0.22f, 1));
    FillEllipse(*t, 32, 52, 6, 7, Color(0.72f, 0.42f, 0.22f, 1));
    FillStroke(*t, {20, 8}, {44, 8}, 4, Color(0.6f, 0.45f, 0.18f, 1));
    t->Apply();
    return std::make_shared<Sprite>(t);
}

/// Four short strokes round the reticle's centre, leaving it clear.
std::shared_ptr<Sprite> HitMarkerPicture() {
    auto t = std::make_shared<Texture2D>(64, 64, Color::clear());
    for (Vector2 d : {Vector2{1, 1}, Vector2{-1, 1}, Vector2{1, -1}, Vector2{-1, -1}})
        FillStroke(*t, Vector2{32, 32} + d * 10, Vector2{32, 32} + d * 26, 5, Color::white());
    t->Apply();
    return std::make_shared<Sprite>(t);
}

// ---------------------------------------------------------------- panel animations

/// Moves the anchored position's y of the animator's object.
void SetAnchoredY(GameObject& go, float y) { RectTransform::Of(go).anchoredPosition.y = y; }

std::shared_ptr<const AnimationClip> SlideClip(const char* name, float from, float to, float seconds) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, WrapMode::ClampForever);
    clip->SetFloatCurve("", "anchoredPosition.y", SetAnchoredY, AnimationCurve::EaseInOut(0, from, seconds, to));
    return clip;
}

std::shared_ptr<const AnimationClip> PopClip(const char* name, float from, float seconds) {
    auto clip = std::make_shared<AnimationClip>(name, seconds, WrapMode::ClampForever);
    AnimationCurve scale{{0, from}, {seconds * 0.7f, 1.08f}, {seconds, 1}};
    clip->SetCurve("", TransformProperty::LocalScaleX, scale);
    clip->SetCurve("", TransformProperty::LocalScaleY, scale);
    return clip;
}

/// The briefing: waits above the screen, slides down on "panelDown", up on "panelUp".
std::shared_ptr<const AnimatorController> BriefingController() {
    auto c = std::make_shared<AnimatorController>("BriefingPanel");
    c->AddParameter("panelDown", AnimatorParameterType::Bool, 0);
    c->AddParameter("panelUp", AnimatorParameterType::Bool, 0);
    c->AddState("Hidden", SlideClip("BriefingHidden", kBriefingHiddenY, kBriefingHiddenY, 0.1f));
    c->AddState("Down", SlideClip("BriefingDown", kBriefingHiddenY, kBriefingShownY, 0.6f));
    c->AddState("Up", SlideClip("BriefingUp", kBriefingShownY, kBriefingHiddenY, 0.5f));
    c->AddTransition("Hidden", "Down", {{AnimatorConditionMode::If, "panelDown"}}, 0);
    c->AddTransition("Down", "Up", {{AnimatorConditionMode::If, "panelUp"}}, 0);
    c->AddTransition("Up", "Down", {{AnimatorConditionMode::If, "panelDown"}}, 0);
    return c;
}

/// The pause menu pops open when "PauseMenuOff" goes false.
std::shared_ptr<const AnimatorController> PauseController() {
    auto c = std::make_shared<AnimatorController>("PauseMenu");
    c->AddParameter("PauseMenuOff", AnimatorParameterType::Bool, 1);
    c->AddState("Closed");
    c->AddState("Open", PopClip("PauseMenuOpen", 0.7f, 0.2f));
    c->AddTransition("Closed", "Open", {{AnimatorConditionMode::IfNot, "PauseMenuOff"}}, 0);
    c->AddTransition("Open", "Closed", {{AnimatorConditionMode::If, "PauseMenuOff"}}, 0);
    return c;
}

std::shared_ptr<const AnimatorController> PopController(const char* name) {
    auto c = std::make_shared<AnimatorController>(name);
    c->AddState("Pop", PopClip("PanelPop", 0.6f, 0.3f));
    return c;
}

/// A points popup rests until told to play "PointsAnim".
std::shared_ptr<const AnimatorController> PointsController() {
    auto c = std::make_shared<AnimatorController>("PointsPopup");
    c->AddState("Idle");
    auto clip = std::make_shared<AnimationClip>("PointsAnim", 0.5f, WrapMode::ClampForever);
    AnimationCurve scale{{0, 0.6f}, {0.2f, 1.25f}, {0.5f, 1}};
    clip->SetCurve("", TransformProperty::LocalScaleX, scale);
    clip->SetCurve("", TransformProperty::LocalScaleY, scale);
    c->AddState("PointsAnim", clip);
    return c;
}

/// The countdown's warning below ten seconds: it throbs and turns red.
std::shared_ptr<const AnimatorController> ClockWarningController() {
    auto c = std::make_shared<AnimatorController>("ClockWarning");
    auto clip = std::make_shared<AnimationClip>("Warning", 0.6f, WrapMode::Loop);
    AnimationCurve scale{{0, 1}, {0.3f, 1.25f}, {0.6f, 1}};
    clip->SetCurve("", TransformProperty::LocalScaleX, scale);
    clip->SetCurve("", TransformProperty::LocalScaleY, scale);
    clip->SetFloatCurve("", "redness",
                        [](GameObject& go, float k) {
                            if (Text* t = go.GetComponent<Text>()) t->color = Color(1, 1 - 0.7f * k, 1 - 0.8f * k, 1);
                        },
                        AnimationCurve{{0, 0.4f}, {0.3f, 1}, {0.6f, 0.4f}});
    c->AddState("Warning", clip);
    return c;
}

std::shared_ptr<const AnimatorController> TutorialController() {
    auto c = std::make_shared<AnimatorController>("TutorialPanel");
    c->AddState("Show", PopClip("TutorialShow", 0.8f, 0.4f));
    return c;
}

Animator& AnimatorOn(GameObject& go, std::shared_ptr<const AnimatorController> controller, bool unscaled) {
    Animator& animator = go.AddComponent<Animator>();
    animator.controller = std::move(controller);
    animator.updateMode = unscaled ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal;
    return animator;
}

GameObject& Popup(GameObject& parent, const char* name, const char* caption, std::shared_ptr<Sprite> picture,
                  const std::shared_ptr<const AnimatorController>& controller) {
    GameObject& popup =
        ui.AddPanel(parent, name, At({0.5f, 0.5f}, {0, 140}, {300, 90}), Color(0, 0, 0, 0.55f), Pointers::PassThrough);
    // Child 0 the picture, child 2 the points: the scoring writes both by index.
    ui.AddImage(popup, "Picture", At({0, 0.5f}, {10, 0}, {72, 72}), std::move(picture));
    ui.AddLabel(popup, "Caption", At({0, 1}, {92, -8}, {200, 36}), caption,
                ui.text(24).Aligned(TextAnchor::MiddleLeft));
    ui.AddLabel(popup, "Points", At({0, 0}, {92, 8}, {200, 40}), "0", ui.text(30).Aligned(TextAnchor::MiddleLeft));
    AnimatorOn(popup, controller, true);
    popup.SetActive(false);
    return popup;
}

}  // namespace

HuntHud HuntHud::Build(GameManager& manager, TextTyper& typer, GameObject& touchRig, bool tutorialLevel) {
    HuntHud h;

    // ----- under the touch controls: the scope view and the gameplay vignette -----
    GameObject& overlay = WidgetBuilder::MakeCanvas(kOverlayCanvas, kOverlayOrder);
    h.overlay = overlay;
    GameObject& scope = ui.AddNode(overlay, "ScopeOverlay", WidgetRect::Stretched());
    {
        // A round mask as tall as the screen with black bars either side, and a fine reticle.
        auto mask = std::make_shared<Sprite>(TextureShapes::ScopeMask(512, 0.96f, 8));
        ui.AddImage(scope, "Mask", At({0.5f, 0.5f}, {0, 0}, {720, 720}), mask).preserveAspect = true;
        ui.AddPanel(scope, "LeftBar", At({0, 0.5f}, {0, 0}, {300, 720}), Color::black(), Pointers::PassThrough);
        ui.AddPanel(scope, "RightBar", At({1, 0.5f}, {0, 0}, {300, 720}), Color::black(), Pointers::PassThrough);
        ui.AddPanel(scope, "ReticleH", At({0.5f, 0.5f}, {0, 0}, {700, 2}), Color(0, 0, 0, 0.9f), Pointers::PassThrough);
        ui.AddPanel(scope, "ReticleV", At({0.5f, 0.5f}, {0, 0}, {2, 700}), Color(0, 0, 0, 0.9f), Pointers::PassThrough);
        // The range to what lies under the reticle, in its lower right quarter.
        GameObject& plate = ui.AddPanel(scope, "Range", At({0.5f, 0.5f}, {90, -40}, {120, 34}),
                                        Color(0, 0, 0, 0.55f), Pointers::PassThrough);
        h.rangeText = ui.AddLabel(plate, "Value", WidgetRect::Stretched(), "---", ui.text(22).Colored(kReadoutColor));
    }
    h.scopeOverlay = scope;
    GameObject& vignette =
        ui.AddImage(
              overlay, "GameplayOverlay", WidgetRect::Stretched(),
              std::make_shared<Sprite>(TextureShapes::RadialGradient(128, Color::clear(), Color(0, 0, 0, 0.4f), 0.6f)),
              Color::white(), Pointers::Catch)
            .gameObject();
    // Its own ray-caster: play switches it off so the vignette stops catching touches,
    // without making the rest of the overlay deaf.
    vignette.AddComponent<GraphicRaycaster>();
    vignette.SetActive(false);
    h.gameplayOverlay = vignette;

    // ----- over the touch controls -----
    GameObject& hud = WidgetBuilder::MakeCanvas(kHudCanvas, kHudOrder);
    h.hud = hud;
    GUIManager& gui = hud.AddComponent<GUIManager>();
    h.gui = gui;

    GameObject& action = ui.AddNode(hud, "ActionCam", WidgetRect::Stretched());
    h.actionCam = action;
    // Hidden for the kill shot's flight with the touch controls, shown again with them.
    CanvasGroup& readouts = action.AddComponent<CanvasGroup>();
    h.readouts = readouts;
    GameObject& map = CreateGameObject("Minimap", &action.transform());
    RadarMinimap& radar = map.AddComponent<RadarMinimap>();
    radar.range = 160;
    radar.referenceHeight = 720;  // the HUD's reference layout
    radar.rings = {50, 100};
    h.minimap = radar;

    GameObject& count = ui.AddPanel(action, "AnimalCount", At({0, 1}, {16, -206}, {250, 44}), Color(0, 0, 0, 0.45f),
                                    Pointers::PassThrough);
    ui.AddImage(count, "Icon", At({0, 0.5f}, {6, 0}, {34, 34}), IconSprite(IconShape::Circle), Color(1, 0.35f, 0.25f));
    Text& remaining = ui.AddLabel(count, "Value", At({0, 0.5f}, {50, 0}, {120, 40}), "0",
                                  ui.text(28).Aligned(TextAnchor::MiddleLeft));
    remaining.SetEnabled(false);  // the manager shows it once the level's animals are counted
    h.animalCount = remaining;
    // The distance to the nearest standing animal, beside the count.
    h.nearestText = ui.AddLabel(count, "Nearest", At({1, 0.5f}, {-8, 0}, {150, 40}), "",
                                ui.text(22).Aligned(TextAnchor::MiddleRight).Colored(kReadoutColor));

    // Rounds in the rifle and in reserve, and the bolt or reload cue under them.
    GameObject& rounds = ui.AddPanel(action, "Ammo", At({0, 1}, {16, -258}, {250, 44}), Color(0, 0, 0, 0.45f),
                                     Pointers::PassThrough);
    ui.AddImage(rounds, "Icon", At({0, 0.5f}, {6, 0}, {34, 34}), CartridgePicture());
    h.ammoText = ui.AddLabel(rounds, "Value", At({0, 0.5f}, {50, 0}, {190, 40}), "",
                             ui.text(28).Aligned(TextAnchor::MiddleLeft));
    h.cycleText = ui.AddLabel(action, "Cycle", At({0, 1}, {16, -306}, {250, 30}), "",
                              ui.text(20).Aligned(TextAnchor::MiddleLeft).Colored(kReadoutColor));

    // The shot's flash round the muzzle side of the view, and the hit marker on the reticle.
    h.muzzleFlash =
        ui.AddImage(action, "MuzzleFlash", At({0.5f, 0}, {120, 60}, {360, 300}),
                    std::make_shared<Sprite>(TextureShapes::RadialGradient(64, Color(1, 0.85f, 0.45f, 0.75f),
                                                                           Color(1, 0.6f, 0.2f, 0))))
            .gameObject();
    h.hitMarker = ui.AddImage(action, "HitMarker", At({0.5f, 0.5f}, {0, 0}, {56, 56}), HitMarkerPicture(),
                              Color(1, 0.25f, 0.2f, 1))
                      .gameObject();

    GameObject& clock = ui.AddLabel(action, "Countdown", At({0.5f, 1}, {0, -14}, {180, 52}), "00:00", 38).gameObject();
    Animator& warning = AnimatorOn(clock, ClockWarningController(), false);
    warning.SetEnabled(false);  // the countdown switches it on below ten seconds
    clock.AddComponent<Timer>().clockAnim = warning;
    clock.SetActive(false);
    h.countdown = clock;

    Button& pause =
        IconButton(action, "PauseButton", At({1, 1}, {-110, -20}, {70, 70}), 70 * 0.45f, IconSprite(IconShape::Pause));
    pause.onClick.AddCall(gui, "PauseMenu");
    h.pauseButton = pause.gameObject();

    Toggle& thermal = ui.AddToggle(action, "ThermalToggle", At({1, 1}, {-200, -20}, {70, 70}), Color::white(),
                                   TouchRig::ControlFace());
    // On: the disc glows warm behind the caption.
    ui.AddCheck(thermal, "Checkmark", At({0.5f, 0.5f}, {0, 0}, {54, 54}), Color(1.0f, 0.35f, 0.1f, 0.75f),
                IconSprite(IconShape::Circle));
    ui.AddLabel(thermal.gameObject(), "Label", At({0.5f, 0.5f}, {0, 0}, {70, 70}), "IR", 22);
    thermal.SetIsOnWithoutNotify(false);
    // Every flip toggles: the manager keeps the state.
    thermal.onValueChanged.AddCall(manager, "InfraredFunc");
    h.thermalToggle = thermal.gameObject();

    // A grey track reads over grass and over the scope's black mask alike.
    Slider& slider = ui.AddSlider(action, "ZoomSlider", At({1, 0.5f}, {-30, 130}, {36, 220}),
                                  Color(0.55f, 0.6f, 0.58f, 0.4f), SliderDirection::BottomToTop);
    ui.AddSliderFill(slider, "Fill", Color(kButtonColor.r, kButtonColor.g, kButtonColor.b, 0.7f));
    ui.AddSliderHandle(slider, "Handle", At({0.5f, 0}, {0, 0}, {48, 22}), Color::white());
    slider.SetWholeNumbers(true);
    slider.onValueChanged.AddDynamicCall(gui, "ChangeZoom");
    h.zoomSlider = slider;
    ui.AddLabel(slider.gameObject(), "Caption", At({0.5f, 1}, {0, 30}, {90, 28}), "ZOOM", 18);

    h.zoomButton =
        IconButton(action, "ZoomButton", At({1, 0.5f}, {-30, -20}, {60, 60}), 28, IconSprite(IconShape::Plus))
            .gameObject();

    // ----- points popups -----
    GameObject& popups = ui.AddNode(hud, "Popups", WidgetRect::Stretched());
    PointsManager& points = popups.AddComponent<PointsManager>();
    const hunt_plan::Points& zone = hunt_plan::ZonePoints();
    points.HeadShootPoint = zone.head;
    points.BodyShootPoint = zone.body;
    points.LegShootPoint = zone.leg;
    points.DeerHead = DeerPicture(0);
    points.DeerBody = DeerPicture(1);
    points.DeerLeg = DeerPicture(2);
    auto popupAnimation = PointsController();
    auto target = IconSprite(IconShape::Ring);
    points.HeadShoot = Popup(popups, "HeadShot", "HEAD SHOT", target, popupAnimation);
    points.BodyShoot = Popup(popups, "BodyShot", "BODY SHOT", target, popupAnimation);
    points.LegShoot = Popup(popups, "LegShot", "LEG SHOT", target, popupAnimation);
    h.points = points;
    h.headPopup = points.HeadShoot;
    h.bodyPopup = points.BodyShoot;
    h.legPopup = points.LegShoot;

    // ----- control hints: the touch rig or the keys, after the device in use -----
    GameObject& hintSwitch = ui.AddNode(hud, "ControlHints", WidgetRect::Stretched());
    ControlHints& device = hintSwitch.AddComponent<ControlHints>();
    if (TouchRig* rig = touchRig.GetComponent<TouchRig>()) {
        for (Selectable* control : std::initializer_list<Selectable*>{
                 rig->lookArea.get(), rig->moveStick.get(), rig->fireButton.get(), rig->zoomButton.get(),
                 rig->reloadButton.get(), rig->jumpButton.get(), rig->pauseButton.get()})
            if (control) device.touchInPlay.emplace_back(control->gameObject());
        // The rig's controls go with the HUD's own: off the pause menu and the end panels,
        // where they would steer, fire and pause nothing and only hide the panel.
        device.playGroup = action;
    }
    CanvasGroup* controls = TouchRig::GroupOf(touchRig);
    const Color hintColor{1.0f, 0.86f, 0.3f, 1.0f};
    auto bubble = [&](GameObject& parent, const std::string& name, const WidgetRect& rect, const std::string& text,
                      int fontSize) -> GameObject& {
        GameObject& go = ui.AddPanel(parent, name, rect, Color(0, 0, 0, 0.55f), Pointers::PassThrough);
        ui.AddLabel(go, "Text", WidgetRect::Stretched(), text, ui.text(fontSize).Colored(hintColor));
        return go;
    };
    // Words for each device: the touch screen's, the keyboard and mouse's, the pad's.
    auto follow = [&](GameObject& labelled, std::string touchWords, std::string keyWords, std::string padWords) {
        Transform* text = labelled.transform().Find("Text");
        Text* label = text ? text->gameObject().GetComponent<Text>() : labelled.GetComponent<Text>();
        device.words.push_back({label ? Ref<Text>(*label) : Ref<Text>(), std::move(touchWords), std::move(keyWords),
                                std::move(padWords)});
    };
    {
        // The keys of play, along the bottom where the touch stick would be; they come and
        // go with the controls' group (hidden in the briefing and the kill shot).
        GameObject& keys = ui.AddPanel(controls ? controls->gameObject() : hintSwitch, "DesktopKeys",
                                       At({0.5f, 0}, {0, 18}, {1060, 30}), Color(0, 0, 0, 0.45f), Pointers::PassThrough);
        ui.AddLabel(keys, "Text", WidgetRect::Stretched(), "", ui.text(17).Colored(Color(1, 1, 1, 0.9f)));
        follow(keys, "",
               "MOUSE aim   L-CLICK fire   R-CLICK zoom   WHEEL / E F zoom step   R reload   Q next rifle   "
               "SHIFT run   T thermal   ESC pause",
               "R-STICK aim   RT fire   LB zoom   D-PAD zoom step   X reload   Y next rifle   B run   "
               "RB thermal   START pause");
        device.desktopOnly.emplace_back(keys);
    }

    // ----- tutorial hints (level 1) -----
    // The handler stays on the HUD; the hints themselves lie on the touch controls' group,
    // so they come and go with the controls (hidden in the briefing, faded out with them
    // in the kill shot) and point at the very buttons they name. Each hint that names a
    // touch control has a touch face (a ring round the control) and a desktop face (the
    // key or pad button, down the left-hand side, clear of the crosshair, the scope and the
    // rifle).
    GameObject& tutorial = ui.AddNode(hud, "Tutorial", WidgetRect::Stretched());
    TutorialHandler& guide = tutorial.AddComponent<TutorialHandler>();
    GameObject& hints =
        ui.AddNode(controls ? controls->gameObject() : tutorial, "TutorialHints", WidgetRect::Stretched());
    {
        // A warm ring round a touch control, with its hint beside it. Centres and sizes
        // are the controls' own, from the bottom-right corner.
        auto ringHint = [&](const std::string& name, Vector2 centre, float size, Vector2 textAt, Vector2 textSize,
                            const std::string& text, float desktopY, const std::string& keyWords,
                            const std::string& padWords) -> GameObject& {
            GameObject& go = ui.AddNode(hints, name, WidgetRect::Stretched());
            GameObject& touchFace = ui.AddNode(go, "Touch", WidgetRect::Stretched());
            ui.AddImage(touchFace, "Ring", At({1, 0}, centre, Vector2(size, size) * 1.2f).WithPivot({0.5f, 0.5f}),
                        IconSprite(IconShape::Ring), Color(hintColor.r, hintColor.g, hintColor.b, 0.7f));
            bubble(touchFace, "Bubble", At({1, 0}, textAt, textSize), text, 20);
            GameObject& desktopFace = bubble(go, "Desktop", At({0, 0}, {176, desktopY}, {300, 34}), "", 20);
            follow(desktopFace, text, keyWords, padWords);
            device.touchOnly.emplace_back(touchFace);
            device.desktopOnly.emplace_back(desktopFace);
            return go;
        };
        GameObject& panel = ui.AddPanel(hints, "Panel", At({0.5f, 0}, {-20, 60}, {560, 42}), Color(0, 0, 0, 0.5f),
                                        Pointers::PassThrough);
        ui.AddLabel(panel, "Text", WidgetRect::Stretched(), "Drag to look  -  zoom in  -  fire", 21);
        follow(panel, "Drag to look  -  zoom in  -  fire", "Mouse to look  -  right click to zoom  -  left click to fire",
               "Right stick to look  -  LB to zoom  -  RT to fire");
        AnimatorOn(panel, TutorialController(), true).SetEnabled(false);
        guide.panel = panel;
        struct StepWords {
            const char *touch, *keys, *pad;
        };
        const StepWords steps[] = {
            {"Find the animal on your map", "Find the animal on your map", "Find the animal on your map"},
            {"Turn towards it", "Turn towards it with the mouse", "Turn towards it with the right stick"},
            {"Zoom in", "Zoom in: right click, then the wheel", "Zoom in: LB, then the D-pad"},
            {"Hold your breath and aim", "Hold your breath and aim", "Hold your breath and aim"},
            {"Fire", "Fire: left click", "Fire: RT"},
        };
        Ref<GameObject>* slots[] = {&guide.one, &guide.two, &guide.three, &guide.four, &guide.five};
        for (int i = 0; i < 5; ++i) {
            GameObject& step = bubble(hints, "Step" + std::to_string(i + 1), At({0.5f, 0}, {-20, 110}, {460, 34}),
                                      steps[i].touch, 20);
            follow(step, steps[i].touch, steps[i].keys, steps[i].pad);
            step.SetActive(false);
            *slots[i] = step;
        }
        // Fire's centre is 125 px in from the corner on each axis, zoom's (-288, 102). On the
        // desktop the three hints stand down the left side, under the count and rounds.
        guide.firebutton = ringHint("FireHint", {-125, 125}, 170, {-175, 222}, {180, 34}, "TAP TO SHOOT", 244,
                                    "LEFT CLICK TO SHOOT", "RT TO SHOOT");
        guide.aimButton = ringHint("AimHint", {-288, 102}, 112, {-360, 85}, {180, 34}, "TAP TO ZOOM  >", 288,
                                   "RIGHT CLICK TO ZOOM", "LB TO ZOOM");
        guide.left = bubble(hints, "LeftHint", At({0.5f, 0.5f}, {-300, 0}, {150, 36}), "< LOOK", 22);
        guide.right = bubble(hints, "RightHint", At({0.5f, 0.5f}, {300, 0}, {150, 36}), "LOOK >", 22);
        // Beside the crosshair only on the touch screen: that is where the finger aims.
        GameObject& aim = ui.AddNode(hints, "TouchPadHint", WidgetRect::Stretched());
        device.touchOnly.emplace_back(
            bubble(aim, "Touch", At({0.5f, 0.5f}, {150, -40}, {230, 36}), "DRAG HERE TO AIM", 20));
        GameObject& aimDesktop = bubble(aim, "Desktop", At({0, 0}, {176, 332}, {300, 34}), "", 20);
        follow(aimDesktop, "DRAG HERE TO AIM", "MOVE THE MOUSE TO AIM", "RIGHT STICK TO AIM");
        device.desktopOnly.emplace_back(aimDesktop);
        guide.TouchPad = aim;
        guide.dummy3 = ui.AddNode(tutorial, "Dummy3", WidgetRect::Stretched());
        guide.dummy4 = ui.AddNode(tutorial, "Dummy4", WidgetRect::Stretched());
        guide.dummy5 = ui.AddNode(tutorial, "Dummy5", WidgetRect::Stretched());
    }
    tutorial.SetActive(tutorialLevel);
    hints.SetActive(tutorialLevel);
    h.tutorial = tutorial;
    h.tutorialHandler = guide;

    // ----- the fade overlay: above play, under the panels -----
    // It starts black and clears; it never catches a touch.
    GameObject& fade = ui.AddPanel(hud, "Fade", WidgetRect::Stretched(), Color::black(), Pointers::PassThrough);
    fade.AddComponent<SceneFadeInOut>();
    h.fade = fade;

    // ----- the level-1 instructions -----
    GameObject& instructions = ui.AddPanel(hud, "Instructions", At({0.5f, 0.5f}, {0, 0}, {620, 300}), kPanelColor);
    ui.AddLabel(instructions, "Title", At({0.5f, 1}, {0, -16}, {560, 44}), "HOW TO HUNT", 32);
    ui.AddLabel(instructions, "Text", At({0.5f, 0.5f}, {0, 10}, {560, 140}),
                "Find the animals on the map, zoom in with the scope and fire before the time runs out.",
                ui.text(22).Aligned(TextAnchor::UpperCenter));
    ui.AddButton(instructions, "Play", At({0.5f, 0}, {0, 20}, {200, 56}), "PLAY")
        .onClick.AddCall(gui, "InstructionPlay");
    instructions.SetActive(false);
    h.instructions = instructions;

    // ----- the briefing -----
    GameObject& brief = ui.AddPanel(hud, "Briefing", At({0.5f, 1}, {0, kBriefingHiddenY}, {760, 210}), kPanelColor);
    ui.AddLabel(brief, "Title", At({0.5f, 1}, {0, -10}, {700, 40}), "MISSION", 30);
    Text& message = ui.AddLabel(brief, "Message", At({0.5f, 0.5f}, {0, 6}, {700, 90}), "",
                                ui.text(24).Aligned(TextAnchor::UpperCenter));
    Button& close = ui.AddButton(brief, "Close", At({0.5f, 0}, {0, 14}, {180, 52}), "OK");
    close.onClick.AddCall(typer, "DeActive");
    close.gameObject().SetActive(false);  // shown once the text is typed
    AnimatorOn(brief, BriefingController(), false);
    h.briefing = brief;
    h.briefingMessage = message;
    h.briefingClose = close.gameObject();

    // ----- pause menu and end panels (shown while time stands still) -----
    GameObject& pauseMenu = ui.AddPanel(hud, "PauseMenu", At({0.5f, 0.5f}, {0, 0}, {460, 450}), kPanelColor);
    ui.AddLabel(pauseMenu, "Title", At({0.5f, 1}, {0, -14}, {420, 44}), "PAUSED", 34);
    Text& pauseStatus = ui.AddLabel(pauseMenu, "Status", At({0.5f, 1}, {0, -64}, {420, 32}), "", 22);
    ui.AddButton(pauseMenu, "Resume", At({0.5f, 1}, {0, -112}, {260, 54}), "RESUME").onClick.AddCall(gui, "Resume");
    ui.AddButton(pauseMenu, "Replay", At({0.5f, 1}, {0, -178}, {260, 54}), "REPLAY").onClick.AddCall(gui, "Replay");
    ui.AddButton(pauseMenu, "Home", At({0.5f, 1}, {0, -244}, {260, 54}), "HOME").onClick.AddCall(gui, "Home");
    ui.AddButton(pauseMenu, "AdButton", At({0.5f, 1}, {0, -310}, {260, 54}), "SUPPORT US")
        .onClick.AddCall(manager, "AdCall");
    // The settings screen over the pause menu; the pause keeps still (Escape included) while it is open.
    SettingsScreen& settingsScreen = BuildSettingsScreen();
    settingsScreen.suspendWhileOpen.emplace_back(gui);
    ui.AddButton(pauseMenu, "Settings", At({0.5f, 1}, {0, -376}, {260, 54}), "SETTINGS")
        .onClick.AddListener([screen = Ref<SettingsScreen>(settingsScreen)] {
            if (screen) screen->Open();
        });
    AnimatorOn(pauseMenu, PauseController(), true);
    pauseMenu.SetActive(false);
    h.pauseMenu = pauseMenu;
    h.pauseStatus = pauseStatus;

    GameObject& over = ui.AddPanel(hud, "GameOver", At({0.5f, 0.5f}, {0, 0}, {460, 340}), kPanelColor);
    ui.AddLabel(over, "Title", At({0.5f, 1}, {0, -14}, {420, 44}), "HUNT FAILED", 34);
    Text& overStatus = ui.AddLabel(over, "Status", At({0.5f, 1}, {0, -64}, {420, 32}), "", 22);
    h.gameOverTally = ui.AddLabel(over, "Tally", At({0.5f, 1}, {0, -100}, {440, 30}), "", 18);
    ui.AddButton(over, "Replay", At({0.5f, 1}, {0, -148}, {260, 54}), "REPLAY").onClick.AddCall(gui, "Replay");
    ui.AddButton(over, "Home", At({0.5f, 1}, {0, -216}, {260, 54}), "HOME").onClick.AddCall(gui, "Home");
    AnimatorOn(over, PopController("GameOverPanel"), true);
    over.SetActive(false);
    h.gameOver = over;
    h.gameOverStatus = overStatus;

    GameObject& done = ui.AddPanel(hud, "LevelComplete", At({0.5f, 0.5f}, {0, 0}, {460, 430}), kPanelColor);
    ui.AddLabel(done, "Title", At({0.5f, 1}, {0, -14}, {420, 44}), "LEVEL COMPLETE", 34);
    Text& doneStatus = ui.AddLabel(done, "Status", At({0.5f, 1}, {0, -64}, {420, 32}), "", 22);
    ui.AddLabel(done, "Reward", At({0.5f, 1}, {0, -100}, {420, 32}), "+500 COINS", 24);
    h.levelCompleteTally = ui.AddLabel(done, "Tally", At({0.5f, 1}, {0, -134}, {440, 30}), "", 18);
    ui.AddButton(done, "Replay", At({0.5f, 1}, {0, -180}, {260, 54}), "REPLAY").onClick.AddCall(gui, "Replay");
    ui.AddButton(done, "Home", At({0.5f, 1}, {0, -246}, {260, 54}), "HOME").onClick.AddCall(gui, "Home");
    ui.AddButton(done, "Next", At({0.5f, 1}, {0, -312}, {260, 54}), "NEXT LEVEL").onClick.AddCall(gui, "NextLevel");
    AnimatorOn(done, PopController("LevelCompletePanel"), true);
    done.SetActive(false);
    h.levelComplete = done;
    h.completeStatus = doneStatus;

    // ----- wiring -----
    gui.zoomSlider = slider;
    gui.actionCam = action;
    gui.InstructionsPanel = instructions;
    gui.PauseMenuPanel = pauseMenu;
    gui.gameOverPanel = over;
    gui.levelCompletePanel = done;
    gui.pausebut = pause.gameObject();

    // On the canvas, not the controls: it writes the end panels' tallies after play hid them.
    ShotFeedback& feedback = hud.AddComponent<ShotFeedback>();
    feedback.ammo = h.ammoText;
    feedback.cycle = h.cycleText;
    feedback.muzzleFlash = h.muzzleFlash;
    feedback.hitMarker = h.hitMarker;
    feedback.range = h.rangeText;
    feedback.nearest = h.nearestText;
    feedback.radar = radar;
    feedback.gameOverTally = h.gameOverTally;
    feedback.levelCompleteTally = h.levelCompleteTally;
    h.feedback = feedback;

    manager.remainingDeers = remaining;
    manager.pausescreentext = pauseStatus;
    manager.gameovertext = overStatus;
    manager.gamecompletetext = doneStatus;

    typer.letterPause = hunt_plan::WorldPlan().letterPause;
    typer.textComp = message;
    typer.Instructions = brief;
    typer.CF2 = touchRig;
    typer.Dimg = vignette;
    typer.timer = clock;
    typer.button = close.gameObject();
    return h;
}

}  // namespace quarry
