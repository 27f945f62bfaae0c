#include "frontend/merged_frame.h"

#include <cstddef>

namespace mh::frontend {
namespace {
// Vertex attribute locations the objects' program declares (see GpuMesh).
constexpr GLuint kPosition = 0, kNormal = 1, kRow0 = 2, kColor = 5, kExtra = 6;

const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }
}  // namespace

MergedFrame::MergedFrame(const std::vector<ColouredVertex>& vertices)
    : count_(static_cast<GLsizei>(vertices.size())) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColouredVertex)),
               vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(ColouredVertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(ColouredVertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        at(offsetof(ColouredVertex, normal)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ColouredVertex, color)));
  glBindVertexArray(0);
}

MergedFrame::~MergedFrame() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void MergedFrame::draw() const {
  glBindVertexArray(vao_);
  // The instance attributes not read from a buffer: the identity pose, lit, a little shine.
  for (GLuint k = 0; k < 3; ++k) {
    glDisableVertexAttribArray(kRow0 + k);
    glVertexAttrib4f(kRow0 + k, k == 0 ? 1.0f : 0.0f, k == 1 ? 1.0f : 0.0f, k == 2 ? 1.0f : 0.0f,
                     0.0f);
  }
  glDisableVertexAttribArray(kExtra);
  glVertexAttrib4f(kExtra, 0, 0, 0, 0.25f);
  glDrawArrays(GL_TRIANGLES, 0, count_);
  glBindVertexArray(0);
}

}  // namespace mh::frontend
