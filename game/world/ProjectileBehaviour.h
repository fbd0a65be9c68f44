#pragma once
// A flying projectile: each physics step it moves its rigid body straight ahead along its
// forward axis (the move sweeps its path, so no thin bottle is passed between two steps),
// and on its first contact it breaks what it met by message, or leaves an impact effect on
// it, and removes itself; it also removes itself after its lifetime. On the guns' ordinary
// bullets and on the launcher's projectiles.

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeBuilder.h"

namespace game {

class ProjectileBehaviour final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ProjectileBehaviour";
    static void Reflect(engine::TypeBuilder<ProjectileBehaviour>& t);

    /// Flight speed, metres per second.
    float speed = 0.0f;
    /// Seconds of game time after which the projectile removes itself.
    float lifeTime = 0.0f;
    /// The impact effect, made a child of what was hit.
    engine::TemplateRef hitWallParticles;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
    void OnReuse() override;

    /// Destroys the projectile's object at the end of the frame.
    void RemoveProjectile();

private:
    /// The impact effect at the projectile's pose, riding on `target`.
    void LeaveImpact(engine::GameObject& target);

    engine::WeakRef<engine::RigidBody> projectileRigidbody_;
    bool removed_ = false;
};

}  // namespace game
