// The scene renderer's GL passes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/terrain_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "frontend/scene_renderer.h"
#include "frontend/window.h"

namespace mh::frontend {
namespace {

constexpr float kPi = 3.14159265f;
// Size of the lamp arrays that setLighting fills; lamps past the first eight in its order are
// dropped for that frame.
constexpr int kMaxSpots = 8;
// Cap on the particles of one frame over all emitters together. Those skipped for distance do not
// count towards it, and emitters late in the list are the ones that go short.
constexpr std::size_t kMaxParticles = 20000;
constexpr float kRutOffset = 1.1f;  // m from a road's centre line to each wheel track

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
float luminance(const Vec3& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }
Vec3 mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Vec3 times(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// A random value in [0, 1) for particle `k` of an emitter in its `life`-th life, part `p`.
float chance(int seed, int k, long long life, int p) noexcept {
  // The same four inputs give the same value in every frame, so addParticles can work each
  // particle out afresh without storing where it started.
  std::uint32_t h =
      static_cast<std::uint32_t>(seed) * 2654435761u ^ static_cast<std::uint32_t>(k) * 2246822519u ^
      static_cast<std::uint32_t>(life) * 3266489917u ^ static_cast<std::uint32_t>(p) * 668265263u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  h *= 3266489917u;
  h ^= h >> 16;
  // 24 bits are kept because a float holds every such integer exactly: the largest quotient,
  // 0xffffff / 0x1000000, stays below 1 instead of rounding up to it.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

}  // namespace

// The order of the steps matters. gather fills frame_, from which setSky takes the sun; setSky
// sets the fog distance that cull compares with; cull fills the two lists whose instances are then
// appended; and upload must come after the last append and before the first instanced call.
void SceneRenderer::draw() {
  const auto [width, height] = window_.drawableSize();
  stats_ = {};
  gather(engine_.fixedStepFraction());
  view_ = makeView(width, height);
  const Frustum frustum(view_.viewProjection);
  setSky();
  cull(view_, frustum);
  // The ranges taken below are indices, not pointers, so they stay valid while the vector grows.
  instances_.clear();
  const Range opaque = addItems(opaque_), seeThrough = addItems(seeThrough_);
  const Range shadows = addShadows(view_), particles = addParticles(view_);
  upload();
  // Uniforms belong to a program, so each lit one gets its own copy once a frame. drawBatch and
  // drawTerrains rely on this and set only what differs between their calls.
  for (ShaderProgram* lit : {&objects_, &plainObjects_, &terrain_}) {
    lit->use();
    setLighting(*lit, view_);
  }

  glViewport(0, 0, width, height);
  glClearColor(fogColor_.x, fogColor_.y, fogColor_.z, 1);
  glClearDepth(1);
  // glClear leaves the depth buffer alone while depth writes are off, so they are turned on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Meshes wind counter-clockwise seen from outside; the view mirrors the world's z.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  drawBatch(opaque_, opaque);
  // The terrain's faces turned away (the far sides of hills, skirts seen from inside) need
  // no rasterising either.
  drawTerrains(view_, frustum);
  // Handing GL the ground and the solid objects now lets a software GL's threads rasterise
  // them while this thread works out the vertices of the rest, and the view's rest while it
  // builds the interface: the frame's median drops by a sixth on two cores.
  glFlush();
  // The sky's grid and the blob shadows are drawn without regard to which way their triangles
  // wind.
  glDisable(GL_CULL_FACE);
  drawSky(view_);
  glEnable(GL_BLEND);
  // Colours blend by the source's alpha, while the zero and one factors keep the alpha already in
  // the back buffer.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  // Blended things are still hidden by solid ones but write no depth, so they cannot cut holes in
  // what is blended after them. This has to follow drawSky, which turns depth writes back on when
  // it ends.
  glDepthMask(GL_FALSE);
  drawShadows(shadows, view_);
  // See-through meshes show their near faces only: half the blending, and nothing of a
  // flat one's underside meets the ground beneath it.
  glEnable(GL_CULL_FACE);
  drawBatch(seeThrough_, seeThrough);
  glDisable(GL_CULL_FACE);
  drawParticles(particles, view_);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glFlush();
}

// Without a sky material the look keeps the values its members already hold. The light colours are
// worked out afresh on each call, from the tint and from the sun if gather found one.
void SceneRenderer::setSky() {
  // The sky's look and its light: the scene's sky material, dimmed or tinted by the weather.
  if (const Material* sky = engine_.app().sky.get()) {
    skyTint_ = rgb(sky->color);
    skyRotation_ = sky->getFloat("_Rotation") * kPi / 180.0f;
    // A cover of 0 is a valid clear sky, so the key's presence is tested instead of treating 0 as
    // unset.
    cloudCover_ = sky->floats().contains("_CloudCover")
                      ? std::clamp(sky->getFloat("_CloudCover"), 0.0f, 1.0f)
                      : 0.45f;
    fogDistance_ = sky->getFloat("_FogDistance");
  }
  // For the header's tint (0.55, 0.72, 0.95) the luminance is about 0.69, which times 1.45 just
  // passes 1 and is clamped. The fog colour is then the tint moved 40 % towards white, about
  // (0.73, 0.83, 0.97). A dark tint stops at 0.3, so some light remains.
  const float daylight = std::clamp(luminance(skyTint_) * 1.45f, 0.3f, 1.0f);
  fogColor_ = mix(skyTint_, {1, 1, 1}, 0.4f) * (0.75f + 0.25f * daylight);
  skyLight_ = mix(skyTint_, {1, 1, 1}, 0.35f) * 0.55f;
  groundLight_ = Vec3{0.36f, 0.33f, 0.27f} * (0.45f * daylight + 0.15f);
  if (frame_.sun) {
    // This is the way the light travels, along its own +z axis; drawSky negates it to find where
    // the sun stands.
    sunDirection_ = (frame_.sunPose.rotation * Vec3{0, 0, 1}).normalized();
    sunColor_ = rgb(frame_.sun->color) * frame_.sun->intensity * 0.85f;
  } else {
    sunDirection_ = Vec3{-0.45f, -0.78f, 0.42f}.normalized();
    sunColor_ = Vec3{1.0f, 0.95f, 0.85f} * (0.85f * daylight);
  }
}

// Reuses view_, the lamps in frame_ and the sky colours that the last draw() left, so a draw() has
// to come first. It leaves stats_ as it was.
void SceneRenderer::drawMerged(const MergedFrame& merged) {
  const auto [width, height] = window_.drawableSize();
  glViewport(0, 0, width, height);
  glClearColor(fogColor_.x, fogColor_.y, fogColor_.z, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both sides are drawn, since lastFrameTriangles has already left out the mesh faces turned away
  // from the camera.
  glDisable(GL_CULL_FACE);
  objects_.use();
  setLighting(objects_, view_);
  objects_.set("uTexture", 0);
  objects_.set("uTileSize", 4.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.plain());
  merged.draw();
  glUseProgram(0);
}

// Reads the lists cull made, whose pointers lead into frame_.items, and the chunks drawTerrains
// stored, so it holds for the last drawn frame only until the next gathering. Particle and shadow
// instances are not in these lists.
std::vector<ColouredVertex> SceneRenderer::lastFrameTriangles() const {
  std::vector<ColouredVertex> out;
  for (const auto* list : {&opaque_, &seeThrough_})
    for (const Item* item : *list) {
      const MeshData& mesh = meshData_[static_cast<std::size_t>(item->mesh)];
      const auto& row = item->instance.row;
      // The rows form a 3 by 4 matrix with the translation in the last column: w is 1 for a point
      // and 0 for a direction, which must not be moved.
      auto apply = [&](const Vec3& p, float w) {
        return Vec3{row[0][0] * p.x + row[0][1] * p.y + row[0][2] * p.z + row[0][3] * w,
                    row[1][0] * p.x + row[1][1] * p.y + row[1][2] * p.z + row[1][3] * w,
                    row[2][0] * p.x + row[2][1] * p.y + row[2][2] * p.z + row[2][3] * w};
      };
      // Normals go through the inverse transpose: divided by each axis's squared scale.
      Vec3 s2;
      // Each entry is the squared length of one matrix column. With a scale of 2 along x it is 4,
      // so the normal's x is divided by 4 and then doubled by the matrix, which leaves the half
      // that the inverse transpose would give. The floor avoids dividing by zero when an axis is
      // scaled flat.
      for (int c = 0; c < 3; ++c)
        (&s2.x)[c] =
            std::max(row[0][c] * row[0][c] + row[1][c] * row[1][c] + row[2][c] * row[2][c], 1e-10f);
      for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        ColouredVertex corner[3];
        for (int c = 0; c < 3; ++c) {
          const Vertex& v = mesh.vertices[mesh.indices[k + static_cast<std::size_t>(c)]];
          const Vec3 n{v.normal.x / s2.x, v.normal.y / s2.y, v.normal.z / s2.z};
          corner[c] = {apply(v.position, 1), apply(n, 0).normalized(), item->instance.color};
        }
        const Vec3 face = (corner[1].position - corner[0].position)
                              .cross(corner[2].position - corner[0].position);
        // The corners wind counter-clockwise seen from outside, so the cross product points
        // outwards. Zero covers faces seen edge-on and triangles without area.
        if (face.dot(view_.position - corner[0].position) <= 0) continue;  // culled in the frame
        out.insert(out.end(), corner, corner + 3);
      }
    }
  for (const DrawnTerrain& t : frame_.terrains)
    t.mesh->appendTriangles(t.chunks, t.model, t.color, out);
  return out;
}

// A scene distance of 0 or less means none is set, and the reach then follows the camera: a view
// distance of 900 m gives 495 m, and fogOut about 644 m.
float SceneRenderer::fogReach(const View& view) const noexcept {
  return fogDistance_ > 0 ? fogDistance_ : view.viewDistance * 0.55f;
}

float SceneRenderer::fogOut(const View& view) const noexcept {
  // The fog is 1 - exp(-3 d^2) of the reach: past 1.3 reaches, 99.4 % of a colour is fog.
  return std::min(view.viewDistance, fogReach(view) * 1.3f);
}

// The program must already be in use, because the glUniform calls at the end write to the current
// one.
void SceneRenderer::setLighting(ShaderProgram& p, const View& view) {
  p.set("uViewProj", view.viewProjection);
  p.set("uSunDir", sunDirection_);
  p.set("uSunColor", sunColor_);
  p.set("uSkyLight", skyLight_);
  p.set("uGroundLight", groundLight_);
  p.set("uCameraPos", view.position);
  p.set("uFogColor", fogColor_);
  p.set("uFogDistance", fogReach(view));
  // The lamps nearest the camera.
  std::vector<const Spot*> spots;
  for (const Spot& s : frame_.spots) spots.push_back(&s);
  // Sorts by the distance to the edge of a lamp's reach, not to the lamp: one 30 m off with a
  // range of 25 m (5) comes before one 10 m off with a range of 2 m (8). The value is negative
  // when the camera is within reach.
  std::sort(spots.begin(), spots.end(), [&](const Spot* a, const Spot* b) {
    return (a->position - view.position).length() - a->range <
           (b->position - view.position).length() - b->range;
  });
  const int count = std::min<int>(kMaxSpots, static_cast<int>(spots.size()));
  // The arrays start at zero and are sent whole, so entries past uLightCount hold zeros and not
  // the lamps of an earlier call.
  float pos[kMaxSpots * 4] = {}, dir[kMaxSpots * 4] = {}, col[kMaxSpots * 3] = {};
  for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
    const Spot& s = *spots[k];
    const Vec3 d = s.direction.normalized();
    const float v4[] = {s.position.x, s.position.y, s.position.z, s.range,
                        d.x,          d.y,          d.z,          s.cosHalfAngle};
    std::copy(v4, v4 + 4, pos + 4 * k);
    std::copy(v4 + 4, v4 + 8, dir + 4 * k);
    col[3 * k] = s.color.r;
    col[3 * k + 1] = s.color.g;
    col[3 * k + 2] = s.color.b;
  }
  p.set("uLightCount", count);
  glUniform4fv(p.uniform("uLightPos[0]"), kMaxSpots, pos);
  glUniform4fv(p.uniform("uLightDir[0]"), kMaxSpots, dir);
  glUniform3fv(p.uniform("uLightColor[0]"), kMaxSpots, col);
}

// The lists hold pointers into frame_.items, so that vector must not grow or shrink until the
// frame is done with.
void SceneRenderer::cull(const View& view, const Frustum& frustum) {
  // Drop what is out of sight, choose detail, then order: opaque by batch, see-through from
  // far to near.
  opaque_.clear();
  seeThrough_.clear();
  for (Item& item : frame_.items) {
    // The floor keeps the division below finite when the camera sits at an item's centre.
    const float distance = std::max((item.centre - view.position).length(), 0.01f);
    // Roughly the sphere's radius on screen, not its width: 1 m at 100 m with 700 pixels per
    // radian gives 7, which picks level 2 for a round mesh. The limit of 0.6 is thus a little over
    // one pixel across.
    const float pixels = item.radius / distance * view.pixelsPerRadian;
    // The fog test uses the sphere's nearest point, so a large object stays until all of it is
    // beyond fogOut.
    if (!frustum.seesSphere(item.centre, item.radius) || pixels < 0.6f ||
        distance - item.radius > fogOut(view)) {
      ++stats_.culled;
      continue;
    }
    // Adds the level to an index that must still stand at the kind's finest mesh. Culling the same
    // gathering twice would add it twice and could run into the next kind's meshes.
    if (item.round) item.mesh += pixels > 70 ? 0 : pixels > 18 ? 1 : pixels > 6 ? 2 : 3;
    item.distance = distance;
    (item.seeThrough ? seeThrough_ : opaque_).push_back(&item);
  }
  // Within a batch, nearest first: what those hide fails the depth test before it is shaded.
  auto key = [](const Item* i) {
    return std::tuple(i->mesh, i->texture, i->tileSize, i->distance);
  };
  // Mesh, texture and tile size lead the key because drawBatch joins only neighbours that agree in
  // all three.
  std::sort(opaque_.begin(), opaque_.end(),
            [&](const Item* a, const Item* b) { return key(a) < key(b); });
  // Being stable, it keeps items at equal distance in the order they were gathered.
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                   [](const Item* a, const Item* b) { return a->distance > b->distance; });
  stats_.objects += static_cast<int>(opaque_.size() + seeThrough_.size());
}

// Instances keep the list's order, so item k stands at range.first + k; drawBatch finds them by
// that rule. The list must not be reordered afterwards.
SceneRenderer::Range SceneRenderer::addItems(const std::vector<const Item*>& items) {
  const Range range{instances_.size(), items.size()};
  for (const Item* i : items) instances_.push_back(i->instance);
  return range;
}

void SceneRenderer::upload() {
  // A fresh store each frame: GL need not wait for the last frame's calls to finish with
  // the old one before taking the new data.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Anything appended to instances_ after this call does not reach GL this frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
               instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);
}

