#include "content/hunt/HuntHud.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/hunt/HuntPlan.h"
#include "content/settings/SettingsScreen.h"
#include "hunt/GUIManager.h"
#include "hunt/GameManager.h"
#include "hunt/PointsManager.h"
#include "hunt/SceneFadeInOut.h"
#include "hunt/TextTyper.h"
#include "hunt/Timer.h"
#include "hunt/TutorialHandler.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/minimap/RadarMinimap.h"
#include "platform/touch/TouchRig.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace quarry {

namespace {

const Color kPanelColor{0.06f, 0.08f, 0.07f, 0.82f};
const Color kButtonColor{0.85f, 0.62f, 0.2f, 1.0f};
const Color kTextColor{0.97f, 0.95f, 0.9f, 1.0f};
// Where the briefing rests on screen and where it waits out of sight above it.
constexpr float kBriefingShownY = -30, kBriefingHiddenY = 420;

GameObject& Widget(const std::string& name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& go = CreateGameObject(name, &parent);
    RectTransform::Of(go).Place(anchor, position, size);
    return go;
}

GameObject& Stretched(const std::string& name, Transform& parent) {
    GameObject& go = CreateGameObject(name, &parent);
    RectTransform::Of(go).Stretch();
    return go;
}

/// A picture or flat colour that does not catch pointers unless asked to.
Image& Picture(GameObject& go, Color color, std::shared_ptr<Sprite> sprite = nullptr, bool catchesPointers = false) {
    Image& image = go.AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    image.raycastTarget = catchesPointers;
    return image;
}

Text& Label(GameObject& go, const std::string& text, int size, TextAnchor alignment = TextAnchor::MiddleCenter,
            Color color = kTextColor) {
    Text& label = go.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = color;
    label.raycastTarget = false;  // labels never hide the controls beneath them
    return label;
}

Text& LabelAt(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
              const std::string& text, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter) {
    return Label(Widget(name, parent, anchor, position, size), text, fontSize, alignment);
}

Button& MakeButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& caption, std::shared_ptr<Sprite> icon = nullptr) {
    GameObject& go = Widget(name, parent, anchor, position, size);
    if (icon) {
        // A round button drawn like the touch controls, readable over the sky and the black scope.
        Picture(go, Color::white(), TouchRig::ControlFace(), true);
        Picture(Widget("Icon", go.transform(), {0.5f, 0.5f}, {0, 0}, size * 0.45f), TouchRig::kLabelColor,
                std::move(icon));
    } else {
        Picture(go, kButtonColor, nullptr, true);
    }
    if (!caption.empty()) {
        GameObject& text = Stretched("Label", go.transform());
        Label(text, caption, 22, TextAnchor::MiddleCenter, Color(0.1f, 0.08f, 0.05f));
    }
    return go.AddComponent<Button>();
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

GameObject& MakeCanvas(const char* name, int order) {
    GameObject& go = CreateGameObject(name);
    RectTransform::Of(go);
    go.AddComponent<Canvas>().sortingOrder = order;
    go.AddComponent<CanvasScaler>();
    go.AddComponent<GraphicRaycaster>();
    return go;
}

GameObject& Popup(Transform& parent, const char* name, const char* caption, std::shared_ptr<Sprite> picture,
                  const std::shared_ptr<const AnimatorController>& controller) {
    GameObject& popup = Widget(name, parent, {0.5f, 0.5f}, {0, 140}, {300, 90});
    Picture(popup, Color(0, 0, 0, 0.55f));
    // Child 0 the picture, child 2 the points: the scoring writes both by index.
    Picture(Widget("Picture", popup.transform(), {0, 0.5f}, {10, 0}, {72, 72}), Color::white(), std::move(picture));
    LabelAt(popup.transform(), "Caption", {0, 1}, {92, -8}, {200, 36}, caption, 24, TextAnchor::MiddleLeft);
    LabelAt(popup.transform(), "Points", {0, 0}, {92, 8}, {200, 40}, "0", 30, TextAnchor::MiddleLeft);
    AnimatorOn(popup, controller, true);
    popup.SetActive(false);
    return popup;
}

}  // namespace

