#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextureBakery.h"
#include "engine/render/UiDrawList.h"

namespace engine {

namespace {

// Mesh vertices take locations 0 and 1, so the matrix columns must stay clear of those.
constexpr GLuint kInstanceLocation = 3;  // four vec4 columns of the world matrix: 3..6
constexpr GLint kAlbedoUnit = 0;
constexpr GLint kShadowUnit = 1;
// Stands in for a frame without a particle list, so that the counting loop simply finds nothing.
const std::vector<ParticleBatch> kNoParticles;

/// The lit shader's tone curve and gamma, so a clear colour matches fog and surfaces of the
/// same linear colour.
Vec3 ToneMap(Vec3 c) {
    // A linear 1.0 gives 2.54 / 3.16 = 0.80, and about 0.91 after gamma. The curve tends to 2.51 /
    // 2.43, slightly above 1, so very bright input needs the clamp before the power.
    c = (c * (2.51f * c + 0.03f)) / (c * (2.43f * c + 0.59f) + 0.14f);
    return glm::pow(glm::clamp(c, Vec3(0.0f), Vec3(1.0f)), Vec3(1.0f / 2.2f));
}

// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer; this
// makes the cast in one place.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

/// Tiled, filtered between mip levels: how surfaces sample the bound texture. The white
/// stand-in of untextured materials samples the same way, since a software GL compiles a
/// shader anew for every sampling mode it meets.
void SampleAsSurface() {
    // Mip filtering needs a complete chain of levels. The 1 x 1 white texture has one with its
    // single level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

/// Fills the buffer bound to target with data drawn once. The old store is dropped first
/// (no data given), so the driver hands out fresh memory instead of waiting for draws that
/// still read the old contents.
void StreamTo(GLenum target, const void* data, size_t bytes) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

/// Whether the browser has taken the GL context away (WebGL only). Nothing can be built then,
/// and that is no fault of the shaders: the web page restarts the game once the context is back.
bool ContextLost() {
#ifdef __EMSCRIPTEN__
    return emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()) != 0;
#else
    return false;
#endif
}

}  // namespace

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const GlRendererDesc& desc) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (const Status ready = renderer->Init(desc); !ready) {
        Log::ErrorF("renderer: {}", ready.Error());
        return Error{ready.Error()};
    }
    return renderer;
}

