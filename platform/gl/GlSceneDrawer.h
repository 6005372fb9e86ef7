#pragma once
// Draws what one camera sees into the bound framebuffer: the sun's shadow map, the
// opaque meshes batched and instanced by mesh and texture, the sky where nothing was
// drawn, then the see-through meshes, lines and particles from back to front.
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"
#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/RenderEnvironment.h"

namespace quarry {

class Camera;
class Light;
class LineRenderer;
class Material;
class ParticleSystem;
class Transform;

/// Counts of the last camera drawn, for the benchmark and tests.
struct SceneDrawStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int shadowCasters = 0;
    int culled = 0;
    int lines = 0;
    int particles = 0;
    void Add(const SceneDrawStats& o);
};

/// The object-to-world matrix of a transform, exact for any parent chain.
Matrix4x4 LocalToWorldMatrix(const Transform& t);

class GlSceneDrawer {
public:
    GlSceneDrawer(MeshCache& meshes, TextureCache& textures, GLuint whiteTexture);
    ~GlSceneDrawer();
    GlSceneDrawer(const GlSceneDrawer&) = delete;
    GlSceneDrawer& operator=(const GlSceneDrawer&) = delete;

    /// Builds the programs and buffers; false with `error` set when the driver refuses them.
    bool Init(std::string* error);

    /// Draws the scene as `camera` sees it into the framebuffer bound now, whose viewport
    /// (pixels, origin bottom-left) is `viewport`; clears it as the camera says.
    void Draw(const Camera& camera, const RenderEnvironment& env, int viewportX, int viewportY, int viewportWidth,
              int viewportHeight);

    const SceneDrawStats& lastStats() const { return stats_; }

private:
    struct Item;
    struct Batch;
    struct SpriteVertex;

    void gather(const Camera& camera, const Vector4 (&planes)[6], Vector3 cameraPos);
    void pickLights(Vector3 cameraPos);
    /// The sun's view over the part of the scene near the camera.
    void fitShadowView(const Camera& camera, const RenderEnvironment& env);
    void buildBatches();
    void makeBatches(std::vector<const Item*>& list, std::vector<Batch>& out, bool nearFirst);
    void clearViewport(const Camera& camera, int x, int y, int width, int height);
    void drawShadowMap(const RenderEnvironment& env);
    void uploadInstances();
    void drawBatches(const std::vector<Batch>& batches, bool shadowPass);
    void drawSky(const Camera& camera, const RenderEnvironment& env);
    /// The scene program with the given features (built on first use); null if it fails.
    GlProgram* variant(unsigned features);
    /// Per-camera uniforms of a program, set once per camera the first time it is used.
    void setSceneUniforms(GlProgram& program);
    void drawTransparent(const Camera& camera, const RenderEnvironment& env);
    void appendLine(const LineRenderer& line, Vector3 cameraPos);
    void appendParticles(const ParticleSystem& ps, const Camera& camera);
    void flushSprites(GLuint texture, bool round, GLenum blendDst);

    MeshCache& meshes_;
    TextureCache& textures_;
    GLuint white_;
    static constexpr unsigned kVariantCount = 32;
    std::array<std::unique_ptr<GlProgram>, kVariantCount> variants_;
    std::array<std::uint64_t, kVariantCount> variantStamp_{};
    std::array<bool, kVariantCount> variantFailed_{};
    std::unique_ptr<GlProgram> shadow_, sky_, sprite_;
    // What the camera being drawn gives every scene program.
    std::uint64_t cameraStamp_ = 0;
    const Camera* camera_ = nullptr;
    const RenderEnvironment* env_ = nullptr;
    Matrix4x4 viewProj_ = Matrix4x4::identity();
    std::vector<const Light*> points_;
    bool fogOn_ = false;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint spriteVao_ = 0, spriteBuffer_ = 0, spriteIndexBuffer_ = 0;
    std::size_t instanceCapacity_ = 0, spriteCapacity_ = 0, spriteIndexCapacity_ = 0;
    /// What each shader name says about its surface (bits of the .cpp's ShaderTraits), read
    /// once per name instead of once per renderer and frame.
    std::unordered_map<std::string, std::uint8_t> shaderTraits_;
    GlShadowMap shadowMap_;
    bool shadowsOn_ = false;
    const Light* sun_ = nullptr;
    Matrix4x4 lightViewProj_ = Matrix4x4::identity();
    Vector3 sunDir_{0, 1, 0};
    Color sunColor_ = Color::black();

    std::vector<Item> items_;
    std::vector<GlInstance> instances_;
    std::vector<Batch> opaque_, casters_, transparent_;
    std::vector<SpriteVertex> sprites_;
    std::vector<GLuint> spriteIndices_;
    std::vector<const LineRenderer*> lines_;
    std::vector<const ParticleSystem*> particles_;
    SceneDrawStats stats_;
};

}  // namespace quarry
