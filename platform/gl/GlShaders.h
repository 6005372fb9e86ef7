#pragma once
// GLSL sources of the renderer's programs (GLSL 3.30 core; the #version line is added
// when they are built).
namespace quarry::shaders {

/// Instanced meshes: per-vertex normals and colours, a texture, the sun with a shadow
/// map, up to four point or spot lights, ambient light and distance fog. Built in
/// variants (LIT, TEXTURED, SHADOWS, FOG, ALPHA_CUTOUT) so each surface pays only for
/// what it uses. Light and fog are worked out per vertex and handed over as
///     colour = texture * (vShade + vSunShade * shadow) + vFogAdd,
/// so a pixel does a texture read, a shadow test and a multiply-add at most: on a software
/// rasteriser every value passed from vertex to pixel costs set-up time per triangle, and
/// every pixel operation costs fill time.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUV;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;      // towards the sun
uniform vec3 uSunColor;    // colour times intensity; black without a sun
uniform vec3 uAmbient;
uniform float uTwoSided;   // 1: light both faces alike
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uPointCount;
uniform vec4 uPointPos[4];    // xyz position, w range
uniform vec4 uPointColor[4];  // rgb colour times intensity, w cos of half the spot angle (-2: point light)
uniform vec3 uPointDir[4];    // spot direction
out vec4 vShade;              // rgb: colour times the light other than the sun's shadowed part; a: alpha
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef SHADOWS
out vec3 vSunShade;           // colour times the sun, where it is not in shadow
out vec3 vShadow;
#endif
#if defined(FOG) && (defined(TEXTURED) || defined(SHADOWS))
out vec3 vFogAdd;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 color = aColor * iColor;
    vec3 shade = color.rgb;
#ifdef LIT
    // For rotation times scale the inverse transpose is the matrix itself with each axis
    // divided by its squared length: exact for non-uniform scale, and cheap.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-12))));
    float d = dot(n, uSunDir);
    float sun = uTwoSided > 0.5 ? abs(d) : max(d, 0.0);
    vec3 light = uAmbient;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 to = uPointPos[i].xyz - world.xyz;
        float dist = length(to);
        vec3 l = to / max(dist, 1e-4);
        float reach = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        float cone = 1.0;
        if (uPointColor[i].w > -1.5) cone = smoothstep(uPointColor[i].w, uPointColor[i].w + 0.05, dot(-l, uPointDir[i]));
        float facing = uTwoSided > 0.5 ? abs(dot(n, l)) : max(dot(n, l), 0.0);
        light += uPointColor[i].rgb * facing * reach * reach * cone;
    }
#ifdef SHADOWS
    shade = color.rgb * light;
    vSunShade = color.rgb * uSunColor * sun;
    vec4 s = uLightViewProj * world;
    vShadow = s.xyz / s.w * 0.5 + 0.5;
    vShadow.z -= 0.0015 + 0.004 * (1.0 - sun);  // steeper to the sun, more bias
#else
    shade = color.rgb * (light + uSunColor * sun);
#endif
#endif
#ifdef FOG
    float f = length(world.xyz - uCameraPos) * uFogDensity;
    float keep = exp(-f * f);
    shade *= keep;
#ifdef SHADOWS
    vSunShade *= keep;
#endif
#if defined(TEXTURED) || defined(SHADOWS)
    vFogAdd = uFogColor * (1.0 - keep);
#else
    shade += uFogColor * (1.0 - keep);
#endif
#endif
    vShade = vec4(shade, color.a);
#ifdef TEXTURED
    vUV = aUV * iUV.zw + iUV.xy;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSceneFragment = R"(
in vec4 vShade;
#ifdef TEXTURED
in vec2 vUV;
#endif
#ifdef SHADOWS
in vec3 vSunShade;
in vec3 vShadow;
#endif
#if defined(FOG) && (defined(TEXTURED) || defined(SHADOWS))
in vec3 vFogAdd;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = texture(uTexture, vUV);
#else
    vec4 albedo = vec4(1.0);
#endif
    float alpha = vShade.a * albedo.a;
#ifdef ALPHA_CUTOUT
    // Only cut-out surfaces discard: a discard anywhere in a shader stops early depth
    // rejection for every pixel it draws.
    if (alpha < uAlphaCutoff) discard;