Status GlRenderer::Init(const GlRendererDesc& desc) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        return Error{"no current OpenGL context"};
    }
    es_ = std::strncmp(version, "OpenGL ES", 9) == 0;
    shadowMapSize_ = desc.shadowMapSize;
    shaderDir_ = desc.shaderDir;
    shaderHeader_ = GlProgram::Header(es_);
    // Every first frame draws UI; the 3D programs wait for the first frame that draws 3D.
    if (Status built = BuildProgram(ProgramId::Ui); !built) {
        return built;
    }
    glGenVertexArrays(1, &skyVao_);

    glGenBuffers(1, &instanceBuffer_);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SampleAsSurface();

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    for (GLuint location = 0; location < 2; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertexBuffer_);
    glGenBuffers(1, &uiIndexBuffer_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
    constexpr GLsizei kStride = sizeof(UiBatcher::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(UiBatcher::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(UiBatcher::Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(UiBatcher::Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(UiBatcher::Vertex, textured)));
    glBindVertexArray(0);
    return {};
}

const char* GlRenderer::ProgramName(ProgramId id) {
    // Indexed by the enum's value, so the order must match ProgramId. The names are also the stems
    // of the shader files.
    static constexpr const char* kNames[kProgramCount] = {"ui", "lit", "shadow", "sky", "particle"};
    return kNames[static_cast<size_t>(id)];
}

Status GlRenderer::BuildProgram(ProgramId id) {
    ProgramSlot& slot = programs_[static_cast<size_t>(id)];
    Result<std::unique_ptr<GlProgram>> program =
        GlProgram::Load(shaderDir_, ProgramName(id), shaderHeader_);
    if (!program) {
        slot.failed = true;
        return Error{program.Error()};
    }
    slot.program = std::move(program).Value();
    const GlProgram& p = *slot.program;
    switch (id) {
        case ProgramId::Ui:
            uiScreenSize_ = p.Uniform("uScreenSize");
            glUseProgram(p.Id());
            glUniform1i(p.Uniform("uTexture"), kAlbedoUnit);
            break;
        case ProgramId::Lit:
            litUniforms_ = {p.Uniform("uViewProjection"), p.Uniform("uLightViewProjection"),
                            p.Uniform("uColor"),          p.Uniform("uShininess"),
                            p.Uniform("uEmissive"),       p.Uniform("uAlbedo"),
                            p.Uniform("uTextureScale"),   p.Uniform("uCameraPosition"),
                            p.Uniform("uSunDirection"),   p.Uniform("uSunColor"),
                            p.Uniform("uShadowMap"),      p.Uniform("uShadowStrength"),
                            p.Uniform("uShadowRadius"),   p.Uniform("uShadowTexel"),
                            p.Uniform("uSkyAmbient"),     p.Uniform("uGroundAmbient"),
                            p.Uniform("uFogColor"),       p.Uniform("uFogDensity"),
                            p.Uniform("uPointCount"),     p.Uniform("uPointPositionRange"),
                            p.Uniform("uPointColor")};
            glUseProgram(p.Id());
            glUniform1i(litUniforms_.albedo, kAlbedoUnit);
            glUniform1i(litUniforms_.shadowMap, kShadowUnit);
            break;
        case ProgramId::Shadow:
            shadowLightViewProjection_ = p.Uniform("uLightViewProjection");
            break;
        case ProgramId::Sky:
            skyUniforms_ = {p.Uniform("uInverseViewProjection"),
                            p.Uniform("uSkyAmbient"),
                            p.Uniform("uGroundAmbient"),
                            p.Uniform("uSunDirection"),
                            p.Uniform("uSunColor"),
                            p.Uniform("uFogColor"),
                            p.Uniform("uFogDensity")};
            break;
        case ProgramId::Particle:
            particleViewProjection_ = p.Uniform("uViewProjection");
            particleCameraRight_ = p.Uniform("uCameraRight");
            particleCameraUp_ = p.Uniform("uCameraUp");
            break;
    }
    return {};
}

const GlProgram* GlRenderer::Program(ProgramId id) {
    ProgramSlot& slot = programs_[static_cast<size_t>(id)];
    if (!slot.program && !slot.failed) {
        if (const Status built = BuildProgram(id); !built && !ContextLost()) {
            Log::ErrorF("renderer: {}; what it draws is left out", built.Error());
        }
    }
    return slot.program.get();
}

// 2048 x 2048 depth texels are worth making only once a frame casts a shadow.
bool GlRenderer::ShadowMapReady() {
    // Work is done at the first call only: a nonzero framebuffer name shows that the attempt was
    // made, and the flag tells how it ended.
    if (shadowFramebuffer_ != 0 || shadowMapFailed_) {
        return !shadowMapFailed_;
    }
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize_, shadowMapSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compare mode is what a sampler2DShadow lookup requires: it yields whether the reference
    // depth is at most the stored one, not the depth itself. With linear filtering the driver may
    // blend neighbouring results, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth only, so colour drawing and reading are switched off.
    // glDrawBuffers with a one-element list exists on both desktop and ES, while glDrawBuffer is
    // missing from ES.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The default framebuffer returns before the status is judged, so a failure does not leave
    // later draws aimed at the broken one.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("renderer: the shadow map's framebuffer is incomplete; drawing without shadows");
        shadowMapFailed_ = true;
    }
    return !shadowMapFailed_;
}

// The context must still be current, here and for the programs, whose own destructors run after
// this body. Names never created are 0, which the glDelete calls ignore.
GlRenderer::~GlRenderer() {
    for (auto* meshes : {&meshes_, &twoSidedMeshes_}) {
        for (auto& [id, mesh] : *meshes) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vertexBuffer);
            glDeleteBuffers(1, &mesh.indexBuffer);
        }
    }
    // Names the bakery had no levels for map to whiteTexture_, so that texture can come up several
    // times; GL ignores a name that no longer exists.
    for (auto& [name, texture] : materialTextures_) {
        glDeleteTextures(1, &texture);
    }
    for (GpuTexture& t : uiTextures_) {
        glDeleteTextures(1, &t.texture);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &uiVertexBuffer_);
    glDeleteBuffers(1, &uiIndexBuffer_);
}

// ---------------------------------------------------------------- resources

GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    // Keyed by id and uploaded once. The geometry behind an id must therefore not change, as later
    // calls return the existing buffers without looking at it.
    auto [it, added] = meshes_.try_emplace(mesh.Id());
    if (added) {
        Upload(it->second, mesh.Vertices(), mesh.Indices());
    }
    return it->second;
}

