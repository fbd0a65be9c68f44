/*
 * Steps the particle systems, then gathers their batches once all have been simulated. A batch
 * points at instances its system owns, so the list is rebuilt from empty each animation phase and
 * a leaving system's batch is dropped at once.
 */
#include "engine/fx/FxSystem.h"

#include <algorithm>

#include "engine/fx/ParticleSystem.h"

namespace engine {

namespace {
constexpr size_t kInitialCapacity = 64;
}  // namespace

FxSystem::FxSystem() : systems_(kInitialCapacity) {
    batches_.reserve(kInitialCapacity);
}

void FxSystem::Add(ParticleSystem& system) {
    systems_.Add(system);
    // Keeps room for one batch per member, so refilling the list in OnAnimate does not reallocate.
    batches_.reserve(systems_.Capacity());
}

void FxSystem::Remove(ParticleSystem& system) {
    systems_.Remove(system);
    // Its instances must not be drawn after it is gone.
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(),
                                  [&](const ParticleBatch& b) {
                                      return b.instances == system.Batch().instances;
                                  }),
                   batches_.end());
}

void FxSystem::OnAnimate(float deltaSeconds) {
    systems_.StepEach([deltaSeconds](ParticleSystem& s) { s.Simulate(deltaSeconds); });
    batches_.clear();
    liveParticles_ = 0;
    // StepEach has closed its holes by now, so no pointer here is null.
    for (ParticleSystem* s : systems_) {
        const ParticleBatch batch = s->Batch();
        if (batch.count > 0) {
            batches_.push_back(batch);
            liveParticles_ += batch.count;
        }
    }
}

}  // namespace engine
