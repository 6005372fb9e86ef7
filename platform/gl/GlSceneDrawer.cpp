/*
 * Draws one camera's view of the scene with OpenGL: shadow map, opaque meshes, sky, see-through
 * meshes, then lines and particles. Draw drives the frame in a fixed order: gather turns renderers
 * into items, pickLights chooses the lights, fitShadowView places the shadow camera, buildBatches
 * sorts items into batches, and uploadInstances sends their instance data before anything is
 * drawn. The passes share one instance buffer, with batches naming ranges in it, and pass state
 * through members such as shadowsOn_ and viewProj_. Init must succeed before the first Draw, and a
 * GL context must be current throughout.
 */
#include "platform/gl/GlSceneDrawer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/gl/GlShaders.h"

namespace quarry {

namespace {
/// A mesh with a coarse stand-in switches to it below this radius on screen, in pixels: its
/// silhouette then stays within about a pixel of the full one.
constexpr float kLowDetailPixels = 24.0f;
}  // namespace

// One mesh to draw for the current camera, resolved from its renderer and material. Items live in
// items_ from gather until the next Draw; buildBatches sorts bare pointers to them, so items_ must
// not grow or shrink while it runs.
struct GlSceneDrawer::Item {
    const GlMesh* mesh = nullptr;
    GLuint texture = 0;
    bool lit = true;
    bool doubleSided = false;
    bool transparent = false;
    bool castShadows = true;
    bool receiveShadows = true;
    // False for an item kept only because it may cast a shadow into view; buildBatches then leaves
    // it out of the camera passes.
    bool visible = true;
    // Alpha threshold, where 0 means the surface is not a cutout; drawBatches picks the cutout
    // shader variant by testing for a value above 0.
    float cutoff = 0.0f;
    float distance = 0.0f;
    Bounds bounds;
    GlInstance instance{};
    int triangles = 0;
};

// A run of instances drawn by one call: they share mesh, texture and surface state, so only the
// per-instance data differs. The state fields mirror those of Item that form the key in
// makeBatches; a new field that affects drawing belongs in both and in that key.
struct GlSceneDrawer::Batch {
    const GlMesh* mesh = nullptr;
    GLuint texture = 0;
    bool lit = true;
    bool doubleSided = false;
    bool receiveShadows = true;
    float cutoff = 0.0f;
    // Position in instances_ of the first instance, counted in instances and not bytes;
    // drawBatches turns it into a byte offset.
    int first = 0;
    int count = 0;
    int triangles = 0;
};

// Vertex of a line strip or particle quad, already in world space. Init describes this layout to
// GL through offsetof, so a change of member type or count needs the matching attribute call
// changed too.
struct GlSceneDrawer::SpriteVertex {
    float position[3];
    std::uint8_t color[4];
    float uv[2];
};

namespace {

// Sizes the uniform arrays in setSceneUniforms, which rely on pickLights cutting points_ down to
// this many.
constexpr int kMaxPointLights = 4;

// Features of a scene program variant.
constexpr unsigned kLit = 1, kTextured = 2, kShadows = 4, kFog = 8, kCutout = 16;

// Turns feature bits into the preprocessor lines a scene variant is built with. kLit | kFog, for
// instance, is 1 + 8 = 9 and yields the LIT and FOG defines only.
std::string defines(unsigned features) {
    std::string d;
    if (features & kLit) d += "#define LIT 1\n";
    if (features & kTextured) d += "#define TEXTURED 1\n";
    if (features & kShadows) d += "#define SHADOWS 1\n";
    if (features & kFog) d += "#define FOG 1\n";
    if (features & kCutout) d += "#define ALPHA_CUTOUT 1\n";
    return d;
}

/// How a material's shader name asks for its surface to be drawn. Words are matched
/// loosely (any case, anywhere in the name), so "Glass/Transparent" and "transparent"
/// both read as see-through; an unknown name is an opaque lit surface.
struct Surface {
    bool lit = true;
    bool transparent = false;
    bool doubleSided = false;
    float cutoff = 0.0f;
};

// Tells whether needle occurs in haystack in any letter case. Only the haystack's characters are
// lowered, so needle must be given in lower case or its capitals can never match.
bool has(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != haystack.end();
}

/// What a shader's name alone says about its surface.
enum ShaderTraits : std::uint8_t { kUnlitName = 1, kTransparentName = 2, kCutoutName = 4, kDoubleSidedName = 8 };

// Collects the name's traits as bits. One word may set several: "Sprites/Default" contains
// "sprite", so it gets kUnlitName and kTransparentName, 1 + 2 = 3. gather keeps the result per
// shader name, so these searches run once for each distinct name.
std::uint8_t shaderTraits(std::string_view name) {
    std::uint8_t t = 0;
    if (has(name, "unlit") || has(name, "sprite") || has(name, "particle") || has(name, "gui")) t |= kUnlitName;
    if (has(name, "transparent") || has(name, "fade") || has(name, "particle") || has(name, "sprite"))
        t |= kTransparentName;
    if (has(name, "cutout") || has(name, "leaves") || has(name, "foliage") || has(name, "grass")) t |= kCutoutName;
    if (has(name, "doublesided") || has(name, "double sided") || has(name, "two sided") || has(name, "twosided"))
        t |= kDoubleSidedName;
    return t;
}

// Combines the name's traits with what the material itself says. A null material gives the
// defaults, an opaque lit surface; a colour alpha below 0.999 makes a surface see-through whatever
// its shader is called.
Surface classify(const Material* m, std::uint8_t traits) {
    Surface s;
    if (!m) return s;
    if (traits & kUnlitName) s.lit = false;
    if ((traits & kTransparentName) || m->color().a < 0.999f) s.transparent = true;
    if ((traits & kCutoutName) || m->HasProperty("_Cutoff")) {
        // The lower bound of 0.001 keeps the cutoff above zero, since zero means "not a cutout"
        // everywhere else. A cutout without a stored _Cutoff value gets 0.5.
        s.cutoff = m->floats().count("_Cutoff") ? std::clamp(m->GetFloat("_Cutoff"), 0.001f, 1.0f) : 0.5f;
        s.doubleSided = true;
    }
    if (traits & kDoubleSidedName) s.doubleSided = true;
    return s;
}

// Taking the array by reference makes sizeof(out) the full 64 bytes; with a plain pointer
// parameter it would be the size of a pointer.
void copyMatrix(float (&out)[16], const Matrix4x4& m) { std::memcpy(out, m.data(), sizeof(out)); }

/// The box around `local` after `m`.
Bounds transformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    // Absolute matrix entries add up the farthest reach of the box's corners along each world
    // axis. A box with extents (1, 1, 1) turned 45 degrees about z gets 0.707 + 0.707 = 1.414 in x
    // and y and keeps 1 in z.
    Vector3 ext{std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

/// The six planes (inside: a x + b y + c z + d >= 0) of a view-projection's clip volume.
void frustumPlanes(const Matrix4x4& vp, Vector4 (&planes)[6]) {
    // A clip-space point is inside when each of x, y and z lies between -w and w. Row 3 gives w,
    // so "x >= -w" becomes row 3 plus row 0, and "x <= w" becomes row 3 minus row 0. The planes
    // are not normalised: only the sign of a result may be used, not its size as a distance.
    Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
}

// Both fitShadowView, for its texel size, and drawShadowMap, for the real map, must take the size
// from here; if they differed, the snapping would no longer match the map's texels.
int shadowMapSize(const RenderEnvironment& env) { return std::clamp(env.shadowMapSize, 64, 8192); }

// Conservative box test: false means surely outside one plane, while a box near a frustum corner
// may pass without being visible. For the plane x >= 0, a centre at x = -2 with extent 3 gives -2
// + 3 = 1 and stays; with extent 1 it gives -1 and is rejected. The plane's scale affects d and r
// alike, so it cancels out.
bool insideFrustum(const Vector4 (&planes)[6], const Bounds& b) {
    for (const Vector4& p : planes) {
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (d + r < 0.0f) return false;
    }
    return true;
}

}  // namespace

// Sums counters over several views, which is needed because Draw starts from zeroed stats for its
// one camera.
void SceneDrawStats::Add(const SceneDrawStats& o) {
    drawCalls += o.drawCalls;
    instances += o.instances;
    triangles += o.triangles;
    shadowCasters += o.shadowCasters;
    culled += o.culled;
    lines += o.lines;
    particles += o.particles;
}

// Walks from the transform up to the root, multiplying each parent on the left, so the transform's
// own scale, rotation and position apply first and the root's last.
Matrix4x4 LocalToWorldMatrix(const Transform& t) {
    Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

GlSceneDrawer::GlSceneDrawer(MeshCache& meshes, TextureCache& textures, GLuint whiteTexture)
    : meshes_(meshes), textures_(textures), white_(whiteTexture) {}

// Needs the GL context that created these objects to be current. The checks skip names that are
// still zero, as Init can return before it reaches the buffers.
GlSceneDrawer::~GlSceneDrawer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
    if (spriteBuffer_) glDeleteBuffers(1, &spriteBuffer_);
    if (spriteIndexBuffer_) glDeleteBuffers(1, &spriteIndexBuffer_);
}

// Builds the programs first and the GL buffers last, so a failed build returns false before any
// buffer or vertex array is made. Sampler units are set once here because a uniform keeps its
// value in its program, but the program must be in use while they are set.
bool GlSceneDrawer::Init(std::string* error) {
    // The variant with every feature proves the source on this driver; the others are
    // built when first needed.
    unsigned all = kVariantCount - 1;
    variants_[all] = GlProgram::Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, error, defines(all));
    if (!variants_[all]) return false;
    variants_[all]->Use();
    variants_[all]->Set("uTexture", 0);
    variants_[all]->Set("uShadowMap", 1);
    shadow_ = GlProgram::Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
    if (!shadow_) return false;
    sky_ = GlProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky_) return false;
    sprite_ = GlProgram::Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error);
    if (!sprite_) return false;
    sprite_->Use();
    sprite_->Set("uTexture", 0);
    glUseProgram(0);

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteBuffer_);
    glGenBuffers(1, &spriteIndexBuffer_);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(kAttrColor);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
    glEnableVertexAttribArray(kAttrUV);
    glVertexAttribPointer(kAttrUV, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
    // The index buffer binding is recorded in the bound vertex array, so this must come while
    // spriteVao_ is bound and before it is unbound below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer_);
    glBindVertexArray(0);
    return true;
}

