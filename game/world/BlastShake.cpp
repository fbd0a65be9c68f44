#include "game/world/BlastShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/World.h"

namespace game {

void BlastShake::Reflect(engine::TypeBuilder<BlastShake>& t) {
    t.Field("duration", &BlastShake::duration);
    t.Field("imageShift", &BlastShake::imageShift);
    t.Field("carriedShift", &BlastShake::carriedShift);
    t.Field("reach", &BlastShake::reach);
    t.Field("farthest", &BlastShake::farthest);
    t.Field("frequency", &BlastShake::frequency);
}

void BlastShake::OnCreate() {
    // Scene data is untrusted: a shake never runs forever, jumps off screen or divides by 0.
    duration = std::isfinite(duration) ? std::clamp(duration, 0.05f, 3.0f) : 0.45f;
    imageShift = std::isfinite(imageShift) ? std::clamp(imageShift, 0.0f, 0.1f) : 0.0f;
    carriedShift = std::isfinite(carriedShift) ? std::clamp(carriedShift, 0.0f, 0.2f) : 0.0f;
    reach = std::isfinite(reach) ? std::max(reach, 0.1f) : 30.0f;
    farthest = std::isfinite(farthest) ? std::clamp(farthest, 0.0f, 1.0f) : 0.3f;
    frequency = std::isfinite(frequency) ? std::clamp(frequency, 1.0f, 60.0f) : 23.0f;
}

void BlastShake::OnStart() {
    instance.Reset(this);
}

void BlastShake::OnDestroy() {
    Apply(shaken_.Get(), engine::Vec2(0.0f), engine::Vec3(0.0f));
}

void BlastShake::Kick(engine::Vec3 point) {
    float closeness = farthest;
    if (const engine::Camera* camera = engine::Camera::Main(World())) {
        const float distance = glm::distance(camera->Xform().Position(), point);
        closeness = std::max(farthest, 1.0f - distance / reach);
    }
    // A second blast while shaking makes it no weaker, and starts the settling over.
    kick_ = std::max(closeness, Strength());
    left_ = duration;
}

float BlastShake::Strength() const {
    if (left_ <= 0.0f) {
        return 0.0f;
    }
    const float share = left_ / duration;
    return kick_ * share * share;
}

void BlastShake::Apply(engine::Camera* camera, engine::Vec2 image, engine::Vec3 carried) {
    if (camera) {
        camera->SetImageShift(image);
        camera->SetCarriedShift(carried);
    }
}

void BlastShake::OnFrame() {
    engine::Camera* camera = engine::Camera::Main(World());
    if (engine::Camera* before = shaken_.Get(); before && before != camera) {
        Apply(before, engine::Vec2(0.0f), engine::Vec3(0.0f));  // another camera took over
    }
    shaken_.Reset(camera);
    const float dt = World().Time().DeltaTime();
    if (dt > 0.0f && left_ > 0.0f) {
        left_ = std::max(0.0f, left_ - dt);
        phase_ += dt;
    }
    const float strength = Strength();
    if (dt <= 0.0f || strength <= 0.0f) {
        if (left_ <= 0.0f) {
            phase_ = 0.0f;
        }
        Apply(camera, engine::Vec2(0.0f), engine::Vec3(0.0f));
        return;
    }
    // Two wobbles of unrelated periods on each axis, so the jolt never looks like a circle.
    const float turn = 2.0f * std::numbers::pi_v<float> * frequency * phase_;
    const engine::Vec2 wobble(
        std::sin(turn) * 0.7f + std::sin(turn * 1.73f + 1.1f) * 0.3f,
        std::sin(turn * 1.21f + 0.4f) * 0.7f + std::sin(turn * 2.37f + 2.0f) * 0.3f);
    Apply(camera, wobble * (imageShift * strength),
          engine::Vec3(wobble.x, wobble.y, -0.5f * std::abs(wobble.x)) * (carriedShift * strength));
}

}  // namespace game
