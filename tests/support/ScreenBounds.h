#pragma once
// Where things in the world land on the screen, as a player would see them: the screen box
// (pixels, y down) of a box in space or of every mesh under an object, cut where it leaves
// the view (a sleeve that runs off the bottom of the screen covers only what is on it).

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiBox.h"

namespace game::test {

/// Widens `box` by what is in view of the box `low`..`high` of a space `toClip` takes to clip
/// space, on a `screen` of that many pixels.
inline void AddBoxOnScreen(engine::UiBox& box, const engine::Mat4& toClip, engine::Vec3 low,
                           engine::Vec3 high, engine::Vec2 screen) {
    const auto add = [&](const glm::vec4& clip) {
        const engine::Vec2 pixel((clip.x / clip.w * 0.5f + 0.5f) * screen.x,
                                 (0.5f - clip.y / clip.w * 0.5f) * screen.y);
        box.min = glm::min(box.min, pixel);
        box.max = glm::max(box.max, pixel);
    };
    glm::vec4 corners[8];
    for (int c = 0; c < 8; ++c) {
        const engine::Vec3 local((c & 1) ? high.x : low.x, (c & 2) ? high.y : low.y,
                                 (c & 4) ? high.z : low.z);
        corners[c] = toClip * glm::vec4(local, 1.0f);
    }
    for (int from = 0; from < 8; ++from) {
        for (const int axis : {1, 2, 4}) {
            if (from & axis) {
                continue;
            }
            const glm::vec4 a = corners[from];
            const glm::vec4 b = corners[from | axis];
            // Cut the edge to the view: w ± x >= 0, w ± y >= 0, in front of the eye.
            float t0 = 0.0f;
            float t1 = 1.0f;
            const auto cut = [&](float da, float db) {
                if (da < 0.0f && db < 0.0f) {
                    t0 = 1.0f;
                    t1 = 0.0f;
                } else if (da < 0.0f) {
                    t0 = std::max(t0, da / (da - db));
                } else if (db < 0.0f) {
                    t1 = std::min(t1, da / (da - db));
                }
            };
            cut(a.w + a.x, b.w + b.x);
            cut(a.w - a.x, b.w - b.x);
            cut(a.w + a.y, b.w + b.y);
            cut(a.w - a.y, b.w - b.y);
            cut(a.w - 1e-3f, b.w - 1e-3f);
            if (t0 <= t1) {
                add(glm::mix(a, b, t0));
                add(glm::mix(a, b, t1));
            }
        }
    }
}

/// A bottle's upright bounds in its own space before its scale, from its collider: its foot to
/// its top, as wide as its widest across every way.
inline std::pair<engine::Vec3, engine::Vec3> BottleBounds(const engine::GameObject& bottle) {
    if (const auto* hull = bottle.GetComponent<engine::ConvexHullCollider>()) {
        float low = 1e9f, high = -1e9f, radius = 0.0f;
        for (const engine::Vec3& p : hull->Points()) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
            radius = std::max(radius, std::hypot(p.x, p.z));
        }
        return {{-radius, low, -radius}, {radius, high, radius}};
    }
    const auto* box = bottle.GetComponent<engine::BoxCollider>();
    if (!box) {
        return {engine::Vec3(0.0f), engine::Vec3(0.0f)};
    }
    return {box->Center() - 0.5f * box->Size(), box->Center() + 0.5f * box->Size()};
}

/// An empty box that AddBoxOnScreen widens.
inline engine::UiBox NothingOnScreen() {
    return {engine::Vec2(1e9f), engine::Vec2(-1e9f)};
}

/// The screen box of what is in view of every mesh drawn under `object` (active or not),
/// through `camera`: each mesh's bounding box.
inline engine::UiBox MeshesOnScreen(const engine::Camera& camera, const engine::Transform& object,
                                    engine::Vec2 screen) {
    const engine::Mat4 viewProjection =
        camera.ProjectionMatrix(screen.x / screen.y) *
        engine::Camera::ViewFromWorld(camera.Xform().LocalToWorld());
    std::vector<engine::MeshRenderer*> renderers;
    object.Owner().GetComponentsInChildren(renderers, true);
    engine::UiBox box = NothingOnScreen();
    for (engine::MeshRenderer* renderer : renderers) {
        const std::shared_ptr<const engine::Mesh>& mesh = renderer->SharedMesh();
        if (mesh) {
            AddBoxOnScreen(box, viewProjection * renderer->Owner().Xform().LocalToWorld(),
                           mesh->BoundsMin(), mesh->BoundsMax(), screen);
        }
    }
    return box;
}

}  // namespace game::test
