#pragma once
// Turns a frame's items into instanced draws for one view or for the shadow map: culls
// against the view volume, batches opaque items by material and mesh and draws those
// batches front to back (what is near hides what is behind it before that is shaded), and
// orders see-through ones back to front, merging those of one mesh and material that side by side
// or apart on screen need no order between them. Backend neutral (the GL and null renderers
// share it). Buffers are reused from frame to frame.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class RenderQueue {
public:
    struct Batch {
        const Mesh* mesh = nullptr;
        MaterialId material = MaterialLibrary::kDefault;
        uint32_t firstInstance = 0;  ///< into Instances()
        uint32_t instanceCount = 0;
        float depth = 0.0f;  ///< opaque view batches: how far ahead the nearest instance is
    };

    /// Items on the view's layers and inside its volume.
    void BuildView(const RenderFrame& frame, const RenderFrame::View& view);
    /// Shadow casters inside the light's clip volume, batched by mesh alone (into Opaque()).
    void BuildShadowCasters(const RenderFrame& frame, const Mat4& lightViewProjection);

    /// Nearest first, each batch's instances too (the shadow map's in no particular order).
    const std::vector<Batch>& Opaque() const { return opaque_; }
    /// Back to front.
    const std::vector<Batch>& Transparent() const { return transparent_; }
    /// World matrices of every batch's instances, each batch's contiguous.
    const std::vector<Mat4>& Instances() const { return instances_; }

    /// Depths closer than this count as equal when ordering see-through items, so rows of
    /// bottles side by side merge into one draw per mesh and material. Metres.
    static constexpr float kDepthBucket = 0.02f;
    /// How many later draws a see-through item may be moved in front of to join an earlier
    /// draw of its mesh and material (each must not overlap it on screen).
    static constexpr size_t kMergeLookBack = 16;

private:
    struct ScreenRect {  // normalised device coordinates
        Vec2 min;
        Vec2 max;
    };
    struct Entry {
        uint64_t primary;
        uint64_t secondary;
        float depth;
        uint32_t item;
        ScreenRect rect;  // see-through items only
    };
    static constexpr uint32_t kNoEntry = ~0u;
    struct Draw {  // a see-through batch being formed: its entries chained through nextEntry_
        uint64_t key;
        uint32_t first;
        uint32_t last;
    };

    void Reset();
    /// Sorts `entries` and appends their batches, merging neighbours with one mesh and
    /// material (or one mesh when byMeshOnly).
    void Emit(std::vector<Entry>& entries, const RenderFrame& frame, std::vector<Batch>& out,
              bool byMeshOnly);
    /// Back to front like Emit, then moves each run of one mesh and material into the latest
    /// earlier draw of the same, past the draws in between when none of their items overlaps
    /// it on screen.
    void EmitSeeThrough(const RenderFrame& frame);
    bool OverlapsDraw(const Draw& draw, uint32_t runFirst, uint32_t runEnd) const;

    std::vector<Entry> opaqueEntries_;
    std::vector<Entry> transparentEntries_;
    std::vector<Batch> opaque_;
    std::vector<Batch> transparent_;
    std::vector<Mat4> instances_;
    std::vector<Draw> draws_;
    std::vector<uint32_t> nextEntry_;  // per transparent entry: the next in its draw, or ~0
};

}  // namespace engine
