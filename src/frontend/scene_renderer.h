#pragma once
// Draws the active scene's 3D view from its camera: the engine system of the front-end that
// runs in the drawing step of each frame. Everything comes from the scene's data: the view
// from the highest-priority active camera, every enabled mesh renderer on an active object,
// the terrains from their colliders, the sky from the scene's sky material, the sun and the
// lamps from the lights, particles from the emitters. Drawing reads the game and changes
// nothing in it.
//
// How a frame is drawn:
//   1. one walk over the active objects gathers what is drawn, placing bodies between their
//      last two physics steps by the part of a step that has passed (and a camera that
//      follows one with it), so that motion is smooth at any frame rate;
//   2. meshes outside the view, smaller than a pixel or lost in the fog are dropped; the round
//      ones take fewer segments far off; what every instanced call of the frame reads (meshes, blob
//      shadows, particles) goes to GL in one upload, so that no call waits for another;
//   3. the opaque meshes, one instanced call per mesh, level and texture; the terrains, in
//      chunks of distance-chosen detail; then the sky where nothing is above the horizon (the
//      clearing colour, the fog's, shows below it); then soft blob shadows under vehicles and
//      characters; then see-through meshes from far to near; then particles.
// Light and fog are worked out at the vertices, so a pixel costs a texture read at most.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/internal/engine.h"
#include "engine/core/internal/engine_system.h"
#include "engine/physics/internal/physics_world.h"
#include "frontend/frustum.h"
#include "frontend/gpu_mesh.h"
#include "frontend/merged_frame.h"
#include "frontend/shader_program.h"
#include "frontend/terrain_mesh.h"
#include "frontend/texture_library.h"

namespace mh {
class Camera;
class Light;
class ParticleEmitter;
class Renderer;
class TerrainCollider;
}  // namespace mh

namespace mh::frontend {

class Window;

class SceneRenderer final : public engine::EngineSystem {
 public:
  /// Needs the window's GL context to be current.
  SceneRenderer(engine::Engine& engine, const Window& window);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws the scene into the window's back buffer at its drawable size.
  void draw();

  /// What the last frame drew.
  struct Stats {
    int triangles = 0;  ///< triangles sent to GL
    int drawCalls = 0;  ///< draw calls made
    int objects = 0;    ///< mesh renderers drawn
    int culled = 0;     ///< mesh renderers left out (outside the view or too small)
    int particles = 0;  ///< particles drawn
  };
  [[nodiscard]] const Stats& stats() const noexcept { return stats_; }

  /// The triangles the last frame drew, in world space: every mesh at the detail it was
  /// drawn at, less the faces turned away from the camera, and every terrain chunk drawn.
  /// The sky, the blob shadows and the particles (a few hundred small quads) are left out.
  [[nodiscard]] std::vector<ColouredVertex> lastFrameTriangles() const;
  /// Draws `merged` from the last frame's view, lit as it was, with the objects' program
  /// and nothing else: the baseline the frame-time benchmark compares a frame with.
  void drawMerged(const MergedFrame& merged);
  /// Whether drawing happens in every frame's drawing step (the window's own loop) or only
  /// through draw() (the automation driver draws after each command).
  void setDrawEachFrame(bool on) noexcept { drawEachFrame_ = on; }

  void frameEnd() override;
  void sceneUnloading() override;

 private:
  enum class MeshKind { box, plane, cylinder, sphere, capsule, quad };
  static constexpr int kMeshKinds = 6;
  static constexpr int kDetail = 4;  // levels of the round meshes
  /// The mesh a renderer's `mesh` names ("box" for a name it does not know).
  static MeshKind meshKindOf(const std::string& mesh);
  /// Where a kind's meshes start among meshes_: one per detail level, finest first.
  static constexpr int firstMesh(MeshKind kind) { return static_cast<int>(kind) * kDetail; }

  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  struct Item {    // one mesh to draw
    int mesh = 0;  // kind * kDetail + level
    GLuint texture = 0;
    float tileSize = 4;  // m a texture repeat covers
    Vec3 centre;         // bounding sphere, world, m
    float radius = 0;
    bool seeThrough = false;
    bool round = false;  // has detail levels
    float distance = 0;  // from the camera, m (set when drawn)
    Instance instance{};
  };
  struct DrawnTerrain {
    const TerrainCollider* collider = nullptr;
    TerrainMesh* mesh = nullptr;
    Mat4 model;
    Color color;
    std::vector<TerrainMesh::Drawn> chunks;  // the chunks drawn (set when drawn)
  };
  struct Spot {  // a spot or point light in the view
    Vec3 position, direction;
    Color color;
    float range = 1, cosHalfAngle = -2;
  };
  struct Shadow {   // a blob under a vehicle or a character
    Vec3 centre;    // m, world
    Vec3 forward;   // level, unit
    Vec2 halfSize;  // m across, along
  };
  struct Emission {
    const ParticleEmitter* emitter = nullptr;
    Pose pose;
  };
  struct View {
    Mat4 view, projection, viewProjection;
    Vec3 position, forward, right, up;  // the camera's axes, unit
    float fieldOfView = 60, viewDistance = 900;
    float aspect = 1;           // width over height
    float pixelsPerRadian = 1;  // for sizes on screen
  };
  struct Range {  // a run of this frame's instances
    std::size_t first = 0, count = 0;
  };
  struct Frame {  // what one walk gathered
    std::vector<Item> items;
    std::vector<DrawnTerrain> terrains;
    std::vector<Spot> spots;
    std::vector<Shadow> shadows;
    std::vector<Emission> emissions;
    const Camera* camera = nullptr;
    Pose cameraPose;
    const Light* sun = nullptr;
    Pose sunPose;
  };