// Fills items_, lines_ and particles_ with what this camera may need, testing enabled state and
// layer first because those are cheapest. Lines go to their own list and skip the mesh path. Draw
// must have set pixelsPerUnitAtOne_ and reset stats_ before the call.
void GlSceneDrawer::gather(const Camera& camera, const Vector4 (&planes)[6], Vector3 cameraPos) {
    items_.clear();
    lines_.clear();
    particles_.clear();
    RenderSystem& rs = RenderSystem::Get();
    for (Renderer* r : rs.renderers()) {
        if (!r->isActiveAndEnabled()) continue;
        const GameObject& go = r->gameObject();
        if (!camera.DrawsLayer(go.layer)) continue;
        if (auto* line = dynamic_cast<const LineRenderer*>(r)) {
            if (line->positionCount() >= 2 && insideFrustum(planes, line->bounds())) lines_.push_back(line);
            continue;
        }
        std::shared_ptr<Mesh> mesh;
        if (dynamic_cast<const MeshRenderer*>(r)) {
            if (const MeshFilter* mf = go.GetComponent<MeshFilter>()) mesh = mf->mesh;
        } else if (auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
            mesh = skinned->sharedMesh;
        }
        // A renderer that is neither a mesh nor a skinned mesh renderer still has a null mesh at
        // this point and is dropped here.
        if (!mesh || mesh->triangleCount() == 0) continue;
        Matrix4x4 model = LocalToWorldMatrix(r->transform());
        Item item;
        item.bounds = transformBounds(mesh->bounds(), model);
        item.visible = insideFrustum(planes, item.bounds);
        // Out of view and casting no shadow: nothing to do at all.
        if (!item.visible && !r->castShadows) {
            ++stats_.culled;
            continue;
        }
        // Small on screen: the coarse stand-in, when the mesh has one.
        if (mesh->lowDetail && mesh->lowDetail->triangleCount() > 0) {
            float radius = item.bounds.extents.magnitude();
            float distance = Vector3::Distance(item.bounds.center, cameraPos);
            // This is radius * pixels / distance < kLowDetailPixels with the division multiplied
            // out, so a distance of zero is harmless. With a viewport 1080 high and a projection
            // entry of 1.732, one unit covers about 935 pixels at distance 1, so a mesh of radius
            // 1 switches beyond 935 / 24, about 39 units.
            if (radius * pixelsPerUnitAtOne_ < kLowDetailPixels * distance) mesh = mesh->lowDetail;
        }
        // Items and batches keep this bare pointer, so the cache entry has to stay in place until
        // Draw has finished.
        item.mesh = meshes_.Get(mesh, instanceBuffer_);
        if (!item.mesh) continue;
        item.triangles = item.mesh->indexCount / 3;
        std::shared_ptr<Material> material = r->sharedMaterial();
        std::uint8_t traits = 0;
        if (material) {
            auto known = shaderTraits_.find(material->shader);
            if (known == shaderTraits_.end())
                known = shaderTraits_.emplace(material->shader, shaderTraits(material->shader)).first;
            traits = known->second;
        }
        Surface s = classify(material.get(), traits);
        item.lit = s.lit;
        item.transparent = s.transparent;
        item.doubleSided = s.doubleSided;
        item.cutoff = s.cutoff;
        // See-through and cutout surfaces cast nothing: the shadow pass in drawBatches sets
        // neither texture nor cutoff, so a leaf card would throw the shadow of its whole quad.
        item.castShadows = r->castShadows && !s.transparent && s.cutoff == 0.0f;
        item.receiveShadows = r->receiveShadows;
        // The white texture stands for "no texture": drawBatches leaves out the textured feature
        // when it sees it. It also remains when the texture cache returns 0.
        item.texture = white_;
        Color color = Color::white();
        Vector2 offset{0, 0}, scale{1, 1};
        if (material) {
            color = material->color();
            if (auto tex = material->mainTexture())
                if (GLuint t = textures_.Get(*tex)) item.texture = t;
            offset = material->mainTextureOffset();
            scale = material->mainTextureScale();
        }
        copyMatrix(item.instance.model, model);
        item.instance.color[0] = color.r, item.instance.color[1] = color.g;
        item.instance.color[2] = color.b, item.instance.color[3] = color.a;
        item.instance.uvTransform[0] = offset.x, item.instance.uvTransform[1] = offset.y;
        item.instance.uvTransform[2] = scale.x, item.instance.uvTransform[3] = scale.y;
        item.distance = Vector3::Distance(item.bounds.center, cameraPos);
        if (!item.visible) ++stats_.culled;
        items_.push_back(item);
    }
    for (ParticleSystem* ps : rs.particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (!camera.DrawsLayer(ps->gameObject().layer)) continue;
        particles_.push_back(ps);
    }
}

