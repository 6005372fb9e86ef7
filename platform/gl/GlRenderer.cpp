/*
 * Draws a frame in stages: cameras, image passes over their pictures, then the 2D overlays.
 * Whichever call comes first opens the frame and fixes its size, and EndFrame closes it. A camera
 * without active effects draws straight onto the shared scene target; one with effects gets a
 * buffer of its own, which the passes read and write until PresentCamera copies a result back. At
 * a render scale below 1 the scene target is a smaller image, stretched to the frame before the
 * overlays go on at full size. The GL context must be current throughout.
 */
#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorCurvesEffect.h"
#include "platform/render/FisheyeEffect.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/gl/GlShaders.h"

namespace quarry {
namespace {

/// Images no camera has used for this many frames are freed.
constexpr std::int64_t kImageIdleFrames = 120;

// One active effect is enough to take a camera off the direct path, because the effect reads the
// camera's picture as a texture.
bool hasEnabledEffect(const Camera& camera) {
    for (ImageEffect* e : camera.gameObject().GetComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

// The position comes from the camera and the size from its image, both in frame pixels before any
// render scale. A side is at least 1, so an empty image still gives a usable rectangle.
GlRenderer::PixelRect GlRenderer::cameraRect(const Camera& camera, const RenderImage& image) const {
    Rect r = camera.pixelRect();
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), std::max(1, image.width),
            std::max(1, image.height)};
}

GlRenderer::PixelRect GlRenderer::toScene(PixelRect r) const {
    if (!scaling_) return r;
    // Edges are scaled, not sizes, so cameras side by side stay edge to edge.
    auto edge = [](int v, int scaled, int full) {
        return static_cast<int>(std::lround(static_cast<double>(v) * scaled / std::max(1, full)));
    };
    // With 15 pixels scaled to 8, three cameras 5 wide get edges at 0, 3, 5 and 8, so widths of 3,
    // 2 and 3. Rounding each width of 2.67 by itself would give 3 + 3 + 3 = 9 and run past the
    // image.
    int x0 = edge(r.x, sceneWidth_, frameWidth_), x1 = edge(r.x + r.width, sceneWidth_, frameWidth_);
    int y0 = edge(r.y, sceneHeight_, frameHeight_), y1 = edge(r.y + r.height, sceneHeight_, frameHeight_);
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// A NaN would pass through clamp, so it is caught first. The value is only stored here: beginFrame
// reads it, so a change in mid-frame counts from the next frame on.
void GlRenderer::SetRenderScale(float scale) {
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

// When init fails, the shared pointer destroys the partly set up renderer, and its destructor
// deletes the handles made by then. Shared ownership from the start is also what lets Attach call
// shared_from_this.
std::shared_ptr<GlRenderer> GlRenderer::Create(const GlRendererOptions& options, std::string* error) {
    std::shared_ptr<GlRenderer> r(new GlRenderer());
    if (!r->init(options, error)) return nullptr;
    return r;
}

bool GlRenderer::init(const GlRendererOptions& options, std::string* error) {
    options_ = options;
    // epoxy answers 0 without a current context, which would crash the first GL call.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "no current OpenGL 3.3 context for the renderer";
        return false;
    }
    // This white pixel stands in for a missing picture in sourceTexture and for a missing overlay
    // in Blit.
    glGenTextures(1, &white_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    ApplySampling(white_, FilterMode::Point, TextureWrapMode::Repeat, false);
    // Only the storage is made here, one row of 256 texels; ApplyEffect fills it before each
    // curves pass.
    glGenTextures(1, &curves_);
    glBindTexture(GL_TEXTURE_2D, curves_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(curves_, FilterMode::Bilinear, TextureWrapMode::Clamp, false);
    glGenVertexArrays(1, &emptyVao_);

    copy_ = GlProgram::Build("copy", shaders::kImageVertex, shaders::kCopyFragment, error);
    if (!copy_) return false;
    curvesProgram_ = GlProgram::Build("colour curves", shaders::kImageVertex, shaders::kCurvesFragment, error);
    if (!curvesProgram_) return false;
    fisheye_ = GlProgram::Build("fish-eye", shaders::kImageVertex, shaders::kFisheyeFragment, error);
    if (!fisheye_) return false;
    // A sampler's unit is set on the program in use and stays with it, so this is done once. The
    // passes must bind to the same units: the source on 0, the overlay or the curve table on 1.
    copy_->Use();
    copy_->Set("uSource", 0);
    copy_->Set("uOverlay", 1);
    curvesProgram_->Use();
    curvesProgram_->Set("uSource", 0);
    curvesProgram_->Set("uCurves", 1);
    fisheye_->Use();
    fisheye_->Set("uSource", 0);
    glUseProgram(0);

    scene_ = std::make_unique<GlSceneDrawer>(meshes_, textures_, white_);
    if (!scene_->Init(error)) return false;
    gui_ = std::make_unique<GlGuiRenderer>(textures_, white_);
    if (!gui_->Init(options.fontFile, error)) return false;
    // GL holds an error until it is asked for. Asking here makes the setup fail, where otherwise
    // the first frame's report would show the error.
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        if (error) *error = Concat("OpenGL error 0x", std::hex, e, " while setting up the renderer");
        return false;
    }
    return true;
}

GlRenderer::~GlRenderer() {
    if (white_) glDeleteTextures(1, &white_);
    if (curves_) glDeleteTextures(1, &curves_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

void GlRenderer::Attach() { RenderSystem::Get().SetBackend(shared_from_this()); }

// Each public call that takes part in a frame starts with this, and all but the first return at
// once. The screen size is read only here, so a window resized in mid-frame can't make cameras,
// overlays and the final copy disagree. Clearing frameComplete_ keeps CaptureFrame from handing
// out a half-drawn frame.
void GlRenderer::beginFrame() {
    if (frameOpen_) return;
    frameOpen_ = true;
    frameComplete_ = false;
    building_ = {};
    frameWidth_ = Screen::width();
    frameHeight_ = Screen::height();
    if (options_.offscreenFrame) {
        std::string error;
        if (!frame_.Resize(frameWidth_, frameHeight_, true, &error)) {
            Debug::LogError("renderer: " + error + "; drawing to the window instead");
            // This lasts beyond the frame: the buffer is not tried again, and EndFrame and
            // CaptureFrame go by the same flag to use the window.
            options_.offscreenFrame = false;
        }
    }
    // The cameras' target: the frame, or at a render scale below 1 an image that much
    // smaller, made (or remade) here and freed once the scale is back at 1.
    scaling_ = false;
    sceneWidth_ = frameWidth_;
    sceneHeight_ = frameHeight_;
    if (renderScale_ < 1.0f) {
        // A frame of 1920 x 1080 at a scale of 0.5 gets an image of 960 x 540.
        int w = std::max(1, static_cast<int>(std::lround(frameWidth_ * renderScale_)));
        int h = std::max(1, static_cast<int>(std::lround(frameHeight_ * renderScale_)));
        std::string error;
        // A scale just under 1 can round back to the full size: 1280 x 720 at 0.9999 is 1279.87 x
        // 719.93, which rounds to 1280 x 720. The second image would then save no pixels and still
        // cost a copy.
        if (w >= frameWidth_ && h >= frameHeight_) {
            scaled_.Release();
        } else if (scaled_.Resize(w, h, true, &error)) {
            scaling_ = true;
            sceneWidth_ = w;
            sceneHeight_ = h;
        } else {
            reportOnce("renderer: " + error + "; drawing the 3D world at the window's size");
        }
    } else if (scaled_.valid()) {
        scaled_.Release();
    }
    building_.sceneWidth = sceneWidth_;
    building_.sceneHeight = sceneHeight_;
    // The clear waits until something draws, so that a first camera covering the whole frame can
    // spare it. EndFrame also reads this flag to tell whether a camera has drawn.
    frameNeedsClear_ = true;
}

// Clears at most once a frame. RenderCamera passes the camera only when it draws directly; the sky
// of a camera with effects lands in its own buffer and would leave old pixels on the scene target.
void GlRenderer::clearFrame(const Camera* camera, const RenderImage* image) {
    if (!frameNeedsClear_) return;
    frameNeedsClear_ = false;
    // A camera that fills the whole frame with sky or colour leaves nothing to clear.
    if (camera && image && (camera->clearFlags == CameraClearFlags::Skybox ||
                            camera->clearFlags == CameraClearFlags::SolidColor)) {
        PixelRect r = cameraRect(*camera, *image);
        // Both sides are in unscaled frame pixels here, which is why the rectangle has not gone
        // through toScene.
        if (r.x <= 0 && r.y <= 0 && r.x + r.width >= frameWidth_ && r.y + r.height >= frameHeight_) return;
    }
    clearTarget(sceneFramebuffer(), sceneWidth_, sceneHeight_);
}

void GlRenderer::clearTarget(GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks, so state left by an earlier draw could
    // keep parts of the target from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Parts of the screen no camera covers are black, not last frame's leftovers.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Makes the entry on first use. Each lookup also restarts the idle count that the sweep in
// EndFrame goes by.
GlRenderer::Image* GlRenderer::image(const RenderImage& id) {
    Image& img = images_[id.id];
    img.lastUsed = framesDrawn_;
    return &img;
}

void GlRenderer::RenderCamera(const Camera& camera, const RenderImage& target) {
    beginFrame();
    ++building_.cameras;
    Image& img = *image(target);
    bool direct = !hasEnabledEffect(camera);
    // This has to come before the blit below as well as before the draw, or a camera that keeps
    // the earlier picture would copy last frame's pixels.
    clearFrame(direct ? &camera : nullptr, &target);
    PixelRect r = toScene(cameraRect(camera, target));
    if (direct) {
        // Nothing reads this image back: draw straight onto the frame (or the scaled image).
        img.direct = true;
        // The rectangle is kept in scene pixels, so that sourceTexture can find this picture on
        // the target later.
        img.x = r.x, img.y = r.y, img.width = r.width, img.height = r.height;
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
        scene_->Draw(camera, environment_, r.x, r.y, r.width, r.height);
    } else {
        img.direct = false;
        std::string error;
        if (!img.buffer.Resize(r.width, r.height, true, &error)) {
            reportOnce("renderer: camera '" + camera.name() + "': " + error);
            return;
        }
        if (camera.clearFlags == CameraClearFlags::Depth || camera.clearFlags == CameraClearFlags::Nothing) {
            // Such a camera draws over what the earlier cameras left in its viewport.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, img.buffer.framebuffer());
            glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, r.width, r.height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, img.buffer.framebuffer());
        scene_->Draw(camera, environment_, 0, 0, r.width, r.height);
    }
    // The drawer's stats are those of its last Draw, so they are added up after each camera.
    building_.scene.Add(scene_->lastStats());
}

// Returns a texture to read the image from, or white when its buffer can't be made or was never
// filled. It may change the framebuffer bindings, so callers bind their destination afterwards.
GLuint GlRenderer::sourceTexture(const RenderImage& id) {
    Image& img = *image(id);
    if (img.direct) {
        // An effect turned on after its camera drew: take the pixels off the frame.
        std::string error;
        if (!img.buffer.Resize(img.width, img.height, true, &error)) return white_;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, img.buffer.framebuffer());
        glBlitFramebuffer(img.x, img.y, img.x + img.width, img.y + img.height, 0, 0, img.width, img.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // From here on the buffer holds the picture, so a second read skips the copy.
        img.direct = false;
    }
    return img.buffer.valid() ? img.buffer.colorTexture() : white_;
}

// Makes the image's buffer the target of a full-screen pass. The size is scaled from the origin,
// so it can be a pixel off the camera's own rectangle: where 15 pixels become 8, a camera at 5 to
// 10 is 2 wide on the scene, but its image is 3 wide here. PresentCamera stretches the picture to
// fit.
bool GlRenderer::bindDestination(const RenderImage& id) {
    Image& img = *image(id);
    std::string error;
    PixelRect size = toScene({0, 0, std::max(1, id.width), std::max(1, id.height)});
    if (!img.buffer.Resize(size.width, size.height, true, &error)) {
        reportOnce("renderer: image pass: " + error);
        return false;
    }
    img.direct = false;
    glBindFramebuffer(GL_FRAMEBUFFER, img.buffer.framebuffer());
    glViewport(0, 0, img.buffer.width(), img.buffer.height());
    // Scene drawing may leave any of these switched on, and then the pass could lose pixels or mix
    // with what the buffer held.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    return true;
}

// The core profile needs a vertex array bound even when no attributes are read. The destination,
// program and textures must be bound before the call.
void GlRenderer::drawFullScreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++building_.imagePasses;
}

void GlRenderer::Blit(const RenderImage& source, const RenderImage& destination, const Material* material) {
    beginFrame();
    if (source.id == destination.id) return;  // reading and writing one image is undefined in GL
    GLuint src = sourceTexture(source);
    if (!bindDestination(destination)) return;
    copy_->Use();
    // A missing material or colour gives white, so the tint left by an earlier pass does not carry
    // over.
    Color tint = material && material->HasProperty(Material::kMainColor) ? material->color() : Color::white();
    copy_->Set("uTint", tint);
    // The material's main texture slot is the source image; another texture it holds (the
    // blood overlay's) is faded in over the copy by its "_fade" property.
    float amount = 0.0f;
    GLuint overlay = white_;
    Vector4 overlayUV{0, 0, 1, 1};
    if (material) {
        for (const auto& [name, slot] : material->textures()) {
            if (name == Material::kMainTexture || !slot.texture) continue;
            // The first texture that yields a GL name wins; slots that yield 0 are passed over.
            if (GLuint t = textures_.Get(*slot.texture)) {
                overlay = t;
                overlayUV = {slot.offset.x, slot.offset.y, slot.scale.x, slot.scale.y};
                // Without a "_fade" value the overlay shows in full. The clamp below holds it to 0
                // to 1, and a NaN there becomes 0, which hides the overlay.
                amount = material->floats().count("_fade") ? material->GetFloat("_fade") : 1.0f;
                break;
            }
        }
    }
    copy_->Set("uOverlayAmount", std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f);
    copy_->Set("uOverlayUV", overlayUV);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, overlay);
    // Unit 0 comes last so that it stays the active one, which the final bind in ApplyEffect
    // counts on.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src);
    drawFullScreen();
}

// Picks the program by the effect's actual type. An effect of another type is copied unchanged, so
// that its destination still holds a picture for the next pass.
void GlRenderer::ApplyEffect(const ImageEffect& effect, const RenderImage& source, const RenderImage& destination) {
    beginFrame();
    if (source.id == destination.id) return;
    GLuint src = sourceTexture(source);
    if (!bindDestination(destination)) return;
    if (const auto* curves = dynamic_cast<const ColorCurvesEffect*>(&effect)) {
        // Each channel's curve sampled into one row of a table the shader reads.
        std::array<std::uint8_t, 256 * 4> table{};
        for (int i = 0; i < 256; ++i) {
            float x = static_cast<float>(i) / 255.0f;
            auto q = [](float v) {
                // Converting a float outside the byte's range is undefined, hence the clamp first.
                // Adding 0.5 then rounds: 0.5 becomes 127.5 + 0.5 = 128.
                v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
                return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
            };
            table[static_cast<std::size_t>(i) * 4] = q(curves->redChannel.Evaluate(x));
            table[static_cast<std::size_t>(i) * 4 + 1] = q(curves->greenChannel.Evaluate(x));
            table[static_cast<std::size_t>(i) * 4 + 2] = q(curves->blueChannel.Evaluate(x));
            table[static_cast<std::size_t>(i) * 4 + 3] = 255;
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, curves_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
        // The bind after the branches goes to the active unit, so without this the source would
        // replace the curve table on unit 1.
        glActiveTexture(GL_TEXTURE0);
        curvesProgram_->Use();
        curvesProgram_->Set("uSaturation", std::isfinite(curves->saturation) ? curves->saturation : 1.0f);
    } else if (const auto* fisheye = dynamic_cast<const FisheyeEffect*>(&effect)) {
        fisheye_->Use();
        auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
        fisheye_->Set("uStrength", Vector2{finite(fisheye->strengthX), finite(fisheye->strengthY)});
    } else {
        copy_->Use();
        // Uniforms keep their values between draws, so the last Blit's tint and overlay amount
        // have to be reset.
        copy_->Set("uTint", Color::white());
        copy_->Set("uOverlayAmount", 0.0f);
    }
    glBindTexture(GL_TEXTURE_2D, src);
    drawFullScreen();
}

void GlRenderer::PresentCamera(const Camera& camera, const RenderImage& id) {
    beginFrame();
    clearFrame(nullptr, nullptr);
    Image& img = *image(id);
    // A direct image is already on the scene target, and one without a valid buffer has nothing to
    // copy.
    if (img.direct || !img.buffer.valid()) return;
    PixelRect r = toScene(cameraRect(camera, id));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, img.buffer.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFramebuffer());
    glBlitFramebuffer(0, 0, img.buffer.width(), img.buffer.height(), r.x, r.y, r.x + r.width, r.y + r.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

// Closes the frame: scene, overlays, copy to the window, clean-up, then the presenter. Opening the
// frame here first means that one without cameras still gets a size, a clear and its overlays.
void GlRenderer::EndFrame(const GuiFrame& canvases, const GuiFrame& gui) {
    beginFrame();
    if (scaling_ && !frameNeedsClear_) {
        // The overlays are laid out first: the copy that brings the 3D world up to the
        // frame's size waits for the cameras' pixels, so it comes as late as it can.
        gui_->Build(canvases, gui, frameWidth_, frameHeight_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFramebuffer());
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer());
        gui_->Submit();
    } else {
        if (scaling_) {
            // No camera drew: the frame itself is cleared, there is nothing to bring up.
            frameNeedsClear_ = false;
            clearTarget(frameFramebuffer(), frameWidth_, frameHeight_);
        } else {
            clearFrame(nullptr, nullptr);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer());
        gui_->Draw(canvases, gui, frameWidth_, frameHeight_);
    }
    building_.guiDrawCalls = gui_->lastDrawCalls();
    if (options_.offscreenFrame) {
        // Both sides have the same size, so the copy to the window is pixel for pixel.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, frameWidth_, frameHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    reportGlErrors();
    meshes_.Sweep();
    textures_.Sweep();
    // An image last used at frame 10 stays at frame 130 (130 - 10 = 120) and goes at frame 131.
    for (auto it = images_.begin(); it != images_.end();)
        it = framesDrawn_ - it->second.lastUsed > kImageIdleFrames ? images_.erase(it) : std::next(it);
    stats_ = building_;
    frameOpen_ = false;
    frameComplete_ = true;
    ++framesDrawn_;
    // The presenter runs last, when the stats are published and the frame is marked complete, so
    // it can already call CaptureFrame.
    if (presenter_) presenter_();
}

void GlRenderer::reportGlErrors() {
    // Each call returns and clears one error, so the loop runs until none is left for the next
    // frame.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        // Once per kind: a fault that repeats every frame would drown the log.
        reported_.Error(Concat("renderer: OpenGL error 0x", std::hex, e, " during a frame"));
    }
}

void GlRenderer::reportOnce(const std::string& message) {
    reported_.Error(message);
}

// Returns an empty image before the first frame is finished and also while one is being drawn.
RgbaImage GlRenderer::CaptureFrame() const {
    RgbaImage out;
    if (!frameComplete_ || frameWidth_ < 1 || frameHeight_ < 1) return out;
    out.width = frameWidth_;
    out.height = frameHeight_;
    std::size_t row = static_cast<std::size_t>(out.width) * 4;
    std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(out.height));
    if (options_.offscreenFrame) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    // A row is width * 4 bytes, so an alignment of 4 adds no padding and the rows fit raw exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads bottom row first; images are stored top row first.
    out.pixels.resize(raw.size());
    // With 3 rows, y = 0 takes GL's row 2, y = 1 takes row 1 and y = 2 takes row 0.
    for (int y = 0; y < out.height; ++y)
        std::copy_n(raw.data() + static_cast<std::size_t>(out.height - 1 - y) * row, row,
                    out.pixels.data() + static_cast<std::size_t>(y) * row);
    // The frame's alpha is whatever drawing left there; opaque alpha keeps the saved picture from
    // being see-through.
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return out;
}

bool GlRenderer::Screenshot(const std::filesystem::path& path, std::string* error) const {
    RgbaImage image = CaptureFrame();
    if (image.empty()) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    return SavePng(path, image, error);
}

}  // namespace quarry
