#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

/// The six planes of a clip volume (Gribb and Hartmann), normals pointing inwards.
std::array<Vec4, 6> Planes(const Mat4& m) {
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                  row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes) {
        p /= glm::length(Vec3(p));
    }
    return planes;
}

/// World-space bounding sphere of an item: centre in xyz, radius in w.
Vec4 WorldSphere(const RenderFrame::Item& item) {
    const Vec3 center = Vec3(item.model * Vec4(item.mesh->BoundsCenter(), 1.0f));
    const float scale = std::sqrt(std::max({glm::dot(Vec3(item.model[0]), Vec3(item.model[0])),
                                            glm::dot(Vec3(item.model[1]), Vec3(item.model[1])),
                                            glm::dot(Vec3(item.model[2]), Vec3(item.model[2]))}));
    return Vec4(center, item.mesh->BoundsRadius() * scale);
}

bool Inside(const std::array<Vec4, 6>& planes, Vec4 sphere) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), Vec3(sphere)) + p.w < -sphere.w) {
            return false;
        }
    }
    return true;
}

uint64_t BatchKey(const RenderFrame::Item& item, bool byMeshOnly) {
    const uint64_t material = byMeshOnly ? 0 : item.material;
    return (material << 32) | item.mesh->Id();
}

}  // namespace

void RenderQueue::Reset() {
    opaqueEntries_.clear();
    transparentEntries_.clear();
    opaque_.clear();
    transparent_.clear();
    instances_.clear();
}

void RenderQueue::BuildView(const RenderFrame& frame, const RenderFrame::View& view) {
    Reset();
    const std::array<Vec4, 6> planes = Planes(view.viewProjection);
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const RenderFrame::Item& item = frame.items[i];
        if ((item.layerBit & view.cullingMask) == 0) {
            continue;
        }
        const Vec4 sphere = WorldSphere(item);
        if (!Inside(planes, sphere)) {
            continue;
        }
        const bool transparent = frame.materials->Get(item.material).IsTransparent();
        if (!transparent) {
            opaqueEntries_.push_back({BatchKey(item, false), 0, 0.0f, i});
            continue;
        }
        const float depth = glm::dot(Vec3(sphere) - view.position, view.forward);
        const auto bucket = static_cast<uint64_t>(std::clamp(depth / kDepthBucket, 0.0f, 4e9f));
        // Farther buckets first; within a bucket by batch, then farther first.
        transparentEntries_.push_back({~bucket, BatchKey(item, false), -depth, i});
    }
    Emit(opaqueEntries_, frame, opaque_, false);
    Emit(transparentEntries_, frame, transparent_, false);
}

void RenderQueue::BuildShadowCasters(const RenderFrame& frame, const Mat4& lightViewProjection) {
    Reset();
    const std::array<Vec4, 6> planes = Planes(lightViewProjection);
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const RenderFrame::Item& item = frame.items[i];
        if (item.castShadows && Inside(planes, WorldSphere(item))) {
            opaqueEntries_.push_back({BatchKey(item, true), 0, 0.0f, i});
        }
    }
    Emit(opaqueEntries_, frame, opaque_, true);
}

void RenderQueue::Emit(std::vector<Entry>& entries, const RenderFrame& frame,
                       std::vector<Batch>& out, bool byMeshOnly) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.primary != b.primary) {
            return a.primary < b.primary;
        }
        if (a.secondary != b.secondary) {
            return a.secondary < b.secondary;
        }
        if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        return a.item < b.item;
    });
    uint64_t current = 0;
    for (const Entry& e : entries) {
        const RenderFrame::Item& item = frame.items[e.item];
        const uint64_t key = BatchKey(item, byMeshOnly);
        if (out.empty() || key != current) {
            out.push_back({item.mesh, item.material, static_cast<uint32_t>(instances_.size()), 0});
            current = key;
        }
        instances_.push_back(item.model);
        ++out.back().instanceCount;
    }
}

}  // namespace engine
