/*
 * Keeps the engine's cameras, lights, renderers and particle systems and runs their part of the
 * frame. After the late updates it steps the particles and then reports their hits; rendering then
 * takes each active camera in depth order through drawing, post-render hooks, image effects and
 * presentation. Passes and blits are recorded with or without a backend. Objects are held as Refs
 * and resolved again after user code has run, since a hook, effect or handler may destroy them.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace quarry {

namespace {

// A function-local static is built on first use, so AddCompanion works from static initialisers in
// other files, whatever order they run in.
std::vector<void (*)(Engine&)>& Companions() {
    static std::vector<void (*)(Engine&)> list;
    return list;
}

template <typename T>
std::vector<T*> Live(const std::vector<Ref<T>>& refs) {
    std::vector<T*> out;
    out.reserve(refs.size());
    for (const Ref<T>& r : refs)
        if (T* t = r.get()) out.push_back(t);
    return out;
}

// Registering an object twice has no effect. New entries go to the end, and the camera sort relies
// on that order for equal depths.
template <typename T>
void Add(std::vector<Ref<T>>& refs, T& item) {
    for (const Ref<T>& r : refs)
        if (r.get() == &item) return;
    refs.emplace_back(item);
}

// Each step is reversible, so different inputs give different outputs while neighbouring inputs
// give unrelated-looking ones.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

RenderSystem& RenderSystem::Get() {
    Engine& engine = Engine::current();
    if (auto* s = engine.GetSystem<RenderSystem>()) return *s;
    auto made = std::make_shared<RenderSystem>();
    RenderSystem& ref = *made;
    engine.AddSystem(std::move(made));
    // Companions run after the system has been handed to the engine, so one that calls Get finds
    // it instead of making another. A companion added later misses engines whose render system
    // already exists.
    for (auto add : Companions()) add(engine);
    return ref;
}

// Unlike Get, creates nothing: the result is null without a current engine or before its render
// system exists.
RenderSystem* RenderSystem::Find() {
    Engine* engine = Engine::tryCurrent();
    return engine ? engine->GetSystem<RenderSystem>() : nullptr;
}

// The constant result lets a static variable's initialiser make the call.
bool RenderSystem::AddCompanion(void (*addTo)(Engine&)) {
    Companions().push_back(addTo);
    return true;
}

void RenderSystem::Register(Camera& c) { Add(cameras_, c); }
void RenderSystem::Register(Light& l) { Add(lights_, l); }
void RenderSystem::Register(Renderer& r) { Add(renderers_, r); }
void RenderSystem::Register(ParticleSystem& p) { Add(particles_, p); }

std::vector<Camera*> RenderSystem::cameras() const { return Live(cameras_); }
std::vector<Light*> RenderSystem::lights() const { return Live(lights_); }
std::vector<Renderer*> RenderSystem::renderers() const { return Live(renderers_); }
std::vector<ParticleSystem*> RenderSystem::particleSystems() const { return Live(particles_); }

void RenderSystem::ActiveCamerasInOrder(std::vector<Camera*>& out) const {
    out.clear();
    // A NaN depth sorts as 0, so a bad value cannot break the ordering.
    auto key = [](const Camera* c) { return std::isnan(c->depth) ? 0.0f : c->depth; };
    for (const Ref<Camera>& r : cameras_) {
        Camera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Insertion keeps equal depths in registration order; there are only a few cameras.
        auto at = out.end();
        while (at != out.begin() && key(*(at - 1)) > key(c)) --at;
        // Depths 1, 0, 1 come out as 0, 1, 1: the second camera moves ahead of the first, while
        // the third stops at the end because its depth is equal, not smaller.
        out.insert(at, c);
    }
}

bool RenderSystem::QueryParticleSegment(Vector3 from, Vector3 to, int layerMask, ParticleHit& hit) const {
    if (!from.isFinite() || !to.isFinite() || from == to) return false;
    // A query installed here replaces physics entirely and is used even when there is no physics
    // world.
    if (particleQuery_) return particleQuery_(from, to, layerMask, hit);
    // No physics world yet means no colliders; asking for one here would add a system
    // while the frame loop walks the systems.
    if (!PhysicsWorld::find()) return false;
    RaycastHit rh;
    if (!Physics::Linecast(from, to, rh, layerMask, QueryTriggerInteraction::Ignore) || !rh.collider) return false;
    hit.object = Ref<GameObject>(rh.collider->gameObject());
    hit.point = rh.point;
    hit.normal = rh.normal;
    return true;
}

// The counter makes successive seeds differ even while the game's random state stands still;
// mixing in that state ties the seeds to the game's own seed.
std::uint64_t RenderSystem::NextParticleSeed() { return SplitMix(Random::state() ^ SplitMix(++particleSeeds_)); }

void RenderSystem::AfterLateUpdate() {
    float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // A copy: a step may start new systems.
    std::vector<Ref<ParticleSystem>>& systems = particleScratch_;
    systems.assign(particles_.begin(), particles_.end());
    for (const Ref<ParticleSystem>& r : systems)
        if (ParticleSystem* ps = r.get(); ps && ps->isActiveAndEnabled()) ps->FrameStep(scaled, unscaled);
    // Runs only after every system has stepped, so collision handlers never run between two
    // systems' steps. It refills the same scratch list, which is free again once the loop above
    // has ended.
    deliverParticleHits();
}

void RenderSystem::deliverParticleHits() {
    std::vector<Ref<ParticleSystem>>& systems = particleScratch_;
    systems.assign(particles_.begin(), particles_.end());
    for (const Ref<ParticleSystem>& r : systems) {
        ParticleSystem* ps = r.get();
        // Activity is not checked here, so a system disabled during its step still reports the
        // hits it had gathered.
        if (!ps) continue;
        std::vector<ParticleCollisionEvent> events = ps->TakeNewCollisions();
        // One report per struck object and frame, however many particles hit it.
        std::vector<Ref<GameObject>> struck;
        for (const auto& e : events)
            if (e.other && std::find(struck.begin(), struck.end(), e.other) == struck.end()) struck.push_back(e.other);
        for (const Ref<GameObject>& target : struck) {
            // Both ends are resolved again for each report, because the previous handler may have
            // destroyed either of them.
            ParticleSystem* system = r.get();
            GameObject* other = target.get();
            if (!system || !other) continue;
            Physics::SendParticleCollision(system->gameObject(), *other);
        }
    }
}

void RenderSystem::Render() { RenderCameras(); }

void RenderSystem::RenderCameras() {
    std::int64_t frame = Time::frameCount();
    if (renderedFrame_ == frame) return;
    // Set before any work, so a hook or effect that calls Render during the pass returns at once
    // instead of re-entering it.
    renderedFrame_ = frame;
    std::size_t passCount = 0;
    blits_.clear();
    // Dead entries are dropped here, outside any walk over these lists; until then readers skip
    // them. erase_if keeps the survivors in registration order.
    if (pruneDue_) {
        pruneDue_ = false;
        std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });
        std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
        std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
        std::erase_if(lights_, [](const Ref<Light>& r) { return !r; });
    }

    // The lists below are members, refilled in place: the hooks and effects run here cannot
    // start another camera pass this frame.
    ActiveCamerasInOrder(cameraScratch_);
    order_.clear();
    for (Camera* c : cameraScratch_) order_.emplace_back(*c);
    Engine& engine = Engine::current();
    std::uint32_t index = 0;
    for (const Ref<Camera>& ref : order_) {
        Camera* cam = ref.get();
        if (!cam || !cam->isActiveAndEnabled()) continue;  // switched off by an earlier camera's hooks
        // Ids count only cameras that really render: the first gets 1 and 2, the second 3 and 4,
        // and a skipped camera leaves no gap.
        RenderImage image{2 * index + 1, cam->pixelWidth(), cam->pixelHeight()};
        RenderImage spare{2 * index + 2, image.width, image.height};
        ++index;
        // Passes are refilled in place: their names and effect lists keep their storage.
        if (passCount == passes_.size()) passes_.emplace_back();
        CameraPass& pass = passes_[passCount++];
        pass.camera = ref;
        pass.cameraName = cam->name();
        pass.postRenderCalls = 0;
        std::size_t effectCount = 0;
        if (backend_) backend_->RenderCamera(*cam, image);

        Ref<GameObject> owner(cam->gameObject());
        // Matching hooks are gathered before any runs, since a hook may add or remove components
        // and change the list being walked.
        hooks_.clear();
        for (Component* c : engine.postRenderComponents())
            if (c && &c->gameObject() == owner.get()) hooks_.emplace_back(*c);
        for (const Ref<Component>& h : hooks_)
            if (Component* c = h.get(); c && c->started() && c->isActiveAndEnabled()) {
                c->OnPostRender();
                ++pass.postRenderCalls;
            }

        // Effects are looked up after the hooks, so one added by a hook takes part this frame.
        // They become Refs before the first runs, as an effect may destroy a later one.
        if (GameObject* go = owner.get()) {
            go->GetComponents(effectScratch_);
            effects_.clear();
            for (ImageEffect* e : effectScratch_) effects_.emplace_back(*e);
            for (const Ref<ImageEffect>& er : effects_) {
                ImageEffect* e = er.get();
                if (!e || !e->isActiveAndEnabled()) continue;
                // With two effects on the first camera, the first reads image 1 and writes 2, then
                // the second reads 2 and writes 1. After each swap `image` is the latest result,
                // so it is also the right one to present when no effect ran.
                e->RunPass(image, spare);
                if (effectCount == pass.effects.size()) pass.effects.emplace_back();
                pass.effects[effectCount++] = e->typeName();
                std::swap(image, spare);  // the next effect reads what this one wrote
            }
        }
        // Cuts off names left from an earlier frame: if three effects ran then and one now, the
        // last two go.
        pass.effects.resize(effectCount);
        // A camera destroyed by its own hooks or effects is not presented; one merely disabled by
        // them still is.
        if (backend_)
            if (Camera* c = ref.get()) backend_->PresentCamera(*c, image);
    }
    passes_.resize(passCount);
    hooks_.clear();
    effects_.clear();
}

void RenderSystem::Blit(const RenderImage& source, const RenderImage& destination, const Material* material) {
    // The record holds its own material value, so it does not depend on the caller's pointer
    // staying valid. Records last until the next camera pass clears them.
    BlitRecord rec{source, destination, std::nullopt};
    if (material) rec.material = *material;
    blits_.push_back(std::move(rec));
    if (backend_) backend_->Blit(source, destination, material);
}

// Adds no blit record; without a backend the destination is left untouched.
void RenderSystem::ApplyEffect(const ImageEffect& effect, const RenderImage& source, const RenderImage& destination) {
    if (backend_) backend_->ApplyEffect(effect, source, destination);
}

void RenderSystem::EndFrame() {
    if (backend_) backend_->EndFrame(canvasOverlay_, guiOverlay_);
}

}  // namespace quarry
