#pragma once
// What a drawing backend (the OpenGL renderer) plugs into the frame. Without one the
// engine runs headless: every pass still runs and is recorded, nothing is drawn.
#include "platform/render/GuiFrame.h"
#include "platform/render/RenderImage.h"

namespace quarry {

class Camera;
class ImageEffect;
class Material;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Draws the scene as `camera` sees it into `target`.
    virtual void RenderCamera(const Camera& camera, const RenderImage& target) = 0;
    /// Copies `source` into `destination`, through `material`'s shader when given.
    virtual void Blit(const RenderImage& source, const RenderImage& destination, const Material* material) = 0;
    /// Runs an effect the backend implements itself (colour curves, fish-eye), chosen by
    /// the effect's type; unknown effects are a plain copy.
    virtual void ApplyEffect(const ImageEffect& effect, const RenderImage& source, const RenderImage& destination) = 0;
    /// Puts a camera's final image on the screen, in its viewport.
    virtual void PresentCamera(const Camera& camera, const RenderImage& image) = 0;
    /// Draws the 2D overlays (canvas widgets, then the GUI pass) and shows the frame.
    virtual void EndFrame(const GuiFrame& canvases, const GuiFrame& gui) = 0;
};

}  // namespace quarry
