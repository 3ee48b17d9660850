/*
 * Compiles a vertex and a fragment shader, links them into one program and caches uniform
 * locations by name. Build must succeed before Location is called, and the Set calls write to the
 * program in use, so Use comes first. All of it, the destructor included, needs the OpenGL context
 * to be current.
 */
#include "render/GlProgram.h"

#include <string_view>
#include <vector>

namespace gm::render {

namespace {

#ifdef __EMSCRIPTEN__
// The shaders are written for OpenGL 3.3 core; OpenGL ES 3.0 reads the same code under its own version
// line with the precisions it asks for.
std::string ForThisContext(const char* source) {
    constexpr std::string_view kDesktop = "#version 330 core";
    std::string_view text(source);
    // The version line has to come first in a shader, so the desktop one is removed before the ES
    // one goes in front.
    if (text.starts_with(kDesktop)) text.remove_prefix(kDesktop.size());
    return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       "precision highp sampler2D;\nprecision highp sampler2DShadow;") +
           std::string(text);
}
#else
std::string ForThisContext(const char* source) { return source; }
#endif

GLuint Compile(GLenum kind, const char* original, std::string& error) {
    const std::string text = ForThisContext(original);
    const char* source = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the log a valid string even when the driver reports length 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(s, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // The linked program no longer needs the shader objects; while attached they are only marked,
    // and they are freed along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

// Names the program does not use are cached as -1 too, a location the glUniform calls silently
// ignore.
GLint GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

} // namespace gm::render
