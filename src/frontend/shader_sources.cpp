#include "frontend/shader_sources.h"

#include <string>

namespace mh::frontend::shaders {
namespace {

// What every lit surface shares: the sun, the sky's light from above and the ground's from
// below, up to eight spot and point lights, and fog towards the horizon's colour.
#define MH_LIGHTING                                                                           \
  "uniform vec3 uSunDir;\n" /* the way sunlight travels, unit */                              \
  "uniform vec3 uSunColor;\n"                                                                 \
  "uniform vec3 uSkyLight;\n"                                                                 \
  "uniform vec3 uGroundLight;\n"                                                              \
  "uniform vec3 uCameraPos;\n"                                                                \
  "uniform vec3 uFogColor;\n"                                                                 \
  "uniform float uFogDistance;\n" /* m at which the fog is nearly whole */                    \
  "uniform int uLightCount;\n"                                                                \
  "uniform vec4 uLightPos[8];\n" /* xyz position, w range */                                  \
  "uniform vec4 uLightDir[8];\n" /* xyz direction, w cosine of the half cone (-2: point) */   \
  "uniform vec3 uLightColor[8];\n"                                                            \
  "vec3 shade(vec3 albedo, vec3 n, vec3 world, float shine) {\n"                              \
  "  vec3 toEye = normalize(uCameraPos - world);\n"                                           \
  "  float sun = max(dot(n, -uSunDir), 0.0);\n"                                               \
  "  vec3 ambient = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);\n"                         \
  "  vec3 light = ambient + uSunColor * sun;\n"                                               \
  "  vec3 h = normalize(toEye - uSunDir);\n"                                                  \
  "  vec3 spec = uSunColor * shine * pow(max(dot(n, h), 0.0), 48.0) * step(0.0, sun);\n"      \
  "  for (int k = 0; k < 8; ++k) {\n"                                                         \
  "    if (k >= uLightCount) break;\n"                                                        \
  "    vec3 d = uLightPos[k].xyz - world;\n"                                                  \
  "    float dist = length(d);\n"                                                             \
  "    vec3 l = d / max(dist, 0.001);\n"                                                      \
  "    float fade = clamp(1.0 - dist / uLightPos[k].w, 0.0, 1.0);\n"                          \
  "    float cone = uLightDir[k].w < -1.5 ? 1.0 :\n"                                          \
  "        smoothstep(uLightDir[k].w, mix(uLightDir[k].w, 1.0, 0.35), dot(-l, "               \
  "uLightDir[k].xyz));\n"                                                                     \
  "    light += uLightColor[k] * fade * fade * cone * (0.25 + 0.75 * max(dot(n, l), 0.0));\n" \
  "  }\n"                                                                                     \
  "  return albedo * light + spec;\n"                                                         \
  "}\n"                                                                                       \
  "vec3 fog(vec3 colour, vec3 world) {\n"                                                     \
  "  float d = length(world - uCameraPos) / uFogDistance;\n"                                  \
  "  return mix(colour, uFogColor, 1.0 - exp(-3.0 * d * d));\n"                               \
  "}\n"

}  // namespace

const char* objectVertex() noexcept {
  return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iExtra;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vColor;
out vec4 vExtra;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  // The squared scale along each object axis: the lengths of the matrix's columns.
  vec3 s2 = max(iRow0.xyz * iRow0.xyz + iRow1.xyz * iRow1.xyz + iRow2.xyz * iRow2.xyz, vec3(1e-10));
  vec3 n = aNormal / s2;
  vNormal = vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n));
  vLocal = aPos * sqrt(s2);
  vLocalNormal = aNormal;
  vColor = iColor;
  vExtra = iExtra;
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";
}

const char* objectFragment() noexcept {
  static const std::string source = std::string(R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vColor;
in vec4 vExtra;
uniform sampler2D uTexture;
uniform float uTileSize;
out vec4 outColor;
)") + MH_LIGHTING + R"(
void main() {
  // The texture lies on the face, in metres of the object's own axes, so it keeps its size
  // on any scale and moves with the object.
  vec3 a = abs(vLocalNormal);
  vec2 uv = a.y >= a.x && a.y >= a.z ? vLocal.xz : (a.x >= a.z ? vLocal.zy : vLocal.xy);
  vec3 albedo = vColor.rgb * 2.0 * texture(uTexture, uv / uTileSize + vExtra.xy).rgb;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 lit = vExtra.z > 0.5 ? albedo : shade(albedo, n, vWorld, vExtra.w);
  outColor = vec4(fog(lit, vWorld), vColor.a);
}
)";
  return source.c_str();
}

const char* terrainVertex() noexcept {
  return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uSize;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vMask;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(uModel) * aNormal;
  vMask = aPos.xz / uSize + 0.5;
  gl_Position = uViewProj * w;
}
)";
}

