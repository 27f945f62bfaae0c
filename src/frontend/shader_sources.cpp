#include "frontend/shader_sources.h"

#include <string>

namespace mh::frontend::shaders {
namespace {

// What every lit surface shares, worked out at its vertices (a software rasteriser pays for
// every pixel, so the pixels only blend what the corners found): the sun, the sky's light
// from above and the ground's from below, up to eight spot and point lights, and fog towards
// the horizon's colour.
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
  "vec3 diffuseLight(vec3 n, vec3 world) {\n"                                                 \
  "  vec3 light = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);\n"                           \
  "  light += uSunColor * max(dot(n, -uSunDir), 0.0);\n"                                      \
  "  for (int k = 0; k < 8; ++k) {\n"                                                         \
  "    if (k >= uLightCount) break;\n"                                                        \
  "    vec3 d = uLightPos[k].xyz - world;\n"                                                  \
  "    float dist = length(d);\n"                                                             \
  "    vec3 l = d / max(dist, 0.001);\n"                                                      \
  "    float fade = clamp(1.0 - dist / uLightPos[k].w, 0.0, 1.0);\n"                          \
  "    float cone = uLightDir[k].w < -1.5 ? 1.0 :\n"                                          \
  "        smoothstep(uLightDir[k].w, mix(uLightDir[k].w, 1.0, 0.35),\n"                      \
  "                   dot(-l, uLightDir[k].xyz));\n"                                          \
  "    light += uLightColor[k] * fade * fade * cone * (0.25 + 0.75 * max(dot(n, l), 0.0));\n" \
  "  }\n"                                                                                     \
  "  return light;\n"                                                                         \
  "}\n"                                                                                       \
  "vec3 sunGlint(vec3 n, vec3 world, float shine) {\n"                                        \
  "  vec3 h = normalize(normalize(uCameraPos - world) - uSunDir);\n"                          \
  "  float s = max(dot(n, h), 0.0);\n"                                                        \
  "  float s4 = s * s * s * s;\n"                                                             \
  "  return uSunColor * shine * s4 * s4 * s4 * step(0.0, dot(n, -uSunDir));\n"                \
  "}\n"                                                                                       \
  "float fogAmount(vec3 world) {\n"                                                           \
  "  vec3 d = (world - uCameraPos) / uFogDistance;\n"                                         \
  "  return 1.0 - exp(-3.0 * dot(d, d));\n"                                                   \
  "}\n"

}  // namespace

const char* objectVertex() noexcept {
  static const std::string source = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec4 iExtra;
uniform mat4 uViewProj;
uniform float uTileSize;
out vec2 vUv;     // texture coordinates
out vec3 vMul;    // what the texture is multiplied by: the lit colour, less the fog
out vec4 vAdd;    // rgb: added after, the sun's glint and the fog; a: opacity
out vec4 vPlain;  // the whole colour when the texture is the plain one
)") + MH_LIGHTING + R"(
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  // The squared scale along each object axis: the lengths of the matrix's columns.
  vec3 s2 = max(iRow0.xyz * iRow0.xyz + iRow1.xyz * iRow1.xyz + iRow2.xyz * iRow2.xyz, vec3(1e-10));
  vec3 m = aNormal / s2;
  vec3 n = normalize(vec3(dot(iRow0.xyz, m), dot(iRow1.xyz, m), dot(iRow2.xyz, m)));
  // The texture lies on the face, in metres of the object's own axes, so it keeps its size
  // on any scale and moves with the object.
  vec3 local = aPos * sqrt(s2);
  vec3 a = abs(aNormal);
  vec2 uv = a.y >= a.x && a.y >= a.z ? local.xz : (a.x >= a.z ? local.zy : local.xy);
  vUv = uv / uTileSize + iExtra.xy;
  bool unlit = iExtra.z > 0.5;
  float fog = fogAmount(world);
  vec3 light = vec3(1.0), glint = vec3(0.0);
  // Branches, not selects: the vertices of one instance go together, so a software GL skips
  // what none of them needs.
  if (!unlit) light = diffuseLight(n, world);
  if (!unlit && iExtra.w > 0.0) glint = sunGlint(n, world, iExtra.w);
  // The colour shows at twice the texture, which averages a half.
  vMul = iColor.rgb * 2.0 * light * (1.0 - fog);
  vAdd = vec4(glint * (1.0 - fog) + uFogColor * fog, iColor.a);
  vPlain = vec4(vMul * 0.5 + vAdd.rgb, iColor.a);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
  return source.c_str();
}

const char* objectFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec2 vUv;
in vec3 vMul;
in vec4 vAdd;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  outColor = vec4(vMul * texture(uTexture, vUv).rgb + vAdd.rgb, vAdd.a);
}
)";
}

