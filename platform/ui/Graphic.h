#pragma once
// Base of the widgets that draw: a colour, whether pointers hit it, and how it turns into
// draw commands. A graphic needs a RectTransform on its object (added when missing).
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/render/GuiFrame.h"

namespace quarry {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    void Awake() override;

    Color color = Color::white();
    /// Catches pointers (and so hides what lies beneath from them).
    bool raycastTarget = true;
    /// Extra alpha of this graphic alone; a toggle shows and hides its check mark with it.
    float renderAlpha = 1.0f;

    RectTransform& rectTransform();
    /// The nearest canvas on this object or above.
    Canvas* canvas() const;

    /// The colour as drawn: the colour, tinted by the state of a widget it belongs to, with
    /// `alpha` (the canvas groups above) and renderAlpha applied.
    Color DrawColor(float alpha) const;
    /// Appends this graphic's commands for a rectangle in screen pixels (top-left origin).
    virtual void Draw(GuiFrame& out, Rect guiRect, float alpha) const = 0;
};

}  // namespace quarry
