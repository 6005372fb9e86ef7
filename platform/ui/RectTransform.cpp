/*
 * Works out where a widget lies from the rectangles above it. Locate recurses up through the
 * nearest rect transforms to the root canvas, then resolves each rectangle from its parent's on
 * the way back, in canvas units from the bottom-left. screenRect multiplies the result by the root
 * canvas's scale factor, and guiRect flips that to a top-left origin. Nothing is cached here, so
 * each query reads the current anchors, transforms and screen size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace quarry {

namespace {

/// A rectangle in canvas units and the scale its children inherit.
struct Placement {
    Rect rect;
    // Already multiplied into rect, so a child divides it out to get the unscaled parent size.
    Vector2 scale{1, 1};
};

Canvas* OwnCanvas(const GameObject& go) { return go.GetComponent<Canvas>(); }

// Objects without a rect transform are passed over, so their own transform scale does not reach
// the widgets below.
const RectTransform* ParentRect(const GameObject& go) {
    for (const Transform* t = go.transform().parent(); t; t = t->parent())
        if (const RectTransform* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Vector2 CanvasSize(const Canvas* root) {
    float s = root ? root->scaleFactor() : 1.0f;
    // A 1920x1080 screen at scale 1.5 is a canvas of 1280x720 units.
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Placement Locate(const RectTransform& rt, int depth) {
    const GameObject& go = rt.gameObject();
    const Canvas* canvas = OwnCanvas(go);
    // A nested canvas fails this test and is placed by its anchors like any other widget.
    if (canvas && canvas->isRootCanvas()) {
        Vector2 size = CanvasSize(canvas);
        return {{0, 0, size.x, size.y}, {1, 1}};
    }
    // Without a rect transform above, the parent is the whole canvas (or screen).
    const RectTransform* parent = depth < 256 ? ParentRect(go) : nullptr;  // a bound against cycles
    Placement up;
    if (parent) {
        up = Locate(*parent, depth + 1);
    } else {
        Vector2 whole = CanvasSize(rt.rootCanvas());
        up.rect = {0, 0, whole.x, whole.y};
    }
    // The parent's rectangle without its scale: anchors are fractions of it.
    Vector2 parentSize{up.scale.x != 0 ? up.rect.width / up.scale.x : 0, up.scale.y != 0 ? up.rect.height / up.scale.y : 0};
    Vector2 lo{parentSize.x * rt.anchorMin.x, parentSize.y * rt.anchorMin.y};
    Vector2 hi{parentSize.x * rt.anchorMax.x, parentSize.y * rt.anchorMax.y};
    // In a 400x200 parent, anchors 0 to 1, sizeDelta (-20, -20), a centred pivot and no offset
    // give a size of 380x180, pivotAt (200, 100) and, at scale 1, minLocal (10, 10).
    Vector2 size = hi - lo + rt.sizeDelta;
    Vector2 pivotAt{lo.x + (hi.x - lo.x) * rt.pivot.x + rt.anchoredPosition.x,
                    lo.y + (hi.y - lo.y) * rt.pivot.y + rt.anchoredPosition.y};
    Vector3 ls = go.transform().localScale();
    Vector2 s{ls.x, ls.y};
    // The pivot stays put and the scaled size spreads around it: width 100, pivot 0.5 and scale 2
    // put the left edge 100 units left of the pivot instead of 50.
    Vector2 minLocal{pivotAt.x - size.x * rt.pivot.x * s.x, pivotAt.y - size.y * rt.pivot.y * s.y};
    Placement out;
    out.rect = {up.rect.x + minLocal.x * up.scale.x, up.rect.y + minLocal.y * up.scale.y, size.x * s.x * up.scale.x,
                size.y * s.y * up.scale.y};
    out.scale = {up.scale.x * s.x, up.scale.y * s.y};
    return out;
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& go) {
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
    return go.AddComponent<RectTransform>();
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    // Sharing one point makes the offset run from corner to like corner: anchor (1, 1) with
    // position (-10, -10) leaves the top-right corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

Rect RectTransform::canvasRect() const { return Locate(*this, 0).rect; }

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas found, so the last one kept is the outermost.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::screenRect() const {
    Rect r = canvasRect();
    const Canvas* root = rootCanvas();
    float s = root ? root->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Rect RectTransform::guiRect() const {
    Rect r = screenRect();
    // On a screen 720 high, a rectangle at y 100 with height 50 has its top at 150, which gives y
    // 570.
    return {r.x, static_cast<float>(Screen::height()) - r.yMax(), r.width, r.height};
}

}  // namespace quarry