// For meshes A, A, B in a range that starts at 10, this makes two calls: two instances from 10,
// then one from 12. See-through items are sorted by distance alone, so equal ones share a call
// only where they happen to be neighbours.
void SceneRenderer::drawBatch(const std::vector<const Item*>& items, Range range) {
  if (items.empty()) return;
  // Runs of the same mesh, texture and tiling go in one instanced call; the plain texture
  // needs no read.
  std::size_t k = 0;
  while (k < items.size()) {
    std::size_t end = k + 1;
    while (end < items.size() && items[end]->mesh == items[k]->mesh &&
           items[end]->texture == items[k]->texture && items[end]->tileSize == items[k]->tileSize)
      ++end;
    ShaderProgram& program = items[k]->texture == textures_.plain() ? plainObjects_ : objects_;
    program.use();
    program.set("uTexture", 0);
    program.set("uTileSize", items[k]->tileSize);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, items[k]->texture);
    const GpuMesh& mesh = *meshes_[static_cast<std::size_t>(items[k]->mesh)];
    // The offset is in bytes from the start of the shared buffer, hence the range's start plus the
    // run's, times the instance size.
    mesh.drawInstances(instanceBuffer_, (range.first + k) * sizeof(Instance),
                       static_cast<int>(end - k));
    stats_.triangles += mesh.triangles() * static_cast<int>(end - k);
    ++stats_.drawCalls;
    k = end;
  }
}