// Leaves sun_ null when no directional light qualifies, and Draw tests that before it turns
// shadows on. Between equally bright suns the first one registered wins. The inverted intensity
// test also rejects NaN.
void GlSceneDrawer::pickLights(Vector3 cameraPos) {
    // The sun: the brightest enabled directional light.
    sun_ = nullptr;
    points_.clear();
    for (Light* l : RenderSystem::Get().lights()) {
        if (!l->isActiveAndEnabled() || !(l->intensity > 0.0f)) continue;
        if (l->type == LightType::Directional) {
            if (!sun_ || l->intensity > sun_->intensity) sun_ = l;
        } else if (l->range > 0.0f) {
            points_.push_back(l);
        }
    }
    // Points from the scene towards the sun, hence the minus. Without a sun the direction still
    // has a valid length and the black colour removes its light.
    sunDir_ = sun_ ? -sun_->transform().forward() : Vector3{0, 1, 0};
    sunColor_ = sun_ ? sun_->color * sun_->intensity : Color::black();
    // The nearest point and spot lights, measured from the edge of their reach.
    std::sort(points_.begin(), points_.end(), [&](const Light* a, const Light* b) {
        // Subtracting the range favours lights whose reach comes closest. A light 30 units away
        // with range 25 scores 5 and goes ahead of one 12 units away with range 4, which scores 8.
        return Vector3::Distance(a->transform().position(), cameraPos) - a->range <
               Vector3::Distance(b->transform().position(), cameraPos) - b->range;
    });
    if (points_.size() > kMaxPointLights) points_.resize(kMaxPointLights);
}

