/*
 * Creates and frees the GL objects behind an offscreen colour image and a shadow depth map. Each
 * Resize() keeps buffers that already match; otherwise it releases them, builds new ones and ends
 * in the same completeness check. A failed check releases everything again, so the object is left
 * holding no GL names. Making or freeing buffers needs a current GL context.
 */
#include "platform/gl/GlFramebuffer.h"

#include "platform/core/Log.h"
#include "platform/gl/GlResources.h"

namespace quarry {
namespace {

// Checks whichever framebuffer is bound, so it has to run before the unbind. Binding 0 on both
// outcomes leaves later drawing on the default framebuffer.
bool complete(std::string* error, const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    if (error) *error = Concat(what, " framebuffer incomplete (status 0x", std::hex, status, ")");
    return false;
}

}  // namespace

bool GlFramebuffer::Resize(int width, int height, bool depth, std::string* error) {
    // framebuffer_ is tested first because hasDepth_ keeps its old value after Release().
    if (framebuffer_ && width == width_ && height == height_ && depth == hasDepth_) return true;
    Release();
    if (width < 1 || height < 1) {
        if (error) *error = Concat("framebuffer size ", width, "x", height, " refused");
        return false;
    }
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(color_, FilterMode::Bilinear, TextureWrapMode::Clamp, false);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth and stencil share one renderbuffer, which can be drawn against but not sampled as
        // a texture.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    width_ = width;
    height_ = height;
    hasDepth_ = depth;
    if (!complete(error, "image")) {
        Release();
        return false;
    }
    return true;
}

void GlFramebuffer::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second call, or the destructor after it, do nothing.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool GlShadowMap::Resize(int size, std::string* error) {
    if (framebuffer_ && size == size_) return true;
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    ApplySampling(depth_, FilterMode::Bilinear, TextureWrapMode::Clamp, false);
    // Lookups through a shadow sampler now compare instead of returning depth: they pass where the
    // reference depth is at most the stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment. This setting belongs to the bound framebuffer, so it comes
    // after the bind and before the completeness check.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    size_ = size;
    if (!complete(error, "shadow")) {
        Release();
        return false;
    }
    return true;
}

void GlShadowMap::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    size_ = 0;
}

}  // namespace quarry
