#pragma once
// Builds canvas widgets in code with one vocabulary: a canvas, then nodes, panels, images,
// labels, buttons, toggles and sliders under it. Every call takes the same order: the
// parent, the object's name, where it sits (anchored or stretched), then what it shows.
// A builder carries a screen's look (text and button defaults), so the calls name only what
// differs. Labels never catch the pointer; panels catch it unless told otherwise, images
// do not.
//
//   const WidgetBuilder ui(look);
//   GameObject& hud = WidgetBuilder::MakeCanvas("HUD", 60);
//   // health: an icon and a value on a dark strip at the bottom left
//   GameObject& health = ui.AddPanel(hud, "Health", WidgetRect::Anchored({0, 0}, {16, 16}, {180, 44}), kShade,
//                                    Pointers::PassThrough);
//   ui.AddImage(health, "Icon", WidgetRect::Anchored({0, 0.5f}, {6, 0}, {34, 34}), cross, kRed);
//   Text& value = ui.AddLabel(health, "Value", WidgetRect::Anchored({0, 0.5f}, {50, 0}, {120, 40}), "100",
//                             ui.text(28).Aligned(TextAnchor::MiddleLeft));
//   // inventory: a row of cells, each a panel with the item's picture
//   for (int i = 0; i < 5; ++i) {
//       GameObject& cell = ui.AddPanel(bar, Concat("Cell", i), WidgetRect::Anchored({0, 0.5f}, {8 + 72.0f * i, 0},
//                                      {64, 64}), kCell);
//       ui.AddImage(cell, "Item", WidgetRect::Stretched(), nullptr, Color::white());
//   }
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/render/GuiFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace quarry {

class GameObject;
class RectTransform;
class Sprite;

/// Whether a widget's picture catches the pointer (and so hides what lies beneath from it).
enum class Pointers { PassThrough, Catch };

/// Where a widget sits in its parent's rectangle, in canvas units.
struct WidgetRect {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};

    /// A `size` rectangle whose point `anchor` (0..1 on each axis, also its pivot) sits
    /// `position` away from the same point of the parent: {0, 1} is the top-left corner.
    static WidgetRect Anchored(Vector2 anchor, Vector2 position, Vector2 size);
    /// Over the part of the parent between the two anchors: all of it by default.
    static WidgetRect Stretched(Vector2 anchorMin = {0, 0}, Vector2 anchorMax = {1, 1});
    /// The same rectangle placed by another of its points.
    WidgetRect WithPivot(Vector2 p) const;

    void ApplyTo(RectTransform& rt) const;
};

struct TextStyle {
    /// Pixel height at the reference scale.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color = Color::white();

    // Copies with one thing changed.
    TextStyle Sized(int size) const;
    TextStyle Aligned(TextAnchor a) const;
    TextStyle Colored(Color c) const;
};

struct ButtonStyle {
    /// The face's tint, and its picture (a flat colour without one).
    Color face = Color::white();
    std::shared_ptr<Sprite> sprite;
    TextStyle caption;
    /// The caption's object; empty names it after the button: "<name>Caption".
    std::string captionName;

    // Copies with another face (picture included) or caption size.
    ButtonStyle Faced(Color c, std::shared_ptr<Sprite> picture = nullptr) const;
    ButtonStyle CaptionSized(int size) const;
};

/// A screen's defaults.
struct WidgetLook {
    TextStyle text;
    ButtonStyle button;
};

class WidgetBuilder {
public:
    explicit WidgetBuilder(WidgetLook look = {}) : look_(std::move(look)) {}

    /// A root canvas (or one under `parent`) laid out for the 1280x720 reference and scaled
    /// to the screen; with Pointers::PassThrough it has no ray-caster, so nothing on it takes
    /// the pointer.
    static GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0, Pointers input = Pointers::Catch,
                                  GameObject* parent = nullptr);

    /// An empty widget: a container, or the holder of a component of its own.
    GameObject& AddNode(GameObject& parent, const std::string& name, const WidgetRect& rect) const;
    /// A flat-coloured rectangle; as a dialog's backing it keeps the pointer off what lies beneath.
    GameObject& AddPanel(GameObject& parent, const std::string& name, const WidgetRect& rect, Color color,
                         Pointers input = Pointers::Catch) const;
    /// A picture tinted by `tint` (a flat colour without a sprite).
    Image& AddImage(GameObject& parent, const std::string& name, const WidgetRect& rect, std::shared_ptr<Sprite> sprite,
                    Color tint = Color::white(), Pointers input = Pointers::PassThrough) const;

    /// The look's text style at `size`.
    TextStyle text(int size) const { return look_.text.Sized(size); }
    /// The look's button style.
    const ButtonStyle& button() const { return look_.button; }

    /// A text in the look's style (or at `fontSize`, or in `style`); it never catches the pointer.
    Text& AddLabel(GameObject& parent, const std::string& name, const WidgetRect& rect, const std::string& text) const;
    Text& AddLabel(GameObject& parent, const std::string& name, const WidgetRect& rect, const std::string& text,
                   int fontSize) const;
    Text& AddLabel(GameObject& parent, const std::string& name, const WidgetRect& rect, const std::string& text,
                   const TextStyle& style) const;

    /// A push button: its face catches the pointer; a caption that is not empty lies over
    /// the whole face.
    Button& AddButton(GameObject& parent, const std::string& name, const WidgetRect& rect,
                      const std::string& caption) const;
    Button& AddButton(GameObject& parent, const std::string& name, const WidgetRect& rect, const std::string& caption,
                      const ButtonStyle& style) const;

    /// An on/off switch whose box (tint, optional picture) catches the pointer. Its check
    /// mark, when it has one, is an image under it set as the toggle's graphic (see AddCheck).
    Toggle& AddToggle(GameObject& parent, const std::string& name, const WidgetRect& rect, Color box,
                      std::shared_ptr<Sprite> sprite = nullptr) const;
    /// The toggle's check mark: shown while it is on.
    Image& AddCheck(Toggle& toggle, const std::string& name, const WidgetRect& rect, Color tint,
                    std::shared_ptr<Sprite> sprite = nullptr) const;

    /// A slider whose track (its own rectangle) catches the pointer; add its fill and handle.
    Slider& AddSlider(GameObject& parent, const std::string& name, const WidgetRect& rect, Color track,
                      SliderDirection direction = SliderDirection::LeftToRight) const;
    /// The fill, stretched from the start to the value over `area` (the slider's own object
    /// by default; the drag follows the area too).
    Image& AddSliderFill(Slider& slider, const std::string& name, Color tint, GameObject* area = nullptr) const;
    /// The knob, placed along the track at the value.
    Image& AddSliderHandle(Slider& slider, const std::string& name, const WidgetRect& rect, Color tint) const;

private:
    WidgetLook look_;
};

}  // namespace quarry
