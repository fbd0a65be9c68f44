#pragma once
// The blast of a barrel. A projectile's hit (kExplosionBarrel) sets off the main blast: a
// sound, an explosion force on every rigid body in the sphere, kApplyDamage to each of them
// (so barrels nearby burst too), the blast effect, and the barrel is gone at the end of the
// frame. kApplyDamage from another barrel sets off a secondary blast that pushes but sends
// nothing, so a chain reaches one step beyond the barrel that was hit. A barrel bursts once
// per hit, however many blasts and projectiles reach it in one frame. Owned by the barrel.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class Explosion final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Explosion";
    static void Reflect(engine::TypeBuilder<Explosion>& t);

    /// Metres the explosion force lifts the point it pushes from, tilting pushes upwards.
    static constexpr float kUpwardsModifier = 3.0f;

    /// Strength of the explosion force (newtons at the centre); negative is logged and 0.
    int Force = 0;
    /// Metres: the blast sphere and the reach of the force; negative or not a number is
    /// logged and 0 (a blast that pushes nothing).
    float Radius = 2.0f;
    /// Clip names; one, picked at random, plays at each blast. Empty: silent.
    std::vector<std::string> Sounds;
    /// The blast effect, copied in at the barrel at each blast.
    engine::TemplateRef explosiveParticles;

    void OnStart() override;

    /// The main blast, as a projectile's hit sets it off.
    void ExplosionBarrel();

private:
    /// The secondary blast, as another barrel's main blast sets it off.
    void ApplyDamage();
    /// Sound, pushes (with kApplyDamage when sendDamage), effect, removal.
    void Blast(bool sendDamage);
    void SanitizeFields();

    /// Taken by the first blast; later ones of the same frame are ignored.
    bool burst_ = false;
    /// Inside this barrel's own main blast: the one kApplyDamage it sends itself still goes
    /// off as its secondary blast.
    bool inMainBlast_ = false;
    bool echoed_ = false;
};

}  // namespace game
