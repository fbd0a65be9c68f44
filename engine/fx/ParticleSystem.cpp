#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/core/Gravity.h"
#include "engine/core/Log.h"
#include "engine/fx/FxSystem.h"
#include "engine/scene/World.h"

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Reusable();
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("playOnEnable", &ParticleSystem::playOnEnable);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("burst", &ParticleSystem::burst);
    t.Field("rate", &ParticleSystem::rate);
    t.Field("lifetime", &ParticleSystem::lifetime);
    t.Field("speed", &ParticleSystem::speed);
    t.Field("size", &ParticleSystem::size);
    t.Field("sizeAtEnd", &ParticleSystem::sizeAtEnd);
    t.Field("color", &ParticleSystem::color);
    t.Field("colorAtEnd", &ParticleSystem::colorAtEnd);
    t.Field("gravity", &ParticleSystem::gravity);
    t.Field("drag", &ParticleSystem::drag);
    t.Field("spread", &ParticleSystem::spread);
    t.Field("radius", &ParticleSystem::radius);
    t.Field("worldSpace", &ParticleSystem::worldSpace);
    t.Field("blend", &ParticleSystem::blend);
    t.Field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
    t.Operation("Play", &ParticleSystem::Play);
    t.Operation("Stop", &ParticleSystem::Stop);
    t.Operation("Clear", &ParticleSystem::Clear);
    t.Operation("Emit", &ParticleSystem::Emit);
}

// Ranges are tested as "not inside" because every ordered comparison with NaN is false: a NaN
// duration fails the test and becomes 1, while asking whether it is too small or too large would
// let it through.
void ParticleSystem::CheckFields() {
    // Scene data is untrusted: out-of-range values fall back, each with one line.
    const auto report = [this](const char* field, const char* rule, const char* fallback) {
        Log::ErrorF("ParticleSystem on \"{}\": field \"{}\": {}; {} used", Owner().Path(), field,
                    rule, fallback);
    };
    // Must happen before OnCreate casts the value to size_t, where a negative one would turn huge:
    // -5 becomes 0 and 20000 becomes 10000.
    if (maxParticles < 0 || maxParticles > kMaxParticles) {
        report("maxParticles", "must be from 0 to 10000", "the nearest of those");
        maxParticles = std::clamp(maxParticles, 0, kMaxParticles);
    }
    if (!(duration > 0.0f && duration <= 3600.0f)) {
        report("duration", "must be above 0 and at most 3600", "1");
        duration = 1.0f;
    }
    if (burst < 0) {
        report("burst", "must not be negative", "0");
        burst = 0;
    }
    if (!(rate >= 0.0f && rate <= 100000.0f)) {
        report("rate", "must be from 0 to 100000", "0");
        rate = 0.0f;
    }
    // The minimum must be above 0 because WriteInstances divides age by lifetime. One bad end
    // replaces both, so [2, 1] becomes [1, 1].
    if (!(lifetime.x > 0.0f && lifetime.y >= lifetime.x && lifetime.y <= 3600.0f)) {
        report("lifetime", "must be [min, max] with 0 < min <= max <= 3600", "[1, 1]");
        lifetime = Vec2(1.0f);
    }
    // Negative speeds pass and send particles against the cone's direction.
    if (!(speed.y >= speed.x && std::isfinite(speed.x) && std::isfinite(speed.y))) {
        report("speed", "must be [min, max] with min <= max", "[1, 1]");
        speed = Vec2(1.0f);
    }
    if (!(size.x >= 0.0f && size.y >= size.x && std::isfinite(size.y))) {
        report("size", "must be [min, max] with 0 <= min <= max", "[0.05, 0.05]");
        size = Vec2(0.05f);
    }
    if (!(spread >= 0.0f && spread <= 180.0f)) {
        report("spread", "must be from 0 to 180", "25");
        spread = 25.0f;
    }
    if (!(drag >= 0.0f && drag <= 100.0f)) {
        report("drag", "must be from 0 to 100", "0");
        drag = 0.0f;
    }
    if (!std::isfinite(gravity)) {
        report("gravity", "must be a finite number", "0");
        gravity = 0.0f;
    }
    if (!std::isfinite(sizeAtEnd)) {
        report("sizeAtEnd", "must be a finite number", "1");
        sizeAtEnd = 1.0f;
    }
    if (!(radius >= 0.0f && radius <= 1000.0f)) {
        report("radius", "must be from 0 to 1000", "0");
        radius = 0.0f;
    }
    // blendMode_ starts as Alpha, so the other cases need no assignment.
    if (blend == "additive") {
        blendMode_ = ParticleBlend::Additive;
    } else if (blend != "alpha") {
        Log::ErrorF(
            "ParticleSystem on \"{}\": field \"blend\": \"{}\" is not alpha or "
            "additive; alpha used",
            Owner().Path(), blend);
    }
}