// Glass in one draw per batch: a copy of every triangle turned inside out (reversed winding,
// normals reversed) comes before the triangles themselves, so with back faces culled each
// bottle's far walls are drawn, then its near ones, bottle after bottle back to front.
GlRenderer::GpuMesh& GlRenderer::TwoSidedMeshFor(const Mesh& mesh) {
    // Kept apart from meshes_ because the same id can be drawn both as opaque and as glass, with
    // different buffers.
    auto [it, added] = twoSidedMeshes_.try_emplace(mesh.Id());
    if (!added) {
        return it->second;
    }
    const std::vector<MeshVertex>& vertices = mesh.Vertices();
    const std::vector<uint32_t>& indices = mesh.Indices();
    std::vector<MeshVertex> both(vertices);
    both.reserve(vertices.size() * 2);
    for (const MeshVertex& v : vertices) {
        both.push_back({v.position, -v.normal});
    }
    // Inside-out copies of the vertices follow the originals, so this offset turns an index into
    // that of its copy. With 3 vertices, triangle 0, 1, 2 gets the copy 3, 5, 4: shifted by 3,
    // last two swapped to reverse the winding.
    const auto inside = static_cast<uint32_t>(vertices.size());
    std::vector<uint32_t> order;
    order.reserve(indices.size() * 2);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        order.insert(order.end(),
                     {indices[t] + inside, indices[t + 2] + inside, indices[t + 1] + inside});
    }
    // The originals come last because triangles within a draw are blended in index order, and the
    // near walls have to land over the far ones.
    order.insert(order.end(), indices.begin(), indices.end());
    Upload(it->second, both, order);
    return it->second;
}

// Expects an empty GpuMesh, since the names it holds are overwritten without being deleted. The
// new vertex array is left bound.
void GlRenderer::Upload(GpuMesh& gpu, const std::vector<MeshVertex>& vertices,
                        const std::vector<uint32_t>& indices) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // Has to come after the vertex array is bound, which is what stores this binding; drawing
    // later binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei kStride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, Offset(offsetof(MeshVertex, normal)));
    // The matrix columns are only enabled here. They have no pointer until BindInstances sets one,
    // which must happen before each draw.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kInstanceLocation + column);
        glVertexAttribDivisor(kInstanceLocation + column, 1);
    }
    gpu.indexCount = static_cast<GLsizei>(indices.size());
}

GLuint GlRenderer::MaterialTexture(const std::string& name) {
    if (name.empty()) {
        return whiteTexture_;
    }
    // The white texture is entered first, so a name without levels keeps it and the bakery is
    // asked about a name only once.
    auto [it, added] = materialTextures_.try_emplace(name, whiteTexture_);
    if (!added) {
        return it->second;
    }
    const std::vector<Image>* levels = bakery_.Levels(name);
    if (!levels) {
        return it->second;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Mip filtering needs the levels to run down to 1 x 1, or GL treats the texture as incomplete:
    // a 256 x 256 image takes nine, from 256 to 1.
    for (size_t level = 0; level < levels->size(); ++level) {
        const Image& image = (*levels)[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, image.Width(),
                     image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    }
    SampleAsSurface();
    it->second = texture;
    return texture;
}

GLuint GlRenderer::UiTexture(const UiDrawList& list, UiTextureId id) {
    if (id == kUiNoTexture) {
        return whiteTexture_;
    }
    // The cached textures belong to one draw list, told apart by its address. When another list
    // arrives they are all dropped, since its ids would point at different images.
    if (&list != uiList_) {
        for (GpuTexture& t : uiTextures_) {
            glDeleteTextures(1, &t.texture);
        }
        uiTextures_.clear();
        uiList_ = &list;
    }
    if (uiTextures_.size() < list.Textures().size()) {
        uiTextures_.resize(list.Textures().size());
    }
    const UiDrawList::TextureSlot& slot = list.Texture(id);
    // Ids count from 1, so id 3 lives at index 2. The reference is taken after the resize, which
    // may move the elements.
    GpuTexture& gpu = uiTextures_[id - 1];
    if (!slot.image) {
        // The image is gone, so its texture goes too. Resetting the entry makes a later image
        // under this id upload again, whatever its version.
        glDeleteTextures(1, &gpu.texture);
        gpu = {};
        return whiteTexture_;
    }
    // Uploads only when there is no texture yet or the image's version has moved on. An existing
    // name is reused, and as glTexImage2D allocates anew, the new image may have another size.
    if (gpu.texture == 0 || gpu.version != slot.version) {
        if (gpu.texture == 0) {
            glGenTextures(1, &gpu.texture);
        }
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, slot.image->Width(), slot.image->Height(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, slot.image->Pixels().data());
        // Only level 0 exists, so the minifying filter must not ask for mip levels. Clamping keeps
        // the opposite edge from bleeding into the border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = slot.version;
    }
    return gpu.texture;
}

// The buffer holds one instance list at a time, the latest. The shadow casters' matrices are
// replaced by those of the first view, so their draws must be issued before that.
void GlRenderer::UploadInstances(const std::vector<Mat4>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    StreamTo(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(Mat4));
}

// The mesh's vertex array must be bound already, because the pointers set here are recorded in it.
void GlRenderer::BindInstances(uint32_t firstInstance) {
    // No base-instance draws in GL 3.3 / ES 3.0: point the matrix attributes at the batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // With 64-byte matrices, firstInstance 10 gives base 640, and the four columns start at 640,
    // 656, 672 and 688.
    const size_t base = size_t(firstInstance) * sizeof(Mat4);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kInstanceLocation + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              Offset(base + column * sizeof(Vec4)));
    }
}

