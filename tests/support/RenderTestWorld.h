#pragma once
// A world with the render components registered and a few builders for objects that draw,
// for the tests of gathering, batching and the renderers.

#include <memory>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine::test {

class RenderTestWorld {
public:
    explicit RenderTestWorld(std::filesystem::path assets = SHATTER_ASSETS_DIR) {
        RegisterRenderComponents(types);
        world = std::make_unique<World>(types, WorldDesc{std::move(assets)});
        loop = std::make_unique<FrameLoop>(*world, clock);
    }

    /// A live object drawing `mesh` with an inline colour (alpha < 1: glass).
    MeshRenderer& AddRenderer(const std::string& name, Vec3 position, const std::string& mesh,
                              Color color, Transform* parent = nullptr) {
        GameObject& object = world->CreateObject(name, parent);
        object.SetActive(false);
        object.Xform().SetLocalPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = mesh;
        renderer.color = color;
        object.SetActive(true);
        return renderer;
    }

    /// A live camera at `position` looking along -Z.
    Camera& AddCamera(const std::string& name, Vec3 position, int depth = 0,
                      const std::string& clear = "color") {
        GameObject& object = world->CreateObject(name);
        object.SetActive(false);
        object.Xform().SetLocalPosition(position);
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = depth;
        camera.clear = clear;
        object.SetActive(true);
        return camera;
    }

    TypeRegistry types;
    std::unique_ptr<World> world;
    FixedClock clock;
    std::unique_ptr<FrameLoop> loop;
};

}  // namespace engine::test
