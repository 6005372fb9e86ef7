/*
 * Builds the on-screen touch controls as a canvas with a tree of objects below it, and records the
 * controls in the TouchRig component on the root. The nesting is canvas, Controls, Group, then the
 * look area, the stick and the buttons; GroupOf() finds the CanvasGroup by that position alone, so
 * a change to the nesting must be made in both places. Shown() works the other way, climbing from
 * a control through its parents.
 */
#include "platform/kits/TouchRig.h"

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/kits/TouchButton.h"
#include "platform/kits/TouchLookArea.h"
#include "platform/kits/TouchStick.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace quarry {
namespace {

// Drawn over the game's own HUD canvases, so no panel hides the controls.
constexpr int kSortingOrder = 50;
const Color kControlColor{1, 1, 1, 0.35f};

// Carries what the controls share: the group they are parented to, held by reference, and one
// circle sprite that is made once and reused for the stick, its knob and the buttons.
struct Builder {
    GameObject& group;
    std::shared_ptr<Sprite> round;

    GameObject& widget(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject& go = CreateGameObject(name, &group.transform());
        RectTransform::Of(go).Place(anchor, position, size);
        Image& image = go.AddComponent<Image>();
        image.sprite = round;
        image.color = kControlColor;
        return go;
    }

    // Callers give either an input name or a key. Fire passes "Fire1" and leaves key at None;
    // Reload passes an empty name and KeyCode::R.
    TouchButton& button(const std::string& name, const std::string& label, Vector2 anchor, Vector2 position,
                        float size, std::string inputButton, KeyCode key = KeyCode::None) {
        GameObject& go = widget(name, anchor, position, {size, size});
        GameObject& text = CreateGameObject("Label", &go.transform());
        RectTransform::Of(text).Stretch();
        Text& t = text.AddComponent<Text>();
        t.text = label;
        t.fontSize = 18;
        t.alignment = TextAnchor::MiddleCenter;
        t.raycastTarget = false;  // the press belongs to the button beneath
        TouchButton& b = go.AddComponent<TouchButton>();
        b.button = std::move(inputButton);
        b.key = key;
        return b;
    }
};

}  // namespace

// Follows the first child twice, so nothing may be placed ahead of Controls or Group among their
// siblings. A null child at either step gives null.
CanvasGroup* TouchRig::GroupOf(GameObject& rigCanvas) {
    Transform* controls = rigCanvas.transform().GetChild(0);
    Transform* group = controls ? controls->GetChild(0) : nullptr;
    return group ? group->gameObject().GetComponent<CanvasGroup>() : nullptr;
}

bool TouchRig::Shown(const Component& control) {
    // Begins at the control's own object, and one disabled canvas anywhere up to the root is
    // enough to hide it. Only the enabled flag of canvases counts here; the CanvasGroup is not
    // consulted.
    for (const Transform* t = &control.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

GameObject& BuildTouchRig(Transform* parent) {
    // Filled in by the callback and dereferenced after Build(), which therefore has to run the
    // callback before it returns.
    GameObject* made = nullptr;
    Engine::current().Build([&] {
        GameObject& root = CreateGameObject(TouchRig::kCanvasName, parent);
        made = &root;
        RectTransform::Of(root);
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.sortingOrder = kSortingOrder;
        root.AddComponent<CanvasScaler>();
        root.AddComponent<GraphicRaycaster>();
        TouchRig& rig = root.AddComponent<TouchRig>();
        rig.canvas = canvas;

        GameObject& controls = CreateGameObject("Controls", &root.transform());
        RectTransform::Of(controls).Stretch();
        GameObject& groupObject = CreateGameObject("Group", &controls.transform());
        RectTransform::Of(groupObject).Stretch();
        rig.group = groupObject.AddComponent<CanvasGroup>();

        Builder b{groupObject, std::make_shared<Sprite>(TextureShapes::Icon(IconShape::Circle, 128))};

        // First child, so every other control lies on top of it.
        GameObject& look = CreateGameObject("LookArea", &groupObject.transform());
        RectTransform& lookRect = RectTransform::Of(look);
        lookRect.Stretch();
        // Moves the left edge in to 35 percent of the width after Stretch() has filled the parent,
        // so looking gets the right 65 percent and the strip on the left stays free.
        lookRect.anchorMin = {0.35f, 0.0f};
        look.AddComponent<Image>().color = Color{1, 1, 1, 0};  // invisible, still catches pointers
        rig.lookArea = look.AddComponent<TouchLookArea>();

        GameObject& stick = b.widget("MoveStick", {0, 0}, {50, 50}, {220, 220});
        GameObject& knob = CreateGameObject("Knob", &stick.transform());
        RectTransform& knobRect = RectTransform::Of(knob);
        knobRect.Place({0.5f, 0.5f}, {0, 0}, {90, 90});
        Image& knobImage = knob.AddComponent<Image>();
        knobImage.sprite = b.round;
        knobImage.color = Color{1, 1, 1, 0.6f};
        // Lets a touch on the knob reach the stick's own image beneath, on the object that has the
        // TouchStick.
        knobImage.raycastTarget = false;
        TouchStick& moveStick = stick.AddComponent<TouchStick>();
        moveStick.knob = knobRect;
        rig.moveStick = moveStick;

        // Anchor {1, 0} ties these buttons to the bottom right corner, with negative x leading
        // inward, so they stay by that corner at any screen width. Pause uses {1, 1}, the top
        // right, and needs a negative y as well.
        rig.fireButton = b.button("Fire", "FIRE", {1, 0}, {-50, 60}, 160, "Fire1");
        rig.zoomButton = b.button("Zoom", "ZOOM", {1, 0}, {-240, 40}, 110, "Fire2");
        rig.jumpButton = b.button("Jump", "JUMP", {1, 0}, {-240, 190}, 100, "Jump");
        rig.reloadButton = b.button("Reload", "R", {1, 0}, {-60, 250}, 110, "", KeyCode::R);
        rig.pauseButton = b.button("Pause", "II", {1, 1}, {-20, -20}, 70, "", KeyCode::Escape);
    });
    return *made;
}

}  // namespace quarry
