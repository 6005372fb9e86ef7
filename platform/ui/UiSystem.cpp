/*
 * Turns pointer, key and pad input into presses on widgets, and builds the canvas and OnGUI draw
 * lists that Render hands to the render system. CollectGraphics is the common base: it lists
 * graphics in drawing order, Raycast reads that list backwards, and clicks, focus and drawing
 * build on the two. Input runs in AfterLateUpdate, before Render, so a GUI click stored by
 * PointerUp is there for the next OnGUI pass, which drops what nobody took. Widgets and canvases
 * are held through Ref, so each use first checks that the target still exists.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace quarry {

namespace {

// Wherever a render system appears, the GUI pass appears beside it, so a scene with a
// camera and OnGUI components needs no set-up for them to be called.
[[maybe_unused]] const bool g_companion = RenderSystem::AddCompanion([](Engine& e) {
    if (!e.GetSystem<UiSystem>()) e.AddSystem(std::make_shared<UiSystem>());
});

/// Pointer id of the mouse; touches use their finger ids.
constexpr int kMousePointer = -1;

// Walks from the object up to the root. A disabled widget is passed over in favour of one further
// up, but one that is merely not interactable still takes the press, so the press does not fall
// through to its parent.
Selectable* HandlerOf(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

// The nearest ray-caster decides alone: a disabled one switches pointers off for everything below
// it, even if an enabled one sits higher up. With none at all the answer is false.
bool RaycasterOn(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const GraphicRaycaster* r = t->gameObject().GetComponent<GraphicRaycaster>())
            return r->isActiveAndEnabled();
    return false;
}

Vector2 ToGui(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

// The top edge becomes the new y. On a screen 600 high, a rectangle with y 100 and height 50 has
// its top at 150, so it gets y 450 and reaches down to 500.
Rect ToGui(Rect r) { return {r.x, static_cast<float>(Screen::height()) - r.yMax(), r.width, r.height}; }

}  // namespace

UiSystem& UiSystem::Get() {
    Engine& engine = Engine::current();
    if (auto* s = engine.GetSystem<UiSystem>()) return *s;
    RenderSystem::Get();  // adds this system beside it
    if (auto* s = engine.GetSystem<UiSystem>()) return *s;
    // Reached when asking for the render system did not bring this system along, for instance
    // because the render system was already there.
    auto made = std::make_shared<UiSystem>();
    UiSystem& ref = *made;
    engine.AddSystem(std::move(made));
    return ref;
}

UiSystem* UiSystem::Find() {
    Engine* engine = Engine::tryCurrent();
    return engine ? engine->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::Register(Canvas& canvas) {
    // Registration is the moment when canvases that are gone leave the list; canvases() merely
    // skips them. The order of the list matters, as it settles ties in sortingOrder.
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (const Ref<Canvas>& r : canvases_)
        if (r.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get()) out.push_back(c);
    return out;
}

std::vector<UiSystem::DrawnGraphic> UiSystem::CollectGraphics() const {
    std::vector<Canvas*> roots;
    // Only root canvases start a walk. Nested ones are met on the way down, and listing them here
    // too would collect their graphics twice.
    for (Canvas* c : canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    std::vector<DrawnGraphic> out;
    // Depth-first, parents before children: the order things are drawn in.
    std::vector<const Transform*> stack;
    for (Canvas* root : roots) {
        stack.assign(1, &root->transform());
        while (!stack.empty()) {
            const Transform* t = stack.back();
            stack.pop_back();
            const GameObject& go = t->gameObject();
            // Leaving here, before the children are pushed, drops the whole subtree, and so does a
            // disabled nested canvas below. A disabled graphic hides only itself: its children are
            // still visited.
            if (!go.activeInHierarchy() || go.destroying()) continue;
            if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
            for (Graphic* g : go.GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) continue;
                const RectTransform* rt = go.GetComponent<RectTransform>();
                if (!rt) continue;
                out.push_back({g, rt->screenRect(), CanvasGroup::Evaluate(go), RaycasterOn(go)});
            }
            // Pushed last to first because the stack pops the newest: with children A and B, A and
            // all its descendants come out before B, so B is drawn over them.
            const auto& children = t->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
    }
    return out;
}

// Goes from the last drawn graphic to the first, so the topmost catcher wins. It ends the search
// even when it has no widget: a plain panel returns a null handler and shields the buttons beneath
// it.
UiHit UiSystem::Raycast(Vector2 pos) const {
    std::vector<DrawnGraphic> drawn = CollectGraphics();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->raycasterOn || !it->group.blocksRaycasts) continue;
        if (!it->screenRect.Contains(pos)) continue;
        return {it->graphic, HandlerOf(it->graphic->gameObject())};
    }
    return {};
}

// ---------------------------------------------------------------- pointers

void UiSystem::PointerDown(int id, Vector2 pos) {
    if (pointers_.contains(id)) PointerCancel(id);  // a press without its release
    UiHit hit = Raycast(pos);
    // Kept even when no widget was hit, since PointerUp ignores a release without a stored press
    // and needs the press position for the GUI click.
    Pointer p{Ref<Selectable>(hit.handler), pos};
    pointers_[id] = p;
    if (Selectable* s = hit.handler) {
        s->pressed_ = true;
        if (s->IsActive() && s->IsInteractable()) s->OnPointerDown(pos);
    }
}

void UiSystem::PointerMove(int id, Vector2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // The drag goes to the widget that took the press, wherever the pointer is by now, so a handle
    // can be pulled beyond the widget's edges.
    if (Selectable* s = it->second.pressed.get()) s->OnDrag(pos);
}

void UiSystem::PointerUp(int id, Vector2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied and erased before any widget code runs, so a click handler that feeds in pointers or
    // unloads the scene does not meet this finished press.
    Pointer p = it->second;
    pointers_.erase(it);
    // Recorded whether or not a widget took the press, and flipped to a top-left origin to match
    // the rectangles that TakeGuiClick tests.
    guiClicks_.push_back({ToGui(p.pressPos), ToGui(pos)});
    Selectable* s = p.pressed.get();
    if (!s) return;
    s->pressed_ = false;
    // A new ray-cast at the release point: a widget that was left, covered or disabled since the
    // press gets no click.
    if (Raycast(pos).handler == s) s->OnPointerClick();
}

// Ends the press without OnPointerClick and without recording a GUI click.
void UiSystem::PointerCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (Selectable* s = it->second.pressed.get()) s->pressed_ = false;
    pointers_.erase(it);
}

UiClickResult UiSystem::Click(GameObject& target) {
    const std::string who = "'" + target.name + "'";
    Selectable* widget = target.GetComponent<Selectable>();
    if (!widget) return {false, who + " has no button, toggle or slider"};
    if (target.destroying()) return {false, who + " is being destroyed"};
    if (!target.activeInHierarchy()) return {false, who + " is inactive"};
    if (!widget->enabled()) return {false, who + "'s widget is disabled"};
    const RectTransform* rt = target.GetComponent<RectTransform>();
    if (!rt) return {false, who + " has no rect transform"};
    Rect r = rt->screenRect();
    Vector2 centre = r.center();
    UiHit hit = Raycast(centre);
    // The pointer must land on this very widget at its centre. The tests below only pick the most
    // telling reason for the miss.
    if (hit.handler != widget) {
        if (hit.graphic) return {false, who + " is covered by '" + hit.graphic->name() + "'"};
        if (!RaycasterOn(target)) return {false, who + " has no enabled graphic ray-caster above it"};
        if (!CanvasGroup::Evaluate(target).blocksRaycasts) return {false, who + " is in a group that lets pointers through"};
        return {false, who + " is off screen or not drawn"};
    }
    // Read before the press, because the click itself may change it: a button that disables itself
    // when clicked still counts as clicked.
    bool interactable = widget->IsInteractable();
    // Id -2 keeps this apart from the mouse's -1; with the same id, PointerDown would cancel a
    // mouse press still being held.
    PointerDown(kMousePointer - 1, centre);
    PointerUp(kMousePointer - 1, centre);
    if (!interactable) return {false, who + " is not interactable"};
    return {true, {}};
}

void UiSystem::routeInput() {
    InputSystem& in = Input::system();
    // In a frame with touches the mouse is not read at all, so the two do not both press widgets
    // in that frame.
    if (in.touchCount() > 0) {
        for (int i = 0; i < in.touchCount(); ++i) {
            Touch t = in.GetTouch(i);
            switch (t.phase) {
                case TouchPhase::Began:
                    PointerDown(t.fingerId, t.position);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    PointerMove(t.fingerId, t.position);
                    break;
                case TouchPhase::Ended:
                    PointerUp(t.fingerId, t.position);
                    break;
                case TouchPhase::Canceled:
                    PointerCancel(t.fingerId);
                    break;
            }
        }
        return;
    }
    Vector2 pos = in.mousePosition();
    if (in.GetMouseButtonDown(0))
        PointerDown(kMousePointer, pos);
    else if (in.GetMouseButton(0))
        PointerMove(kMousePointer, pos);
    // Tested apart from the branches above, so a press and release that arrive in the same frame
    // still make a full click.
    if (in.GetMouseButtonUp(0)) PointerUp(kMousePointer, pos);
}

void UiSystem::AfterLateUpdate() {
    if (readInput) routeInput();
    // Checked again because a click handled by routeInput may just have turned readInput off.
    if (readInput) routeNavigation();
}

// ---------------------------------------------------------------- keys and pad

namespace {

Rect ScreenRectOf(const Selectable& widget) {
    const RectTransform* rt = widget.gameObject().GetComponent<RectTransform>();
    return rt ? rt->screenRect() : Rect{};
}

}  // namespace

bool UiSystem::reachable(const Selectable& widget) const {
    if (!widget.navigable || !widget.IsActive() || !widget.IsInteractable()) return false;
    if (widget.gameObject().destroying() || !widget.gameObject().GetComponent<RectTransform>()) return false;
    // On the screen: a panel slid out of view (the briefing after play begins) keeps its
    // widgets active, but no player can see them.
    Vector2 centre = ScreenRectOf(widget).center();
    if (!Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}.Contains(centre))
        return false;
    // Only the centre counts: a widget covered there is out of reach even if its edges show. The
    // ray-cast collects the graphics anew, so this costly test comes last.
    return Raycast(centre).handler == &widget;
}

std::vector<Selectable*> UiSystem::NavigableWidgets() const {
    std::vector<Selectable*> out;
    for (const DrawnGraphic& d : CollectGraphics()) {
        if (!d.graphic->raycastTarget || !d.raycasterOn || !d.group.blocksRaycasts) continue;
        Selectable* s = HandlerOf(d.graphic->gameObject());
        // Several graphics, such as a background and its label, can lead to the same widget, which
        // must be listed once or Tab would stop on it twice.
        if (!s || std::find(out.begin(), out.end(), s) != out.end()) continue;
        if (reachable(*s)) out.push_back(s);
    }
    // Reading order: rows from the top (centres within 12 px share a row), then left to right.
    std::stable_sort(out.begin(), out.end(), [](const Selectable* a, const Selectable* b) {
        Vector2 ca = ScreenRectOf(*a).center(), cb = ScreenRectOf(*b).center();
        if (std::fabs(ca.y - cb.y) > 12.0f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return out;
}

void UiSystem::SetFocus(Selectable* widget) { focused_ = widget ? Ref<Selectable>(*widget) : Ref<Selectable>(); }

// Reachability is tested on each call and focused_ is left as it is, so a widget covered for a
// while gets its focus back once it is uncovered.
Selectable* UiSystem::focused() const {
    Selectable* s = focused_.get();
    return s && reachable(*s) ? s : nullptr;
}

void UiSystem::moveFocus(Vector2 dir) {
    std::vector<Selectable*> widgets = NavigableWidgets();
    if (widgets.empty()) return;
    Selectable* from = focused();
    if (!from) {
        // The first push only brings the focus into view on the first widget in reading order; its
        // direction is not used.
        focused_ = *widgets.front();
        return;
    }
    // The nearest widget whose centre lies within 60 degrees of the direction, distance
    // across the direction counting double, so a widget straight ahead beats a closer one
    // off to the side.
    Vector2 origin = ScreenRectOf(*from).center();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* w : widgets) {
        if (w == from) continue;
        Vector2 d = ScreenRectOf(*w).center() - origin;
        // With a unit direction these are the distances along and across it. Moving right, a
        // widget at offset (100, 0) scores 100, while one at (60, 30) scores 60 + 2 * 30 = 120 and
        // loses although it is closer. The factor 1.75 is about the tangent of 60 degrees, and the
        // 0.5 limit drops widgets behind or level with the origin.
        float along = d.x * dir.x + d.y * dir.y;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        if (along <= 0.5f || across > along * 1.75f) continue;
        float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    if (best) focused_ = *best;
}

void UiSystem::routeNavigation() {
    InputSystem& in = Input::system();
    // The pad's Start is Escape everywhere (it pauses the hunt); East and Back only off
    // play, where they mean "back".
    const bool playing = Cursor::lockState == CursorLockMode::Locked;
    if (navigation &&
        (in.GetKeyDown(Gamepad::Start) || (!playing && (in.GetKeyDown(Gamepad::East) || in.GetKeyDown(Gamepad::Back)))))
        in.SetVirtualKey(KeyCode::Escape, true);
    // In play nothing below runs, so arrows, Tab, Return and Escape do not touch the widgets; only
    // the Escape mapping above still works.
    if (!navigation || playing) return;
    if (in.GetMouseButtonDown(0) || in.touchCount() > 0) {
        focused_ = {};  // the pointer's player sees no ring
        return;
    }

    // The stick is reduced to one of four directions: (0.7, 0.6) becomes right, equal parts count
    // as vertical, and with both parts under 0.5 it is at rest.
    Vector2 stick{in.frame().gamepadAxis(GamepadAxis::LeftStickX), in.frame().gamepadAxis(GamepadAxis::LeftStickY)};
    Vector2 stickDir;
    if (std::fabs(stick.x) >= 0.5f || std::fabs(stick.y) >= 0.5f)
        stickDir = std::fabs(stick.x) > std::fabs(stick.y) ? Vector2{stick.x > 0 ? 1.0f : -1.0f, 0}
                                                           : Vector2{0, stick.y > 0 ? 1.0f : -1.0f};
    Vector2 dir;
    if (stickDir != Vector2{} && stickDir != stickDirection_) dir = stickDir;
    // Stored at rest too, so pushing the same way again after letting go counts as a new push.
    // Holding the stick moves once, and rolling it from right to up moves again.
    stickDirection_ = stickDir;
    if (in.GetKeyDown(KeyCode::UpArrow) || in.GetKeyDown(Gamepad::DPadUp)) dir = {0, 1};
    if (in.GetKeyDown(KeyCode::DownArrow) || in.GetKeyDown(Gamepad::DPadDown)) dir = {0, -1};
    if (in.GetKeyDown(KeyCode::LeftArrow) || in.GetKeyDown(Gamepad::DPadLeft)) dir = {-1, 0};
    if (in.GetKeyDown(KeyCode::RightArrow) || in.GetKeyDown(Gamepad::DPadRight)) dir = {1, 0};

    if (dir != Vector2{}) {
        // A focused slider uses up directions along its length, and those across it move the
        // focus, so the player can still leave it.
        Selectable* f = focused();
        auto* slider = dynamic_cast<Slider*>(f);
        bool vertical = slider && (slider->direction == SliderDirection::BottomToTop ||
                                   slider->direction == SliderDirection::TopToBottom);
        float along = vertical ? dir.y : dir.x;
        if (slider && along != 0.0f) {
            bool reversed = slider->direction == SliderDirection::RightToLeft ||
                            slider->direction == SliderDirection::TopToBottom;
            // A continuous slider crosses its range in 20 steps. From 0 to 10 a step is 0.5, and
            // on a right-to-left slider the Left key gives -(-1) * 0.5, raising the value as the
            // handle moves left.
            float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 20.0f;
            slider->SetValue(slider->value() + (reversed ? -along : along) * step);
        } else {
            moveFocus(dir);
        }
    }
    if (in.GetKeyDown(KeyCode::Tab)) {
        std::vector<Selectable*> widgets = NavigableWidgets();
        if (!widgets.empty()) {
            auto at = std::find(widgets.begin(), widgets.end(), focused());
            bool back = in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift);
            std::ptrdiff_t n = static_cast<std::ptrdiff_t>(widgets.size());
            // Going back adds n - 1 instead of subtracting 1, so the remainder is never negative:
            // with 4 widgets, back from index 0 gives 3 % 4 = 3, and forward from 3 gives 4 % 4 =
            // 0. Without a focus, Tab starts at the first widget and Shift+Tab at the last.
            std::ptrdiff_t i = at == widgets.end() ? (back ? n - 1 : 0)
                                                   : ((at - widgets.begin()) + (back ? n - 1 : 1)) % n;
            focused_ = *widgets[static_cast<std::size_t>(i)];
        }
    }
    // Without a focus the confirm keys do nothing here: they may be meant for the game (the
    // briefing closes on Return), and a press should never pick a widget unseen.
    if (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(Gamepad::South))
        if (Selectable* f = focused(); f && !dynamic_cast<Slider*>(f)) Click(f->gameObject());
    // The pad's back buttons arrive here as Escape one frame later.
    // The topmost one: a panel opened over another (the store over the weapon bar) goes first.
    if (in.GetKeyDown(KeyCode::Escape)) {
        std::vector<DrawnGraphic> drawn = CollectGraphics();
        // Stops after one click, so each Escape closes one panel. The loop must not go on past it
        // either, as the click may change or destroy the graphics this list points to.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            Selectable* w = HandlerOf(it->graphic->gameObject());
            if (w && w->cancels && reachable(*w)) {
                Click(w->gameObject());
                break;
            }
        }
    }
}

void UiSystem::drawFocusRing() const {
    Selectable* f = focused();
    if (!f) return;
    Rect r = ToGui(ScreenRectOf(*f));
    constexpr float kWidth = 3.0f, kGap = 3.0f;
    // The ring stands 3 px clear of the widget and is 3 px thick: a rectangle at (100, 50) sized
    // 80 by 20 gets an outer one at (94, 44) sized 92 by 32. The side strips leave out the top and
    // bottom ones, so no corner is drawn twice.
    Rect outer{r.x - kGap - kWidth, r.y - kGap - kWidth, r.width + 2 * (kGap + kWidth), r.height + 2 * (kGap + kWidth)};
    const Rect strips[] = {
        {outer.x, outer.y, outer.width, kWidth},
        {outer.x, outer.yMax() - kWidth, outer.width, kWidth},
        {outer.x, outer.y + kWidth, kWidth, outer.height - 2 * kWidth},
        {outer.xMax() - kWidth, outer.y + kWidth, kWidth, outer.height - 2 * kWidth},
    };
    for (const Rect& strip : strips) {
        GuiDrawCommand c;
        c.kind = GuiDrawKind::Image;
        c.rect = strip;
        c.color = kFocusColor;
        c.source = "FocusRing";
        canvasFrame_.commands.push_back(c);
    }
}

// ---------------------------------------------------------------- drawing

const GuiFrame& UiSystem::canvasFrame() const {
    // After a Render with nothing to draw on, the first request builds the list from the widgets
    // as they are now, and later requests reuse it until the next Render.
    if (canvasFrameStale_) buildCanvasFrame();
    return canvasFrame_;
}

void UiSystem::buildCanvasFrame() const {
    canvasFrameStale_ = false;
    canvasFrame_.Clear();
    for (const DrawnGraphic& d : CollectGraphics()) d.graphic->Draw(canvasFrame_, ToGui(d.screenRect), d.group.alpha);
    // Added last, so that the ring lies over the widgets, and only while the cursor is not locked,
    // the same condition under which the keys move the focus.
    if (Cursor::lockState != CursorLockMode::Locked) drawFocusRing();
}

void UiSystem::runGuiPass() {
    guiFrame_.Clear();
    // A copy of the list, as the pass may add components; not a nested pass.
    std::vector<Ref<Component>>& list = guiScratch_;
    list.clear();
    for (Component* c : Engine::current().guiComponents())
        if (c) list.emplace_back(*c);
    inGuiPass_ = true;
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
        // Tested at each turn and not when the list is filled, because an earlier OnGUI may have
        // destroyed or disabled this component.
        if (!c || !c->started() || !c->isActiveAndEnabled()) continue;
        // Each component starts from the default GUI state, so one's tint never leaks
        // into another's drawing.
        GUI::ResetState();
        guiSource_ = c->name();
        c->OnGUI();
    }
    GUI::ResetState();
    inGuiPass_ = false;
    guiSource_.clear();
    // Clicks nobody took end with this pass; otherwise a control that appears later could react to
    // an old click.
    guiClicks_.clear();
    list.clear();
}

// Press and release must both lie in the rectangle, so sliding off a button cancels it. The click
// is erased when taken, and an overlapping control asked later in the pass does not get it as
// well.
bool UiSystem::TakeGuiClick(Rect r) {
    for (auto it = guiClicks_.begin(); it != guiClicks_.end(); ++it)
        if (r.Contains(it->press) && r.Contains(it->release)) {
            guiClicks_.erase(it);
            return true;
        }
    return false;
}

void UiSystem::ReportOnce(const std::string& message) {
    reported_.Error(message);
}

void UiSystem::Render() {
    RenderSystem* rs = RenderSystem::Find();
    if (rs) rs->RenderCameras();  // the widgets and GUI draw over the cameras' images
    // With nothing to draw on, the widgets are laid out only if someone asks (tests).
    bool drawing = rs && rs->backend();
    if (drawing)
        buildCanvasFrame();
    else
        canvasFrameStale_ = true;
    // Runs even without a render system, so OnGUI code still receives its clicks. When drawing,
    // the canvas list is already built by now, and widget changes made in OnGUI show up in the
    // next frame.
    runGuiPass();
    if (rs) {
        // Copied element by element into lists of about the same length: no allocation
        // once both have grown.
        if (drawing) rs->canvasOverlay() = canvasFrame_;
        else rs->canvasOverlay().Clear();
        rs->guiOverlay() = guiFrame_;
    }
}

void UiSystem::SceneUnloading() {
    // Ends each press without a click. A release that arrives after the unload finds no stored
    // pointer and is ignored by PointerUp.
    for (auto& [id, p] : pointers_)
        if (Selectable* s = p.pressed.get()) s->pressed_ = false;
    pointers_.clear();
    guiClicks_.clear();
    focused_ = {};
}

}  // namespace quarry