// ---------------------------------------------------------------- passes

void GlRenderer::DrawBatches(const std::vector<RenderQueue::Batch>& batches,
                             const RenderFrame& frame, BatchPass pass) {
    // Starts at a value meant to match no material, so the first batch sets its uniforms. It is
    // local to one call, so nothing is assumed about what other passes have bound in between.
    MaterialId bound = ~0u;
    for (const RenderQueue::Batch& batch : batches) {
        GpuMesh& mesh =
            pass == BatchPass::Glass ? TwoSidedMeshFor(*batch.mesh) : MeshFor(*batch.mesh);
        glBindVertexArray(mesh.vao);
        BindInstances(batch.firstInstance);
        // The shadow pass runs with another program, where the lit uniform locations have no
        // meaning. In the other passes, neighbouring batches of one material share a single setup.
        if (pass != BatchPass::Shadow && batch.material != bound) {
            const Material& m = frame.materials->Get(batch.material);
            // Colours are converted because lighting works in linear space; alpha is a coverage
            // value and passes through unchanged.
            const Vec4 color(SrgbToLinear(Vec3(m.color)), m.color.w);
            glUniform4fv(litUniforms_.color, 1, glm::value_ptr(color));
            glUniform1f(litUniforms_.shininess, m.shininess);
            glUniform3fv(litUniforms_.emissive, 1, glm::value_ptr(SrgbToLinear(Vec3(m.emissive))));
            glUniform1f(litUniforms_.textureScale, m.textureScale);
            // The unit must be chosen before MaterialTexture runs, since a first use binds and
            // uploads there. On return the result is bound again, so a cached texture and a new
            // one end up the same.
            glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
            glBindTexture(GL_TEXTURE_2D, MaterialTexture(m.texture));
            bound = batch.material;
        }
        const auto count = static_cast<GLsizei>(batch.instanceCount);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++drawCalls_;
        if (pass != BatchPass::Shadow) {
            // Counts the mesh's own triangles: 10 instances of a 12-triangle mesh add 120, even
            // for glass, where twice as many are submitted. Widening the first factor keeps the
            // product from overflowing. Shadow draws count only as draw calls.
            stats_.triangles += int64_t(batch.mesh->TriangleCount()) * batch.instanceCount;
            stats_.instances += static_cast<int>(batch.instanceCount);
        }
    }
}

