#pragma once
// Where a widget sits on its canvas, relative to its parent's rectangle: two anchors (the
// fractions of the parent's rectangle its corners follow), a pivot, the pivot's offset
// from the anchors and the size beyond the anchors, all in canvas units. The object's
// transform scale (x, y) scales the rectangle about its pivot and carries to its children.
// The root canvas's own rectangle is always the whole canvas.
#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"

namespace quarry {

class Canvas;
class GameObject;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of the rectangle that anchoredPosition places, as fractions of its size.
    Vector2 pivot{0.5f, 0.5f};
    /// The pivot's offset from the anchors' reference point, in canvas units.
    Vector2 anchoredPosition{0, 0};
    /// The size beyond the distance between the anchors, in canvas units.
    Vector2 sizeDelta{100, 100};

    /// The object's rect transform, added when it has none.
    static RectTransform& Of(GameObject& go);

    /// Fills the parent: anchors at its corners, no offset, no extra size.
    void Stretch();
    /// Anchors, pivot and position that place a `size` rectangle at `position` from the
    /// parent's corner given by `anchor` (0..1 on each axis).
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    /// The rectangle in the root canvas's units, origin at its bottom-left corner.
    Rect canvasRect() const;
    /// The rectangle in screen pixels, origin bottom-left.
    Rect screenRect() const;
    /// The rectangle in screen pixels, origin top-left (as the GUI pass and draw lists use).
    Rect guiRect() const;
    /// The outermost canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;
};

}  // namespace quarry
