/*
 * Compiles a vertex and a fragment source, links them into one GL program and hands it out through
 * a unique_ptr that deletes it. A failure in either step is logged under the given name and yields
 * null, with the GL objects made so far released. The GL calls, the destructor's included, need
 * the owning context current.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// Returns 0 on failure, which GL never uses for a shader and glDeleteShader ignores, so create()
// can delete both stages without checking which one failed.
GLuint compileStage(std::string_view name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the buffer non-empty and terminated even when the driver reports a log
    // length of 0.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    logError(std::string("ShaderProgram '") + std::string(name) + "': " +
             (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + text.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::create(std::string_view name,
                                                     const char* vertexSource,
                                                     const char* fragmentSource) {
    const GLuint vertex = compileStage(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return nullptr;
    }
    std::unique_ptr<ShaderProgram> program(new ShaderProgram());
    program->program_ = glCreateProgram();
    glAttachShader(program->program_, vertex);
    glAttachShader(program->program_, fragment);
    // Attribute locations take effect at link time, so these must come before glLinkProgram;
    // vertex set-up can then use 0, 1 and 2 for every program.
    glBindAttribLocation(program->program_, 0, "aPosition");
    glBindAttribLocation(program->program_, 1, "aColor");
    glBindAttribLocation(program->program_, 2, "aTexCoord");
    glLinkProgram(program->program_);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program->program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program->program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program->program_, length, nullptr, text.data());
        logError(std::string("ShaderProgram '") + std::string(name) + "': link: " + text.data());
        // Leaving here destroys the unique_ptr, whose destructor deletes the unlinked program; the
        // log has to be read before that.
        return nullptr;
    }
    return program;
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

// Gives -1 for a name that is not an active uniform, including one the linker dropped as unused;
// glUniform calls ignore that location.
int ShaderProgram::uniform(const char* uniformName) const {
    return glGetUniformLocation(program_, uniformName);
}

}  // namespace engine
