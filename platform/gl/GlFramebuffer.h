#pragma once
// An offscreen image to draw into: a colour texture and a depth buffer of one size.
#include <epoxy/gl.h>

#include <string>

namespace quarry {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer() { Release(); }
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    /// Makes (or remakes at a new size) the buffers; false with `error` set when the driver
    /// refuses them. With `depth` false there is a colour texture only.
    bool Resize(int width, int height, bool depth, std::string* error);
    void Release();

    GLuint framebuffer() const { return framebuffer_; }
    GLuint colorTexture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return framebuffer_ != 0; }

private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0, height_ = 0;
    bool hasDepth_ = false;
};

/// A depth texture for the sun's shadows, read with depth comparison.
class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap() { Release(); }
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    bool Resize(int size, std::string* error);
    void Release();
    GLuint framebuffer() const { return framebuffer_; }
    GLuint depthTexture() const { return depth_; }
    int size() const { return size_; }

private:
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    int size_ = 0;
};

}  // namespace quarry
