#include "engine/render/RenderGather.h"

#include <algorithm>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/AmbientLight.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Fog.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/scene/World.h"

namespace engine {

void RenderGather::Collect(World& world, RenderFrame& frame) {
    frame.items.clear();
    frame.views.clear();
    frame.pointLights.clear();
    frame.sun = {};
    frame.skyAmbient = Vec3(0.15f);
    frame.groundAmbient = Vec3(0.1f);
    frame.fogDensity = 0.0f;
    frame.materials = &MaterialLibrary::Of(world);
    cameras_.clear();
    points_.clear();
    bool haveAmbient = false;
    bool haveFog = false;

    stack_.clear();
    const std::vector<GameObject*>& roots = world.Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        stack_.push_back({&(*it)->Xform(), Mat4(1.0f), false});
    }
    while (!stack_.empty()) {
        const Pending next = stack_.back();
        stack_.pop_back();
        const GameObject& object = next.transform->Owner();
        if (!object.ActiveInHierarchy()) {
            continue;
        }
        const Mat4 worldMatrix = next.parentWorld * next.transform->LocalMatrix();
        bool underCamera = next.underCamera;
        // What a camera carries is drawn where its shake puts it; the objects stay put.
        Mat4 childrenWorld = worldMatrix;
        for (const auto& component : object.Components()) {
            const Component& c = *component;
            if (c.IsLive() && typeid(c) == typeid(Camera)) {
                underCamera = true;
                const Vec3 shift = static_cast<const Camera&>(c).CarriedShift();
                if (shift != Vec3(0.0f)) {
                    childrenWorld = glm::translate(worldMatrix, shift);
                }
            }
        }
        for (const auto& component : object.Components()) {
            if (!component->IsLive()) {
                continue;
            }
            const Component& c = *component;
            const std::type_info& type = typeid(c);
            if (type == typeid(MeshRenderer)) {
                const auto& r = static_cast<const MeshRenderer&>(c);
                if (r.ResolvedMesh()) {
                    frame.items.push_back({r.ResolvedMesh(), r.MaterialIdentity(), worldMatrix,
                                           1u << object.Layer(), r.castShadows && !underCamera});
                }
            } else if (type == typeid(Camera)) {
                cameras_.push_back({&static_cast<const Camera&>(c), worldMatrix, cameras_.size()});
            } else if (type == typeid(DirectionalLight)) {
                if (!frame.sun.present) {
                    const auto& l = static_cast<const DirectionalLight&>(c);
                    frame.sun.present = true;
                    frame.sun.direction = -glm::normalize(Vec3(worldMatrix[2]));
                    frame.sun.color = SrgbToLinear(Vec3(l.color)) * std::max(l.intensity, 0.0f);
                    frame.sun.shadows = l.shadows && l.shadowStrength > 0.0f;
                    frame.sun.shadowStrength = std::clamp(l.shadowStrength, 0.0f, 1.0f);
                    frame.sun.shadowDistance = std::clamp(l.shadowDistance, 0.5f, 500.0f);
                    frame.sun.shadowSoftness = std::clamp(l.shadowSoftness, 0.0f, 8.0f);
                }
            } else if (type == typeid(PointLight)) {
                points_.push_back({&static_cast<const PointLight&>(c), Vec3(worldMatrix[3]), 0.0f});
            } else if (type == typeid(AmbientLight)) {
                if (!haveAmbient) {
                    const auto& a = static_cast<const AmbientLight&>(c);
                    haveAmbient = true;
                    frame.skyAmbient = SrgbToLinear(Vec3(a.skyColor)) * std::max(a.intensity, 0.0f);
                    frame.groundAmbient =
                        SrgbToLinear(Vec3(a.groundColor)) * std::max(a.intensity, 0.0f);
                }
            } else if (type == typeid(Fog)) {
                if (!haveFog) {
                    const auto& f = static_cast<const Fog&>(c);
                    haveFog = true;
                    frame.fogColor = SrgbToLinear(Vec3(f.color));
                    frame.fogDensity = std::max(f.density, 0.0f);
                }
            }
        }
        const std::vector<Transform*>& children = next.transform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack_.push_back({*it, childrenWorld, underCamera});
        }
    }
    SetViews(frame);
    SetPointLights(frame);
}

void RenderGather::SetViews(RenderFrame& frame) {
    std::sort(cameras_.begin(), cameras_.end(), [](const CameraAt& a, const CameraAt& b) {
        return a.camera->depth != b.camera->depth ? a.camera->depth < b.camera->depth
                                                  : a.order < b.order;
    });
    // A camera that clears to its colour or the sky hides every camera drawn before it.
    size_t first = 0;
    for (size_t i = 0; i < cameras_.size(); ++i) {
        if (cameras_[i].camera->ClearsColor()) {
            first = i;
        }
    }
    for (size_t i = first; i < cameras_.size(); ++i) {
        const Camera& camera = *cameras_[i].camera;
        const Mat4& m = cameras_[i].world;
        RenderFrame::View view;
        view.position = Vec3(m[3]);
        view.forward = -glm::normalize(Vec3(m[2]));
        view.view = Camera::ViewFromWorld(m);
        view.projection = camera.DrawnProjectionMatrix(frame.Aspect());
        view.viewProjection = view.projection * view.view;
        view.clear = camera.ClearMode();
        view.clearColor = Color(SrgbToLinear(Vec3(camera.clearColor)), 1.0f);
        view.cullingMask = static_cast<uint32_t>(camera.cullingMask);
        frame.views.push_back(view);
    }
}

void RenderGather::SetPointLights(RenderFrame& frame) {
    // Ranked from the first view only, or from the world origin when there is none; all views
    // share the result.
    const Vec3 eye = frame.views.empty() ? Vec3(0.0f) : frame.views.front().position;
    for (PointAt& p : points_) {
        const float range = std::max(p.light->range, 0.0f);
        const float brightness = std::max(p.light->intensity, 0.0f);
        // Intensity 2 and range 4 score 8 at the eye and 2 at 3 metres. The added 1 keeps the
        // divisor above zero.
        p.score = brightness * range / (1.0f + glm::distance(p.position, eye));
    }
    const size_t kept = std::min(points_.size(), size_t(RenderFrame::kMaxPointLights));
    // Only the kept lights need sorting; the rest stay in no particular order.
    std::partial_sort(points_.begin(), points_.begin() + static_cast<ptrdiff_t>(kept),
                      points_.end(),
                      [](const PointAt& a, const PointAt& b) { return a.score > b.score; });
    for (size_t i = 0; i < kept; ++i) {
        const PointLight& l = *points_[i].light;
        // Scores descend, so the first zero ends the list. Lights that pass have a positive range
        // and intensity.
        if (points_[i].score <= 0.0f) {
            break;
        }
        frame.pointLights.push_back({points_[i].position,
                                     SrgbToLinear(Vec3(l.color)) * std::max(l.intensity, 0.0f),
                                     l.range});
    }
}

}  // namespace engine