// Sets lightViewProj_, which both the caster culling and the shadow lookup use. It reads sun_
// unchecked, so call it only when shadowsOn_ is true.
void GlSceneDrawer::fitShadowView(const Camera& camera, const RenderEnvironment& env) {
    // A sphere around the camera's view out to the shadow distance, seen along the sun;
    // snapped to whole shadow texels so shadow edges do not crawl as the camera moves.
    float dist = std::min(env.shadowDistance, camera.farClipPlane());
    float halfH = camera.orthographic ? camera.orthographicSize
                                      : std::tan(camera.fieldOfView() * Mathf::Deg2Rad * 0.5f) * dist;
    float halfW = halfH * camera.aspect();
    Vector3 centre = camera.transform().position() + camera.transform().forward() * (dist * 0.5f);
    // Distance from the middle of the view's depth to a far corner. With dist 100, a 60 degree
    // field of view and aspect 1, halfH and halfW are 57.7 and the radius is about 95.7. It does
    // not depend on where the camera looks, which keeps the texel size constant while it turns;
    // the snapping below needs that.
    float radius = std::sqrt(dist * dist * 0.25f + halfW * halfW + halfH * halfH);
    Quaternion rot = sun_->transform().rotation();
    Vector3 right = rot * Vector3::right(), up = rot * Vector3::up(), lightFwd = rot * Vector3::forward();
    float texel = 2.0f * radius / static_cast<float>(shadowMapSize(env));
    float cx = Vector3::Dot(centre, right), cy = Vector3::Dot(centre, up);
    // Moves the centre down to a multiple of the texel size along the light's right and up axes.
    // With a texel of 0.1 and cx at 12.34, floor gives 123 texels, or 12.3, so the centre shifts
    // by -0.04.
    centre += right * (std::floor(cx / texel) * texel - cx) + up * (std::floor(cy / texel) * texel - cy);
    const float backReach = 150.0f;  // casters behind the sphere (hills, tall trees)
    Matrix4x4 lightView = Matrix4x4::WorldToCamera(centre - lightFwd * (radius + backReach), rot);
    // The light camera sits radius + backReach behind the centre, so a far plane at 2 * radius +
    // backReach ends exactly at the far side of the sphere.
    Matrix4x4 lightProj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + backReach);
    lightViewProj_ = lightProj * lightView;
}

// Sorts list by state, cuts it into runs of equal state, then appends one batch per run to out and
// its instances to instances_. Items in a batch stay next to each other in the buffer, which a
// single instanced call requires. An empty list adds nothing.
void GlSceneDrawer::makeBatches(std::vector<const Item*>& list, std::vector<Batch>& out, bool nearFirst) {
    auto key = [](const Item& i) {
        // The mesh pointers are compared only to bring equal ones together; their relative order
        // means nothing and can differ between runs.
        return std::make_tuple(i.cutoff > 0.0f, i.mesh, i.texture, i.lit, i.doubleSided, i.receiveShadows, i.cutoff);
    };
    std::sort(list.begin(), list.end(), [&](const Item* a, const Item* b) {
        auto ka = key(*a), kb = key(*b);
        return ka != kb ? ka < kb : a->distance < b->distance;
    });
    // Runs of one key become batches (list positions first, buffer positions below).
    std::vector<Batch> made;
    std::vector<float> nearest;
    for (std::size_t n = 0; n < list.size(); ++n) {
        const Item& i = *list[n];
        if (made.empty() || key(i) != key(*list[n - 1])) {
            Batch b;
            b.mesh = i.mesh;
            b.texture = i.texture;
            b.lit = i.lit;
            b.doubleSided = i.doubleSided;
            b.receiveShadows = i.receiveShadows;
            b.cutoff = i.cutoff;
            b.first = static_cast<int>(n);
            made.push_back(b);
            // Within a run the items are sorted by distance, so the first one is the nearest. If
            // mesh A has items at 5 and 9 and mesh B at 2 and 20, B is drawn first, giving the
            // order 2, 20, 5, 9: front to back by batch, not across the whole list.
            nearest.push_back(i.distance);
        }
        ++made.back().count;
        made.back().triangles += i.triangles;
    }
    std::vector<std::size_t> order(made.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    if (nearFirst)
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return nearest[a] < nearest[b]; });
    for (std::size_t k : order) {
        Batch b = made[k];
        std::size_t from = static_cast<std::size_t>(b.first);
        // Until here first was a position in the sorted list; now it becomes the position in the
        // shared buffer, so it must be read before the instances are appended.
        b.first = static_cast<int>(instances_.size());
        for (int n = 0; n < b.count; ++n) instances_.push_back(list[from + static_cast<std::size_t>(n)]->instance);
        out.push_back(b);
    }
}

