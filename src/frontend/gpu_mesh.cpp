#include "frontend/gpu_mesh.h"

namespace mh::frontend {
namespace {
// Vertex attribute locations the shaders declare.
constexpr GLuint kPosition = 0, kNormal = 1, kRow0 = 2, kColor = 5, kExtra = 6;

const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }
}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        at(offsetof(Vertex, normal)));
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::drawInstances(GLuint buffer, std::size_t offset, int count) const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint k = 0; k < 3; ++k) {
    glEnableVertexAttribArray(kRow0 + k);
    glVertexAttribPointer(
        kRow0 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
        at(offset + offsetof(Instance, row) + std::size_t{k} * 4 * sizeof(float)));
    glVertexAttribDivisor(kRow0 + k, 1);
  }
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        at(offset + offsetof(Instance, color)));
  glVertexAttribDivisor(kColor, 1);
  glEnableVertexAttribArray(kExtra);
  glVertexAttribPointer(kExtra, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        at(offset + offsetof(Instance, extra)));
  glVertexAttribDivisor(kExtra, 1);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
}

void GpuMesh::draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

}  // namespace mh::frontend
