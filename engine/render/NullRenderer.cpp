/*
 * Counts what a frame would cost by running it through the batching steps: shadow casters first,
 * then each view, then the UI. One queue serves the shadow pass and all views in turn, so each
 * result is counted before the next build.
 */
#include "engine/render/NullRenderer.h"

#include <utility>

#include "engine/render/Mesh.h"
#include "engine/render/ShadowFit.h"

namespace engine {

namespace {
const std::vector<ParticleBatch> kNoParticles;
}

void NullRenderer::Render(const RenderFrame& frame) {
    stats_ = {};
    if (frame.sun.present && frame.sun.shadows && !frame.views.empty()) {
        queue_.BuildShadowCasters(frame, FitShadowMap(frame));
        stats_.shadowDrawCalls = static_cast<int>(queue_.Opaque().size());
    }
    for (const RenderFrame::View& view : frame.views) {
        queue_.BuildView(frame, view);
        for (const auto* batches : {&queue_.Opaque(), &queue_.Transparent()}) {
            for (const RenderQueue::Batch& b : *batches) {
                ++stats_.drawCalls;
                stats_.instances += static_cast<int>(b.instanceCount);
                // Widened before multiplying, so a large mesh with many instances does not
                // overflow 32 bits.
                stats_.triangles += static_cast<int64_t>(b.mesh->TriangleCount()) * b.instanceCount;
            }
        }
        for (const ParticleBatch& batch : frame.particles ? *frame.particles : kNoParticles) {
            stats_.drawCalls += batch.count > 0 ? 1 : 0;
        }
        ++stats_.views;
    }
    if (frame.ui) {
        ui_.Build(*frame.ui);
        stats_.uiDrawCalls = static_cast<int>(ui_.Runs().size());
    }
    // Added last, once both counts are final: 6 view batches, 4 shadow draws and 1 UI run give 11.
    // Instances and triangles cover the views' mesh batches only.
    stats_.drawCalls += stats_.shadowDrawCalls + stats_.uiDrawCalls;
}

}  // namespace engine