const char* plainFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec4 vPlain;
out vec4 outColor;
void main() {
  outColor = vPlain;
}
)";
}

const char* terrainVertex() noexcept {
  static const std::string source = std::string(R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aRoad;    // xy: the way to the road's centre line; z: its length
layout(location = 3) in vec3 aGround;  // a pad, the grass's brightness, how dry it is
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uCellDiagonal;  // m: the longest edge of the chunk's triangles
out vec4 vRoad;    // xy: the way to the road's centre line; z: its length less a cell; w: a pad
out vec4 vLight;   // rgb: the light on the ground, less the fog; a: how steep the bank is
out vec4 vDetail;  // xy: the detail texture's coordinates; z: the grass's brightness; w: how dry
out float vFog;    // how much of the colour is fog, 0..1
)") + MH_LIGHTING + R"(
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(uModel) * aNormal);
  vFog = fogAmount(w.xyz);
  vLight = vec4(diffuseLight(n, w.xyz) * (1.0 - vFog), smoothstep(0.8, 0.6, n.y));
  vRoad = vec4(aRoad.xy, aRoad.z - uCellDiagonal, aGround.x);
  vDetail = vec4(w.xz / 3.0, aGround.yz);
  gl_Position = uViewProj * w;
}
)";
  return source.c_str();
}

const char* terrainFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec4 vRoad;
in vec4 vLight;
in vec4 vDetail;
in float vFog;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform float uRoadHalfWidth;  // m
uniform float uRutOffset;      // m from the road's centre line to each wheel track
uniform sampler2D uDetail;
out vec4 outColor;
void main() {
  // One read a pixel, the fine detail; ramps are linear where a smooth step would not show.
  float detail = texture(uDetail, vDetail.xy).r;
  vec3 grass = uColor.rgb * (0.6 + 0.8 * detail) * (0.55 + 0.9 * vDetail.z);
  grass *= mix(vec3(1.0), vec3(1.2, 1.08, 0.62), vDetail.w);
  // The road: packed dirt with two darker wheel tracks and a grassy crown between them, its
  // edge ragged where the grass gives way. The way to the centre line blends true between
  // vertices that share its nearest stretch; half-way between two stretches, where the ways
  // point apart, the distance less a cell keeps the grass.
  float across = max(length(vRoad.xy), vRoad.z);
  float road = clamp((uRoadHalfWidth + 0.5 - across - (detail - 0.5) * 1.4) * 0.85, 0.0, 1.0);
  float rut = clamp(1.6 - 3.0 * abs(across - uRutOffset), 0.0, 1.0);
  vec3 dirt = vec3(0.52, 0.42, 0.3) * (0.78 + 0.44 * detail) * (1.0 - 0.3 * rut);
  dirt = mix(dirt, grass, clamp(1.0 - 2.5 * across, 0.0, 1.0) * detail * 0.6);
  // A pad: levelled ground, its grass worn short and dry, bare in places.
  float pad = clamp(vRoad.w * 1.6 - 0.5 + (detail - 0.5) * 0.8, 0.0, 1.0) * 0.6;
  vec3 worn = mix(grass * vec3(1.15, 1.0, 0.7), dirt, detail * 0.5);
  vec3 albedo = mix(mix(grass, worn, pad), dirt, road);
  // Steep banks show bare earth.
  albedo = mix(albedo, vec3(0.44, 0.37, 0.3) * (0.6 + 0.8 * detail), vLight.a);
  outColor = vec4(albedo * vLight.rgb + uFogColor * vFog, 1.0);
}
)";
}

