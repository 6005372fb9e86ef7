/*
 * Keeps every game object in one owning list and drives it through frames, scene loads and
 * destruction. Each frame advances the clock, then runs pending Starts, fixed steps, Update,
 * delayed calls, routines, LateUpdate, the systems' passes and end-of-frame routines, and last the
 * destroy queue and a requested scene load. Components sit in the per-hook lists as raw pointers,
 * so destruction first only sets flags and compactLists frees the memory once those passes are
 * over. Awake, OnEnable and Start are tracked by flags on the component, and Build holds the first
 * two back until a group of objects is complete.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace quarry {

namespace {
Engine* g_engine = nullptr;
/// A frame never runs more fixed steps than this; the backlog is dropped instead of
/// letting one slow frame make the next one slower.
constexpr int kMaxFixedStepsPerFrame = 100;
}  // namespace

// One scheduled operation. Records are held by unique_ptr and recycled through spareCalls_, so
// pointers in dueCalls_ stay valid when delayed_ grows. A repeat of zero or less means the call
// runs once.
struct Engine::DelayedCall {
    Ref<Component> target;
    std::string op;
    double due = 0;
    float repeat = -1;
    std::uint64_t order = 0;
    bool cancelled = false;
};

// A started routine and its owner. While running is set, the coroutine is on the call stack and
// must not be released; stopping it then only sets cancelled, and resumeRoutine releases it
// afterwards.
struct Engine::RunningRoutine {
    std::uint64_t id = 0;
    Ref<Component> owner;
    Routine routine;
    bool running = false;
    bool cancelled = false;
};

// One queued destruction. Just one of the two references is filled in, and due is in game time.
struct Engine::PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
};

namespace detail {
// These read the same clock fields that routineReady compares a wait against.
double RoutineClockGame() { return Clock().time; }
double RoutineClockReal() { return Clock().unscaledTime; }
std::int64_t RoutineFrame() { return Clock().frameCount; }
}  // namespace detail

Engine::Engine() {
    if (g_engine) {
        std::fputs("error: a second engine was created while one is running\n", stderr);
        std::abort();
    }
    g_engine = this;
    // Starts from a fresh clock, so times and frame counts of an earlier engine do not carry over.
    detail::Clock() = detail::TimeState{};
}

// Pending work is dropped first, then the objects are closed while the systems and g_engine still
// exist, because OnDisable and OnDestroy may reach both. Only roots are collected, since
// destroyNow takes the whole subtree.
Engine::~Engine() {
    routines_.clear();
    delayed_.clear();
    destroyQueue_.clear();
    std::vector<GameObject*> all;
    for (auto& go : objects_)
        if (!go->transform_.parent()) all.push_back(go.get());
    for (GameObject* go : all) go->destroying_ = true;
    for (GameObject* go : all) destroyNow(*go);
    compactLists();
    objects_.clear();
    systems_.clear();
    g_engine = nullptr;
}

Engine& Engine::current() {
    if (!g_engine) {
        std::fputs("error: the engine is not running\n", stderr);
        std::abort();
    }
    return *g_engine;
}

Engine* Engine::tryCurrent() { return g_engine; }

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    go.serial_ = nextSerial_++;
    if (parent) {
        go.transform_.parent_ = parent;
        go.transform_.worldStale_ = true;
        parent->children_.push_back(&go.transform_);
        // Under an inactive parent the object starts inactive, so components attached to it get no
        // Awake until it is activated.
        go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return go;
}

// Runs inside Build so that the position and rotation are set before any Awake sees the clone;
// they are applied after the template's own build and therefore win over what it set. Within an
// outer Build, the clone comes back not yet awake.
GameObject& Engine::Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* clone = nullptr;
    Build([&] {
        clone = &CreateObject(t.name + "(Clone)", parent);
        if (t.build) t.build(*clone);
        clone->transform_.SetPosition(position);
        clone->transform_.SetRotation(rotation);
    });
    return *clone;
}

// Builds nest: only the outermost one, where the depth returns to 0, awakens what was created. A
// nested Build takes the depth from 1 to 2 and back to 1, and flushes nothing.
void Engine::Build(const std::function<void()>& fn) {
    ++buildDepth_;
    fn();
    if (--buildDepth_ == 0) flushPendingAwake();
}

void Engine::Destroy(GameObject& go, float delay) {
    if (go.destroying_) return;
    // An immediate request hides the object from lookups at once, yet its hooks keep running until
    // the queue is processed at the end of the frame. A delayed one leaves it visible until it
    // falls due. The negated test counts a NaN delay as immediate, and std::max below turns it
    // into 0 as well.
    if (!(delay > 0)) go.destroying_ = true;
    destroyQueue_.push_back({Ref<GameObject>(go), {}, detail::Clock().time + std::max(0.0f, delay)});
}

// Nothing is marked on the component here, so it can be queued twice; the second entry has no
// effect because destroyComponentNow returns once destroyed_ is set.
void Engine::Destroy(Component& c, float delay) {
    if (c.destroyed_) return;
    destroyQueue_.push_back({{}, Ref<Component>(c), detail::Clock().time + std::max(0.0f, delay)});
}

// The flag goes on the root because unloadScene looks at roots only; keeping a child therefore
// keeps its whole tree.
void Engine::DontDestroyOnLoad(GameObject& go) { go.transform_.root().gameObject().keepOnLoad_ = true; }

// The pointers are borrowed and stay good only until compactLists frees destroyed objects, so do
// not hold them across frames.
std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& go : objects_)
        if (!go->destroying_) out.push_back(go.get());
    return out;
}

// A plain name matches an object at any depth, the earliest created first. A path must start at a
// root: "Level/Door/Handle" looks for a root called "Level" and asks its transform for
// "Door/Handle". If that root lacks the path, the search goes on to later roots of the same name.
GameObject* Engine::FindObject(std::string_view name, bool includeInactive) const {
    std::size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (const auto& go : objects_) {
        if (go->destroying_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        if (slash == std::string_view::npos) {
            if (go->name == name) return go.get();
        } else if (!go->transform_.parent() && go->name == first) {
            Transform* t = go->transform_.Find(name.substr(slash + 1));
            if (t && (includeInactive || t->gameObject().activeInHierarchy_)) return &t->gameObject();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- activation

void Engine::OnComponentAttached(Component& c) {
    // Components are listed even while inactive or disabled; runHook tests runnable_ at call time,
    // so switching one on or off never edits the lists.
    byType_[c.type_].push_back(&c);
    std::uint32_t h = c.type_->hooks;
    if (h & kHookUpdate) updateList_.push_back(&c);
    if (h & kHookLateUpdate) lateList_.push_back(&c);
    if (h & kHookFixedUpdate) fixedList_.push_back(&c);
    if (h & kHookOnGUI) guiList_.push_back(&c);
    if (h & kHookOnPostRender) postRenderList_.push_back(&c);
    GameObject& go = *c.owner_;
    // The object is queued once per attached component. The repeats do no harm, since awoken_ and
    // enabledCalled_ let each hook through only once.
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(Ref<GameObject>(go));
        return;
    }
    if (go.activeInHierarchy_) {
        awakeComponent(c);
        // Tested again because Awake may have disabled or destroyed the component or switched its
        // object off.
        if (c.enabled_ && go.activeInHierarchy_ && !c.destroyed_) enableComponent(c);
    }
}

void Engine::awakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.Awake();
}

// The flag is set before OnEnable runs, so a component that disables itself there still gets its
// matching OnDisable. Start is queued on the first enable only; later ones find startQueued_ set.
void Engine::enableComponent(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(Ref<Component>(c));
    }
    c.OnEnable();
}

void Engine::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

// runnable_ is refreshed before the early returns, so the hook passes see the new state even when
// no OnEnable or OnDisable is due.
void Engine::OnComponentEnabledChanged(Component& c) {
    refreshRunnable(c);
    if (!c.owner_->activeInHierarchy_ || c.destroyed_) return;
    if (buildDepth_ > 0 && !c.awoken_) return;  // the flush at the end of the build sees it
    if (c.enabled_) {
        awakeComponent(c);
        if (c.enabled_) enableComponent(c);
    } else {
        disableComponent(c);
    }
}

void Engine::OnActiveChanged(GameObject& go) {
    Transform* p = go.transform_.parent();
    refreshHierarchy(go, p ? p->gameObject().activeInHierarchy_ : true);
}

// Works out the effective state from the parent's and the object's own switch. If it has not
// changed, the descendants cannot have changed either and the walk stops here.
void Engine::refreshHierarchy(GameObject& go, bool parentActive) {
    bool now = parentActive && go.activeSelf_;
    if (now == go.activeInHierarchy_) return;
    go.activeInHierarchy_ = now;
    for (auto& c : go.components_) refreshRunnable(*c);
    if (now)
        activate(go);
    else
        deactivate(go);
    auto children = go.transform_.children();
    // Passes the current flag rather than now, because a hook run above may have switched the
    // object again.
    for (Transform* child : children) refreshHierarchy(child->gameObject(), go.activeInHierarchy_);
}

// Loops by index and tests the object after each hook, since Awake or OnEnable may add components
// or switch the object off. In that case the nested deactivate has already done its work, and
// going on would enable components of an inactive object.
void Engine::activate(GameObject& go) {
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(Ref<GameObject>(go));
        return;
    }
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        awakeComponent(c);
        if (!go.activeInHierarchy_) return;  // Awake switched its own object off
        if (c.enabled_) enableComponent(c);
        if (!go.activeInHierarchy_) return;
    }
}

// Components that were never enabled are skipped by disableComponent. Routines are ended, not
// paused: activating the object again does not bring them back.
void Engine::deactivate(GameObject& go) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) disableComponent(*go.components_[i]);
    StopRoutinesOf(go);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDeactivated(go);
}

void Engine::flushPendingAwake() {
    // Awake may build more objects; those join the queue and are handled in this loop.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        // The reference may be empty if the object has gone since it was queued. A Build finished
        // by a hook below flushes this same queue from index 0 and clears it; this loop tests the
        // size each round and then simply ends.
        GameObject* go = pendingAwake_[i].get();
        if (!go || go->destroying_ || !go->activeInHierarchy_) continue;
        for (std::size_t k = 0; k < go->components_.size(); ++k) {
            Component& c = *go->components_[k];
            if (c.destroyed_) continue;
            awakeComponent(c);
            if (!go->activeInHierarchy_) break;
            if (c.enabled_) enableComponent(c);
            if (!go->activeInHierarchy_) break;
        }
    }
    pendingAwake_.clear();
}

// ---------------------------------------------------------------- frame loop

void Engine::AddSystem(std::shared_ptr<EngineSystem> system) { systems_.push_back(std::move(system)); }

// Compacts the queue in place while running it. With [A already started, B inactive, C ready] and
// C's Start queuing D, B moves to slot 0, D to slot 1, and the queue ends with two entries. kept
// never passes i, so no unread entry is overwritten.
void Engine::runStarts() {
    std::size_t n = pendingStart_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || c->destroyed_) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_[kept++] = pendingStart_[i];
            continue;
        }
        // Set before Start runs, so a nested change of state cannot start the component twice;
        // runnable_ depends on it too, so no Update comes before Start.
        c->started_ = true;
        refreshRunnable(*c);
        c->Start();
    }
    // Components queued by the Start calls above wait for the next pass.
    for (std::size_t i = n; i < pendingStart_.size(); ++i) pendingStart_[kept++] = pendingStart_[i];
    pendingStart_.resize(kept);
}

void Engine::RunFrame(double realSeconds) {
    inFrame_ = true;
    auto& t = detail::Clock();
    // Negative, infinite or NaN input becomes a frame of zero length, which still counts as a
    // frame.
    double real = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0.0;
    t.unscaledDeltaTime = static_cast<float>(real);
    t.unscaledTime += real;
    // The cap and the scale affect game time only. With 0.5 real seconds, a maximum of 0.1 and a
    // scale of 2, deltaTime is 0.2 while unscaledTime advances by 0.5.
    double capped = std::min(real, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.time += t.deltaTime;
    t.frameCount++;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

    runStarts();
    // Time left over carries into the next frame. With 0.005 carried, a delta of 0.04 and a step
    // of 0.02, two steps run and 0.005 remains.
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // A small tolerance keeps a step whose float sum lands a hair short of the step.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        double step = t.fixedDeltaTime;
        t.fixedTime += step;
        t.inFixedStep = true;
        runHook(fixedList_, [](Component& c) { c.FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep();
        t.inFixedStep = false;
        t.fixedAccumulator -= step;
        ++steps;
    }
    // At the limit at most one step of backlog survives: 3.0 seconds left with a step of 0.02
    // becomes 0.02.
    if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = std::min(t.fixedAccumulator, double(t.fixedDeltaTime));
    // The tolerance above can let a step run slightly early and leave a tiny negative rest.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    // A second pass, so components enabled during the fixed steps get Start before their first
    // Update in this frame.
    runStarts();
    runHook(updateList_, [](Component& c) { c.Update(); });
    runDelayedCalls();
    runRoutines(false);
    runHook(lateList_, [](Component& c) { c.LateUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    runRoutines(true);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    // Destruction comes after the last hook and routine of the frame, and compactLists after that,
    // because the passes above walk raw pointers that it frees.
    runDestroyQueue();
    compactLists();

    if (asyncLoad_) {
        // Progress rests at 0.9 until activation is allowed; the load then happens in one go, and
        // isDone is set after the new scene's Awake calls.
        asyncLoad_->progress = std::max(asyncLoad_->progress, 0.9f);
        if (asyncLoad_->allowSceneActivation) {
            // Taken out of the member first, so that a load requested by the new scene while it
            // builds is kept for a later frame.
            auto op = std::move(asyncLoad_);
            asyncLoad_.reset();
            LoadSceneNow(op->buildIndex);
            op->progress = 1.0f;
            op->isDone = true;
        }
    } else if (requestedScene_ >= 0) {
        int index = requestedScene_;
        // Cleared before loading for the same reason: a request made during the load must survive
        // it.
        requestedScene_ = -1;
        LoadSceneNow(index);
    }
    inFrame_ = false;
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component& c, std::string_view op, float delay, float repeat) {
    // The name is checked now, so a misspelt operation is reported where it is scheduled and not
    // when it falls due.
    if (!c.type_->ops->find(op)) {
        Debug::LogError(std::string("cannot schedule ") + c.type_->name + "." + std::string(op) +
                        ": the class has no operation of that name");
        return;
    }
    if (!std::isfinite(delay)) delay = 0;
    // A call that repeats every frame (an aim probe's) reuses finished ones.
    std::unique_ptr<DelayedCall> call;
    if (spareCalls_.empty()) {
        call = std::make_unique<DelayedCall>();
    } else {
        call = std::move(spareCalls_.back());
        spareCalls_.pop_back();
        call->cancelled = false;
    }
    call->target = Ref<Component>(c);
    call->op.assign(op);
    // A delay of zero or less is due at the current time. Scheduled from Update it still runs this
    // frame, since the delayed calls follow Update; from LateUpdate it waits for the next frame.
    call->due = detail::Clock().time + std::max(0.0f, delay);
    call->repeat = std::isfinite(repeat) ? repeat : -1;
    call->order = nextCallOrder_++;
    delayed_.push_back(std::move(call));
    // Every call ever made is pending or spare, and no more were made than were pending at
    // once, so a spare list as large as the pending one takes finished calls without growing.
    if (spareCalls_.capacity() < delayed_.capacity()) spareCalls_.reserve(delayed_.capacity());
}

// Only marks the calls. Removing them here would upset runDelayedCalls when an operation cancels
// while that pass is running.
void Engine::CancelInvoke(Component& c, std::string_view op) {
    for (auto& d : delayed_)
        if (d->target.get() == &c && (op.empty() || d->op == op)) d->cancelled = true;
}

bool Engine::IsInvoking(const Component& c, std::string_view op) const {
    for (auto& d : delayed_)
        if (!d->cancelled && d->target.get() == &c && (op.empty() || d->op == op)) return true;
    return false;
}

// Collects the due calls first and runs them by due time, then by order of scheduling. Calls
// scheduled by an operation are not in that list, so even one with no delay waits for the next
// frame.
void Engine::runDelayedCalls() {
    double now = detail::Clock().time;
    std::vector<DelayedCall*>& due = dueCalls_;
    due.clear();
    // Grown here, never while the due calls run (they may schedule more).
    if (due.capacity() < delayed_.size()) due.reserve(delayed_.capacity());
    for (auto& d : delayed_)
        if (!d->cancelled && d->due <= now) due.push_back(d.get());
    // Cancelled calls alone are enough to go on, so that the clean-up below can recycle them.
    if (due.empty() && std::none_of(delayed_.begin(), delayed_.end(), [](const auto& d) { return d->cancelled; }))
        return;
    // Orders are unique, so this sort is as stable as a stable one, without its buffer.
    std::sort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (DelayedCall* d : due) {
        // An earlier call in this pass may have cancelled this one.
        if (d->cancelled) continue;
        Component* c = d->target.get();
        if (!c || c->destroyed_) {
            d->cancelled = true;
            continue;
        }
        // Settled before the operation runs, so an operation that cancels itself is not revived. A
        // repeat advances from its due time, not from now: due at 1.0 with repeat 0.1 and now at
        // 1.25, it runs once, moves to 1.1, and catches up by one call per frame.
        if (d->repeat > 0)
            d->due += d->repeat;
        else
            d->cancelled = true;
        c->CallOperation(d->op);
    }
    // Finished calls go to the spares; the rest keep their order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < delayed_.size(); ++i) {
        if (delayed_[i]->cancelled) {
            // Drops the reference so that a spare record no longer points at its old component.
            delayed_[i]->target = Ref<Component>();
            spareCalls_.push_back(std::move(delayed_[i]));
        } else {
            if (kept != i) delayed_[kept] = std::move(delayed_[i]);
            ++kept;
        }
    }
    delayed_.resize(kept);
    due.clear();
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& c, Routine r) {
    // An empty or finished routine yields an empty handle. Otherwise the routine runs inside this
    // call up to its first wait, so its opening code has taken effect when the handle is returned.
    if (!r.valid() || r.done()) return {};
    if (!c.owner_->activeInHierarchy_ || c.destroyed_) {
        Debug::LogError("cannot start a sequence on '" + c.owner_->name + "': the object is inactive");
        return {};
    }
    auto entry = std::make_unique<RunningRoutine>();
    entry->id = nextRoutineId_++;
    entry->owner = Ref<Component>(c);
    entry->routine = std::move(r);
    auto& promise = entry->routine.handle().promise();
    promise.root = &promise;
    // The leaf is the coroutine that gets resumed; at the start it is the routine itself.
    promise.leaf = entry->routine.handle();
    RunningRoutine& ref = *entry;
    routines_.push_back(std::move(entry));
    resumeRoutine(ref);
    return {ref.id};
}

void Engine::resumeRoutine(RunningRoutine& r) {
    r.running = true;
    Routine::Handle leaf = r.routine.handle().promise().leaf;
    // The old wait is cleared before resuming, so it cannot be tested again in place of the next
    // one.
    leaf.promise().wait = {};
    leaf.resume();
    r.running = false;
    // A stop requested from inside the routine takes effect here, once the coroutine has given
    // back control; destroying it while it runs would be undefined behaviour.
    if (r.cancelled) r.routine = Routine{};
}

// Each kind of wait belongs to one of the two passes of a frame; only EndOfFrame is served by the
// late one. The strict comparison keeps a wait from ending too soon: with afterFrame 10 it is
// ready from frame 11. An Until wait without a predicate is ready at once.
bool Engine::routineReady(const RunningRoutine& r, bool endOfFrame) const {
    const RoutineWait& w = r.routine.handle().promise().leaf.promise().wait;
    const auto& t = detail::Clock();
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::EndOfFrame: return endOfFrame && t.frameCount > w.afterFrame;
        case K::NextFrame: return !endOfFrame && t.frameCount > w.afterFrame;
        case K::GameTime: return !endOfFrame && t.time >= w.until;
        case K::RealTime: return !endOfFrame && t.unscaledTime >= w.until;
        case K::Until: return !endOfFrame && (!w.predicate || w.predicate());
        case K::None: return !endOfFrame;
    }
    return false;
}

void Engine::runRoutines(bool endOfFrame) {
    // Routines started during the pass have already run to their first wait, so they are left for
    // a later pass.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningRoutine& r = *routines_[i];
        // cancelled is tested first because a stopped entry may hold an empty routine.
        if (r.cancelled || r.routine.done()) continue;
        Component* owner = r.owner.get();
        // An inactive object ends its routines for good, but disabling only the component does
        // not.
        if (!owner || owner->destroyed_ || !owner->owner_->activeInHierarchy_) {
            r.cancelled = true;
            continue;
        }
        if (routineReady(r, endOfFrame)) resumeRoutine(r);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const auto& r) { return !r->running && (r->cancelled || r->routine.done()); }),
                    routines_.end());
}

// The id must match and the routine must belong to c, so a handle passed with another component
// stops nothing. The entry stays in the list until runRoutines erases it, because this may be
// called during that pass.
void Engine::StopRoutine(Component& c, RoutineHandle h) {
    for (auto& r : routines_)
        if (r->id == h.id && r->owner.get() == &c) {
            r->cancelled = true;
            if (!r->running) r->routine = Routine{};
        }
}

void Engine::StopRoutines(Component& c) {
    for (auto& r : routines_)
        if (r->owner.get() == &c) {
            r->cancelled = true;
            if (!r->running) r->routine = Routine{};
        }
}

void Engine::StopRoutinesOf(GameObject& go) {
    for (auto& r : routines_) {
        Component* c = r->owner.get();
        if (c && c->owner_ == &go) {
            r->cancelled = true;
            if (!r->running) r->routine = Routine{};
        }
    }
}

int Engine::runningRoutineCount() const {
    int n = 0;
    for (auto& r : routines_)
        if (!r->cancelled && !r->routine.done()) ++n;
    return n;
}

// ---------------------------------------------------------------- destruction

void Engine::runDestroyQueue() {
    double now = detail::Clock().time;
    if (std::none_of(destroyQueue_.begin(), destroyQueue_.end(), [now](const PendingDestroy& p) { return p.due <= now; }))
        return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // The queue is split and replaced before anything is destroyed, so a Destroy made by a closing
    // hook lands in the new queue and waits for the next frame.
    for (auto& p : destroyQueue_) (p.due <= now ? due : later).push_back(std::move(p));
    destroyQueue_ = std::move(later);
    for (auto& p : due) {
        if (GameObject* go = p.object.get()) {
            go->destroying_ = true;
            destroyNow(*go);
        } else if (Component* c = p.component.get()) {
            destroyComponentNow(*c);
        }
    }
}

// OnDisable comes before OnDestroy, and OnDestroy only if Awake ran. The memory stays until
// compactLists, so pointers held by a running pass remain valid.
void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    disableComponent(c);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    c.runnable_ = false;
    StopRoutines(c);
    CancelInvoke(c, {});
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ComponentDestroyed(c);
    listsDirty_ = true;
}

void Engine::destroyNow(GameObject& root) {
    if (root.destroyed_) return;
    // The whole subtree goes, deepest last so parents see their children while they close.
    std::vector<GameObject*> subtree{&root};
    // The list grows while it is read, which visits the tree level by level: a root with children
    // A and B, and A1 under A, gives root, A, B, A1.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(&c->gameObject());
    for (GameObject* go : subtree) {
        go->destroying_ = true;
        go->destroyed_ = true;
        if (go->activeInHierarchy_) {
            // By index: a closing hook may add a component to the object and grow the list.
            for (std::size_t k = 0; k < go->components_.size(); ++k) disableComponent(*go->components_[k]);
            for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDeactivated(*go);
        }
        StopRoutinesOf(*go);
    }
    // A separate pass, so the whole subtree has been disabled before the first OnDestroy runs.
    for (GameObject* go : subtree)
        for (std::size_t k = 0; k < go->components_.size(); ++k) destroyComponentNow(*go->components_[k]);
    // Only the root is unlinked, as the links inside the subtree go away with it.
    if (Transform* p = root.transform_.parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform_), siblings.end());
        root.transform_.parent_ = nullptr;
    }
    listsDirty_ = true;
}

// Must not run while a hook pass is under way, since it frees components and shrinks the lists
// being walked. The lists are filtered before the objects because the test reads destroyed_ from
// the component itself.
void Engine::compactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto dead = [](Component* c) { return c->destroyed_; };
    for (auto* list : {&updateList_, &lateList_, &fixedList_, &guiList_, &postRenderList_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    for (auto& [type, list] : byType_) list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    // Components are freed only now that no list points at them.
    for (auto& go : objects_) {
        auto& cs = go->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](const auto& go) { return go->destroyed_; }),
        objects_.end());
}

// ---------------------------------------------------------------- scenes

void Engine::unloadScene() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloading();
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (!go->transform_.parent() && !go->keepOnLoad_ && !go->destroyed_) roots.push_back(go.get());
    // Every root is marked before any hook runs, so lookups made by those hooks skip roots still
    // waiting their turn.
    for (GameObject* go : roots) go->destroying_ = true;
    for (GameObject* go : roots) destroyNow(*go);
    compactLists();
}

// An unknown index returns before anything is unloaded, so the current scene stays. Do not call it
// from a component's hook: unloading frees components at once. RequestSceneLoad puts the work off
// to the end of the frame.
bool Engine::LoadSceneNow(int buildIndex) {
    const SceneInfo* info = scenes_.byIndex(buildIndex);
    if (!info) {
        Debug::LogError(Concat("no scene with build index ", buildIndex, " to load"));
        return false;
    }
    unloadScene();
    // Set before building, so Awake calls in the new scene already see it as the active one.
    activeScene_ = info;
    detail::Clock().levelLoadTime = detail::Clock().time;
    if (info->build) Build(info->build);
    return true;
}

void Engine::RequestSceneLoad(int buildIndex) {
    if (!scenes_.byIndex(buildIndex)) {
        Debug::LogError(Concat("no scene with build index ", buildIndex, " to load"));
        return;
    }
    // One slot: of several requests in a frame, the last wins.
    requestedScene_ = buildIndex;
}

// The result is never null, but only an operation with a known index is stored for RunFrame to
// advance.
std::shared_ptr<AsyncOperation> Engine::RequestSceneLoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (!scenes_.byIndex(buildIndex)) {
        Debug::LogError(Concat("no scene with build index ", buildIndex, " to load"));
        return op;
    }
    asyncLoad_ = op;
    return op;
}

// ---------------------------------------------------------------- free functions

GameObject& CreateGameObject(std::string name, Transform* parent) {
    // Like the other free functions here, this goes through Engine::current() and so stops the
    // program when no engine is live.
    return Engine::current().CreateObject(std::move(name), parent);
}
void Destroy(GameObject& go, float delay) { Engine::current().Destroy(go, delay); }
void Destroy(Component& c, float delay) { Engine::current().Destroy(c, delay); }
void DontDestroyOnLoad(GameObject& go) { Engine::current().DontDestroyOnLoad(go); }

GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation, Transform* parent) {
    return Engine::current().Instantiate(t, position, rotation, parent);
}
// Places the clone at the parent's position and rotation, or at the origin unrotated when there is
// no parent.
GameObject& Instantiate(const Template& t, Transform* parent) {
    Vector3 p = parent ? parent->position() : Vector3::zero();
    Quaternion q = parent ? parent->rotation() : Quaternion::identity();
    return Engine::current().Instantiate(t, p, q, parent);
}

}  // namespace quarry
