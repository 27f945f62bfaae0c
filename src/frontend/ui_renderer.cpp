#include "frontend/ui_renderer.h"

#include <cstddef>
#include <cstdint>

#include "frontend/mat4.h"
#include "frontend/shader_sources.h"

namespace mh::frontend {
namespace {

// ImGui's display rectangle onto GL's clip space, y down as ImGui has it.
Mat4 displayToClip(const ImDrawData& data) {
  const float left = data.DisplayPos.x, right = left + data.DisplaySize.x;
  const float top = data.DisplayPos.y, bottom = top + data.DisplaySize.y;
  Mat4 r;
  r.m = {2 / (right - left),
         0,
         0,
         0,
         0,
         2 / (top - bottom),
         0,
         0,
         0,
         0,
         -1,
         0,
         (right + left) / (left - right),
         (top + bottom) / (bottom - top),
         0,
         1};
  return r;
}

}  // namespace

UiRenderer::UiRenderer()
    : textured_("interface", shaders::uiVertex(), shaders::uiFragment()),
      flat_("flat interface", shaders::uiVertex(), shaders::plainFragment()) {
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "mudhaul";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(atlas_)));

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &atlas_);
}

void UiRenderer::render(const ImDrawData& data) {
  const auto width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
  const auto height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
  if (width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  const Mat4 projection = displayToClip(data);
  flat_.use();
  flat_.set("uProjection", projection);
  textured_.use();
  textured_.set("uProjection", projection);
  textured_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const ShaderProgram* inUse = &textured_;
  for (int k = 0; k < data.CmdListsCount; ++k) drawList(*data.CmdLists[k], data, height, inUse);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

void UiRenderer::drawList(const ImDrawList& list, const ImDrawData& data, int framebufferHeight,
                          const ShaderProgram*& inUse) {
  // A fresh store each list: GL need not wait for the last list's calls to finish.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
               list.VtxBuffer.Data, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
               list.IdxBuffer.Data, GL_STREAM_DRAW);
  constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  const ImVec2 origin = data.DisplayPos, scale = data.FramebufferScale;
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    const float x0 = (cmd.ClipRect.x - origin.x) * scale.x;
    const float y0 = (cmd.ClipRect.y - origin.y) * scale.y;
    const float x1 = (cmd.ClipRect.z - origin.x) * scale.x;
    const float y1 = (cmd.ClipRect.w - origin.y) * scale.y;
    if (cmd.ElemCount == 0 || x1 <= x0 || y1 <= y0) continue;
    glScissor(static_cast<GLint>(x0),
              static_cast<GLint>(static_cast<float>(framebufferHeight) - y1),
              static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
    const ShaderProgram* program = cmd.GetTexID() == kFlat ? &flat_ : &textured_;
    if (program != inUse) {
      program->use();
      inUse = program;
    }
    if (program == &textured_)
      glBindTexture(GL_TEXTURE_2D,
                    static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                             reinterpret_cast<const void*>(
                                 static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)),
                             static_cast<GLint>(cmd.VtxOffset));
  }
}

}  // namespace mh::frontend
