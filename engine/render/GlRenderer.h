#pragma once
// The OpenGL backend (3.3 core on a desktop, ES 3.0 on a phone): a shadow pass for the sun,
// then per view the opaque batches nearest first, the sky where they leave the screen bare,
// the see-through ones back to front and the particles, all instanced, then the UI quads on
// top. Meshes and textures are uploaded on first use and kept.
// Owned by the application; its GL context must be current while it lives and draws.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/GlApi.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/TextureBakery.h"
#include "engine/render/UiBatcher.h"

namespace engine {

class GlProgram;
class Mesh;

struct GlRendererDesc {
    std::filesystem::path shaderDir;  ///< holds lit, shadow, particle and ui .vert/.frag
    int shadowMapSize = kShadowMapSize;
};

class GlRenderer final : public Renderer {
public:
    /// Needs a current context. Builds the UI's shaders: an error when they fail, naming the
    /// shader file and holding the driver's log (also logged as an error). The others are
    /// built by the first frame that needs them; one that fails is logged the same way, once,
    /// and what it would draw is left out.
    static Result<std::unique_ptr<GlRenderer>> Create(const GlRendererDesc& desc);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const RenderFrame& frame) override;
    const RenderStats& Stats() const override { return stats_; }
    bool ReadPixels(Image& out) override;

    /// True on an OpenGL ES context.
    bool IsEs() const { return es_; }

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        GLuint texture = 0;
        uint32_t version = 0;
    };
    struct LitUniforms {
        GLint viewProjection, lightViewProjection, color, shininess, emissive, albedo, textureScale,
            cameraPosition, sunDirection, sunColor, shadowMap, shadowStrength, shadowRadius,
            shadowTexel, skyAmbient, groundAmbient, fogColor, fogDensity, pointCount,
            pointPositionRange, pointColor;
    };

    struct SkyUniforms {
        GLint inverseViewProjection, skyAmbient, groundAmbient, sunDirection, sunColor, fogColor,
            fogDensity;
    };

    enum class ProgramId { Ui, Lit, Shadow, Sky, Particle };
    static constexpr size_t kProgramCount = 5;
    struct ProgramSlot {
        std::unique_ptr<GlProgram> program;
        bool failed = false;
    };

    GlRenderer() = default;
    Status Init(const GlRendererDesc& desc);

    static const char* ProgramName(ProgramId id);
    /// Compiles and links one program and looks up its uniforms.
    Status BuildProgram(ProgramId id);
    /// The program, built on first use; null (logged once) when it does not build.
    const GlProgram* Program(ProgramId id);
    /// Makes the shadow map on first use; false (logged once) when it cannot be drawn into.
    bool ShadowMapReady();

    GpuMesh& MeshFor(const Mesh& mesh);
    /// The mesh with an inside-out copy of its triangles drawn first, for glass.
    GpuMesh& TwoSidedMeshFor(const Mesh& mesh);
    static void Upload(GpuMesh& gpu, const std::vector<MeshVertex>& vertices,
                       const std::vector<uint32_t>& indices);
    GLuint MaterialTexture(const std::string& name);
    GLuint UiTexture(const UiDrawList& list, UiTextureId id);
    void UploadInstances(const std::vector<Mat4>& instances);
    void BindInstances(uint32_t firstInstance);
    enum class BatchPass { Shadow, Opaque, Glass };
    void DrawBatches(const std::vector<RenderQueue::Batch>& batches, const RenderFrame& frame,
                     BatchPass pass);

    void DrawShadowMap(const RenderFrame& frame, const Mat4& lightViewProjection);
    void DrawView(const RenderFrame& frame, const RenderFrame::View& view,
                  const Mat4& lightViewProjection, bool shadows);
    /// The sky of a view that clears to it, where the opaque world left the screen bare;
    /// false when nothing was drawn.
    bool DrawSkyBehind(const RenderFrame& frame, const RenderFrame::View& view);
    void DrawParticles(const RenderFrame& frame, const RenderFrame::View& view);
    void DrawUi(const RenderFrame& frame);

    bool es_ = false;
    int shadowMapSize_ = kShadowMapSize;
    std::filesystem::path shaderDir_;
    std::string shaderHeader_;
    std::array<ProgramSlot, kProgramCount> programs_;
    LitUniforms litUniforms_{};
    SkyUniforms skyUniforms_{};
    GLint shadowLightViewProjection_ = -1;
    GLint particleViewProjection_ = -1;
    GLint particleCameraRight_ = -1;
    GLint particleCameraUp_ = -1;
    GLint uiScreenSize_ = -1;

    GLuint instanceBuffer_ = 0;
    GLuint shadowTexture_ = 0;
    GLuint shadowFramebuffer_ = 0;
    bool shadowMapFailed_ = false;
    GLuint whiteTexture_ = 0;
    GLuint particleVao_ = 0;
    GLuint particleBuffer_ = 0;
    GLuint uiVao_ = 0;
    GLuint skyVao_ = 0;  // the sky's triangle comes from vertex ids alone
    GLuint uiVertexBuffer_ = 0;
    GLuint uiIndexBuffer_ = 0;
    size_t uiIndexQuads_ = 0;

    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuMesh> twoSidedMeshes_;
    std::unordered_map<std::string, GLuint> materialTextures_;
    TextureBakery bakery_;  // starts with the renderer: textures are made before they are needed
    const UiDrawList* uiList_ = nullptr;
    std::vector<GpuTexture> uiTextures_;
    std::vector<uint32_t> uiIndices_;

    RenderQueue queue_;
    UiBatcher uiBatcher_;
    RenderStats stats_;
    int drawCalls_ = 0;
    bool reportedGlError_ = false;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace engine
