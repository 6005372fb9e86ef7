#include "platform/touch/TouchRig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchLookArea.h"
#include "platform/touch/TouchStick.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureShapes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WidgetBuilder.h"

namespace quarry {
namespace {

// Drawn over the game's own HUD canvases, so no panel hides the controls.
constexpr int kSortingOrder = 50;

/// A control's face: a dark see-through disc inside a bright rim, so it reads over sunlit
/// grass (the dark fill) and over the black of a scope view (the rim), at `size` pixels.
std::shared_ptr<Texture2D> RimmedDisc(int size, Color fill, Color rim, float rimWidth) {
    auto t = std::make_shared<Texture2D>(size, size, Color::clear());
    const float half = static_cast<float>(size) * 0.5f;
    const float outer = half - 1.0f, inner = outer - rimWidth * half;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            float d = std::sqrt(dx * dx + dy * dy);
            // One pixel of soft edge at each border keeps the circles from looking jagged.
            float inOuter = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
            float inRim = std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
            Color c = Color::Lerp(fill, rim, inRim);
            c.a *= inOuter;
            t->SetPixel(x, y, c);
        }
    t->name = "TouchControlDisc";
    t->Apply();
    return t;
}

/// Captions and icons in the rig's label colour.
const WidgetBuilder ui({{20, TextAnchor::MiddleCenter, TouchRig::kLabelColor}, {}});

struct Builder {
    GameObject& group;
    std::shared_ptr<Sprite> face;

    /// A control's disc, which takes the pointer.
    GameObject& widget(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
        return ui
            .AddImage(group, name, WidgetRect::Anchored(anchor, position, size), face, Color::white(), Pointers::Catch)
            .gameObject();
    }

    TouchButton& button(const std::string& name, const std::string& label, Vector2 anchor, Vector2 position,
                        float size, std::string inputButton, KeyCode key = KeyCode::None, int fontSize = 20,
                        std::shared_ptr<Sprite> icon = nullptr) {
        GameObject& go = widget(name, anchor, position, {size, size});
        const bool withIcon = icon != nullptr;
        // The icon above, the caption below it, both inside the disc; the press belongs to
        // the button beneath them.
        if (withIcon)
            ui.AddImage(go, "Icon", WidgetRect::Anchored({0.5f, 0.5f}, {0, size * 0.12f}, Vector2{size, size} * 0.42f),
                        std::move(icon), TouchRig::kLabelColor);
        ui.AddLabel(go, "Label",
                    withIcon ? WidgetRect::Anchored({0.5f, 0.5f}, {0, -size * 0.2f}, {size, size * 0.3f})
                             : WidgetRect::Stretched(),
                    label, fontSize);
        TouchButton& b = go.AddComponent<TouchButton>();
        b.button = std::move(inputButton);
        b.key = key;
        return b;
    }
};

}  // namespace

std::shared_ptr<Sprite> TouchRig::ControlFace() {
    static const std::shared_ptr<Sprite> face =
        std::make_shared<Sprite>(RimmedDisc(128, Color(0.02f, 0.03f, 0.02f, 0.38f), Color(1, 1, 1, 0.8f), 0.07f));
    return face;
}

CanvasGroup* TouchRig::GroupOf(GameObject& rigCanvas) {
    Transform* controls = rigCanvas.transform().GetChild(0);
    Transform* group = controls ? controls->GetChild(0) : nullptr;
    return group ? group->gameObject().GetComponent<CanvasGroup>() : nullptr;
}

bool TouchRig::Shown(const Component& control) {
    for (const Transform* t = &control.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

GameObject& BuildTouchRig(Transform* parent) {
    GameObject* made = nullptr;
    Engine::current().Build([&] {
        GameObject& root = WidgetBuilder::MakeCanvas(TouchRig::kCanvasName, kSortingOrder, Pointers::Catch,
                                                     parent ? &parent->gameObject() : nullptr);
        made = &root;
        TouchRig& rig = root.AddComponent<TouchRig>();
        rig.canvas = *root.GetComponent<Canvas>();

        GameObject& controls = ui.AddNode(root, "Controls", WidgetRect::Stretched());
        GameObject& groupObject = ui.AddNode(controls, "Group", WidgetRect::Stretched());
        rig.group = groupObject.AddComponent<CanvasGroup>();

        Builder b{groupObject, TouchRig::ControlFace()};

        // First child, so every other control lies on top of it; invisible, it still catches pointers.
        GameObject& look =
            ui.AddPanel(groupObject, "LookArea", WidgetRect::Stretched({0.35f, 0.0f}), Color{1, 1, 1, 0});
        rig.lookArea = look.AddComponent<TouchLookArea>();

        GameObject& stick = b.widget("MoveStick", {0, 0}, {50, 50}, {200, 200});
        Image& knob = ui.AddImage(stick, "Knob", WidgetRect::Anchored({0.5f, 0.5f}, {0, 0}, {84, 84}), b.face,
                                  Color{1, 1, 1, 0.9f});
        TouchStick& moveStick = stick.AddComponent<TouchStick>();
        moveStick.knob = knob.rectTransform();
        rig.moveStick = moveStick;

        // The thumb's arc at the bottom right: fire largest, zoom beside it, reload and
        // jump above. Pause sits where a game's own HUD puts its pause button (70 px round,
        // 110 px in from the top-right corner), so the two read as one.
        auto reticle = std::make_shared<Sprite>(TextureShapes::Crosshair(64, 5, 12, Color::white()));
        auto plus = std::make_shared<Sprite>(TextureShapes::Icon(IconShape::Plus, 64));
        auto up = std::make_shared<Sprite>(TextureShapes::Icon(IconShape::TriangleUp, 64));
        rig.fireButton = b.button("Fire", "FIRE", {1, 0}, {-40, 40}, 170, "Fire1", KeyCode::None, 22, reticle);
        rig.zoomButton = b.button("Zoom", "ZOOM", {1, 0}, {-232, 46}, 112, "Fire2", KeyCode::None, 18, plus);
        rig.reloadButton = b.button("Reload", "RELOAD", {1, 0}, {-58, 232}, 104, "", KeyCode::R, 16);
        rig.jumpButton = b.button("Jump", "JUMP", {1, 0}, {-190, 290}, 80, "Jump", KeyCode::None, 15, up);
        rig.pauseButton = b.button("Pause", "II", {1, 1}, {-110, -20}, 70, "", KeyCode::Escape, 24);
    });
    return *made;
}

}  // namespace quarry