  // Gathering (scene_renderer.cpp).
  [[nodiscard]] static Pose place(const Pose& parent, const GameObject& object);
  void gather(double stepFraction);
  void visit(GameObject& object, const Pose& pose);
  void addRenderer(const Renderer& renderer, const GameObject& object, const Pose& pose);
  void addFigure(const Renderer& renderer, const GameObject& object, const Pose& pose);
  void addTerrain(const TerrainCollider& collider, const Renderer& renderer, const Pose& pose);
  void addShadow(const Pose& pose, Vec2 halfSize);
  [[nodiscard]] View makeView(int width, int height) const;
  [[nodiscard]] float groundHeight(float x, float z, float fallback, Vec3* normal) const;

  // Drawing (scene_renderer_draw.cpp).
  void setSky();
  void makeSkyGrid();
  /// m at which the fog is nearly whole (the shaders' reach), and past which it hides all.
  [[nodiscard]] float fogReach(const View& view) const noexcept;
  [[nodiscard]] float fogOut(const View& view) const noexcept;
  void setLighting(ShaderProgram& program, const View& view);
  void cull(const View& view, const Frustum& frustum);
  [[nodiscard]] Range addItems(const std::vector<const Item*>& items);
  [[nodiscard]] Range addShadows(const View& view);
  [[nodiscard]] Range addParticles(const View& view);
  void upload();
  void drawBatch(const std::vector<const Item*>& items, Range range);
  void drawTerrains(const View& view, const Frustum& frustum);
  void drawSky(const View& view);
  void drawShadows(Range range, const View& view);
  void drawParticles(Range range, const View& view);

  engine::Engine& engine_;
  const Window& window_;
  bool drawEachFrame_ = true;
  Stats stats_;

  std::vector<MeshData> meshData_;                // by kind * kDetail + level
  std::vector<std::unique_ptr<GpuMesh>> meshes_;  // the same, in GL
  TextureLibrary textures_;
  ShaderProgram objects_, plainObjects_, terrain_, shadows_, particles_;
  ShaderProgram sky_, sunlitSky_;  // the sky, and the sky with the sun's disc in view
  // The sky's grid over the screen, each corner shaded once: cells small enough that its
  // smooth colours interpolate without a seam (the clouds' texture is soft, its finest
  // pattern wider than a cell), few enough that its triangles cost little.
  static constexpr int kSkyCellsAcross = 32, kSkyCellsUp = 18;
  GLuint instanceBuffer_ = 0, skyVao_ = 0, skyCorners_ = 0;
  // How the terrain reads its fine detail: the nearest texel of the nearest mip level. The
  // detail is grain, which looks the same read so, and each terrain pixel reads it.
  GLuint detailSampler_ = 0;
  std::vector<Instance> instances_;  // what this frame's instanced calls read

  struct CachedTerrain {
    Handle<const TerrainCollider> collider;
    std::unique_ptr<TerrainMesh> mesh;
  };
  std::vector<CachedTerrain> terrainCache_;

  // This frame's gathering: the sky's look, what stands where, and the motions physics
  // made in the last step (object -> its pose before it).
  Frame frame_;
  View view_;                                     // the last frame's
  std::vector<const Item*> opaque_, seeThrough_;  // what passed culling, in drawing order
  std::vector<engine::StepMotion> motions_;
  std::unordered_map<const GameObject*, Pose> stepFrom_;
  std::unordered_map<const GameObject*, Vec3> drawnShift_;  // drawn minus actual position
  float stepFraction_ = 1;
  double time_ = 0;  // game time of the frame, s
  // The sky and its light.
  Vec3 skyTint_{0.55f, 0.72f, 0.95f};
  float skyRotation_ = 0, cloudCover_ = 0.45f, fogDistance_ = 0;
  Vec3 sunDirection_, sunColor_, skyLight_, groundLight_, fogColor_;
};

}  // namespace mh::frontend