#endif
    vec3 light = vShade.rgb;
#ifdef SHADOWS
    if (all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
        light += vSunShade * texture(uShadowMap, vShadow);
    else
        light += vSunShade;
#endif
    vec3 color = albedo.rgb * light;
#if defined(FOG) && (defined(TEXTURED) || defined(SHADOWS))
    color += vFogAdd;
#endif
    fragColor = vec4(color, alpha);
}
)";

/// Depth only, for the sun's shadow map.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

/// The sky behind everything: a gradient from the horizon to the zenith, the ground
/// colour below, and the sun's disc.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y)) : mix(uHorizon, uGround, sqrt(min(-d.y * 8.0, 1.0)));
    // The sun's glow and disc by repeated squaring: far cheaper than pow per pixel.
    float s = max(dot(d, uSunDir), 0.0);
    float s4 = s * s; s4 *= s4;
    float s8 = s4 * s4, s16 = s8 * s8, s64 = s16 * s16; s64 *= s64;  // s^64
    float s512 = s64 * s64; s512 *= s512; s512 *= s512;
    c += uSunColor * (s512 * 2.0 + s8 * s4 * 0.15);
    fragColor = vec4(c, 1.0);
}
)";

/// Lines and particles: world-space vertices with a colour and a texture (a round soft
/// spot when uRound is set), unlit, with fog.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUV;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUV;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    vUV = aUV;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
uniform int uRound;
uniform vec3 uCameraPos;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUV);
    if (uRound != 0) {
        float r = length(vUV * 2.0 - 1.0);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
    }
    if (c.a <= 0.002) discard;
    if (uFog.a > 0.0) {
        float d = length(vWorld - uCameraPos) * uFog.a;
        c.rgb = mix(uFog.rgb, c.rgb, exp(-d * d));
    }
    fragColor = c;
}
)";

/// A full-screen triangle reading a source image: the base of every image pass.
inline constexpr const char* kImageVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// Copy, tinted by a colour, with an optional overlay texture faded in over it.
inline constexpr const char* kCopyFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform sampler2D uOverlay;
uniform vec4 uTint;
uniform float uOverlayAmount;
uniform vec4 uOverlayUV;
out vec4 fragColor;
void main() {
    vec4 c = texture(uSource, vUV) * uTint;
    if (uOverlayAmount > 0.0) {
        vec4 o = texture(uOverlay, vUV * uOverlayUV.zw + uOverlayUV.xy);
        c.rgb = mix(c.rgb, o.rgb, clamp(o.a * uOverlayAmount, 0.0, 1.0));
    }
    fragColor = vec4(c.rgb, 1.0);
}
)";

/// Colour curves: each channel through its own curve (a 256-entry table), then saturation
/// about the luminance.
inline constexpr const char* kCurvesFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform sampler2D uCurves;
uniform float uSaturation;
out vec4 fragColor;
float curve(float v, int channel) {
    float x = clamp(v, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0;
    return texture(uCurves, vec2(x, 0.5))[channel];
}
void main() {
    vec4 s = texture(uSource, vUV);
    vec3 c = vec3(curve(s.r, 0), curve(s.g, 1), curve(s.b, 2));
    float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
    fragColor = vec4(clamp(vec3(lum) + (c - vec3(lum)) * uSaturation, 0.0, 1.0), 1.0);
}
)";

/// The fish-eye lens: each pixel reads from a point pulled towards the centre, more the
/// nearer the middle of an edge.
inline constexpr const char* kFisheyeFragment = R"(
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStrength;  // x, y
out vec4 fragColor;
void main() {
    vec2 c = vUV * 2.0 - 1.0;
    vec2 pull = vec2((1.0 - c.y * c.y) * uStrength.y * c.x, (1.0 - c.x * c.x) * uStrength.x * c.y);
    fragColor = vec4(texture(uSource, vUV - pull).rgb, 1.0);
}
)";

/// The 2D overlays (ImGui draw lists): pixel positions, a texture and vertex colours.
inline constexpr const char* kGuiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* kGuiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUV);
}
)";

}  // namespace quarry::shaders
