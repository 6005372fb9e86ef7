#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace quarry {

namespace {

// Wherever a render system appears, the GUI pass appears beside it, so a scene with a
// camera and OnGUI components needs no set-up for them to be called.
[[maybe_unused]] const bool g_companion = RenderSystem::AddCompanion([](Engine& e) {
    if (!e.GetSystem<UiSystem>()) e.AddSystem(std::make_shared<UiSystem>());
});

/// Pointer id of the mouse; touches use their finger ids.
constexpr int kMousePointer = -1;

Selectable* HandlerOf(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool RaycasterOn(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const GraphicRaycaster* r = t->gameObject().GetComponent<GraphicRaycaster>())
            return r->isActiveAndEnabled();
    return false;
}

Vector2 ToGui(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

Rect ToGui(Rect r) { return {r.x, static_cast<float>(Screen::height()) - r.yMax(), r.width, r.height}; }

}  // namespace

UiSystem& UiSystem::Get() {
    Engine& engine = Engine::current();
    if (auto* s = engine.GetSystem<UiSystem>()) return *s;
    RenderSystem::Get();  // adds this system beside it
    if (auto* s = engine.GetSystem<UiSystem>()) return *s;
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
            if (!go.activeInHierarchy() || go.destroying()) continue;
            if (const Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
            for (Graphic* g : go.GetComponents<Graphic>()) {
                if (!g->isActiveAndEnabled()) continue;
                const RectTransform* rt = go.GetComponent<RectTransform>();
                if (!rt) continue;
                out.push_back({g, rt->screenRect(), CanvasGroup::Evaluate(go), RaycasterOn(go)});
            }
            const auto& children = t->children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
    }
    return out;
}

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
    if (Selectable* s = it->second.pressed.get()) s->OnDrag(pos);
}

void UiSystem::PointerUp(int id, Vector2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    guiClicks_.push_back({ToGui(p.pressPos), ToGui(pos)});
    Selectable* s = p.pressed.get();
    if (!s) return;
    s->pressed_ = false;
    if (Raycast(pos).handler == s) s->OnPointerClick();
}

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
    if (hit.handler != widget) {
        if (hit.graphic) return {false, who + " is covered by '" + hit.graphic->name() + "'"};
        if (!RaycasterOn(target)) return {false, who + " has no enabled graphic ray-caster above it"};
        if (!CanvasGroup::Evaluate(target).blocksRaycasts) return {false, who + " is in a group that lets pointers through"};
        return {false, who + " is off screen or not drawn"};
    }
    bool interactable = widget->IsInteractable();
    PointerDown(kMousePointer - 1, centre);
    PointerUp(kMousePointer - 1, centre);
    if (!interactable) return {false, who + " is not interactable"};
    return {true, {}};
}

void UiSystem::routeInput() {
    InputSystem& in = Input::system();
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
    if (in.GetMouseButtonUp(0)) PointerUp(kMousePointer, pos);
}

void UiSystem::AfterLateUpdate() {
    if (readInput) routeInput();
}

// ---------------------------------------------------------------- drawing

void UiSystem::buildCanvasFrame() {
    canvasFrame_.Clear();
    for (const DrawnGraphic& d : CollectGraphics()) d.graphic->Draw(canvasFrame_, ToGui(d.screenRect), d.group.alpha);
}

void UiSystem::runGuiPass() {
    guiFrame_.Clear();
    std::vector<Ref<Component>> list;
    for (Component* c : Engine::current().guiComponents())
        if (c) list.emplace_back(*c);
    inGuiPass_ = true;
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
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
    guiClicks_.clear();
}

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
    buildCanvasFrame();
    runGuiPass();
    if (rs) {
        rs->canvasOverlay() = canvasFrame_;
        rs->guiOverlay() = guiFrame_;
    }
}

void UiSystem::SceneUnloading() {
    for (auto& [id, p] : pointers_)
        if (Selectable* s = p.pressed.get()) s->pressed_ = false;
    pointers_.clear();
    guiClicks_.clear();
}

}  // namespace quarry
