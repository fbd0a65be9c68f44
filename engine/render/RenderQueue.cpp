/*
 * Culls a frame's items by bounding sphere against the six planes of a view or light volume and
 * packs the survivors into instanced batches. Both build calls first clear the same member
 * buffers, so the results of one must be used before the next. Survivors become entries whose sort
 * fields put items that can share a draw next to each other. A walk over the sorted entries then
 * copies world matrices into one shared array, and each batch names a range of it. See-through
 * entries take a longer path that may also join runs lying apart in the order.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

/// The six planes of a clip volume (Gribb and Hartmann), normals pointing inwards.
std::array<Vec4, 6> Planes(const Mat4& m) {
    // Mat4 is indexed column first, so a row has to be collected from one component of all four
    // columns.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                  row3 - row1, row3 + row2, row3 - row2};
    // Dividing by the normal's length turns the plane equation into a distance in world units,
    // which Inside needs to compare it with a radius.
    for (Vec4& p : planes) {
        p /= glm::length(Vec3(p));
    }
    return planes;
}

/// World-space bounding sphere of an item: centre in xyz, radius in w.
Vec4 WorldSphere(const RenderFrame::Item& item) {
    const Vec3 center = Vec3(item.model * Vec4(item.mesh->BoundsCenter(), 1.0f));
    // The longest axis scales the radius: axis lengths 1, 3 and 2 give sqrt(9) = 3. Comparing
    // squared lengths leaves a single square root.
    const float scale = std::sqrt(std::max({glm::dot(Vec3(item.model[0]), Vec3(item.model[0])),
                                            glm::dot(Vec3(item.model[1]), Vec3(item.model[1])),
                                            glm::dot(Vec3(item.model[2]), Vec3(item.model[2]))}));
    return Vec4(center, item.mesh->BoundsRadius() * scale);
}

// Rejects a sphere only when it lies wholly beyond one plane: at distance -2 a radius of 1.5 is
// out, a radius of 2 stays. A sphere near a corner can pass while outside the volume, which costs
// a draw but loses nothing visible.
bool Inside(const std::array<Vec4, 6>& planes, Vec4 sphere) {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), Vec3(sphere)) + p.w < -sphere.w) {
            return false;
        }
    }
    return true;
}

/// Where an item's mesh box lands on screen; the whole plane when part of it is behind the eye.
template <class Rect>
Rect ScreenBounds(const RenderFrame::Item& item, const Mat4& viewProjection) {
    const Mat4 m = viewProjection * item.model;
    const Vec3 lo = item.mesh->BoundsMin();
    const Vec3 hi = item.mesh->BoundsMax();
    // Starts inside out, so the first corner sets both ends.
    Rect r{Vec2(1e30f), Vec2(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number pick the sides: corner 5 (binary 101) takes hi.x,
        // lo.y, hi.z.
        const Vec3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
        const Vec4 clip = m * Vec4(p, 1.0f);
        // Dividing by a w near or below zero would mirror the corner or throw it far off. Covering
        // the whole plane instead makes the item overlap what it is tested against, so no run is
        // moved past it.
        if (clip.w <= 1e-4f) {
            return {Vec2(-1e30f), Vec2(1e30f)};
        }
        const Vec2 ndc = Vec2(clip) / clip.w;
        r.min = glm::min(r.min, ndc);
        r.max = glm::max(r.max, ndc);
    }
    return r;
}

template <class Rect>
bool Overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

template <class E>
void SortEntries(std::vector<E>& entries) {
    std::sort(entries.begin(), entries.end(), [](const E& a, const E& b) {
        if (a.primary != b.primary) {
            return a.primary < b.primary;
        }
        if (a.secondary != b.secondary) {
            return a.secondary < b.secondary;
        }
        if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        // Item indices are unique within a list, so equal keys and depths still sort the same way
        // each time although std::sort is not stable.
        return a.item < b.item;
    });
}

uint64_t BatchKey(const RenderFrame::Item& item, bool byMeshOnly) {
    const uint64_t material = byMeshOnly ? 0 : item.material;
    // Material 2 with mesh 5 gives (2 << 32) | 5. The mesh id must fit in 32 bits, or it would
    // spill into the material's half.
    return (material << 32) | item.mesh->Id();
}

}  // namespace

void RenderQueue::Reset() {
    opaqueEntries_.clear();
    transparentEntries_.clear();
    opaque_.clear();
    transparent_.clear();
    instances_.clear();
    draws_.clear();
    nextEntry_.clear();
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
        // Depth is measured along the view direction to the sphere's centre, not as the distance
        // to the eye, and is negative for a centre behind it.
        const float depth = glm::dot(Vec3(sphere) - view.position, view.forward);
        if (!transparent) {
            opaqueEntries_.push_back({BatchKey(item, false), 0, depth, i, {}});
            continue;
        }
        // A depth of 1.01 falls in bucket 50 and 1.03 in bucket 51; inverting the bits then sorts
        // 51 ahead of 50. The clamp puts negative depths in bucket 0 and keeps the conversion to
        // an integer in range.
        const auto bucket = static_cast<uint64_t>(std::clamp(depth / kDepthBucket, 0.0f, 4e9f));
        // Farther buckets first; within a bucket by batch, then farther first.
        transparentEntries_.push_back({~bucket, BatchKey(item, false), -depth, i,
                                       ScreenBounds<ScreenRect>(item, view.viewProjection)});
    }
    Emit(opaqueEntries_, frame, opaque_, false);
    // Each batch's instances came out nearest first; the batches follow their nearest.
    std::sort(opaque_.begin(), opaque_.end(), [](const Batch& a, const Batch& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.firstInstance < b.firstInstance;
    });
    EmitSeeThrough(frame);
}

void RenderQueue::BuildShadowCasters(const RenderFrame& frame, const Mat4& lightViewProjection) {
    Reset();
    const std::array<Vec4, 6> planes = Planes(lightViewProjection);
    for (uint32_t i = 0; i < frame.items.size(); ++i) {
        const RenderFrame::Item& item = frame.items[i];
        // Neither layers nor transparency are looked at here, so a see-through item with
        // castShadows set is drawn into the map too.
        if (item.castShadows && Inside(planes, WorldSphere(item))) {
            opaqueEntries_.push_back({BatchKey(item, true), 0, 0.0f, i, {}});
        }
    }
    Emit(opaqueEntries_, frame, opaque_, true);
}

void RenderQueue::Emit(std::vector<Entry>& entries, const RenderFrame& frame,
                       std::vector<Batch>& out, bool byMeshOnly) {
    SortEntries(entries);
    uint64_t current = 0;
    for (const Entry& e : entries) {
        const RenderFrame::Item& item = frame.items[e.item];
        const uint64_t key = BatchKey(item, byMeshOnly);
        // The empty test is needed because current starts at 0, which could also be the first key.
        if (out.empty() || key != current) {
            // The depth comes from the batch's first entry, which for an opaque view is its
            // nearest. When batching by mesh alone, the material is just that of the first item.
            out.push_back(
                {item.mesh, item.material, static_cast<uint32_t>(instances_.size()), 0, e.depth});
            current = key;
        }
        instances_.push_back(item.model);
        ++out.back().instanceCount;
    }
}

bool RenderQueue::OverlapsDraw(const Draw& draw, uint32_t runFirst, uint32_t runEnd) const {
    for (uint32_t e = draw.first; e != kNoEntry; e = nextEntry_[e]) {
        for (uint32_t r = runFirst; r < runEnd; ++r) {
            if (Overlap(transparentEntries_[e].rect, transparentEntries_[r].rect)) {
                return true;
            }
        }
    }
    return false;
}

void RenderQueue::EmitSeeThrough(const RenderFrame& frame) {
    std::vector<Entry>& entries = transparentEntries_;
    SortEntries(entries);
    nextEntry_.assign(entries.size(), kNoEntry);
    for (uint32_t runFirst = 0; runFirst < entries.size();) {
        const uint64_t key = entries[runFirst].secondary;
        uint32_t runEnd = runFirst + 1;
        // A run stays within one depth bucket; the same mesh and material in the next bucket
        // starts a new run.
        while (runEnd < entries.size() && entries[runEnd].primary == entries[runFirst].primary &&
               entries[runEnd].secondary == key) {
            ++runEnd;
        }
        // Everything in the draws it moves in front of is farther than the run: allowed only
        // where nothing of theirs shares a pixel with it.
        size_t target = draws_.size();
        // With 20 draws the search covers 19 down to 4; with 16 or fewer it reaches draw 0.
        const size_t stop = draws_.size() > kMergeLookBack ? draws_.size() - kMergeLookBack : 0;
        for (size_t d = draws_.size(); d-- > stop;) {
            // The key is tested before the overlap because the run is appended after that draw's
            // own entries and so still lands in front of them.
            if (draws_[d].key == key) {
                target = d;
                break;
            }
            if (OverlapsDraw(draws_[d], runFirst, runEnd)) {
                break;
            }
        }
        if (target == draws_.size()) {
            draws_.push_back({key, runFirst, runFirst});
        } else {
            // The old tail now leads to the run, keeping the chain in back to front order.
            nextEntry_[draws_[target].last] = runFirst;
        }
        for (uint32_t e = runFirst + 1; e < runEnd; ++e) {
            nextEntry_[e - 1] = e;
        }
        draws_[target].last = runEnd - 1;
        runFirst = runEnd;
    }
    // Matrices are copied only once all chains are complete, since a draw may gather runs from
    // separate places and its instances must be contiguous.
    for (const Draw& draw : draws_) {
        const RenderFrame::Item& first = frame.items[entries[draw.first].item];
        transparent_.push_back(
            {first.mesh, first.material, static_cast<uint32_t>(instances_.size()), 0});
        for (uint32_t e = draw.first; e != kNoEntry; e = nextEntry_[e]) {
            instances_.push_back(frame.items[entries[e].item].model);
            ++transparent_.back().instanceCount;
        }
    }
}

}  // namespace engine
