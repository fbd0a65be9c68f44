#pragma once
// A CPU particle system on its object: bursts and a steady rate of particles emitted in a
// cone along the object's forward (-Z), each with a lifetime, a speed, gravity and drag, and a
// size and colour that change over its life. Owns its particles in fixed arrays (no
// allocation after creation); the FxSystem advances it on game time and hands its instances
// to the renderer.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleDrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class ParticleSystem final : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static constexpr int kMaxParticles = 10000;  ///< per system

    int maxParticles = 200;     ///< live particles at most; new ones wait for room
    bool playOnEnable = true;   ///< Play() each time the system is enabled
    bool looping = false;       ///< emission repeats every `duration` seconds
    float duration = 1.0f;      ///< seconds of one emission cycle
    int burst = 0;              ///< particles emitted at the start of each cycle
    float rate = 0.0f;          ///< particles per second while emitting
    Vec2 lifetime{1.0f, 1.0f};  ///< seconds, random between x and y
    Vec2 speed{1.0f, 2.0f};     ///< metres per second at birth, random between x and y
    Vec2 size{0.05f, 0.1f};     ///< metres at birth, random between x and y
    float sizeAtEnd = 1.0f;     ///< size multiplier reached at the end of life
    Color color{1.0f};          ///< at birth
    Color colorAtEnd{1.0f, 1.0f, 1.0f, 0.0f};  ///< at the end of life
    float gravity = 0.0f;                      ///< multiples of 9.81 m/s² downwards
    float drag = 0.0f;                         ///< share of velocity lost per second
    float spread = 25.0f;          ///< half-angle of the emission cone, degrees; 180: all round
    float radius = 0.0f;           ///< particles are born within this sphere, metres
    bool worldSpace = true;        ///< false: particles move with the object
    std::string blend = "alpha";   ///< "alpha" or "additive"
    bool destroyWhenDone = false;  ///< destroys the object once emission ended and all died

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    /// Starts emitting from the beginning of a cycle (the burst goes out now).
    void Play();
    /// Stops emitting; live particles live out their lives.
    void Stop();
    /// Removes every live particle.
    void Clear() { count_ = 0; }
    /// Emits `count` particles now, whether playing or not.
    void Emit(int count) { EmitTinted(count, Color(1.0f)); }
    /// Emit with the particles' colours multiplied by `tint` all their lives (one system
    /// serves bursts of many colours).
    void EmitTinted(int count, Color tint);
    int AliveCount() const { return static_cast<int>(count_); }

    /// One step of deltaSeconds of game time (the FxSystem calls it).
    void Simulate(float deltaSeconds);
    /// This system's instances as of the last Simulate (or Emit).
    ParticleBatch Batch() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    /// No particles, not playing.
    void OnReuse() override;

private:
    void CheckFields();
    void Spawn(int count, Color tint = Color(1.0f));
    void WriteInstances();

    std::vector<Vec3> positions_;  // world space, or object space when !worldSpace
    std::vector<Vec3> velocities_;
    std::vector<float> ages_;
    std::vector<float> lifetimes_;
    std::vector<float> birthSizes_;
    std::vector<Color> tints_;
    std::vector<ParticleInstance> instances_;
    size_t count_ = 0;
    Random random_;
    ParticleBlend blendMode_ = ParticleBlend::Alpha;
    bool emitting_ = false;
    bool played_ = false;
    bool registered_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
};

}  // namespace engine
