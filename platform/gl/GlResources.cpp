/*
 * Copies CPU meshes and textures into GL objects and hands out those objects for drawing. Both
 * caches key their entries by the source's address, so Get first checks that the entry still
 * belongs to the same object, then compares versions and uploads only on a difference. A texture
 * upload also scans the pixels once, and ClearCore and Smooth answer from that stored result until
 * the texture changes. Sweep drops entries by their liveness handle without touching the key,
 * which may dangle by then. Everything that creates, fills or deletes, destructors included, needs
 * the GL context current.
 */
#include "platform/gl/GlResources.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/core/Log.h"

namespace quarry {
namespace {

/// Interleaved vertex as uploaded: 36 bytes.
struct PackedVertex {
    // The fields sit at offsets 0, 12, 24 and 28 with no padding; upload passes these through
    // offsetof, so reordering fields is fine, but changing a type or length also means changing
    // its attr call.
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

}  // namespace

// Leaves the texture bound on the active unit. Pass hasMipmaps only when the chain exists: a
// mipmap minification filter on a texture without one makes it incomplete, and it would not sample
// properly. Without mipmaps, Bilinear and Trilinear both end up as GL_LINEAR.
void ApplySampling(GLuint texture, FilterMode filter, TextureWrapMode wrap, bool hasMipmaps) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Magnification has no mipmap modes in GL, so only the minification filter is raised below.
    GLint min = mag;
    if (hasMipmaps && filter == FilterMode::Bilinear) min = GL_LINEAR_MIPMAP_NEAREST;
    if (hasMipmaps && filter == FilterMode::Trilinear) min = GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint w = wrap == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// The caller keeps capacity next to its buffer and passes the same pair each time; the buffer
// stays bound to target on return.
void UploadStream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    // Growth at least doubles: with a capacity of 1000, a request for 1200 bytes gives 2000, and
    // one for 5000 gives 5000. It never shrinks.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Fresh storage for every upload: rewriting storage that queued draws still read makes
    // the driver finish those draws first, and on the software rasteriser that holds this
    // thread until everything queued so far is drawn (once per camera and per GUI list).
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// ----- meshes -----

MeshCache::~MeshCache() {
    for (auto& [key, e] : entries_) release(e.gl);
}

// Resetting the struct brings vao back to 0, which Get and upload both read as not built yet, so a
// second release does nothing.
void MeshCache::release(GlMesh& gl) {
    if (gl.vao) glDeleteVertexArrays(1, &gl.vao);
    if (gl.vertexBuffer) glDeleteBuffers(1, &gl.vertexBuffer);
    if (gl.indexBuffer) glDeleteBuffers(1, &gl.indexBuffer);
    gl = {};
}

// The returned pointer refers into the map entry. It survives later insertions, but not the
// erasure of that entry by Sweep or by a Get that finds the address reused.
const GlMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, GLuint instanceBuffer) {
    if (!mesh || mesh->triangleCount() == 0) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end() && it->second.source.lock() != mesh) {
        // A new mesh at a freed mesh's address.
        release(it->second.gl);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh, {}}).first;
    Entry& e = it->second;
    // The vao test is needed as well as the version test, because a new entry starts at version 0
    // and the mesh may be at 0 too.
    if (e.gl.vao == 0 || e.gl.version != mesh->version()) upload(*mesh, e, instanceBuffer);
    // The count can be zero even though the mesh has triangles, when upload rejected all of them
    // for bad indices.
    return e.gl.indexCount > 0 ? &e.gl : nullptr;
}