void ParticleSystem::OnCreate() {
    CheckFields();
    const auto n = static_cast<size_t>(maxParticles);
    positions_.resize(n);
    velocities_.resize(n);
    ages_.resize(n);
    lifetimes_.resize(n);
    birthSizes_.resize(n);
    tints_.resize(n);
    instances_.resize(n);
    // One draw from the world's generator: the play replays exactly, and the number of
    // particles never shifts the game's own random sequence.
    random_.Seed(static_cast<uint64_t>(World().Rng().Range(0, INT_MAX)));
}

void ParticleSystem::OnEnable() {
    if (FxSystem* fx = World().Service<FxSystem>()) {
        fx->Add(*this);
        registered_ = true;
    } else {
        Log::ErrorF("ParticleSystem on \"{}\": the world has no FxSystem; nothing is emitted",
                    Owner().Path());
    }
    // Clear comes first so that particles left from before a disable take no room from the new
    // burst. With playOnEnable off, those particles and a running emission carry on where they
    // were.
    if (playOnEnable) {
        Clear();
        Play();
    }
}

void ParticleSystem::OnDisable() {
    if (FxSystem* fx = World().Service<FxSystem>(); fx && registered_) {
        fx->Remove(*this);
        registered_ = false;
    }
}

void ParticleSystem::OnReuse() {
    count_ = 0;
    emitting_ = false;
    played_ = false;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
}

// Restarts the cycle but keeps live particles, so a second call adds another burst as far as there
// is room.
void ParticleSystem::Play() {
    emitting_ = true;
    played_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
    Spawn(burst);
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

// Setting played_ lets destroyWhenDone act on a system that is used only through emits. The
// instances are written at once so that Batch has the new particles before the next Simulate.
void ParticleSystem::EmitTinted(int count, Color tint) {
    played_ = true;
    Spawn(count, tint);
    WriteInstances();
}

void ParticleSystem::Spawn(int count, Color tint) {
    // The arrays never grow, so particles beyond the free slots are dropped: with 200 slots and
    // 190 alive, a request for 25 spawns 10.
    const int room = static_cast<int>(positions_.size() - count_);
    count = std::clamp(count, 0, room);
    if (count == 0) {
        return;
    }
    const Transform& t = Xform();
    // Object-space particles start without the object's transform; WriteInstances applies it
    // later, and using it here too would count it twice.
    const Vec3 origin = worldSpace ? t.Position() : Vec3(0.0f);
    const Quat rotation = worldSpace ? t.Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // A spread of 25 gives about 0.906, so cosTheta lies between 0.906 and 1; 180 gives -1, which
    // covers the whole sphere.
    const float cosSpread = std::cos(glm::radians(spread));
    for (int k = 0; k < count; ++k) {
        const size_t i = count_++;
        // A direction in the cone around -Z: cos of the angle uniform, so the cone fills evenly.
        const float cosTheta = random_.Range(cosSpread, 1.0f);
        // Rounding could push the difference slightly below 0, and its root would be NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const Vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), -cosTheta);
        Vec3 offset(0.0f);
        if (radius > 0.0f) {
            offset = Vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f),
                          random_.Range(-1.0f, 1.0f)) *
                     radius;
        }
        positions_[i] = origin + rotation * offset;
        velocities_[i] = rotation * direction * random_.Range(speed.x, speed.y);
        ages_[i] = 0.0f;
        lifetimes_[i] = random_.Range(lifetime.x, lifetime.y);
        birthSizes_[i] = random_.Range(size.x, size.y);
        tints_[i] = tint;
    }
}