HuntHud HuntHud::Build(GameManager& manager, TextTyper& typer, GameObject& touchRig, bool tutorialLevel) {
    HuntHud h;

    // ----- under the touch controls: the scope view and the gameplay vignette -----
    GameObject& overlay = MakeCanvas(kOverlayCanvas, kOverlayOrder);
    h.overlay = overlay;
    GameObject& scope = Stretched("ScopeOverlay", overlay.transform());
    {
        // A round mask as tall as the screen with black bars either side, and a fine reticle.
        auto mask = std::make_shared<Sprite>(TextureShapes::ScopeMask(512, 0.96f, 8));
        GameObject& round = Widget("Mask", scope.transform(), {0.5f, 0.5f}, {0, 0}, {720, 720});
        Picture(round, Color::white(), mask).preserveAspect = true;
        GameObject& left = Widget("LeftBar", scope.transform(), {0, 0.5f}, {0, 0}, {300, 720});
        Picture(left, Color::black());
        GameObject& right = Widget("RightBar", scope.transform(), {1, 0.5f}, {0, 0}, {300, 720});
        Picture(right, Color::black());
        Picture(Widget("ReticleH", scope.transform(), {0.5f, 0.5f}, {0, 0}, {700, 2}), Color(0, 0, 0, 0.9f));
        Picture(Widget("ReticleV", scope.transform(), {0.5f, 0.5f}, {0, 0}, {2, 700}), Color(0, 0, 0, 0.9f));
    }
    h.scopeOverlay = scope;
    GameObject& vignette = Stretched("GameplayOverlay", overlay.transform());
    Picture(vignette, Color::white(),
            std::make_shared<Sprite>(TextureShapes::RadialGradient(128, Color::clear(), Color(0, 0, 0, 0.4f), 0.6f)), true);
    // Its own ray-caster: play switches it off so the vignette stops catching touches,
    // without making the rest of the overlay deaf.
    vignette.AddComponent<GraphicRaycaster>();
    vignette.SetActive(false);
    h.gameplayOverlay = vignette;

    // ----- over the touch controls -----
    GameObject& hud = MakeCanvas(kHudCanvas, kHudOrder);
    h.hud = hud;
    GUIManager& gui = hud.AddComponent<GUIManager>();
    h.gui = gui;

    GameObject& action = Stretched("ActionCam", hud.transform());
    h.actionCam = action;
    GameObject& map = CreateGameObject("Minimap", &action.transform());
    RadarMinimap& radar = map.AddComponent<RadarMinimap>();
    radar.range = 160;
    radar.referenceHeight = 720;  // the HUD's reference layout
    h.minimap = radar;

    GameObject& count = Widget("AnimalCount", action.transform(), {0, 1}, {16, -206}, {180, 44});
    Picture(count, Color(0, 0, 0, 0.45f));
    Picture(Widget("Icon", count.transform(), {0, 0.5f}, {6, 0}, {34, 34}), Color(1, 0.35f, 0.25f),
            IconSprite(IconShape::Circle));
    Text& remaining = LabelAt(count.transform(), "Value", {0, 0.5f}, {50, 0}, {120, 40}, "0", 28, TextAnchor::MiddleLeft);
    remaining.SetEnabled(false);  // the manager shows it once the level's animals are counted
    h.animalCount = remaining;

    GameObject& clock = Widget("Countdown", action.transform(), {0.5f, 1}, {0, -14}, {180, 52});
    Label(clock, "00:00", 38);
    Animator& warning = AnimatorOn(clock, ClockWarningController(), false);
    warning.SetEnabled(false);  // the countdown switches it on below ten seconds
    clock.AddComponent<Timer>().clockAnim = warning;
    clock.SetActive(false);
    h.countdown = clock;

    Button& pause = MakeButton(action.transform(), "PauseButton", {1, 1}, {-110, -20}, {70, 70}, "",
                               IconSprite(IconShape::Pause));
    pause.onClick.AddCall(gui, "PauseMenu");
    h.pauseButton = pause.gameObject();

    GameObject& thermalObject = Widget("ThermalToggle", action.transform(), {1, 1}, {-200, -20}, {70, 70});
    Picture(thermalObject, Color::white(), TouchRig::ControlFace(), true);
    // On: the disc glows warm behind the caption.
    Image& check = Picture(Widget("Checkmark", thermalObject.transform(), {0.5f, 0.5f}, {0, 0}, {54, 54}),
                           Color(1.0f, 0.35f, 0.1f, 0.75f), IconSprite(IconShape::Circle));
    LabelAt(thermalObject.transform(), "Label", {0.5f, 0.5f}, {0, 0}, {70, 70}, "IR", 22);
    Toggle& thermal = thermalObject.AddComponent<Toggle>();
    thermal.graphic = check;
    thermal.SetIsOnWithoutNotify(false);
    // Every flip toggles: the manager keeps the state.
    thermal.onValueChanged.AddCall(manager, "InfraredFunc");
    h.thermalToggle = thermalObject;

    GameObject& sliderObject = Widget("ZoomSlider", action.transform(), {1, 0.5f}, {-30, 130}, {36, 220});
    // A grey track reads over grass and over the scope's black mask alike.
    Picture(sliderObject, Color(0.55f, 0.6f, 0.58f, 0.4f), nullptr, true);
    GameObject& fill = Stretched("Fill", sliderObject.transform());
    Picture(fill, Color(kButtonColor.r, kButtonColor.g, kButtonColor.b, 0.7f));
    GameObject& handle = Widget("Handle", sliderObject.transform(), {0.5f, 0}, {0, 0}, {48, 22});
    Picture(handle, Color::white());
    Slider& slider = sliderObject.AddComponent<Slider>();
    slider.direction = SliderDirection::BottomToTop;
    slider.fillRect = RectTransform::Of(fill);
    slider.handleRect = RectTransform::Of(handle);
    slider.SetWholeNumbers(true);
    slider.onValueChanged.AddDynamicCall(gui, "ChangeZoom");
    h.zoomSlider = slider;
    LabelAt(sliderObject.transform(), "Caption", {0.5f, 1}, {0, 30}, {90, 28}, "ZOOM", 18);

    GameObject& zoomButton = Widget("ZoomButton", action.transform(), {1, 0.5f}, {-30, -20}, {60, 60});
    Picture(zoomButton, Color::white(), TouchRig::ControlFace(), true);
    Picture(Widget("Icon", zoomButton.transform(), {0.5f, 0.5f}, {0, 0}, {28, 28}), TouchRig::kLabelColor,
            IconSprite(IconShape::Plus));
    zoomButton.AddComponent<Button>();
    h.zoomButton = zoomButton;

    // ----- points popups -----
    GameObject& popups = Stretched("Popups", hud.transform());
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
    points.HeadShoot = Popup(popups.transform(), "HeadShot", "HEAD SHOT", target, popupAnimation);
    points.BodyShoot = Popup(popups.transform(), "BodyShot", "BODY SHOT", target, popupAnimation);
    points.LegShoot = Popup(popups.transform(), "LegShot", "LEG SHOT", target, popupAnimation);
    h.points = points;
    h.headPopup = points.HeadShoot;
    h.bodyPopup = points.BodyShoot;
    h.legPopup = points.LegShoot;

    // ----- tutorial hints (level 1) -----
    // The handler stays on the HUD; the hints themselves lie on the touch controls' group,
    // so they come and go with the controls (hidden in the briefing, faded out with them
    // in the kill shot) and point at the very buttons they name.
    GameObject& tutorial = Stretched("Tutorial", hud.transform());
    TutorialHandler& guide = tutorial.AddComponent<TutorialHandler>();
    CanvasGroup* controls = TouchRig::GroupOf(touchRig);
    GameObject& hints = Stretched("TutorialHints", controls ? controls->gameObject().transform() : tutorial.transform());
    {
        const Color hintColor{1.0f, 0.86f, 0.3f, 1.0f};
        auto bubble = [&](Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                          const std::string& text, int fontSize) -> GameObject& {
            GameObject& go = Widget(name, parent, anchor, position, size);
            Picture(go, Color(0, 0, 0, 0.55f));
            Label(Stretched("Text", go.transform()), text, fontSize, TextAnchor::MiddleCenter, hintColor);
            return go;
        };
        // A warm ring round a touch control, with its hint beside it. Centres and sizes
        // are the controls' own, from the bottom-right corner.
        auto ringHint = [&](const std::string& name, Vector2 centre, float size, Vector2 textAt, Vector2 textSize,
                            const std::string& text) -> GameObject& {
            GameObject& go = Stretched(name, hints.transform());
            GameObject& ring = Widget("Ring", go.transform(), {1, 0}, centre, Vector2(size, size) * 1.2f);
            RectTransform::Of(ring).pivot = {0.5f, 0.5f};
            Picture(ring, Color(hintColor.r, hintColor.g, hintColor.b, 0.7f), IconSprite(IconShape::Ring));
            bubble(go.transform(), "Bubble", {1, 0}, textAt, textSize, text, 20);
            return go;
        };
        GameObject& panel = Widget("Panel", hints.transform(), {0.5f, 0}, {-20, 20}, {560, 42});
        Picture(panel, Color(0, 0, 0, 0.5f));
        Label(Stretched("Text", panel.transform()), "Drag to look  -  zoom in  -  fire", 21);
        AnimatorOn(panel, TutorialController(), true).SetEnabled(false);
        guide.panel = panel;
        const char* steps[] = {"Find the animal on your map", "Turn towards it", "Zoom in",
                               "Hold your breath and aim", "Fire"};
        Ref<GameObject>* slots[] = {&guide.one, &guide.two, &guide.three, &guide.four, &guide.five};
        for (int i = 0; i < 5; ++i) {
            GameObject& step = bubble(hints.transform(), "Step" + std::to_string(i + 1), {0.5f, 0}, {-20, 70}, {420, 34},
                                      steps[i], 20);
            step.SetActive(false);
            *slots[i] = step;
        }
        // Fire's centre is 125 px in from the corner on each axis, zoom's (-288, 102).
        guide.firebutton = ringHint("FireHint", {-125, 125}, 170, {-175, 222}, {180, 34}, "TAP TO SHOOT");
        guide.aimButton = ringHint("AimHint", {-288, 102}, 112, {-360, 85}, {180, 34}, "TAP TO ZOOM  >");
        guide.left = bubble(hints.transform(), "LeftHint", {0.5f, 0.5f}, {-300, 0}, {150, 36}, "< LOOK", 22);
        guide.right = bubble(hints.transform(), "RightHint", {0.5f, 0.5f}, {300, 0}, {150, 36}, "LOOK >", 22);
        guide.TouchPad = bubble(hints.transform(), "TouchPadHint", {0.5f, 0.5f}, {150, -40}, {230, 36},
                                "DRAG HERE TO AIM", 20);
        guide.dummy3 = Stretched("Dummy3", tutorial.transform());
        guide.dummy4 = Stretched("Dummy4", tutorial.transform());
        guide.dummy5 = Stretched("Dummy5", tutorial.transform());
    }
    tutorial.SetActive(tutorialLevel);
    hints.SetActive(tutorialLevel);
    h.tutorial = tutorial;
    h.tutorialHandler = guide;

    // ----- the fade overlay: above play, under the panels -----
    GameObject& fade = Stretched("Fade", hud.transform());
    Picture(fade, Color::black());  // starts black and clears; never catches a touch
    fade.AddComponent<SceneFadeInOut>();
    h.fade = fade;

    // ----- the level-1 instructions -----
    GameObject& instructions = Widget("Instructions", hud.transform(), {0.5f, 0.5f}, {0, 0}, {620, 300});
    Picture(instructions, kPanelColor, nullptr, true);
    LabelAt(instructions.transform(), "Title", {0.5f, 1}, {0, -16}, {560, 44}, "HOW TO HUNT", 32);
    LabelAt(instructions.transform(), "Text", {0.5f, 0.5f}, {0, 10}, {560, 140},
            "Find the animals on the map, zoom in with the scope and fire before the time runs out.", 22,
            TextAnchor::UpperCenter);
    MakeButton(instructions.transform(), "Play", {0.5f, 0}, {0, 20}, {200, 56}, "PLAY").onClick.AddCall(gui, "InstructionPlay");
    instructions.SetActive(false);
    h.instructions = instructions;

    // ----- the briefing -----
    GameObject& brief = Widget("Briefing", hud.transform(), {0.5f, 1}, {0, kBriefingHiddenY}, {760, 210});
    Picture(brief, kPanelColor, nullptr, true);
    LabelAt(brief.transform(), "Title", {0.5f, 1}, {0, -10}, {700, 40}, "MISSION", 30);
    Text& message = LabelAt(brief.transform(), "Message", {0.5f, 0.5f}, {0, 6}, {700, 90}, "", 24, TextAnchor::UpperCenter);
    Button& close = MakeButton(brief.transform(), "Close", {0.5f, 0}, {0, 14}, {180, 52}, "OK");
    close.onClick.AddCall(typer, "DeActive");
    close.gameObject().SetActive(false);  // shown once the text is typed
    AnimatorOn(brief, BriefingController(), false);
    h.briefing = brief;
    h.briefingMessage = message;
    h.briefingClose = close.gameObject();

    // ----- pause menu and end panels (shown while time stands still) -----
    GameObject& pauseMenu = Widget("PauseMenu", hud.transform(), {0.5f, 0.5f}, {0, 0}, {460, 450});
    Picture(pauseMenu, kPanelColor, nullptr, true);
    LabelAt(pauseMenu.transform(), "Title", {0.5f, 1}, {0, -14}, {420, 44}, "PAUSED", 34);
    Text& pauseStatus = LabelAt(pauseMenu.transform(), "Status", {0.5f, 1}, {0, -64}, {420, 32}, "", 22);
    MakeButton(pauseMenu.transform(), "Resume", {0.5f, 1}, {0, -112}, {260, 54}, "RESUME").onClick.AddCall(gui, "Resume");
    MakeButton(pauseMenu.transform(), "Replay", {0.5f, 1}, {0, -178}, {260, 54}, "REPLAY").onClick.AddCall(gui, "Replay");
    MakeButton(pauseMenu.transform(), "Home", {0.5f, 1}, {0, -244}, {260, 54}, "HOME").onClick.AddCall(gui, "Home");
    MakeButton(pauseMenu.transform(), "AdButton", {0.5f, 1}, {0, -310}, {260, 54}, "SUPPORT US").onClick.AddCall(manager, "AdCall");
    // The settings screen over the pause menu; the pause keeps still (Escape included) while it is open.
    SettingsScreen& settingsScreen = BuildSettingsScreen();
    settingsScreen.suspendWhileOpen.emplace_back(gui);
    MakeButton(pauseMenu.transform(), "Settings", {0.5f, 1}, {0, -376}, {260, 54}, "SETTINGS")
        .onClick.AddListener([screen = Ref<SettingsScreen>(settingsScreen)] { if (screen) screen->Open(); });
    AnimatorOn(pauseMenu, PauseController(), true);
    pauseMenu.SetActive(false);
    h.pauseMenu = pauseMenu;
    h.pauseStatus = pauseStatus;

    GameObject& over = Widget("GameOver", hud.transform(), {0.5f, 0.5f}, {0, 0}, {460, 320});
    Picture(over, kPanelColor, nullptr, true);
    LabelAt(over.transform(), "Title", {0.5f, 1}, {0, -14}, {420, 44}, "HUNT FAILED", 34);
    Text& overStatus = LabelAt(over.transform(), "Status", {0.5f, 1}, {0, -64}, {420, 32}, "", 22);
    MakeButton(over.transform(), "Replay", {0.5f, 1}, {0, -128}, {260, 54}, "REPLAY").onClick.AddCall(gui, "Replay");
    MakeButton(over.transform(), "Home", {0.5f, 1}, {0, -196}, {260, 54}, "HOME").onClick.AddCall(gui, "Home");
    AnimatorOn(over, PopController("GameOverPanel"), true);
    over.SetActive(false);
    h.gameOver = over;
    h.gameOverStatus = overStatus;

    GameObject& done = Widget("LevelComplete", hud.transform(), {0.5f, 0.5f}, {0, 0}, {460, 400});
    Picture(done, kPanelColor, nullptr, true);
    LabelAt(done.transform(), "Title", {0.5f, 1}, {0, -14}, {420, 44}, "LEVEL COMPLETE", 34);
    Text& doneStatus = LabelAt(done.transform(), "Status", {0.5f, 1}, {0, -64}, {420, 32}, "", 22);
    LabelAt(done.transform(), "Reward", {0.5f, 1}, {0, -100}, {420, 32}, "+500 COINS", 24);
    MakeButton(done.transform(), "Replay", {0.5f, 1}, {0, -150}, {260, 54}, "REPLAY").onClick.AddCall(gui, "Replay");
    MakeButton(done.transform(), "Home", {0.5f, 1}, {0, -216}, {260, 54}, "HOME").onClick.AddCall(gui, "Home");
    MakeButton(done.transform(), "Next", {0.5f, 1}, {0, -282}, {260, 54}, "NEXT LEVEL").onClick.AddCall(gui, "NextLevel");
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