// Needs shadowsOn_ and lightViewProj_ settled for this camera. An opaque item that is in view and
// also casts is stored twice in instances_, once for each pass, because the two passes group and
// order their items separately.
void GlSceneDrawer::buildBatches() {
    // Instances in drawing order: opaque batches, shadow casters, then see-through items.
    // Opaque batches go nearest first and their instances front to back, so hidden
    // pixels fail the depth test before any shading.
    instances_.clear();
    opaque_.clear();
    casters_.clear();
    transparent_.clear();
    std::vector<const Item*> opaque, casters, transparent;
    Vector4 lightPlanes[6];
    if (shadowsOn_) frustumPlanes(lightViewProj_, lightPlanes);
    for (const Item& i : items_) {
        if (i.visible) (i.transparent ? transparent : opaque).push_back(&i);
        // Casters are tested against the light's volume and not the camera's, so an object behind
        // the camera can still throw its shadow into view.
        if (shadowsOn_ && i.castShadows && insideFrustum(lightPlanes, i.bounds)) casters.push_back(&i);
    }
    makeBatches(opaque, opaque_, true);
    makeBatches(casters, casters_, false);
    // See-through meshes one by one, farthest first.
    std::sort(transparent.begin(), transparent.end(),
              [](const Item* a, const Item* b) { return a->distance > b->distance; });
    // Grouping by state would break the far-to-near order that blending depends on, so each of
    // these gets a batch with a count of 1 even when neighbours share a mesh.
    for (const Item* i : transparent) {
        Batch b;
        b.mesh = i->mesh;
        b.texture = i->texture;
        b.lit = i->lit;
        b.doubleSided = i->doubleSided;
        b.receiveShadows = i->receiveShadows;
        b.cutoff = i->cutoff;
        b.first = static_cast<int>(instances_.size());
        b.count = 1;
        b.triangles = i->triangles;
        transparent_.push_back(b);
        instances_.push_back(i->instance);
    }
    stats_.shadowCasters = static_cast<int>(casters.size());
}

// Clears only this camera's rectangle. The viewport does not limit glClear but the scissor does,
// and the clear also obeys the write masks, so both are set first; a depth mask left off would
// make the depth clear do nothing. The scissor stays on until the end of Draw.
void GlSceneDrawer::clearViewport(const Camera& camera, int vx, int vy, int vw, int vh) {
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:  // the sky fills what nothing covers, after the meshes
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            Color c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Nothing:
            break;
    }
}

