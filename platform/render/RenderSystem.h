#pragma once
// The rendering side of the frame loop. It knows the cameras, lights, renderers and
// particle systems of the running engine; after the late updates it advances the particle
// systems and reports their hits; in the render phase it runs, for each enabled camera in
// depth order, the camera's drawing, the OnPostRender hooks of the components on the
// camera's object and the image effects on it. Particle segments are tested with the
// physics world's line cast (trigger colliders left out), and hits are reported through
// Physics::SendParticleCollision, like every other contact. With no backend set (headless) nothing is
// drawn, but every pass runs and is recorded for tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/render/GuiFrame.h"
#include "platform/render/Material.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderImage.h"

namespace quarry {

class Camera;
class ImageEffect;
class Light;
class ParticleSystem;
class Renderer;

/// What a particle segment struck.
struct ParticleHit {
    Ref<GameObject> object;
    Vector3 point;
    Vector3 normal{0, 1, 0};
};

/// Tests the segment from -> to for the layers in `layerMask`; fills `hit` with the nearest
/// hit and returns true, or returns false.
using ParticleSegmentQuery = std::function<bool(Vector3 from, Vector3 to, int layerMask, ParticleHit& hit)>;

class RenderSystem final : public EngineSystem {
public:
    /// The system of the running engine, added on first use.
    static RenderSystem& Get();
    /// The system of the running engine, or null when there is none yet.
    static RenderSystem* Find();
    /// A function run whenever a render system is added to an engine, for the layers above
    /// that want their own system beside it (the UI's GUI pass). Call at program start.
    static bool AddCompanion(void (*addTo)(Engine&));

    // ----- what there is -----
    void Register(Camera& c);
    void Register(Light& l);
    void Register(Renderer& r);
    void Register(ParticleSystem& p);
    /// Live ones, enabled or not, in the order they were registered.
    std::vector<Camera*> cameras() const;
    /// The registered cameras as handles (some may be empty), without a copy.
    const std::vector<Ref<Camera>>& cameraHandles() const { return cameras_; }
    std::vector<Light*> lights() const;
    std::vector<Renderer*> renderers() const;
    std::vector<ParticleSystem*> particleSystems() const;
    /// The active and enabled cameras in drawing order (depth, then registration), into
    /// `out` (emptied first), without allocating once `out` has grown.
    void ActiveCamerasInOrder(std::vector<Camera*>& out) const;

    // ----- drawing -----
    /// Plugs in the drawing backend; null runs headless.
    void SetBackend(std::shared_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }
    /// Runs the camera passes of this frame; further calls in the same frame do nothing,
    /// so the 2D passes can make sure the cameras went first.
    void RenderCameras();
    /// The 2D overlays drawn over the cameras, filled by the UI layer each frame.
    GuiFrame& canvasOverlay() { return canvasOverlay_; }
    GuiFrame& guiOverlay() { return guiOverlay_; }

    // ----- image passes -----
    void Blit(const RenderImage& source, const RenderImage& destination, const Material* material);
    void ApplyEffect(const ImageEffect& effect, const RenderImage& source, const RenderImage& destination);

    /// One camera's pass in the last rendered frame.
    struct CameraPass {
        Ref<Camera> camera;
        std::string cameraName;
        /// OnPostRender calls made on the camera's object.
        int postRenderCalls = 0;
        /// Type names of the image effects that ran, in order.
        std::vector<std::string> effects;
    };
    /// One image copy of the last rendered frame, with the material as it was at the time.
    struct BlitRecord {
        RenderImage source, destination;
        std::optional<Material> material;
    };
    const std::vector<CameraPass>& cameraPasses() const { return passes_; }
    const std::vector<BlitRecord>& blits() const { return blits_; }

    // ----- particles -----
    /// Replaces the physics line cast that particle segments are tested with (tests and
    /// tools; null goes back to the physics world).
    void SetParticleCollisionQuery(ParticleSegmentQuery query) { particleQuery_ = std::move(query); }
    bool QueryParticleSegment(Vector3 from, Vector3 to, int layerMask, ParticleHit& hit) const;
    /// A seed for a particle system's own random sequence: drawn from the engine's random
    /// state without advancing it, mixed with a count, so it depends on the run's seed only.
    std::uint64_t NextParticleSeed();

    // ----- frame hooks -----
    void AfterLateUpdate() override;
    void Render() override;
    void EndFrame() override;
    void ComponentDestroyed(Component&) override { pruneDue_ = true; }

private:
    void deliverParticleHits();

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::shared_ptr<RenderBackend> backend_;
    ParticleSegmentQuery particleQuery_;
    GuiFrame canvasOverlay_, guiOverlay_;
    std::vector<CameraPass> passes_;
    std::vector<BlitRecord> blits_;
    // Reused every frame, so a warm frame allocates nothing.
    std::vector<Ref<ParticleSystem>> particleScratch_;
    std::vector<Camera*> cameraScratch_;
    std::vector<Ref<Camera>> order_;
    std::vector<Ref<Component>> hooks_;
    std::vector<ImageEffect*> effectScratch_;
    std::vector<Ref<ImageEffect>> effects_;
    std::int64_t renderedFrame_ = -1;
    // Set when any component goes: the lists drop their empty handles at the next camera
    // pass instead of being combed through every frame (there are thousands of renderers).
    bool pruneDue_ = false;
    std::uint64_t particleSeeds_ = 0;
};

}  // namespace quarry