// Rebuilds the whole vertex and index data on each call; only the GL names and the attribute setup
// are kept between versions.
void MeshCache::upload(const Mesh& source, Entry& e, GLuint instanceBuffer) {
    // Normals are needed for lighting; a mesh built without them gets smooth ones here.
    const Mesh* mesh = &source;
    // The source is const, so normals are computed on a copy that lives until the end of the
    // function; the references below may point into it.
    Mesh withNormals;
    if (source.normals().size() != source.vertices().size()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& c = mesh->colors();
    const auto& uv = mesh->uv();
    // A channel counts only when it has one value per vertex. A partly filled one is ignored as a
    // whole, so indexing it by vertex stays in bounds.
    bool hasN = n.size() == v.size(), hasC = c.size() == v.size(), hasUV = uv.size() == v.size();
    std::vector<PackedVertex> packed(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        PackedVertex& p = packed[i];
        p.position[0] = v[i].x, p.position[1] = v[i].y, p.position[2] = v[i].z;
        Vector3 normal = hasN ? n[i] : Vector3::up();
        p.normal[0] = normal.x, p.normal[1] = normal.y, p.normal[2] = normal.z;
        Color col = hasC ? c[i] : Color::white();
        p.color[0] = GlColorByte(col.r), p.color[1] = GlColorByte(col.g), p.color[2] = GlColorByte(col.b), p.color[3] = GlColorByte(col.a);
        p.uv[0] = hasUV ? uv[i].x : 0.0f, p.uv[1] = hasUV ? uv[i].y : 0.0f;
    }
    // The mesh checks its indices, but a GPU read past the buffer is never worth a risk.
    std::vector<GLuint> indices;
    indices.reserve(mesh->triangles().size());
    const auto& tri = mesh->triangles();
    // The i + 2 bound leaves out one or two leftover indices at the end.
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
        bool ok = true;
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        // With 4 vertices, triangle (0, 1, 4) is dropped whole, so the remaining indices stay in
        // groups of three.
        for (int k = 0; k < 3; ++k) ok = ok && tri[i + k] >= 0 && static_cast<std::size_t>(tri[i + k]) < v.size();
        if (ok) indices.insert(indices.end(), {GLuint(tri[i]), GLuint(tri[i + 1]), GLuint(tri[i + 2])});
    }

    GlMesh& gl = e.gl;
    if (!gl.vao) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vertexBuffer);
        glGenBuffers(1, &gl.indexBuffer);
        glBindVertexArray(gl.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
        // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the time
        // of the call, so the vertex buffer must be bound before these calls and the instance
        // buffer before the loop further down.
        auto attr = [](GLuint loc, GLint size, GLenum type, GLboolean norm, std::size_t offset) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, size, type, norm, sizeof(PackedVertex), reinterpret_cast<const void*>(offset));
        };
        attr(kAttrPosition, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, position));
        attr(kAttrNormal, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, normal));
        // Normalised, so bytes 0 to 255 reach the shader as 0 to 1.
        attr(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(PackedVertex, color));
        attr(kAttrUV, 2, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, uv));
        // Instance attributes: the pointers are aimed at each batch's slice before drawing.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Six vec4 slots cover GlInstance: four matrix columns at bytes 0 to 63, the colour at 64
        // and the texture transform at 80, on locations 4 to 9.
        for (GLuint i = 0; i < 6; ++i) {
            GLuint loc = kAttrInstanceModel + i;
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                                  reinterpret_cast<const void*>(i * 4 * sizeof(float)));
            // A divisor of 1 advances these attributes once per instance instead of once per
            // vertex.
            glVertexAttribDivisor(loc, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    } else {
        // The index buffer binding is part of the VAO, so this mesh's VAO must be bound before the
        // element buffer is touched, or another VAO's binding would change.
        glBindVertexArray(gl.vao);
    }
    // A newly built VAO leaves the instance buffer bound here; without this bind the vertices
    // would overwrite its contents.
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(indices.size());
    // Taken from the source and not from the copy with normals, since Get compares it with the
    // caller's mesh.
    gl.version = source.version();
    gl.hasColors = hasC;
}

void MeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ----- textures -----

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_)
        if (e.name) glDeleteTextures(1, &e.name);
}

namespace {

/// Grows a rectangle from the centre of the texture, a texel on every side at a time, for
/// as long as everything inside it is fully transparent; then steps one texel back in, so
/// filtering at its edge never reaches a visible texel.
Rect FindClearCore(const Texture2D& texture) {
    // For a 64 by 64 texture clear in texels 8 to 55 on both axes, growth from 32 stops at 9 to
    // 55, because 56 is visible. Stepping in gives 10 to 54, returned as 10/64 to 55/64.
    const int w = texture.width(), h = texture.height();
    if (w < 8 || h < 8) return {};
    std::span<const Color32> px = texture.pixels();
    auto clear = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x].a == 0; };
    int x0 = w / 2, x1 = x0, y0 = h / 2, y1 = y0;  // inclusive bounds of the clear texels
    if (!clear(x0, y0)) return {};
    while (x0 > 0 && x1 < w - 1 && y0 > 0 && y1 < h - 1) {
        bool ok = true;
        // Tests the rows above and below, corners included; the next loop tests the two side
        // columns without them.
        for (int x = x0 - 1; ok && x <= x1 + 1; ++x) ok = clear(x, y0 - 1) && clear(x, y1 + 1);
        for (int y = y0; ok && y <= y1; ++y) ok = clear(x0 - 1, y) && clear(x1 + 1, y);
        if (!ok) break;
        --x0, ++x1, --y0, ++y1;
    }
    // If the loop never grew, this turns the bounds inside out, and the negative extent fails the
    // size test below.
    ++x0, --x1, ++y0, --y1;
    if (x1 - x0 < w / 8 || y1 - y0 < h / 8) return {};  // too small to be worth the extra quads
    // The bounds are inclusive, so the far edge is one past the last texel.
    return Rect::MinMaxRect(static_cast<float>(x0) / w, static_cast<float>(y0) / h, static_cast<float>(x1 + 1) / w,
                            static_cast<float>(y1 + 1) / h);
}

