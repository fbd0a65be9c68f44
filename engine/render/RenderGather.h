#pragma once
// Walks the live objects of a world once per frame and fills a RenderFrame: mesh items with
// world matrices computed top-down, camera views in drawing order, lights, ambient and fog.
// Owned by the render system; its buffers are reused, so a steady frame allocates nothing.

#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class PointLight;
class Transform;
class World;

class RenderGather {
public:
    /// Refills frame (size and UI list are left as the caller set them).
    void Collect(World& world, RenderFrame& frame);

private:
    struct Pending {
        const Transform* transform;
        Mat4 parentWorld;
        bool underCamera;  // carried by a camera: a view model
    };
    struct CameraAt {
        const Camera* camera;
        Mat4 world;
        size_t order;
    };
    struct PointAt {
        const PointLight* light;
        Vec3 position;
        float score;
    };

    void SetViews(RenderFrame& frame);
    void SetPointLights(RenderFrame& frame);

    std::vector<Pending> stack_;
    std::vector<CameraAt> cameras_;
    std::vector<PointAt> points_;
};

}  // namespace engine