void SceneRenderer::drawTerrains(const View& view, const Frustum& frustum) {
  if (frame_.terrains.empty()) return;
  terrain_.use();
  terrain_.set("uDetail", 1);
  terrain_.set("uRutOffset", kRutOffset);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures_.get("grass"));
  // A sampler object overrides the texture's own filtering for its unit, so the same texture can
  // be read differently elsewhere. It is unbound after the loop to keep it from affecting later
  // reads through unit 1.
  glBindSampler(1, detailSampler_);
  glActiveTexture(GL_TEXTURE0);
  for (DrawnTerrain& t : frame_.terrains) {
    terrain_.set("uModel", t.model);
    terrain_.set("uColor", t.color);
    terrain_.set("uRoadHalfWidth", t.collider->roadWidth / 2);
    const Vec3 cameraLocal = t.model.inverse().transformPoint(view.position);
    // The camera goes in as a point in the terrain's own space. The chosen chunks are kept in
    // frame_, where lastFrameTriangles finds them after the frame.
    t.chunks = t.mesh->select(frustum, t.model, cameraLocal, fogOut(view));
    stats_.triangles += t.mesh->draw(t.chunks, terrain_.uniform("uCellDiagonal"));
    ++stats_.drawCalls;
  }
  glBindSampler(1, 0);
}

