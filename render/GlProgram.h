#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <string>
#include <string_view>
#include <unordered_map>

#include "render/GlHeader.h"

#include "engine/core/MathUtil.h"

namespace gm::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's log in error.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    GLint Location(const char* name);
    void Set(const char* name, int v) { glUniform1i(Location(name), v); }
    void Set(const char* name, float v) { glUniform1f(Location(name), v); }
    void Set(const char* name, const Vec2& v) { glUniform2fv(Location(name), 1, &v.x); }
    void Set(const char* name, const Vec3& v) { glUniform3fv(Location(name), 1, &v.x); }
    void Set(const char* name, const Vec4& v) { glUniform4fv(Location(name), 1, &v.x); }
    void Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// Attribute `index` of the bound vertex array reads `components` floats at `offset` in a vertex of
// `stride` bytes: FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv)).
inline void FloatAttribute(GLuint index, GLint components, size_t stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offset));
}

} // namespace gm::render
