#pragma once
// Everything one frame draws, gathered from the world by RenderGather and handed to a
// Renderer: mesh instances with their world matrices, the views of the live cameras, the
// lights, the particles and the UI draw list. Owned by the render system and refilled every frame
// (its vectors keep their storage, so a steady frame allocates nothing).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fx/ParticleDrawList.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

class Mesh;
class UiDrawList;

struct RenderFrame {
    static constexpr int kMaxPointLights = 4;

    struct Item {
        const Mesh* mesh = nullptr;
        MaterialId material = MaterialLibrary::kDefault;
        Mat4 model{1.0f};
        uint32_t layerBit = 1;  ///< 1 << the object's layer
        bool castShadows = true;
    };
    struct View {
        Mat4 view{1.0f};
        Mat4 projection{1.0f};
        Mat4 viewProjection{1.0f};
        Vec3 position{0.0f};
        Vec3 forward{0.0f, 0.0f, -1.0f};
        Camera::Clear clear = Camera::Clear::Color;
        Color clearColor{0.0f};
        uint32_t cullingMask = ~0u;
    };
    struct Sun {
        bool present = false;
        Vec3 direction{0.0f, -1.0f, 0.0f};  ///< the way the light travels, unit length
        Vec3 color{0.0f};                   ///< colour × intensity
        bool shadows = false;
        float shadowStrength = 0.0f;
        float shadowDistance = 8.0f;
        float shadowSoftness = 1.5f;
    };
    struct Point {
        Vec3 position{0.0f};
        Vec3 color{0.0f};  ///< colour × intensity
        float range = 1.0f;
    };

    std::vector<Item> items;
    /// In drawing order; the first clears to its colour, those it would hide are left out.
    std::vector<View> views;
    Sun sun;
    Vec3 skyAmbient{0.15f};
    Vec3 groundAmbient{0.1f};
    Vec3 fogColor{0.0f};
    float fogDensity = 0.0f;  ///< 0: no fog
    /// At most kMaxPointLights, brightest near the view first.
    std::vector<Point> pointLights;
    const MaterialLibrary* materials = nullptr;
    /// The particle systems' batches (instances in world space); null: none this frame.
    const std::vector<ParticleBatch>* particles = nullptr;
    const UiDrawList* ui = nullptr;  ///< null: no UI this frame
    int width = 1280;                ///< framebuffer pixels
    int height = 720;

    float Aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

}  // namespace engine
