#pragma once
// GPU copies of the CPU-side meshes and textures, made on first use and made again when
// the source's version moves. Entries whose source is gone are freed by Sweep, so the
// caches never hold a GL object for a mesh or texture nobody can draw any more.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/Geometry.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace quarry {

/// A colour channel in [0, 1] as the byte a vertex carries (NaN and below 0 give 0).
inline std::uint8_t GlColorByte(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 1.0f ? 255 : static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

/// Vertex attribute locations shared by every scene shader.
enum GlAttribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrColor = 2,
    kAttrUV = 3,
    kAttrInstanceModel = 4,  // four columns: 4..7
    kAttrInstanceColor = 8,
    kAttrInstanceUV = 9,     // texture offset (xy) and scale (zw)
};

/// One instance of a mesh as the instanced scene shaders read it.
struct GlInstance {
    float model[16];
    float color[4];
    float uvTransform[4];
};

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    /// The mesh had colours of its own (otherwise white was uploaded).
    bool hasColors = false;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    /// The GPU mesh for `mesh`, uploaded or refreshed as needed; null for a mesh with
    /// nothing to draw. `instanceBuffer` is bound into a new VAO's instance attributes.
    const GlMesh* Get(const std::shared_ptr<Mesh>& mesh, GLuint instanceBuffer);
    /// Frees entries whose mesh has been destroyed.
    void Sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        GlMesh gl;
    };
    void upload(const Mesh& mesh, Entry& entry, GLuint instanceBuffer);
    static void release(GlMesh& gl);

    std::unordered_map<const Mesh*, Entry> entries_;
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL texture for `texture`, uploaded or refreshed as needed; 0 for an empty texture.
    GLuint Get(const Texture2D& texture);
    /// The centred rectangle of `texture` (texture coordinates, origin bottom-left) whose
    /// texels are all fully transparent, one texel in from the first visible one; empty when
    /// there is none worth skipping. Valid for the version last passed to Get.
    Rect ClearCore(const Texture2D& texture) const;
    /// Whether no two neighbouring texels of `texture` differ by more than a few steps in
    /// any channel (a gradient such as a vignette), so that colours interpolated between
    /// vertices a few texels apart reproduce it. Valid for the version last passed to Get.
    bool Smooth(const Texture2D& texture) const;
    /// Frees entries whose texture has been destroyed.
    void Sweep();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<Lifeline> life;  // the texture's, to see it die
        GLuint name = 0;
        std::uint32_t version = 0;
        int width = 0, height = 0;
        FilterMode filter = FilterMode::Bilinear;
        TextureWrapMode wrap = TextureWrapMode::Repeat;
        Rect clearCore;
        bool smooth = false;
    };
    std::unordered_map<const Texture2D*, Entry> entries_;
};

/// Puts per-frame data into `buffer`, growing its storage only when it is too small: a
/// fresh allocation every frame costs page faults on a software driver.
void UploadStream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

/// Sets a texture's sampling to match the engine's filter and wrap modes.
void ApplySampling(GLuint texture, FilterMode filter, TextureWrapMode wrap, bool hasMipmaps);

}  // namespace quarry
