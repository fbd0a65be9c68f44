#include "engine/fx/FxSystem.h"

#include <algorithm>

#include "engine/fx/ParticleSystem.h"

namespace engine {

namespace {
constexpr size_t kInitialCapacity = 64;
}  // namespace

FxSystem::FxSystem() {
    systems_.reserve(kInitialCapacity);
    batches_.reserve(kInitialCapacity);
}

void FxSystem::Add(ParticleSystem& system) {
    systems_.push_back(&system);
    batches_.reserve(systems_.capacity());
}

void FxSystem::Remove(ParticleSystem& system) {
    auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) {
        return;
    }
    if (stepping_) {
        *it = nullptr;
    } else {
        systems_.erase(it);
    }
    // Its instances must not be drawn after it is gone.
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(),
                                  [&](const ParticleBatch& b) {
                                      return b.instances == system.Batch().instances;
                                  }),
                   batches_.end());
}

void FxSystem::OnAnimate(float deltaSeconds) {
    stepping_ = true;
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i) {
        if (ParticleSystem* s = systems_[i]) {
            s->Simulate(deltaSeconds);
        }
    }
    stepping_ = false;
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
    batches_.clear();
    liveParticles_ = 0;
    for (ParticleSystem* s : systems_) {
        const ParticleBatch batch = s->Batch();
        if (batch.count > 0) {
            batches_.push_back(batch);
            liveParticles_ += batch.count;
        }
    }
}

}  // namespace engine
