#pragma once
// The UI side of the frame loop. After the late updates it routes the pointer (mouse or
// touches, from the input system) to the widgets; in the render phase, once the cameras
// have drawn, it lays out the canvases into the widget draw list and runs the
// immediate-mode GUI pass (OnGUI of every active, enabled component) into the GUI draw
// list, both handed to the render system for drawing.
//
// A pointer reaches the topmost graphic under it that catches pointers: canvases in
// sorting order, then hierarchy order. That graphic's nearest widget (on its object or a
// parent) takes the press; a release over the same widget is a click. Graphics whose
// nearest ray-caster is off or missing, or whose canvas groups do not block raycasts, let
// the pointer through.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/ReportOnce.h"
#include "platform/render/GuiFrame.h"
#include "platform/ui/CanvasGroup.h"

namespace quarry {

class Canvas;
class Graphic;
class Selectable;

/// What lies under a point.
struct UiHit {
    /// The topmost graphic that catches pointers there, or null.
    Graphic* graphic = nullptr;
    /// The widget that would take the press (it may not be interactable), or null.
    Selectable* handler = nullptr;
};

/// The outcome of a click sent to a widget by name or object; `reason` says why not.
struct UiClickResult {
    bool clicked = false;
    std::string reason;
    explicit operator bool() const { return clicked; }
};

class UiSystem final : public EngineSystem {
public:
    /// The system of the running engine, added (with the render system) on first use.
    static UiSystem& Get();
    static UiSystem* Find();

    void Register(Canvas& canvas);
    /// Live canvases, enabled or not, in the order they were registered.
    std::vector<Canvas*> canvases() const;

    /// A graphic as drawn this moment.
    struct DrawnGraphic {
        Graphic* graphic = nullptr;
        /// Screen pixels, origin bottom-left.
        Rect screenRect;
        CanvasGroup::Effect group;
        /// The nearest ray-caster above it exists and is enabled.
        bool raycasterOn = false;
    };
    /// Every visible graphic in drawing order (later on top).
    std::vector<DrawnGraphic> CollectGraphics() const;
    UiHit Raycast(Vector2 screenPos) const;

    // ----- pointers (screen pixels, origin bottom-left) -----
    void PointerDown(int pointerId, Vector2 pos);
    void PointerMove(int pointerId, Vector2 pos);
    void PointerUp(int pointerId, Vector2 pos);
    void PointerCancel(int pointerId);
    /// A press and release at the centre of `target`'s rectangle, through the same checks
    /// as a pointer; says whether the target's widget took it and, if not, why.
    UiClickResult Click(GameObject& target);
    /// Route the input system's mouse and touches each frame.
    bool readInput = true;

    // ----- keyboard and pad (while the pointer is not held for looking) -----
    // Arrows, the D-pad or the left stick move the focus to the nearest widget that way
    // (or step a focused slider along its length), Tab and Shift+Tab walk the widgets in
    // reading order, Return or the pad's South presses the focused widget, and Escape
    // presses a reachable `cancels` widget; the pad's East and Back (off play) and Start
    // count as Escape from the next frame on, for this and for the game. The focused widget gets a ring.
    /// The focused widget, or null (none yet, or it can no longer be reached).
    Selectable* focused() const;
    void SetFocus(Selectable* widget);
    /// Widgets the keys can reach: active, interactable, navigable and on top at their
    /// centre, in reading order (top row first, left to right).
    std::vector<Selectable*> NavigableWidgets() const;
    /// Off while something else wants every key (a settings key waiting for its key).
    bool navigation = true;
    /// Colour of the focus ring.
    static constexpr Color kFocusColor{1.0f, 0.84f, 0.25f, 1.0f};

    // ----- draw lists of the last rendered frame -----
    /// The widgets' draw list. A frame with nothing to draw on (headless) lays the canvases
    /// out only when this is asked for.
    const GuiFrame& canvasFrame() const;
    const GuiFrame& guiFrame() const { return guiFrame_; }

    // ----- the GUI pass (used by GUI) -----
    bool inGuiPass() const { return inGuiPass_; }
    const std::string& guiSource() const { return guiSource_; }
    GuiFrame& guiFrameInPass() { return guiFrame_; }
    /// True (once) when a press and release since the last pass both fell in `guiRect`.
    bool TakeGuiClick(Rect guiRect);
    /// Logs `message` as an error the first time this system sees it.
    void ReportOnce(const std::string& message);

    void AfterLateUpdate() override;
    void Render() override;
    void SceneUnloading() override;

private:
    struct Pointer {
        Ref<Selectable> pressed;
        Vector2 pressPos;
    };
    struct GuiClick {
        Vector2 press, release;  // top-left origin
    };
    void routeInput();
    void routeNavigation();
    bool reachable(const Selectable& widget) const;
    void moveFocus(Vector2 direction);
    void drawFocusRing() const;
    void buildCanvasFrame() const;
    void runGuiPass();

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Component>> guiScratch_;  // reused every frame
    mutable bool canvasFrameStale_ = false;
    std::map<int, Pointer> pointers_;
    std::vector<GuiClick> guiClicks_;
    Ref<Selectable> focused_;
    Vector2 stickDirection_;  // the left stick's direction last frame, so a push moves once
    mutable GuiFrame canvasFrame_;
    GuiFrame guiFrame_;
    quarry::ReportOnce reported_;
    std::string guiSource_;
    bool inGuiPass_ = false;
};

}  // namespace quarry