// Needs the shadow program and the framebuffer to be ready; Render checks both before it calls
// this.
void GlRenderer::DrawShadowMap(const RenderFrame& frame, const Mat4& lightViewProjection) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glDepthMask(GL_TRUE);
    // Cleared even when nothing casts, or the shadows of an earlier frame would remain in the map.
    glClear(GL_DEPTH_BUFFER_BIT);
    queue_.BuildShadowCasters(frame, lightViewProjection);
    if (!queue_.Opaque().empty()) {
        UploadInstances(queue_.Instances());
        glUseProgram(Program(ProgramId::Shadow)->Id());
        glUniformMatrix4fv(shadowLightViewProjection_, 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);  // thin glass and planes cast from both sides
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths away from the light by 1.5 times the slope plus 4 depth units,
        // so that a lit surface does not shadow itself through rounding. It is switched off again
        // below, because it would shift the views' depths too.
        glPolygonOffset(1.5f, 4.0f);
        const int before = drawCalls_;
        DrawBatches(queue_.Opaque(), frame, BatchPass::Shadow);
        // The counter covers the whole frame, so this pass's share is the difference. Without
        // casters the value stays at the zero Render set.
        stats_.shadowDrawCalls = drawCalls_ - before;
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawView(const RenderFrame& frame, const RenderFrame::View& view,
                          const Mat4& lightViewProjection, bool shadows) {
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    // Sky clears the colour as well, which leaves a sensible background if the sky program cannot
    // be built. With a clear mode not named here, the view draws over what is already there.
    if (view.clear == Camera::Clear::Color || view.clear == Camera::Clear::Sky) {
        // A clear bypasses the shaders, so the curve is applied on the CPU.
        const Vec3 c = ToneMap(Vec3(view.clearColor));
        glClearColor(c.x, c.y, c.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clear == Camera::Clear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    queue_.BuildView(frame, view);
    // One upload serves the opaque and the glass batches, whose firstInstance values index the
    // same list.
    UploadInstances(queue_.Instances());

    const GlProgram* lit = Program(ProgramId::Lit);
    if (!lit) {
        // Without the lit program the meshes are left out, but sky and particles use their own
        // programs and are still drawn.
        DrawSkyBehind(frame, view);
        DrawParticles(frame, view);
        ++stats_.views;
        return;
    }
    const LitUniforms& u = litUniforms_;
    glUseProgram(lit->Id());
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(view.position));
    const RenderFrame::Sun& sun = frame.sun;
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sun.direction));
    // A missing sun is sent as black light, so the shader needs no separate switch for it.
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sun.present ? sun.color : Vec3(0.0f)));
    // Strength 0 stands for no shadows; the light matrix is then just the identity passed in by
    // Render.
    glUniform1f(u.shadowStrength, shadows ? sun.shadowStrength : 0.0f);
    glUniform1f(u.shadowRadius, sun.shadowSoftness);
    // The size of a texel in texture coordinates, 1/2048 for a map of 2048 texels.
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadowMapSize_));
    glUniform3fv(u.skyAmbient, 1, glm::value_ptr(frame.skyAmbient));
    glUniform3fv(u.groundAmbient, 1, glm::value_ptr(frame.groundAmbient));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(frame.fogColor));
    glUniform1f(u.fogDensity, frame.fogDensity);
    // Sized for kMaxPointLights, and the loop writes one element per light, so the frame must not
    // carry more than that.
    Vec4 pointPositionRange[RenderFrame::kMaxPointLights];
    Vec3 pointColor[RenderFrame::kMaxPointLights];
    const int points = static_cast<int>(frame.pointLights.size());
    for (int i = 0; i < points; ++i) {
        // Position and range share one vector, with the range in w. A range of 0 is raised to
        // 0.001, so the shader does not receive a zero there.
        pointPositionRange[i] =
            Vec4(frame.pointLights[i].position, std::max(frame.pointLights[i].range, 1e-3f));
        pointColor[i] = frame.pointLights[i].color;
    }
    glUniform1i(u.pointCount, points);
    if (points > 0) {
        glUniform4fv(u.pointPositionRange, points, glm::value_ptr(pointPositionRange[0]));
        glUniform3fv(u.pointColor, points, glm::value_ptr(pointColor[0]));
    }
    // The binding belongs to its unit, so it holds through the view while DrawBatches changes
    // textures on the albedo unit.
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    // Nearest first, and the first drawn keeps a pixel two surfaces share (a lamp set into
    // the ceiling stays in front of it).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawBatches(queue_.Opaque(), frame, BatchPass::Opaque);
    if (DrawSkyBehind(frame, view)) {
        // The sky switched the program and turned culling off, and glass needs both back: its far
        // and near walls are separated by culling. If no sky was drawn, neither has changed.
        glUseProgram(lit->Id());
        glEnable(GL_CULL_FACE);
    }

    if (!queue_.Transparent().empty()) {
        // Glass: hidden by the opaque world but not by itself.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // The separate alpha factors keep an opaque target opaque: glass of alpha 0.3 over 1.0
        // gives 0.3 + 0.7 = 1.0. Using the source alpha there too would give 0.09 + 0.7 = 0.79.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawBatches(queue_.Transparent(), frame, BatchPass::Glass);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    DrawParticles(frame, view);
    ++stats_.views;
}