const char* skyVertex() noexcept {
  return R"(#version 330 core
uniform vec3 uForward;  // the camera's axes, the side ones scaled to the view's edges
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTurn;      // cosine and sine of the sky's rotation
uniform ivec2 uCells;    // the grid's cells across and up the screen
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunColor;
uniform vec3 uSunTurned;  // the way sunlight travels, turned as the ways are
uniform sampler2D uClouds;
out vec3 vDir;  // the way the point looks, turned with the sky about the vertical
out vec3 vSky;  // the sky's colour there, clouds and all, without the sun's disc
void main() {
  // A grid of cells over the screen at the far plane, its corners numbered row by row: the
  // whole sky is worked out at them, clouds too (their texels span many pixels), so a pixel
  // only blends its corners.
  ivec2 at = ivec2(gl_VertexID % (uCells.x + 1), gl_VertexID / (uCells.x + 1));
  vec2 p = vec2(at) / vec2(uCells) * 2.0 - 1.0;
  // Below the horizon the ground hides the sky, and where it does not the fog, the clearing
  // colour, is what the horizon shows: corners below it move up onto it, so that the cells
  // there have no area and cost nothing to draw.
  if (uUp.y > 1e-4) p.y = max(p.y, -(uForward.y + uRight.y * p.x) / uUp.y);
  vec3 d = uForward + uRight * p.x + uUp * p.y;
  vDir = vec3(uTurn.x * d.x - uTurn.y * d.z, d.y, uTurn.y * d.x + uTurn.x * d.z);
  vec3 dir = normalize(vDir);
  float up = max(dir.y, 0.0);
  float toSun = max(dot(dir, -uSunTurned), 0.0);
  float s2 = toSun * toSun, s4 = s2 * s2, s16 = s4 * s4 * s4 * s4;
  vec3 sky = mix(uHorizon, uZenith, sqrt(up)) + uSunColor * (s16 * 0.25 + s4 * 0.06);
  // Clouds on a dome: the texture seen across a plane high above, gone at the horizon. rgb:
  // their colour, halved; a: how much of the sky they hide.
  vec4 c = textureLod(uClouds, dir.xz * (0.16 / (up + 0.12)), 0.0);
  vSky = mix(sky, c.rgb * 2.0 + uSunColor * 0.2 * s4, c.a * smoothstep(0.0, 0.2, up));
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

const char* skyFragment(bool sunInView) noexcept {
  // The sun's disc is too small for the grid: it is found at each pixel, when it is in view.
  static constexpr const char* without = R"(#version 330 core
precision highp float;
in vec3 vSky;
out vec4 outColor;
void main() {
  outColor = vec4(vSky, 1.0);
}
)";
  static constexpr const char* with = R"(#version 330 core
precision highp float;
in vec3 vDir;
in vec3 vSky;
uniform vec3 uSunColor;
uniform vec3 uSunTurned;
out vec4 outColor;
void main() {
  float disc = clamp((dot(normalize(vDir), -uSunTurned) - 0.9993) * 2500.0, 0.0, 1.0);
  outColor = vec4(vSky + uSunColor * (disc * 3.0), 1.0);
}
)";
  return sunInView ? with : without;
}

const char* shadowVertex() noexcept {
  return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vQuad;  // -1..1 across the blob
out float vAlpha;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vQuad = aPos.xy * 2.0;
  vAlpha = iColor.a;
  gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
}
)";
}

const char* shadowFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec2 vQuad;
in float vAlpha;
uniform float uSoftness;
out vec4 outColor;
void main() {
  float r = length(vQuad);
  outColor = vec4(0.0, 0.0, 0.0, vAlpha * (1.0 - smoothstep(1.0 - uSoftness, 1.0, r)));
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
uniform vec3 uFogColor;
uniform float uFogDistance;
out vec4 vColor;
out vec2 vQuad;
void main() {
  // iRow0: centre (xyz) and size; iRow1: the streak it is drawn along (m), or none.
  vec3 centre = iRow0.xyz;
  vec3 toEye = normalize(uCameraPos - centre);
  vec3 streak = iRow1.xyz;
  vec3 along = length(streak) > 1e-4 ? streak : uCameraUp * iRow0.w;
  vec3 side = normalize(cross(along, toEye)) * iRow0.w;
  vec3 world = centre + side * aPos.x + along * aPos.y;
  float d = length(centre - uCameraPos) / uFogDistance;
  vColor = vec4(mix(iColor.rgb, uFogColor, 1.0 - exp(-3.0 * d * d)), iColor.a);
  vQuad = aPos.xy * 2.0;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

const char* particleFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec4 vColor;
in vec2 vQuad;
out vec4 outColor;
void main() {
  outColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.5, 1.0, length(vQuad))));
}
)";
}

const char* uiVertex() noexcept {
  return R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vPlain;  // the colour at the corner
void main() {
  vUv = aUv;
  vPlain = aColor;
  gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";
}

const char* uiFragment() noexcept {
  return R"(#version 330 core
precision highp float;
in vec2 vUv;
in vec4 vPlain;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  outColor = vPlain * texture(uTexture, vUv);
}
)";
}

}  // namespace mh::frontend::shaders