// Draws the camera into the rectangle vx, vy, vw, vh of the framebuffer bound at the call. camera
// and env are kept by pointer for the helpers and need to live only until this returns. It does
// not put back the caller's GL state: blending, culling and the scissor test end up off, with no
// program or vertex array bound.
void GlSceneDrawer::Draw(const Camera& camera, const RenderEnvironment& env, int vx, int vy, int vw, int vh) {
    stats_ = {};
    GLint target = 0;
    // The shadow pass binds its own framebuffer, so the caller's target is remembered here and
    // bound again afterwards.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);

    // A new stamp marks the camera uniforms in the scene variants as stale; drawBatches refreshes
    // a variant the first time this camera uses it.
    ++cameraStamp_;
    camera_ = &camera;
    env_ = &env;
    viewProj_ = camera.projectionMatrix() * camera.worldToCameraMatrix();
    fogOn_ = env.fog && env.fogDensity > 0.0f;
    Vector4 planes[6];
    frustumPlanes(viewProj_, planes);
    Vector3 cameraPos = camera.transform().position();
    skyViewport_ = {vw, vh};
    // Pixels covered by one unit at one unit's distance, across the viewport's height.
    pixelsPerUnitAtOne_ = camera.orthographic ? 0.0f : 0.5f * static_cast<float>(vh) * camera.projectionMatrix()(1, 1);
    gather(camera, planes, cameraPos);
    pickLights(cameraPos);
    shadowsOn_ = env.shadows && sun_ && sun_->shadows != LightShadows::None;
    if (shadowsOn_) fitShadowView(camera, env);
    buildBatches();
    uploadInstances();

    if (shadowsOn_) {
        drawShadowMap(env);
        // Runs even if drawShadowMap gave up. That call may have cleared shadowsOn_, which is why
        // the flag is tested again below.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    clearViewport(camera, vx, vy, vw, vh);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Front faces wind clockwise on screen (see Mesh.h).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowMap_.depthTexture() : 0);
    if (shadowsOn_) {
        // Soft shadows blend four comparisons at each edge; hard ones take one, cheaper.
        GLint filter = sun_->shadows == LightShadows::Soft ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    // drawBatches and flushSprites bind their textures without choosing a unit, so unit 0 has to
    // be active from here on.
    glActiveTexture(GL_TEXTURE0);
    drawBatches(opaque_, false);

    // Coming after the opaque meshes, the sky is shaded only where they left gaps; coming before
    // the see-through ones, it is there for them to blend over.
    if (camera.clearFlags == CameraClearFlags::Skybox) drawSky(camera, env);

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        // Alpha uses its own factors so that the target's coverage does not drop. Alpha 0.5 over a
        // target of 1 gives 0.5 + 1 * 0.5 = 1, while the colour factors would give 0.25 + 0.5 =
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through meshes still test against opaque depth but write none, so they cannot hide
        // the lines and particles drawn after them.
        glDepthMask(GL_FALSE);
        drawBatches(transparent_, false);
        glDepthMask(GL_TRUE);
    }
    drawTransparent(camera, env);

    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Returns the scene program for these features, building it on first use, or null if its build
// failed. The failure is remembered, so a broken variant is not compiled again on later draws. A
// fresh build leaves that program in use, so a caller must not assume its earlier one is still
// bound.
GlProgram* GlSceneDrawer::variant(unsigned features) {
    features &= kVariantCount - 1;
    if (!variants_[features] && !variantFailed_[features]) {
        std::string error;
        variants_[features] =
            GlProgram::Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, &error, defines(features));
        if (!variants_[features]) {
            variantFailed_[features] = true;  // logged once; its surfaces are skipped
            Debug::LogError("renderer: " + error);
            return nullptr;
        }
        variants_[features]->Use();
        variants_[features]->Set("uTexture", 0);
        variants_[features]->Set("uShadowMap", 1);
    }
    return variants_[features].get();
}

// Loads what stays the same for the whole camera view. p must already be in use, because the
// glUniform calls act on the current program. Per-batch values such as uTwoSided are left to
// drawBatches.
void GlSceneDrawer::setSceneUniforms(GlProgram& p) {
    const Camera& camera = *camera_;
    const RenderEnvironment& env = *env_;
    p.Set("uViewProj", viewProj_);
    p.Set("uLightViewProj", lightViewProj_);
    p.Set("uCameraPos", camera.transform().position());
    p.Set("uSunDir", sunDir_);
    p.Set("uSunColor", Vector3{sunColor_.r, sunColor_.g, sunColor_.b});
    p.Set("uAmbient", Vector3{env.ambientLight.r, env.ambientLight.g, env.ambientLight.b});
    p.Set("uFogColor", Vector3{env.fogColor.r, env.fogColor.g, env.fogColor.b});
    p.Set("uFogDensity", std::max(0.0f, env.fogDensity));
    // Point and spot lights.
    std::array<float, kMaxPointLights * 4> pos{}, col{};
    std::array<float, kMaxPointLights * 3> dir{};
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Light& l = *points_[i];
        Vector3 lp = l.transform().position(), d = l.transform().forward();
        Color c = l.color * l.intensity;
        pos[i * 4] = lp.x, pos[i * 4 + 1] = lp.y, pos[i * 4 + 2] = lp.z, pos[i * 4 + 3] = l.range;
        col[i * 4] = c.r, col[i * 4 + 1] = c.g, col[i * 4 + 2] = c.b;
        // The fourth component holds the cosine of half the cone angle, 0.866 for a 60 degree
        // spot. No cosine goes below -1, so -2 marks a light without a cone.
        col[i * 4 + 3] = l.type == LightType::Spot ? std::cos(l.spotAngle * 0.5f * Mathf::Deg2Rad) : -2.0f;
        dir[i * 3] = d.x, dir[i * 3 + 1] = d.y, dir[i * 3 + 2] = d.z;
    }
    p.Set("uPointCount", static_cast<int>(points_.size()));
    glUniform4fv(p.Uniform("uPointPos"), kMaxPointLights, pos.data());
    glUniform4fv(p.Uniform("uPointColor"), kMaxPointLights, col.data());
    glUniform3fv(p.Uniform("uPointDir"), kMaxPointLights, dir.data());
}

// One upload serves the shadow, opaque and see-through passes, so it has to follow buildBatches
// and precede the first drawBatches.
void GlSceneDrawer::uploadInstances() {
    UploadStream(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, instances_.data(),
                 instances_.size() * sizeof(GlInstance));
}

