#pragma once
// Advances every live ParticleSystem of a world in the frame's animation phase, on game time
// (time scale 0 freezes them), and gathers their instances into the draw list a renderer
// draws as instanced quads. A subsystem of the World and its service; systems add themselves
// while enabled. Main thread only.

#include <vector>

#include "engine/core/SteppedList.h"
#include "engine/fx/ParticleDrawList.h"
#include "engine/loop/Subsystem.h"

namespace engine {

class ParticleSystem;

class FxSystem final : public Subsystem {
public:
    FxSystem();

    /// Enabled systems are advanced and drawn; not owned.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    /// One batch per system with live particles, as of the last animation phase.
    const std::vector<ParticleBatch>& DrawList() const { return batches_; }
    /// Live particles over all systems, as of the last animation phase.
    size_t LiveParticleCount() const { return liveParticles_; }

    void OnAnimate(float deltaSeconds) override;

private:
    SteppedList<ParticleSystem> systems_;
    std::vector<ParticleBatch> batches_;
    size_t liveParticles_ = 0;
};

}  // namespace engine
