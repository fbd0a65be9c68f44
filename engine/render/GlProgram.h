#pragma once
// One linked GL shader program made from assets/shaders/NAME.vert and NAME.frag. The files
// carry no #version line: the loader puts the context's (desktop 3.30 core or ES 3.00, with
// default precisions) in front, so one source serves both. Owned by the GL renderer; needs
// its context current while it lives.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/GlApi.h"

namespace engine {

class GlProgram {
public:
    /// What goes in front of every shader source of a context.
    static std::string Header(bool es);

    /// Compiles and links; fails when a file is missing or does not compile or link, with an
    /// error naming the file and holding the driver's info log.
    static Result<std::unique_ptr<GlProgram>> Load(const std::filesystem::path& dir,
                                                   std::string_view name,
                                                   const std::string& header);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return program_; }
    /// -1 when the program has no such active uniform.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    explicit GlProgram(GLuint program) : program_(program) {}
    GLuint program_;
};

}  // namespace engine