/// Largest step between neighbouring texels, per channel, that still counts as smooth.
constexpr int kSmoothStep = 6;

// Compares each texel with its neighbours at x + 1 and y + 1, which covers every adjacent pair
// once. A step from 10 to 16 passes and 10 to 17 fails, yet many small steps may span the full
// range. Opposite edges are not compared, even for a repeating texture.
bool FindSmooth(const Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    if (w < 8 || h < 8) return false;
    std::span<const Color32> px = texture.pixels();
    auto near = [](Color32 a, Color32 b) {
        return std::abs(a.r - b.r) <= kSmoothStep && std::abs(a.g - b.g) <= kSmoothStep &&
               std::abs(a.b - b.b) <= kSmoothStep && std::abs(a.a - b.a) <= kSmoothStep;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = px[static_cast<std::size_t>(y) * w + x];
            if (x + 1 < w && !near(c, px[static_cast<std::size_t>(y) * w + x + 1])) return false;
            if (y + 1 < h && !near(c, px[static_cast<std::size_t>(y + 1) * w + x])) return false;
        }
    return true;
}

}  // namespace

// Never uploads: a texture not yet passed to Get, or changed since, gives false.
bool TextureCache::Smooth(const Texture2D& texture) const {
    auto it = entries_.find(&texture);
    if (it == entries_.end() || it->second.life != texture.lifeline() || it->second.version != texture.version())
        return false;
    return it->second.smooth;
}

Rect TextureCache::ClearCore(const Texture2D& texture) const {
    auto it = entries_.find(&texture);
    if (it == entries_.end() || it->second.life != texture.lifeline() || it->second.version != texture.version())
        return {};
    return it->second.clearCore;
}

GLuint TextureCache::Get(const Texture2D& texture) {
    if (texture.empty()) return 0;
    auto it = entries_.find(&texture);
    // Holding the lifeline keeps its address from being reused, so a different one proves that
    // another texture now lives at this address.
    if (it != entries_.end() && it->second.life != texture.lifeline()) {
        if (it->second.name) glDeleteTextures(1, &it->second.name);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.life = texture.lifeline();
        glGenTextures(1, &e.name);
        it = entries_.emplace(&texture, e).first;
    }
    Entry& e = it->second;
    bool mipmaps = texture.filterMode != FilterMode::Point;
    // A new entry has width 0, so a non-empty texture is uploaded even when its version is 0.
    if (e.version != texture.version() || e.width != texture.width() || e.height != texture.height()) {
        glBindTexture(GL_TEXTURE_2D, e.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows are stored bottom first, which is where GL puts texture coordinate 0.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        e.version = texture.version();
        e.width = texture.width();
        e.height = texture.height();
        e.clearCore = FindClearCore(texture);
        e.smooth = FindSmooth(texture);
        ApplySampling(e.name, texture.filterMode, texture.wrapMode, mipmaps);
        e.filter = texture.filterMode;
        e.wrap = texture.wrapMode;
    } else if (e.filter != texture.filterMode || e.wrap != texture.wrapMode) {
        // Under Point filtering an upload builds no mipmaps, so they must be made before a mipmap
        // filter is set.
        if (mipmaps && e.filter == FilterMode::Point) {
            glBindTexture(GL_TEXTURE_2D, e.name);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        ApplySampling(e.name, texture.filterMode, texture.wrapMode, mipmaps);
        e.filter = texture.filterMode;
        e.wrap = texture.wrapMode;
    }
    return e.name;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.life->alive) {
            if (it->second.name) glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quarry