// Draws batches in the order given, changing GL state only where a batch differs from the one
// before. For the shadow pass the caller sets program and cull state itself, and surface state is
// ignored. Otherwise the program is chosen per batch and blending and depth state are the
// caller's.
void GlSceneDrawer::drawBatches(const std::vector<Batch>& batches, bool shadowPass) {
    GLuint boundTexture = 0;
    // Impossible starting values force the first batch to set its state. That is needed because
    // other passes, such as the sky, change culling between two calls.
    int cull = -1;
    float twoSided = -1.0f, cutoff = -1.0f;
    GlProgram* program = nullptr;
    for (const Batch& b : batches) {
        if (!shadowPass) {
            // Only features the batch can use are requested: an unlit surface never asks for
            // shadows, and the white texture asks for no texturing. This keeps the number of
            // variants built small.
            unsigned features = (b.lit ? kLit : 0u) | (b.texture != white_ ? kTextured : 0u) |
                                (b.lit && b.receiveShadows && shadowsOn_ ? kShadows : 0u) | (fogOn_ ? kFog : 0u) |
                                (b.cutoff > 0.0f ? kCutout : 0u);
            GlProgram* want = variant(features);
            if (!want) continue;
            if (want != program) {
                want->Use();
                unsigned index = features & (kVariantCount - 1);
                if (variantStamp_[index] != cameraStamp_) {
                    setSceneUniforms(*want);
                    variantStamp_[index] = cameraStamp_;
                }
                program = want;
                // These two uniforms belong to a program, so the remembered values say nothing
                // about the one just switched to and are forgotten.
                twoSided = cutoff = -1.0f;
            }
            if (b.texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, b.texture);
                boundTexture = b.texture;
            }
            if (int want = b.doubleSided ? 0 : 1; want != cull) {
                (want ? glEnable : glDisable)(GL_CULL_FACE);
                cull = want;
            }
            if (float want = b.doubleSided ? 1.0f : 0.0f; want != twoSided) {
                program->Set("uTwoSided", want);
                twoSided = want;
            }
            if (b.cutoff != cutoff) {
                program->Set("uAlphaCutoff", b.cutoff);
                cutoff = b.cutoff;
            }
        }
        glBindVertexArray(b.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The attribute pointers are moved to the batch's first instance, since the draw call
        // itself always starts at instance 0. The six groups of four floats cover the 24 that
        // gather writes: 16 for the model matrix, 4 for colour and 4 for the uv transform. The
        // pointers take their buffer from the GL_ARRAY_BUFFER binding above.
        std::size_t base = static_cast<std::size_t>(b.first) * sizeof(GlInstance);
        for (GLuint i = 0; i < 6; ++i)
            glVertexAttribPointer(kAttrInstanceModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                                  reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.count);
        ++stats_.drawCalls;
        if (!shadowPass) {
            stats_.instances += b.count;
            stats_.triangles += b.triangles;
        }
    }
}

