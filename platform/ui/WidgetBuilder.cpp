/*
 * Builds UI objects in layers. AddNode creates a named child and places it, Paint gives that child
 * its picture, and the other Add methods put a Text, Button, Toggle or Slider on the node or hang
 * further parts beneath it. Rectangles and styles are plain values whose modifiers return changed
 * copies, and a builder holds nothing but its look, so its calls do not affect one another. Order
 * matters for composite widgets: a toggle must exist before its check mark, and a slider before
 * its fill and handle, because those calls wire the new image into the control they are given.
 */
#include "platform/ui/WidgetBuilder.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace quarry {

// ---------------------------------------------------------------- rectangles and styles

WidgetRect WidgetRect::Anchored(Vector2 anchor, Vector2 position, Vector2 size) {
    // One point serves as both anchors and as the pivot. Anchored({0, 1}, {16, -16}, {180, 44}) is
    // a 180 by 44 box whose top-left corner lies 16 to the right of the parent's and 16 below it.
    return {anchor, anchor, anchor, position, size};
}

WidgetRect WidgetRect::Stretched(Vector2 anchorMin, Vector2 anchorMax) {
    // A zero position and size add nothing to the span between the anchors, so {0, 0} to {0.5, 1}
    // covers exactly the left half of the parent.
    return {anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

// Anchors, position and size stay as they were, so the rectangle shifts: Anchored({0, 0}, {10,
// 10}, {100, 40}) with pivot {0.5, 0.5} has its centre, no longer its corner, 10 units in from the
// parent's corner.
WidgetRect WidgetRect::WithPivot(Vector2 p) const {
    WidgetRect r = *this;
    r.pivot = p;
    return r;
}

void WidgetRect::ApplyTo(RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

// Changes a copy, so calls can be chained and the shared look they start from keeps its own
// values.
TextStyle TextStyle::Sized(int size) const {
    TextStyle s = *this;
    s.fontSize = size;
    return s;
}

TextStyle TextStyle::Aligned(TextAnchor a) const {
    TextStyle s = *this;
    s.alignment = a;
    return s;
}

TextStyle TextStyle::Colored(Color c) const {
    TextStyle s = *this;
    s.color = c;
    return s;
}

// The picture is replaced even when it is left out: Faced(c) on a style with a sprite gives a flat
// face. To keep the sprite, pass it again.
ButtonStyle ButtonStyle::Faced(Color c, std::shared_ptr<Sprite> picture) const {
    ButtonStyle s = *this;
    s.face = c;
    s.sprite = std::move(picture);
    return s;
}

ButtonStyle ButtonStyle::CaptionSized(int size) const {
    ButtonStyle s = *this;
    s.caption.fontSize = size;
    return s;
}

// ---------------------------------------------------------------- widgets

namespace {

// Adds a new Image on each call, so callers hand it an object fresh from AddNode. A null sprite
// leaves the flat colour.
Image& Paint(GameObject& go, Color color, std::shared_ptr<Sprite> sprite, Pointers input) {
    Image& image = go.AddComponent<Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    image.raycastTarget = input == Pointers::Catch;
    return image;
}

}  // namespace

// Static because it reads nothing from a look, so a screen can make its canvas before it has a
// builder.
GameObject& WidgetBuilder::MakeCanvas(const std::string& name, int sortingOrder, Pointers input, GameObject* parent) {
    GameObject& go = CreateGameObject(name, parent ? &parent->transform() : nullptr);
    RectTransform::Of(go);
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    go.AddComponent<CanvasScaler>();
    if (input == Pointers::Catch) go.AddComponent<GraphicRaycaster>();
    return go;
}

// Every other Add method comes through here, directly or by way of another one, so a change to
// naming or placement here reaches all widgets. The rectangle is applied before the caller adds
// any component.
GameObject& WidgetBuilder::AddNode(GameObject& parent, const std::string& name, const WidgetRect& rect) const {
    GameObject& go = CreateGameObject(name, &parent.transform());
    rect.ApplyTo(RectTransform::Of(go));
    return go;
}

// Returns the object rather than its Image, ready to be the parent of the next calls.
GameObject& WidgetBuilder::AddPanel(GameObject& parent, const std::string& name, const WidgetRect& rect, Color color,
                                    Pointers input) const {
    GameObject& go = AddNode(parent, name, rect);
    Paint(go, color, nullptr, input);
    return go;
}

Image& WidgetBuilder::AddImage(GameObject& parent, const std::string& name, const WidgetRect& rect,
                               std::shared_ptr<Sprite> sprite, Color tint, Pointers input) const {
    return Paint(AddNode(parent, name, rect), tint, std::move(sprite), input);
}

Text& WidgetBuilder::AddLabel(GameObject& parent, const std::string& name, const WidgetRect& rect,
                              const std::string& text) const {
    return AddLabel(parent, name, rect, text, look_.text);
}

Text& WidgetBuilder::AddLabel(GameObject& parent, const std::string& name, const WidgetRect& rect,
                              const std::string& text, int fontSize) const {
    return AddLabel(parent, name, rect, text, look_.text.Sized(fontSize));
}

// The other two overloads end here. The style is copied field by field, so changing it later does
// not alter labels already made; a new TextStyle field needs its own line here.
Text& WidgetBuilder::AddLabel(GameObject& parent, const std::string& name, const WidgetRect& rect,
                              const std::string& text, const TextStyle& style) const {
    Text& label = AddNode(parent, name, rect).AddComponent<Text>();
    label.text = text;
    label.fontSize = style.fontSize;
    label.alignment = style.alignment;
    label.color = style.color;
    label.raycastTarget = false;  // a caption never hides the control beneath it
    return label;
}

Button& WidgetBuilder::AddButton(GameObject& parent, const std::string& name, const WidgetRect& rect,
                                 const std::string& caption) const {
    return AddButton(parent, name, rect, caption, look_.button);
}

Button& WidgetBuilder::AddButton(GameObject& parent, const std::string& name, const WidgetRect& rect,
                                 const std::string& caption, const ButtonStyle& style) const {
    GameObject& go = AddNode(parent, name, rect);
    Paint(go, style.face, style.sprite, Pointers::Catch);
    Button& button = go.AddComponent<Button>();
    // The caption is a child of the button and lets the pointer through, so a click on the letters
    // reaches the face. An empty caption creates no child at all, so there is then no Text to fill
    // in later.
    if (!caption.empty())
        AddLabel(go, style.captionName.empty() ? name + "Caption" : style.captionName, WidgetRect::Stretched(), caption,
                 style.caption);
    return button;
}

Toggle& WidgetBuilder::AddToggle(GameObject& parent, const std::string& name, const WidgetRect& rect, Color box,
                                 std::shared_ptr<Sprite> sprite) const {
    GameObject& go = AddNode(parent, name, rect);
    Paint(go, box, std::move(sprite), Pointers::Catch);
    return go.AddComponent<Toggle>();
}

Image& WidgetBuilder::AddCheck(Toggle& toggle, const std::string& name, const WidgetRect& rect, Color tint,
                               std::shared_ptr<Sprite> sprite) const {
    // AddImage's default lets the pointer through, so a click on the mark still reaches the
    // toggle's box.
    Image& check = AddImage(toggle.gameObject(), name, rect, std::move(sprite), tint);
    toggle.graphic = check;
    check.renderAlpha = toggle.isOn() ? 1.0f : 0.0f;  // as the toggle shows it from now on
    return check;
}

Slider& WidgetBuilder::AddSlider(GameObject& parent, const std::string& name, const WidgetRect& rect, Color track,
                                 SliderDirection direction) const {
    GameObject& go = AddNode(parent, name, rect);
    Paint(go, track, nullptr, Pointers::Catch);
    Slider& slider = go.AddComponent<Slider>();
    slider.direction = direction;
    return slider;
}

Image& WidgetBuilder::AddSliderFill(Slider& slider, const std::string& name, Color tint, GameObject* area) const {
    // The image hangs under the area when one is given, so its stretched rectangle is measured
    // against that area and not against the whole track.
    Image& fill = AddImage(area ? *area : slider.gameObject(), name, WidgetRect::Stretched(), nullptr, tint);
    slider.fillRect = RectTransform::Of(fill.gameObject());
    // Must follow the fillRect assignment. Setting the value it already has repeats the layout
    // without telling listeners of a change.
    slider.SetValueWithoutNotify(slider.value());  // lays the new part out at the value
    return fill;
}

Image& WidgetBuilder::AddSliderHandle(Slider& slider, const std::string& name, const WidgetRect& rect,
                                      Color tint) const {
    Image& handle = AddImage(slider.gameObject(), name, rect, nullptr, tint);
    // As with the fill, the part is assigned first and the value set again afterwards, so a handle
    // added to a slider that already has a value starts in the right place.
    slider.handleRect = RectTransform::Of(handle.gameObject());
    slider.SetValueWithoutNotify(slider.value());
    return handle;
}

}  // namespace quarry