void SceneRenderer::drawSky(const View& view) {
  // Half the vertical field of view in radians, hence 360 and not 180: 60 degrees gives tan 30,
  // about 0.577.
  const float tanUp = std::tan(view.fieldOfView * kPi / 360.0f);
  // The sun's disc (2 degrees across) is in view when it is nearer the view's axis than
  // the corners are, with a margin.
  const float corner = std::atan(tanUp * std::sqrt(1 + view.aspect * view.aspect));
  // At 60 degrees and 16:9 the corners lie about 49.7 degrees off the axis; the margin of 0.06
  // radians adds 3.4, so the program with the disc is used while the sun is within about 53
  // degrees.
  const bool sunInView = view.forward.dot(sunDirection_ * -1.0f) > std::cos(corner + 0.06f);
  ShaderProgram& sky = sunInView ? sunlitSky_ : sky_;
  sky.use();
  sky.set("uForward", view.forward);
  // Scaled so that the forward axis plus or minus this vector reaches the view's side edges, as
  // the up vector does for top and bottom.
  sky.set("uRight", view.right * (tanUp * view.aspect));
  sky.set("uUp", view.up * tanUp);
  const float daylight = std::clamp(luminance(skyTint_) * 1.45f, 0.3f, 1.0f);
  sky.set("uZenith", times(skyTint_, {0.72f, 0.84f, 1.0f}));
  sky.set("uHorizon", fogColor_);
  const float c = std::cos(skyRotation_), s = std::sin(skyRotation_);
  sky.set("uTurn", Vec2{c, s});
  const Vec3& d = sunDirection_;
  // The sun is turned about the vertical by the same angle that uTurn carries, so both are in one
  // turned frame.
  sky.set("uSunTurned", Vec3{c * d.x - s * d.z, d.y, s * d.x + c * d.z});
  sky.set("uSunColor", sunColor_);
  const Vec3 cloud = mix({1, 1, 1}, skyTint_, 0.25f) * (0.45f + 0.6f * daylight);
  textures_.colourClouds(
      {cloud, times(cloud, {0.76f, 0.78f, 0.84f}) * (1.0f - 0.3f * cloudCover_), cloudCover_});
  sky.set("uCells", kSkyCellsAcross, kSkyCellsUp);
  sky.set("uClouds", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.skyClouds());
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyVao_);
  // Each of the 32 by 18 cells is two triangles, so 3456 indices and 1152 triangles. The null
  // pointer is an offset of zero into the index buffer bound to the vertex array.
  glDrawElements(GL_TRIANGLES, kSkyCellsAcross * kSkyCellsUp * 6, GL_UNSIGNED_INT, nullptr);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
  stats_.triangles += kSkyCellsAcross * kSkyCellsUp * 2;
}

