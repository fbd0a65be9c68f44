#include "engine/render/GlProgram.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL's length counts the terminating zero and is 0 when there is no log, so at least one byte
    // is kept; the loop below then strips zeros and trailing newlines.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) {
        log.pop_back();
    }
    return log;
}

/// A compiled shader, or why there is none.
Result<GLuint> Compile(GLenum stage, const std::filesystem::path& file, const std::string& header) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Error{fmt::format("{}: shader file cannot be read", file.string())};
    }
    std::stringstream text;
    text << in.rdbuf();
    // #line keeps the driver's line numbers those of the file.
    const std::string source = header + "#line 1\n" + text.str();
    const char* sources[] = {source.c_str()};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        return Error{fmt::format("{}: shader does not compile:\n{}", file.string(), log)};
    }
    return shader;
}

}  // namespace

std::string GlProgram::Header(bool es) {
    // GLSL wants #version before everything else, which is why the header leads the source. ES has
    // no default float precision in fragment shaders and none for sampler2DShadow, so both are set
    // here.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                "precision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

Result<std::unique_ptr<GlProgram>> GlProgram::Load(const std::filesystem::path& dir,
                                                   std::string_view name,
                                                   const std::string& header) {
    const std::filesystem::path base = dir / std::string(name);
    const Result<GLuint> vertex = Compile(GL_VERTEX_SHADER, base.string() + ".vert", header);
    if (!vertex) {
        return Error{vertex.Error()};
    }
    const Result<GLuint> fragment = Compile(GL_FRAGMENT_SHADER, base.string() + ".frag", header);
    if (!fragment) {
        glDeleteShader(*vertex);
        return Error{fragment.Error()};
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, *vertex);
    glAttachShader(program, *fragment);
    glLinkProgram(program);
    glDeleteShader(*vertex);
    glDeleteShader(*fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(program, true);
        glDeleteProgram(program);
        return Error{fmt::format("{}.vert/.frag: shaders do not link:\n{}", base.string(), log)};
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

}  // namespace engine