// Emission runs before ageing, so particles born in this step also age and move by the whole step.
void ParticleSystem::Simulate(float deltaSeconds) {
    if (emitting_ && deltaSeconds > 0.0f) {
        cycleTime_ += deltaSeconds;
        rateCarry_ += rate * deltaSeconds;
        // Only whole particles spawn and the fraction is kept: at rate 30 and steps of 1/60 s each
        // step adds 0.5, so one particle comes out every second step.
        const int due = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(due);
        Spawn(due);
        if (cycleTime_ >= duration) {
            if (looping) {
                // Keeps the overshoot so that cycles do not drift: with duration 1, a time of 1.02
                // becomes 0.02.
                cycleTime_ = std::fmod(cycleTime_, duration);
                Spawn(burst);
            } else {
                emitting_ = false;
            }
        }
    }
    Vec3 pull(0.0f, -gravity * kGravity, 0.0f);
    if (!worldSpace) {
        pull = glm::inverse(Xform().Rotation()) * pull;  // world down, in the object's axes
    }
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity stays. The floor of 0 keeps strong drag
    // in a long step from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - drag * deltaSeconds);
    for (size_t i = 0; i < count_;) {
        ages_[i] += deltaSeconds;
        if (ages_[i] >= lifetimes_[i]) {
            // Swap the last live particle in: the live ones stay packed for the renderer.
            --count_;
            positions_[i] = positions_[count_];
            velocities_[i] = velocities_[count_];
            ages_[i] = ages_[count_];
            lifetimes_[i] = lifetimes_[count_];
            birthSizes_[i] = birthSizes_[count_];
            tints_[i] = tints_[count_];
            // i stays put because the slot now holds a particle that has not been aged in this
            // step.
            continue;
        }
        // Velocity changes before position, so the move already includes this step's gravity and
        // drag.
        velocities_[i] = (velocities_[i] + pull * deltaSeconds) * keep;
        positions_[i] += velocities_[i] * deltaSeconds;
        ++i;
    }
    WriteInstances();
    // played_ protects a system that has not emitted yet, which would otherwise look finished on
    // its first step.
    if (destroyWhenDone && played_ && !emitting_ && count_ == 0 && !Owner().IsDestroyRequested()) {
        World().Destroy(Owner());
    }
}

void ParticleSystem::WriteInstances() {
    const Mat4 toWorld = worldSpace ? Mat4(1.0f) : Xform().LocalToWorld();
    for (size_t i = 0; i < count_; ++i) {
        // Runs from 0 towards 1: Simulate has already removed particles whose age reached their
        // lifetime.
        const float life = ages_[i] / lifetimes_[i];
        ParticleInstance& out = instances_[i];
        out.position = worldSpace ? positions_[i] : Vec3(toWorld * Vec4(positions_[i], 1.0f));
        // A birth size of 0.1 with sizeAtEnd 3 is 0.2 at half life. The object's own scale does
        // not enter.
        out.size = birthSizes_[i] * (1.0f + (sizeAtEnd - 1.0f) * life);
        out.color = (color + (colorAtEnd - color) * life) * tints_[i];
    }
}

ParticleBatch ParticleSystem::Batch() const {
    return {instances_.data(), static_cast<uint32_t>(count_), blendMode_};
}

}  // namespace engine