// Returns true only if it drew, which tells DrawView that program and culling have changed. The
// sky program is requested, and so built, only for a view that clears to sky.
bool GlRenderer::DrawSkyBehind(const RenderFrame& frame, const RenderFrame::View& view) {
    const GlProgram* sky = view.clear == Camera::Clear::Sky ? Program(ProgramId::Sky) : nullptr;
    if (!sky) {
        return false;
    }
    const SkyUniforms& u = skyUniforms_;
    glUseProgram(sky->Id());
    const Mat4 inverse = glm::inverse(view.viewProjection);
    glUniformMatrix4fv(u.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(u.skyAmbient, 1, glm::value_ptr(frame.skyAmbient));
    glUniform3fv(u.groundAmbient, 1, glm::value_ptr(frame.groundAmbient));
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(frame.sun.direction));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(frame.sun.present ? frame.sun.color : Vec3(0.0f)));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(frame.fogColor));
    glUniform1f(u.fogDensity, frame.fogDensity);
    // After the opaque world, at the far plane: only the pixels nothing covers are shaded,
    // and the depth buffer keeps the world's depths for the glass after it.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the 1.0 that the clear leaves behind, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // One triangle without any attributes: the shader has to place the three corners from the
    // vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    return true;
}

void GlRenderer::DrawParticles(const RenderFrame& frame, const RenderFrame::View& view) {
    size_t total = 0;
    // Counted up front so that the buffer can be allocated once for all batches, and so that a
    // frame without particles neither builds the program nor touches GL.
    for (const ParticleBatch& batch : frame.particles ? *frame.particles : kNoParticles) {
        total += batch.count;
    }
    const GlProgram* particle = total > 0 ? Program(ProgramId::Particle) : nullptr;
    if (!particle) {
        return;
    }
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // A new store drops the old contents, as in StreamTo; the batches are then copied in one
    // behind the other. Counts of 100, 0 and 50 start at 0, 100 and 100.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(ParticleInstance)),
                 nullptr, GL_STREAM_DRAW);
    size_t offset = 0;
    for (const ParticleBatch& batch : *frame.particles) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(ParticleInstance)),
                        static_cast<GLsizeiptr>(batch.count * sizeof(ParticleInstance)),
                        batch.instances);
        offset += batch.count;
    }
    glUseProgram(particle->Id());
    glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    // The view's right and up axes: the first two rows of the view matrix's rotation.
    const Vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    const Vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    glUniform3fv(particleCameraRight_, 1, glm::value_ptr(right));
    glUniform3fv(particleCameraUp_, 1, glm::value_ptr(up));
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by what is in front of them but leave no depth themselves, so they do
    // not cut into one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    offset = 0;
    for (const ParticleBatch& batch : *frame.particles) {
        if (batch.count == 0) {
            continue;
        }
        if (batch.blend == ParticleBlend::Additive) {
            // Adds colour times alpha to the target and leaves the target's alpha alone: colour
            // 0.5 with alpha 0.4 adds 0.2.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        } else {
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
        // The attributes are aimed at the batch's first particle, as BindInstances does for
        // matrices. The particle buffer must still be bound, since the pointer calls take it from
        // there.
        const size_t base = offset * sizeof(ParticleInstance);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, position)));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              Offset(base + offsetof(ParticleInstance, color)));
        // Four strip vertices make one quad per particle. Both attributes are per instance, so the
        // corners can differ only by vertex index.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.count));
        ++drawCalls_;
        offset += batch.count;
    }
    // Restored because the next view's clear would otherwise leave the depth buffer untouched.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawUi(const RenderFrame& frame) {
    if (!frame.ui || frame.ui->Quads().empty()) {
        return;
    }
    uiBatcher_.Build(*frame.ui);
    const size_t quads = frame.ui->Quads().size();
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
    StreamTo(GL_ARRAY_BUFFER, uiBatcher_.Vertices().data(),
             uiBatcher_.Vertices().size() * sizeof(UiBatcher::Vertex));
    // Indices follow the same pattern whatever is drawn, so they are rebuilt only when more quads
    // are needed than ever before. Growing from 100 for 120 quads makes room for 200, so a slowly
    // growing UI rarely uploads again.
    if (quads > uiIndexQuads_) {
        uiIndexQuads_ = std::max(quads, uiIndexQuads_ * 2);
        uiIndices_.clear();
        for (uint32_t q = 0; q < uiIndexQuads_; ++q) {
            // Four vertices and two triangles per quad: quad 2 starts at vertex 8 and gives 8, 9,
            // 10 and 8, 10, 11.
            const uint32_t v = q * 4;
            uiIndices_.insert(uiIndices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        }
        // Goes to uiIndexBuffer_ through the vertex array bound above.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(uiIndices_.size() * sizeof(uint32_t)),
                     uiIndices_.data(), GL_STATIC_DRAW);
    }
    glViewport(0, 0, frame.width, frame.height);
    // The UI lies over everything, in list order, so depths left by the views must not hide it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(programs_[static_cast<size_t>(ProgramId::Ui)].program->Id());
    glUniform2f(uiScreenSize_, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glActiveTexture(GL_TEXTURE0 + kAlbedoUnit);
    for (const UiBatcher::Run& run : uiBatcher_.Runs()) {
        // UiTexture may upload on the active unit first; the bind around it then settles which
        // texture the run uses.
        glBindTexture(GL_TEXTURE_2D, UiTexture(*frame.ui, run.texture));
        // A run of 3 quads from quad 5 draws 18 indices, starting at byte 5 * 6 * 4 = 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(size_t(run.firstQuad) * 6 * sizeof(uint32_t)));
        ++drawCalls_;
        ++stats_.uiDrawCalls;
    }
    glDisable(GL_BLEND);
}

