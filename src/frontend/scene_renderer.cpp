// The scene renderer's gathering: one walk over the active objects.
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/terrain_collider.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/animator.h"
#include "engine/render/character_camera.h"
#include "engine/render/chase_camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "frontend/shader_sources.h"
#include "frontend/window.h"

namespace mh::frontend {
namespace {

constexpr float kPi = 3.14159265f;

void setRows(Instance& instance, const Mat4& m) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) instance.row[r][c] = m.at(r, c);
}

}  // namespace

SceneRenderer::SceneRenderer(engine::Engine& engine, const Window& window)
    : engine_(engine),
      window_(window),
      objects_("objects", shaders::objectVertex(), shaders::objectFragment()),
      plainObjects_("plain objects", shaders::objectVertex(), shaders::plainFragment()),
      terrain_("terrain", shaders::terrainVertex(), shaders::terrainFragment()),
      shadows_("shadows", shaders::shadowVertex(), shaders::shadowFragment()),
      particles_("particles", shaders::particleVertex(), shaders::particleFragment()),
      sky_("sky", shaders::skyVertex(), shaders::skyFragment(false)),
      sunlitSky_("sunlit sky", shaders::skyVertex(), shaders::skyFragment(true)) {
  // Segments around and rings of the round meshes at each detail level.
  const int around[kDetail] = {24, 12, 6, 4};
  const int rings[kDetail] = {14, 8, 4, 2};
  for (int kind = 0; kind < kMeshKinds; ++kind)
    for (int level = 0; level < kDetail; ++level) {
      switch (static_cast<MeshKind>(kind)) {
        case MeshKind::box:
          meshData_.push_back(MeshData::box());
          break;
        case MeshKind::plane:
          meshData_.push_back(MeshData::plane());
          break;
        case MeshKind::cylinder:
          meshData_.push_back(MeshData::cylinder(around[level]));
          break;
        case MeshKind::sphere:
          meshData_.push_back(MeshData::sphere(around[level], rings[level]));
          break;
        case MeshKind::capsule:
          meshData_.push_back(MeshData::capsule(around[level], rings[level]));
          break;
        case MeshKind::quad:
          meshData_.push_back(MeshData::quad());
          break;
      }
      meshes_.push_back(std::make_unique<GpuMesh>(meshData_.back()));
    }
  glGenBuffers(1, &instanceBuffer_);
  makeSkyGrid();
  glGenSamplers(1, &detailSampler_);
  glSamplerParameteri(detailSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(detailSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(detailSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(detailSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

SceneRenderer::~SceneRenderer() {
  glDeleteSamplers(1, &detailSampler_);
  glDeleteBuffers(1, &skyCorners_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &instanceBuffer_);
}

void SceneRenderer::makeSkyGrid() {
  // Two triangles a cell, naming the grid's corners row by row; the sky's vertex shader
  // places a corner from its number alone.
  std::vector<std::uint32_t> corners;
  const auto at = [](int x, int y) {
    return static_cast<std::uint32_t>(y * (kSkyCellsAcross + 1) + x);
  };
  for (int y = 0; y < kSkyCellsUp; ++y)
    for (int x = 0; x < kSkyCellsAcross; ++x)
      for (const std::uint32_t c :
           {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)})
        corners.push_back(c);
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(skyVao_);
  glGenBuffers(1, &skyCorners_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyCorners_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(corners.size() * sizeof(std::uint32_t)), corners.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
}

SceneRenderer::Pose SceneRenderer::place(const Pose& parent, const GameObject& o) {
  return {parent.position + parent.rotation * o.localPosition(),
          (parent.rotation * o.localRotation()).normalized()};
}

void SceneRenderer::frameEnd() {
  if (drawEachFrame_) draw();
}

void SceneRenderer::sceneUnloading() { terrainCache_.clear(); }

void SceneRenderer::gather(double stepFraction) {
  frame_.items.clear();
  frame_.terrains.clear();
  frame_.spots.clear();
  frame_.shadows.clear();
  frame_.emissions.clear();
  frame_.camera = nullptr;
  frame_.sun = nullptr;
  stepFraction_ = static_cast<float>(stepFraction);
  time_ = engine_.time();
  motions_.clear();
  engine_.physics().collectStepMotions(motions_);
  stepFrom_.clear();
  drawnShift_.clear();
  for (const auto& m : motions_) stepFrom_[m.object] = {m.fromPosition, m.fromRotation};
  std::erase_if(terrainCache_, [](const CachedTerrain& t) { return !t.collider; });
  for (const auto& root : engine_.roots())
    if (root->activeSelf()) visit(*root, place({}, *root));
  // A camera that follows a body moves with it between steps, so the body stays put on screen.
  if (frame_.camera) {
    const GameObject* target = nullptr;
    if (const auto* chase = dynamic_cast<const ChaseCamera*>(frame_.camera)) {
      if (const VehicleController* v = chase->target().get()) target = &v->gameObject();
    } else if (const auto* onFoot = dynamic_cast<const CharacterCamera*>(frame_.camera)) {
      target = onFoot->target.get();
    }
    if (target)
      if (auto it = drawnShift_.find(target); it != drawnShift_.end())
        frame_.cameraPose.position += it->second;
  }
}

void SceneRenderer::visit(GameObject& object, const Pose& given) {
  Pose pose = given;
  if (auto it = stepFrom_.find(&object); it != stepFrom_.end()) {
    // A body: between where it stood before the last step and where it stands now.
    const Vec3 now = object.position();
    pose.position = lerp(it->second.position, now, stepFraction_);
    pose.rotation = slerp(it->second.rotation, object.rotation(), stepFraction_).normalized();
    drawnShift_[&object] = pose.position - now;
  }
  const TerrainCollider* terrain = nullptr;
  const Renderer* terrainLook = nullptr;
  for (const auto& component : object.components()) {
    const Component& c = *component;
    if (!c.enabled()) continue;
    const std::type_info& type = typeid(c);
    if (type == typeid(MeshRenderer)) {
      const auto& r = static_cast<const MeshRenderer&>(c);
      if (r.mesh == "terrain")
        terrainLook = &r;
      else
        addRenderer(r, object, pose);
    } else if (type == typeid(SkinnedMeshRenderer)) {
      addFigure(static_cast<const Renderer&>(c), object, pose);
    } else if (type == typeid(TerrainCollider)) {
      terrain = static_cast<const TerrainCollider*>(&c);
    } else if (type == typeid(ChaseCamera) || type == typeid(CharacterCamera)) {
      const auto& camera = static_cast<const Camera&>(c);
      if (!frame_.camera || camera.outranks(*frame_.camera)) {
        frame_.camera = &camera;
        frame_.cameraPose = pose;
      }
    } else if (type == typeid(Light)) {
      const auto& light = static_cast<const Light&>(c);
      const Light::Kind kind = light.kindOf();
      if (kind == Light::Kind::directional) {
        if (!frame_.sun) {
          frame_.sun = &light;
          frame_.sunPose = pose;
        }
      } else {
        const float half = kind == Light::Kind::spot ? std::cos(light.angle * kPi / 360.0f) : -2.0f;
        const Color col{light.color.r * light.intensity, light.color.g * light.intensity,
                        light.color.b * light.intensity, 1};
        frame_.spots.push_back(
            {pose.position, pose.rotation * Vec3{0, 0, 1}, col, light.range, half});
      }
    } else if (type == typeid(ParticleEmitter)) {
      frame_.emissions.push_back({static_cast<const ParticleEmitter*>(&c), pose});
    } else if (type == typeid(VehicleController)) {
      if (const auto* box = object.getComponent<BoxCollider>())
        addShadow(pose, {box->size.x * 0.62f, box->size.z * 0.58f});
    }
  }
  if (terrain && terrainLook) addTerrain(*terrain, *terrainLook, pose);
  for (const auto& child : object.children())
    if (child->activeSelf()) visit(*child, place(pose, *child));
}

SceneRenderer::MeshKind SceneRenderer::meshKindOf(const std::string& mesh) {
  if (mesh == "plane") return MeshKind::plane;
  if (mesh == "cylinder") return MeshKind::cylinder;
  if (mesh == "sphere") return MeshKind::sphere;
  if (mesh == "capsule") return MeshKind::capsule;
  return MeshKind::box;
}

void SceneRenderer::addRenderer(const Renderer& r, const GameObject& object, const Pose& pose) {
  Item item;
  const MeshKind kind = meshKindOf(r.mesh);
  item.round = kind == MeshKind::cylinder || kind == MeshKind::sphere || kind == MeshKind::capsule;
  item.mesh = firstMesh(kind);
  const Vec3 scale = object.localScale();
  setRows(item.instance, Mat4::pose(pose.position, pose.rotation, scale));
  item.centre = pose.position;
  item.radius = 0.5f * scale.length();
  const Material* m = r.materialIfAny();
  Color color = m ? m->color : r.color;
  item.instance.color = color;
  item.seeThrough = color.a < 0.99f;
  item.texture = textures_.plain();
  item.instance.extra[3] = 0.25f;
  if (m) {
    item.texture = textures_.get(m->texture);
    const Vec2 offset = m->textureOffset("_MainTex");
    item.instance.extra[0] = offset.x;
    item.instance.extra[1] = offset.y;
    item.instance.extra[2] = m->shader == "unlit" ? 1.0f : 0.0f;
    if (const float tile = m->getFloat("_TileSize"); tile > 0) item.tileSize = tile;
    if (m->floats().contains("_Glossiness"))
      item.instance.extra[3] = std::clamp(m->getFloat("_Glossiness"), 0.0f, 1.0f);
  }
  frame_.items.push_back(item);
}

void SceneRenderer::addFigure(const Renderer& r, const GameObject& object, const Pose& pose) {
  // A figure filling the body's box: legs, a torso, arms and a head, the limbs swinging in
  // a walk while the animator above says "Walk".
  const Animator* animator = nullptr;
  for (const GameObject* o = &object; o && !animator; o = o->parent())
    animator = o->getComponent<Animator>();
  const bool walking = animator && animator->getBool("Walk");
  const float swing = walking ? std::sin(static_cast<float>(time_) * 2 * kPi * 1.7f) * 32.0f : 0.0f;
  const Vec3 size = object.localScale();
  const float h = size.y, w = size.x;
  const float bob =
      walking ? std::fabs(std::sin(static_cast<float>(time_) * 2 * kPi * 1.7f)) * 0.03f * h : 0.0f;
  const Color body = r.color;
  const Color legs{body.r * 0.45f, body.g * 0.45f, body.b * 0.5f, 1};
  const Color skin{0.86f, 0.68f, 0.55f, 1};
  struct Limb {
    Vec3 pivot;   // in the body's space, as parts of its height and width
    Vec3 extent;  // size, likewise
    float swing;  // degrees about x
    bool hangs;   // below its pivot (legs, arms) or above it (torso, head)
    MeshKind kind;
    Color color;
  };
  const Limb limbs[] = {
      {{-0.17f, 0.03f, 0}, {0.26f, 0.5f, 0.28f}, swing, true, MeshKind::box, legs},
      {{0.17f, 0.03f, 0}, {0.26f, 0.5f, 0.28f}, -swing, true, MeshKind::box, legs},
      {{0, 0.0f, 0}, {0.75f, 0.36f, 0.42f}, 0, false, MeshKind::box, body},
      {{-0.47f, 0.33f, 0}, {0.2f, 0.34f, 0.22f}, -swing * 0.8f, true, MeshKind::box, body},
      {{0.47f, 0.33f, 0}, {0.2f, 0.34f, 0.22f}, swing * 0.8f, true, MeshKind::box, body},
      {{0, 0.37f, 0}, {0.42f, 0.15f, 0.45f}, 0, false, MeshKind::sphere, skin},
  };
  for (const Limb& limb : limbs) {
    const Quat turn = Quat::angleAxis(limb.swing, {1, 0, 0});
    const Vec3 pivot{limb.pivot.x * w, limb.pivot.y * h + bob, limb.pivot.z * w};
    const Vec3 extent{limb.extent.x * w, limb.extent.y * h, limb.extent.z * w};
    const Vec3 centre = pivot + turn * Vec3{0, limb.hangs ? -extent.y / 2 : extent.y / 2, 0};
    Item item;
    item.mesh = firstMesh(limb.kind);
    item.round = limb.kind == MeshKind::sphere;
    const Vec3 at = pose.position + pose.rotation * centre;
    setRows(item.instance, Mat4::pose(at, (pose.rotation * turn).normalized(), extent));
    item.centre = at;
    item.radius = 0.5f * extent.length();
    item.instance.color = limb.color;
    item.instance.extra[3] = 0.1f;
    item.texture = textures_.plain();
    frame_.items.push_back(item);
  }
  addShadow({pose.position - pose.rotation * Vec3{0, h / 2, 0}, pose.rotation},
            {w * 0.9f, w * 0.9f});
}

void SceneRenderer::addTerrain(const TerrainCollider& collider, const Renderer& look,
                               const Pose& pose) {
  auto it = std::find_if(terrainCache_.begin(), terrainCache_.end(),
                         [&](const CachedTerrain& t) { return t.collider.get() == &collider; });
  if (it == terrainCache_.end()) {
    terrainCache_.push_back(
        {Handle<const TerrainCollider>(&collider), std::make_unique<TerrainMesh>(collider)});
    it = terrainCache_.end() - 1;
  }
  const Material* m = look.materialIfAny();
  frame_.terrains.push_back({&collider,
                             it->mesh.get(),
                             Mat4::pose(pose.position, pose.rotation),
                             m ? m->color : look.color,
                             {}});
}

float SceneRenderer::groundHeight(float x, float z, float fallback, Vec3* normal) const {
  for (const DrawnTerrain& t : frame_.terrains) {
    const Vec3 origin = t.collider->gameObject().position();
    const Vec2 half{t.collider->size.x / 2, t.collider->size.y / 2};
    if (std::fabs(x - origin.x) > half.x || std::fabs(z - origin.z) > half.y) continue;
    if (normal) {
      const float dx = t.collider->heightAt(x + 1, z) - t.collider->heightAt(x - 1, z);
      const float dz = t.collider->heightAt(x, z + 1) - t.collider->heightAt(x, z - 1);
      *normal = Vec3{-dx / 2, 1, -dz / 2}.normalized();
    }
    return t.collider->heightAt(x, z);
  }
  if (normal) *normal = {0, 1, 0};
  return fallback;
}

void SceneRenderer::addShadow(const Pose& pose, Vec2 halfSize) {
  Vec3 forward = pose.rotation * Vec3{0, 0, 1};
  forward.y = 0;
  forward = forward.length() > 1e-3f ? forward.normalized() : Vec3{0, 0, 1};
  frame_.shadows.push_back({pose.position, forward, halfSize});
}

SceneRenderer::View SceneRenderer::makeView(int width, int height) const {
  View v;
  Pose pose{{0, 2, -10}, {}};
  if (frame_.camera) {
    pose = frame_.cameraPose;
    v.fieldOfView = frame_.camera->fieldOfView;
    v.viewDistance = frame_.camera->viewDistance;
  }
  const float aspect =
      static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
  v.position = pose.position;
  v.forward = pose.rotation * Vec3{0, 0, 1};
  v.right = pose.rotation * Vec3{1, 0, 0};
  v.up = pose.rotation * Vec3{0, 1, 0};
  v.aspect = aspect;
  v.view = Mat4::view(pose.position, pose.rotation);
  v.projection = Mat4::perspective(v.fieldOfView, aspect, 0.3f, v.viewDistance);
  v.viewProjection = v.projection * v.view;
  v.pixelsPerRadian = static_cast<float>(height) / 2 / std::tan(v.fieldOfView * kPi / 360.0f);
  return v;
}

}  // namespace mh::frontend