const char* terrainFragment() noexcept {
  static const std::string source = std::string(R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vMask;
uniform vec4 uColor;
uniform sampler2D uMaskTexture;
uniform sampler2D uGrass;
uniform sampler2D uNoise;
out vec4 outColor;
)") + MH_LIGHTING + R"(
void main() {
  vec3 n = normalize(vNormal);
  vec2 xz = vWorld.xz;
  // Three reads a pixel (what llvmpipe pays for): broad patches, fine detail, the mask.
  float patches = texture(uNoise, xz / 90.0).r;
  float detail = texture(uGrass, xz / 3.0).r;
  vec4 mask = texture(uMaskTexture, vMask);
  vec3 grass = uColor.rgb * (0.55 + 0.9 * detail) * (0.75 + 0.55 * patches);
  grass = mix(grass, grass * vec3(1.15, 1.05, 0.7), smoothstep(0.55, 0.75, patches));
  vec3 dirt = vec3(0.50, 0.40, 0.28) * (0.7 + 0.6 * detail);
  vec3 gravel = vec3(0.52, 0.49, 0.44) * (0.6 + 0.8 * detail);
  // Ragged edges: the detail moves where grass gives way to dirt.
  float ragged = (detail - 0.5) * 0.8;
  float road = smoothstep(0.25, 0.75, mask.r + ragged * mask.r * (1.0 - mask.r) * 4.0);
  float pad = smoothstep(0.3, 0.9, mask.g + ragged * 0.5) * 0.7;
  vec3 albedo = mix(grass, gravel, pad);
  albedo = mix(albedo, dirt, road);
  // Steep banks show bare earth.
  albedo = mix(albedo, vec3(0.42, 0.36, 0.3) * (0.6 + 0.8 * detail), smoothstep(0.8, 0.6, n.y));
  outColor = vec4(fog(shade(albedo, n, vWorld, 0.03), vWorld), 1.0);
}
)";
  return source.c_str();
}

const char* skyVertex() noexcept {
  return R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle that covers the screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* skyFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uCloudColor;
uniform float uCloudCover;
uniform float uRotation;
uniform sampler2D uClouds;
out vec4 outColor;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = dir.y;
  vec3 sky = mix(uHorizon, uZenith, pow(clamp(up, 0.0, 1.0), 0.55));
  float toSun = max(dot(dir, -uSunDir), 0.0);
  sky += uSunColor * (pow(toSun, 900.0) * 4.0 + pow(toSun, 12.0) * 0.18);
  if (up > 0.0) {
    // Clouds on a dome: the texture seen across a plane high above, turned by the sky.
    float c = cos(uRotation), s = sin(uRotation);
    vec2 uv = dir.xz / (up + 0.12);
    uv = vec2(c * uv.x - s * uv.y, s * uv.x + c * uv.y);
    float n = texture(uClouds, uv * 0.18).r * 0.65 + texture(uClouds, uv * 0.47 + 0.3).r * 0.35;
    float cover = smoothstep(1.0 - uCloudCover, 1.05 - uCloudCover * 0.6, n) * smoothstep(0.0, 0.25, up);
    vec3 cloud = uCloudColor * (0.85 + 0.3 * n) + uSunColor * 0.15 * pow(toSun, 4.0);
    sky = mix(sky, cloud, cover);
  } else {
    sky = mix(uHorizon, uGround, smoothstep(0.0, -0.15, up));
  }
  outColor = vec4(sky, 1.0);
}
)";
}

const char* shadowFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vColor;
in vec4 vExtra;
uniform float uSoftness;
out vec4 outColor;
void main() {
  // vLocal spans the quad in metres; vExtra.xy is its half size.
  vec2 q = vLocal.xy / max(vExtra.xy, vec2(0.01));
  float r = length(q);
  float a = vColor.a * (1.0 - smoothstep(1.0 - uSoftness, 1.0, r));
  outColor = vec4(0.0, 0.0, 0.0, a);
}
)";
}

const char* particleVertex() noexcept {
  return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraUp;
out vec4 vColor;
out vec2 vQuad;
out vec3 vWorld;
void main() {
  // iRow0: centre (xyz) and size; iRow1: the streak it is drawn along (m), or none.
  vec3 centre = iRow0.xyz;
  vec3 toEye = normalize(uCameraPos - centre);
  vec3 streak = iRow1.xyz;
  vec3 along = length(streak) > 1e-4 ? streak : uCameraUp * iRow0.w;
  vec3 side = normalize(cross(along, toEye)) * iRow0.w;
  vec3 world = centre + side * aPos.x + along * aPos.y;
  vColor = iColor;
  vQuad = aPos.xy * 2.0;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

const char* particleFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec4 vColor;
in vec2 vQuad;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDistance;
out vec4 outColor;
void main() {
  float r = length(vQuad);
  float a = vColor.a * (1.0 - smoothstep(0.5, 1.0, r));
  if (a < 0.01) discard;
  float d = length(vWorld - uCameraPos) / uFogDistance;
  outColor = vec4(mix(vColor.rgb, uFogColor, 1.0 - exp(-3.0 * d * d)), a);
}
)";
}

}  // namespace mh::frontend::shaders