void GlRenderer::Render(const RenderFrame& frame) {
    const auto start = std::chrono::steady_clock::now();
    stats_ = {};
    drawCalls_ = 0;
    const bool shadows = frame.sun.present && frame.sun.shadows && !frame.views.empty() &&
                         Program(ProgramId::Shadow) && ShadowMapReady();
    const Mat4 lightViewProjection = shadows ? FitShadowMap(frame, shadowMapSize_) : Mat4(1.0f);
    if (shadows) {
        DrawShadowMap(frame, lightViewProjection);
    }
    if (frame.views.empty()) {
        glViewport(0, 0, frame.width, frame.height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const RenderFrame::View& view : frame.views) {
        DrawView(frame, view, lightViewProjection, shadows);
    }
    DrawUi(frame);
    glBindVertexArray(0);
    stats_.drawCalls = drawCalls_;
    stats_.submitMicros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    lastWidth_ = frame.width;
    lastHeight_ = frame.height;
    // Once is enough to say the frame is wrong; every frame would flood the log. A context the
    // browser took away (WebGL's CONTEXT_LOST_WEBGL) is no fault of the frame: the web page
    // holds the game and restarts it once the context is back.
    constexpr GLenum kContextLostWebGl = 0x9242;
    if (const GLenum glError = glGetError();
        glError != GL_NO_ERROR && glError != kContextLostWebGl && !reportedGlError_) {
        Log::ErrorF("renderer: OpenGL error 0x{:x} while drawing a frame", glError);
        reportedGlError_ = true;
    }
}

bool GlRenderer::ReadPixels(Image& out) {
    // No frame has been drawn yet, so there is no size to read; out stays untouched.
    if (lastWidth_ <= 0 || lastHeight_ <= 0) {
        return false;
    }
    Image image(lastWidth_, lastHeight_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, lastWidth_, lastHeight_, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    // GL rows run bottom to top; images top to bottom.
    const size_t row = size_t(lastWidth_) * 4;
    std::vector<uint8_t>& p = image.Pixels();
    // Swaps rows from the outside in. With 5 rows, 0 and 4 change places, then 1 and 3, and row 2
    // stays.
    for (int y = 0; y < lastHeight_ / 2; ++y) {
        std::swap_ranges(p.begin() + y * row, p.begin() + (y + 1) * row,
                         p.begin() + (lastHeight_ - 1 - y) * row);
    }
    // Makes the image opaque whatever alpha the drawing left in the framebuffer.
    for (size_t i = 3; i < p.size(); i += 4) {
        p[i] = 255;
    }
    // Handed over before the error check, so a false result from here on has still replaced out.
    out = std::move(image);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
