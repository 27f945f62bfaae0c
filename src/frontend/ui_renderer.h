#pragma once
// Draws a Dear ImGui frame's triangles over what the window holds, and owns the font atlas's
// texture. Fills, lines and shapes are drawn under the texture id `kFlat` and coloured by
// their corners alone: a software rasteriser pays for a texture read at every pixel, and
// the interface covers much of the screen. Only letters, under the atlas's id, read it.

#include <imgui.h>

#include "frontend/gl.h"
#include "frontend/shader_program.h"

namespace mh::frontend {

class UiRenderer {
 public:
  /// The texture id of what needs no texture: every draw list starts the frame with it
  /// pushed, text pushes the atlas's over it. Lines must not take their soft edges from the
  /// atlas (ImGui's style `AntiAliasedLinesUseTex` off).
  static constexpr ImTextureID kFlat = nullptr;

  /// Needs the window's GL context current and ImGui's fonts added: builds and uploads the
  /// atlas and gives ImGui its id.
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws `data` blended, each command clipped to its rectangle; leaves blending, the
  /// scissor test, the program and the vertex array off.
  void render(const ImDrawData& data);

 private:
  // Draws `list`'s commands, switching programs from `inUse` only where they change.
  void drawList(const ImDrawList& list, const ImDrawData& data, int framebufferHeight,
                const ShaderProgram*& inUse);

  ShaderProgram textured_, flat_;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlas_ = 0;
};

}  // namespace mh::frontend