// Appends to instances_, so it runs before upload. The count is taken at the end because blobs
// that are far off or in the air are skipped.
SceneRenderer::Range SceneRenderer::addShadows(const View& view) {
  const Range range{instances_.size(), 0};
  for (const Shadow& s : frame_.shadows) {
    if ((s.centre - view.position).length() > 120) continue;
    Vec3 normal;
    const float y = groundHeight(s.centre.x, s.centre.z, s.centre.y, &normal);
    if (s.centre.y - y > 3) continue;  // in the air: no blob
    // The quad lies on the ground: its x across the object, its y along it, its z up.
    const Vec3 along = (s.forward - normal * s.forward.dot(normal)).normalized();
    // The sign makes this the object's +x side: on level ground with forward along +z, the cross
    // product gives -x and is turned round.
    const Vec3 across = along.cross(normal).normalized() * -1.0f;
    // Lifted 4 cm, which together with the polygon offset in drawShadows keeps the blob from
    // flickering against the ground at the same depth.
    const Vec3 at{s.centre.x, y + 0.04f, s.centre.z};
    Instance b{};
    const Vec3 cols[3] = {across * (2 * s.halfSize.x), along * (2 * s.halfSize.y), normal};
    for (int r = 0; r < 3; ++r) {
      const float* axis[3] = {&cols[0].x, &cols[1].x, &cols[2].x};
      // The three vectors become the matrix's columns and the position its fourth, the layout that
      // lastFrameTriangles reads for meshes.
      for (int c = 0; c < 3; ++c) b.row[r][c] = axis[c][r];
      b.row[r][3] = (&at.x)[r];
    }
    b.color = {0, 0, 0, 0.55f};
    instances_.push_back(b);
  }
  return {range.first, instances_.size() - range.first};
}