// Renders casters_ into the shadow map and leaves its framebuffer, viewport and cull state set;
// Draw restores the target and clearViewport the rectangle.
void GlSceneDrawer::drawShadowMap(const RenderEnvironment& env) {
    std::string error;
    if (!shadowMap_.Resize(shadowMapSize(env), &error)) {
        // Without a map the frame goes on unshadowed: with the flag off, Draw binds no depth
        // texture and drawBatches asks for no shadow feature.
        shadowsOn_ = false;
        return;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap_.framebuffer());
    glViewport(0, 0, shadowMap_.size(), shadowMap_.size());
    // A scissor rectangle still active would limit both the clear and the casters to part of the
    // map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Both faces: thin and open meshes (planes, terrain seen from below) still cast.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 2.0f);
    shadow_->Use();
    shadow_->Set("uLightViewProj", lightViewProj_);
    drawBatches(casters_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fills the uncovered pixels from a vertex array without attributes, so the grid's shape comes
// entirely from the vertex shader. Depth writes and comparison are restored at the end for the
// passes that follow; culling stays off, and drawBatches sets that for itself.
void GlSceneDrawer::drawSky(const Camera& camera, const RenderEnvironment& env) {
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // Pixels nothing covered hold the cleared depth of 1.0. A sky fragment at exactly that depth
    // passes GL_LEQUAL but would fail GL_LESS.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky_->Use();
    sky_->Set("uInverseViewProj", viewProj.inverse());
    auto rgb = [](Color c) { return Vector3{c.r, c.g, c.b}; };
    sky_->Set("uZenith", rgb(env.skyZenith));
    sky_->Set("uHorizon", rgb(env.skyHorizon));
    sky_->Set("uGround", rgb(env.skyGround));
    sky_->Set("uSunDir", sunDir_);
    sky_->Set("uSunColor", rgb(sunColor_));
    // Cells of about 20 pixels: the sun's disc keeps its round shape.
    int cols = std::clamp(skyViewport_.x / 20, 8, 128), rows = std::clamp(skyViewport_.y / 20, 6, 96);
    glUniform2i(sky_->Uniform("uGrid"), cols, rows);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, cols * rows * 6);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Appends a camera-facing strip to sprites_ and spriteIndices_ without drawing it; flushSprites
// does that. n points make 2n vertices and 6(n - 1) indices, and fewer than two points add
// nothing.
void GlSceneDrawer::appendLine(const LineRenderer& line, Vector3 cameraPos) {
    std::vector<Vector3> pts = line.WorldPositions();
    if (line.loop && pts.size() >= 3) pts.push_back(pts.front());
    std::size_t n = pts.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(pts[i - 1], pts[i]);
    // Fractions along the line are by length, not by point: points at 0, 1 and 4 units get t = 0,
    // 0.25 and 1. If all points coincide, the total of 1 avoids dividing zero by zero.
    float total = along.back() > 0.0f ? along.back() : 1.0f;
    std::shared_ptr<Material> material = line.sharedMaterial();
    Color tint = material ? material->color() : Color::white();
    GLuint base = static_cast<GLuint>(sprites_.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction from the previous to the next point, which smooths the
        // bends; the two ends use their single segment.
        Vector3 tangent = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        Vector3 toCamera = cameraPos - pts[i];
        // The strip faces the camera: widen it across both the line and the view.
        Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
        // The cross product vanishes when the line runs straight towards the camera or the points
        // coincide. World up is tried next, and a vertical line, which fails that too, falls back
        // to the right axis.
        if (side == Vector3::zero()) side = Vector3::Cross(tangent, Vector3::up()).normalized();
        if (side == Vector3::zero()) side = Vector3::right();
        float t = along[i] / total;
        Vector3 half = side * (line.WidthAt(t) * 0.5f);
        Color c = Color::Lerp(line.startColor, line.endColor, t) * tint;
        for (int s = 0; s < 2; ++s) {
            Vector3 p = s ? pts[i] + half : pts[i] - half;
            SpriteVertex v{{p.x, p.y, p.z}, {GlColorByte(c.r), GlColorByte(c.g), GlColorByte(c.b), GlColorByte(c.a)}, {t, float(s)}};
            sprites_.push_back(v);
        }
        if (i + 1 < n) {
            GLuint a = base + static_cast<GLuint>(i * 2);
            // Two triangles join this point's pair of vertices to the next. For i = 1 and base 0,
            // a is 2, giving (2, 3, 4) and (3, 5, 4); the last point has no next pair, hence the
            // test.
            spriteIndices_.insert(spriteIndices_.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    ++stats_.lines;
}

// Appends one quad per living particle, built on the camera's right and up axes so it lies
// parallel to the image plane. Particles from several systems can pile up before one flushSprites,
// because the indices are counted from the current end of sprites_.
void GlSceneDrawer::appendParticles(const ParticleSystem& ps, const Camera& camera) {
    Quaternion rot = camera.transform().rotation();
    Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
    for (const Particle& p : ps.particles()) {
        // Written as negated comparisons so that a NaN size or alpha is skipped as well as zero or
        // negative ones.
        if (!(p.size > 0.0f) || !(p.color.a > 0.0f)) continue;
        Vector3 centre = ps.WorldPosition(p);
        if (!centre.isFinite()) continue;
        float a = p.rotation * Mathf::Deg2Rad, h = p.size * 0.5f;
        // Turns the quad within the image plane by the particle's rotation: at 90 degrees r points
        // along up and u along minus right. Both are scaled to half the size, so centre plus or
        // minus them gives the corners.
        Vector3 r = (right * std::cos(a) + up * std::sin(a)) * h;
        Vector3 u = (up * std::cos(a) - right * std::sin(a)) * h;
        Color c = p.color;
        std::uint8_t col[4] = {GlColorByte(c.r), GlColorByte(c.g), GlColorByte(c.b), GlColorByte(c.a)};
        GLuint base = static_cast<GLuint>(sprites_.size());
        const Vector3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            SpriteVertex v{{corners[k].x, corners[k].y, corners[k].z}, {col[0], col[1], col[2], col[3]},
                           {uvs[k][0], uvs[k][1]}};
            sprites_.push_back(v);
        }
        spriteIndices_.insert(spriteIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++stats_.particles;
    }
}

// Uploads and draws the gathered sprite geometry in one call, then empties both lists for the next
// user. sprite_ must be in use with its camera uniforms set, as drawTransparent arranges.
void GlSceneDrawer::flushSprites(GLuint texture, bool round, GLenum blendDst) {
    if (spriteIndices_.empty()) {
        sprites_.clear();
        return;
    }
    // The vertex array goes first: an index buffer bound during the upload is recorded in
    // whichever one is current, and could otherwise replace a mesh's index buffer.
    glBindVertexArray(spriteVao_);
    UploadStream(GL_ARRAY_BUFFER, spriteBuffer_, spriteCapacity_, sprites_.data(), sprites_.size() * sizeof(SpriteVertex));
    UploadStream(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer_, spriteIndexCapacity_, spriteIndices_.data(),
                 spriteIndices_.size() * sizeof(GLuint));
    sprite_->Set("uRound", round ? 1 : 0);
    glBlendFuncSeparate(GL_SRC_ALPHA, blendDst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(spriteIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    sprites_.clear();
    spriteIndices_.clear();
}

// Sets its own blend, depth and cull state, because Draw sets up blending only when there are
// see-through meshes. Lines come before particles and are flushed singly, since each may have its
// own texture; the particles share the white texture and go out in one draw.
void GlSceneDrawer::drawTransparent(const Camera& camera, const RenderEnvironment& env) {
    if (lines_.empty() && particles_.empty()) return;
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Vector3 cameraPos = camera.transform().position();
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sprite_->Use();
    sprite_->Set("uViewProj", viewProj);
    sprite_->Set("uCameraPos", cameraPos);
    Color f = env.fogColor;
    // A density of zero switches fog off in the shader's input, so the sprite program needs no
    // separate fog variant.
    sprite_->Set("uFog", Vector4{f.r, f.g, f.b, env.fog ? std::max(0.0f, env.fogDensity) : 0.0f});
    for (const LineRenderer* line : lines_) {
        GLuint texture = white_;
        if (auto m = line->sharedMaterial())
            if (auto t = m->mainTexture())
                if (GLuint name = textures_.Get(*t)) texture = name;
        appendLine(*line, cameraPos);
        flushSprites(texture, false, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Particles: farthest systems first; within a system they keep their emission order.
    std::sort(particles_.begin(), particles_.end(), [&](const ParticleSystem* a, const ParticleSystem* b) {
        return Vector3::Distance(a->transform().position(), cameraPos) >
               Vector3::Distance(b->transform().position(), cameraPos);
    });
    for (const ParticleSystem* ps : particles_) appendParticles(*ps, camera);
    flushSprites(white_, true, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace quarry
