#pragma once
// The OpenGL drawing backend of the render system. Once attached, every engine frame
// draws each enabled camera in depth order (into its viewport, or into an image of its
// own when it has image effects, which then run as shader passes), and at the end of the
// frame the canvas widgets and the GUI pass over everything. Headless runs never make
// one, so they keep the render system's headless behaviour.
//
// Needs the current GL 3.3 core context of an open Window (or any other).
#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/ReportOnce.h"
#include "platform/render/RenderBackend.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlGuiRenderer.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/GlSceneDrawer.h"
#include "platform/render/PngImage.h"
#include "platform/gl/RenderEnvironment.h"

namespace quarry {

struct GlRendererOptions {
    /// Draw each frame into a texture that is copied to the window at its end, so the frame
    /// can be read back at any time, even after Present or from a hidden window.
    bool offscreenFrame = false;
    /// The TrueType font of the overlays (ImGui's embedded font when it cannot be read).
    std::filesystem::path fontFile = kDefaultFontFile;
};

/// What the last complete frame cost.
struct GlFrameStats {
    SceneDrawStats scene;
    int cameras = 0;
    int imagePasses = 0;
    int guiDrawCalls = 0;
    /// The size the 3D cameras drew at (the frame's own at render scale 1).
    int sceneWidth = 0, sceneHeight = 0;
};

class GlRenderer final : public RenderBackend, public std::enable_shared_from_this<GlRenderer> {
public:
    /// Builds every program and buffer in the current context; null with `error` set when
    /// there is no usable GL 3.3 context or the driver refuses something.
    static std::shared_ptr<GlRenderer> Create(const GlRendererOptions& options, std::string* error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Becomes the drawing backend of the running engine's render system.
    void Attach();

    /// Sky, ambient light, fog and shadows, read every frame.
    RenderEnvironment& environment() { return environment_; }
    /// Called at the very end of each frame (Window::Present, typically); none by default,
    /// so the caller can read the frame back before showing it.
    void SetPresenter(std::function<void()> present) { presenter_ = std::move(present); }

    /// Draws the 3D cameras at `scale` (kMinRenderScale to 1) of the frame's size into an
    /// image of their own, brought up to the frame's size with linear filtering just before
    /// the overlays, which stay at the frame's size. At 1 (the default) the cameras draw
    /// straight onto the frame and there is no such image. Other values are brought into range.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    static constexpr float kMinRenderScale = 0.5f;

    /// The last complete frame as an image (top row first). Without `offscreenFrame` it
    /// reads the window's back buffer: call it after the frame and before Present.
    RgbaImage CaptureFrame() const;
    /// Writes the last complete frame as a PNG, atomically. False with `error` set when no
    /// frame has been drawn or the file cannot be written.
    bool Screenshot(const std::filesystem::path& path, std::string* error) const;

    const GlFrameStats& lastFrameStats() const { return stats_; }
    const GlGuiRenderer& gui() const { return *gui_; }
    /// Frames completed since the renderer was made.
    std::int64_t framesDrawn() const { return framesDrawn_; }

    // ----- RenderBackend -----
    void RenderCamera(const Camera& camera, const RenderImage& target) override;
    void Blit(const RenderImage& source, const RenderImage& destination, const Material* material) override;
    void ApplyEffect(const ImageEffect& effect, const RenderImage& source, const RenderImage& destination) override;
    void PresentCamera(const Camera& camera, const RenderImage& image) override;
    void EndFrame(const GuiFrame& canvases, const GuiFrame& gui) override;

private:
    /// A render image: a framebuffer of its own, or a camera drawn straight onto the frame.
    struct Image {
        GlFramebuffer buffer;
        bool direct = false;
        int x = 0, y = 0, width = 0, height = 0;  // on the frame, for direct images
        std::int64_t lastUsed = 0;
    };

    GlRenderer() = default;
    bool init(const GlRendererOptions& options, std::string* error);
    void beginFrame();
    /// Clears the cameras' target once, before the first thing drawn on it, unless `camera`
    /// (about to draw straight onto it) covers every pixel anyway.
    void clearFrame(const Camera* camera, const RenderImage* image);
    void clearTarget(GLuint framebuffer, int width, int height);
    GLuint frameFramebuffer() const { return options_.offscreenFrame ? frame_.framebuffer() : 0; }
    /// Where the cameras draw: the scaled-down image while the render scale is below 1,
    /// else the frame.
    GLuint sceneFramebuffer() const { return scaling_ ? scaled_.framebuffer() : frameFramebuffer(); }

    struct PixelRect {
        int x, y, width, height;
    };
    PixelRect cameraRect(const Camera& camera, const RenderImage& image) const;
    /// `r`, in the frame's pixels, in those of the cameras' target.
    PixelRect toScene(PixelRect r) const;
    Image* image(const RenderImage& id);
    /// The colour texture holding `id`'s pixels (a direct image is copied off the frame first).
    GLuint sourceTexture(const RenderImage& id);
    /// Binds `id`'s framebuffer for drawing a full-image pass.
    bool bindDestination(const RenderImage& id);
    void drawFullScreen();
    void reportGlErrors();
    /// Logs `message` the first time only: a fault that repeats each frame would flood the log.
    void reportOnce(const std::string& message);

    GlRendererOptions options_;
    RenderEnvironment environment_;
    std::function<void()> presenter_;
    MeshCache meshes_;
    TextureCache textures_;
    GLuint white_ = 0;
    GLuint curves_ = 0;
    GLuint emptyVao_ = 0;
    std::unique_ptr<GlSceneDrawer> scene_;
    std::unique_ptr<GlGuiRenderer> gui_;
    std::unique_ptr<GlProgram> copy_, curvesProgram_, fisheye_;
    GlFramebuffer frame_;
    GlFramebuffer scaled_;
    float renderScale_ = 1.0f;
    bool scaling_ = false;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    std::map<std::uint32_t, Image> images_;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool frameOpen_ = false;
    bool frameNeedsClear_ = false;
    bool frameComplete_ = false;
    std::int64_t framesDrawn_ = 0;
    GlFrameStats stats_, building_;
    ReportOnce reported_;
};

}  // namespace quarry