void SceneRenderer::drawShadows(Range range, const View& view) {
  if (range.count == 0) return;
  shadows_.use();
  shadows_.set("uViewProj", view.viewProjection);
  shadows_.set("uSoftness", 0.6f);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the quads towards the camera in depth only. The offset is switched off
  // again below, or the see-through meshes drawn next would be shifted too.
  glPolygonOffset(-2, -2);
  const GpuMesh& quad = *meshes_[firstMesh(MeshKind::quad)];
  quad.drawInstances(instanceBuffer_, range.first * sizeof(Instance),
                     static_cast<int>(range.count));
  glDisable(GL_POLYGON_OFFSET_FILL);
  stats_.triangles += quad.triangles() * static_cast<int>(range.count);
  ++stats_.drawCalls;
}

// Particles have no stored state: each is worked out from the emitter's age, its seed and its own
// number. They are appended emitter by emitter, not sorted by distance.
SceneRenderer::Range SceneRenderer::addParticles(const View& view) {
  const Range range{instances_.size(), 0};
  for (const Emission& e : frame_.emissions) {
    const ParticleEmitter& p = *e.emitter;
    const double age = std::max(0.0, p.age());
    // Gravity is brought into the emitter's own space, where the motion is summed. Turning the
    // result back into the world then makes particles fall straight down however the emitter is
    // tilted.
    const Vec3 fall = e.pose.rotation.inverse() * Vec3{0, -p.gravity, 0};
    for (int k = 0; k < p.count && instances_.size() - range.first < kMaxParticles; ++k) {
      // A steady emitter spreads its particles evenly over one lifetime. With 4 particles of 2 s
      // the phases are 0, 0.5, 1 and 1.5, so at age 0.6 the last has t = 2.1: it is in life 1, 0.1
      // s old. A burst has no phases, so all its particles start, and start again, together.
      const double phase = p.burst ? 0.0 : p.lifetime * static_cast<double>(k) / p.count;
      const double t = age + phase;
      // The number of the life goes into chance, so a particle starts each life from a new place
      // and with a new velocity.
      const auto life = static_cast<long long>(std::floor(t / p.lifetime));
      const float a = static_cast<float>(t - static_cast<double>(life) * p.lifetime);
      const Vec3 start{(chance(p.seed, k, life, 0) - 0.5f) * p.box.x,
                       (chance(p.seed, k, life, 1) - 0.5f) * p.box.y,
                       (chance(p.seed, k, life, 2) - 0.5f) * p.box.z};
      const Vec3 v0 = p.velocity + Vec3{(2 * chance(p.seed, k, life, 3) - 1) * p.spread.x,
                                        (2 * chance(p.seed, k, life, 4) - 1) * p.spread.y,
                                        (2 * chance(p.seed, k, life, 5) - 1) * p.spread.z};
      const Vec3 local = start + v0 * a + fall * (0.5f * a * a);
      const Vec3 world = e.pose.position + e.pose.rotation * local;
      if ((world - view.position).length() > view.viewDistance) continue;
      const float u = std::clamp(a / p.lifetime, 0.0f, 1.0f);
      // Here the rows are not a matrix, unlike for meshes and shadows: the first holds the world
      // position and size, the second the present velocity times the stretch, and the third stays
      // zero.
      Instance q{};
      const float size = lerp(p.size, p.endSize, u);
      const Vec3 streak = e.pose.rotation * (v0 + fall * a) * p.stretch;
      const float row0[4] = {world.x, world.y, world.z, size};
      const float row1[4] = {streak.x, streak.y, streak.z, 0};
      std::copy(row0, row0 + 4, q.row[0]);
      std::copy(row1, row1 + 4, q.row[1]);
      q.color = {lerp(p.color.r, p.endColor.r, u), lerp(p.color.g, p.endColor.g, u),
                 lerp(p.color.b, p.endColor.b, u), lerp(p.color.a, p.endColor.a, u)};
      instances_.push_back(q);
    }
  }
  return {range.first, instances_.size() - range.first};
}

// Expects draw() to have left blending on and depth writes off. The count in stats_ is set, not
// added to, since one call draws the particles of all emitters.
void SceneRenderer::drawParticles(Range range, const View& view) {
  if (range.count == 0) return;
  particles_.use();
  particles_.set("uViewProj", view.viewProjection);
  particles_.set("uCameraPos", view.position);
  particles_.set("uCameraUp", view.up);
  particles_.set("uFogColor", fogColor_);
  particles_.set("uFogDistance", fogReach(view));
  const GpuMesh& quad = *meshes_[firstMesh(MeshKind::quad)];
  quad.drawInstances(instanceBuffer_, range.first * sizeof(Instance),
                     static_cast<int>(range.count));
  stats_.particles = static_cast<int>(range.count);
  stats_.triangles += quad.triangles() * stats_.particles;
  ++stats_.drawCalls;
}

}  // namespace mh::frontend
