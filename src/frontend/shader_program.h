#pragma once
// A linked GL program of one vertex and one fragment shader, with its uniforms by name.
// Sources are GLSL 3.30 core written within what GLSL ES 3.00 allows, so that they port.

#include <string>
#include <unordered_map>

#include "frontend/gl.h"
#include "frontend/mat4.h"

namespace mh::frontend {

class ShaderProgram {
 public:
  /// Compiles and links; a shader that does not compile is a programming error, reported
  /// with GL's log by an exception.
  ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const noexcept { glUseProgram(program_); }
  /// The uniform's location (-1: the program has none by that name, setting it does nothing).
  [[nodiscard]] GLint uniform(const char* name);

  // Setters of the program in use.
  void set(const char* name, float v) { glUniform1f(uniform(name), v); }
  void set(const char* name, int v) { glUniform1i(uniform(name), v); }
  void set(const char* name, int x, int y) { glUniform2i(uniform(name), x, y); }
  void set(const char* name, const Vec2& v) { glUniform2f(uniform(name), v.x, v.y); }
  void set(const char* name, const Vec3& v) { glUniform3f(uniform(name), v.x, v.y, v.z); }
  void set(const char* name, const Color& c) { glUniform4f(uniform(name), c.r, c.g, c.b, c.a); }
  void set(const char* name, const Mat4& m) {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, m.m.data());
  }

 private:
  std::string name_;  // for messages
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;  // looked up once each
};

}  // namespace mh::frontend
