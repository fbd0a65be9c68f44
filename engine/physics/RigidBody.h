#pragma once
// A simulated body: mass, drag, gravity, the kinematic switch, frozen rotation axes, velocity,
// forces and moves. It carries the colliders on its object and on its children (down to the
// next RigidBody) as one body; its centre of mass is the volume-weighted middle of those
// colliders. Owned by its GameObject; the world's PhysicsWorld simulates it and writes its
// pose back to the object's transform after every step.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/CollisionRules.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

class btCompoundShape;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;

namespace engine {

class Collider;
class PhysicsWorld;
namespace physics {
struct Pose;
}  // namespace physics

/// How AddForce and AddExplosionForce apply their vector.
enum class ForceMode {
    Force,           ///< newtons, over the next physics step: Δv = F / m · dt
    Acceleration,    ///< m/s², over the next step whatever the mass: Δv = a · dt
    Impulse,         ///< N·s, at once: Δv = J / m
    VelocityChange,  ///< m/s, at once whatever the mass: Δv = v
};

class RigidBody final : public Component {
public:
    static constexpr const char* kTypeName = "RigidBody";
    static constexpr float kMinMass = 1e-3f;  ///< kg; smaller or invalid masses are clamped
    /// Fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotationX",
    /// "freezeRotationY", "freezeRotationZ", "startAsleep" (a dynamic body that touches a solid
    /// collider where it is first placed starts asleep there, until a touch, a push, a force or
    /// a move of its transform wakes it: a bottle resting on its shelf costs the step nothing;
    /// one placed in the air falls as any other).
    static void Reflect(TypeBuilder<RigidBody>& t);

    RigidBody();
    ~RigidBody() override;

    /// kg. Not positive or not finite: logged and clamped to kMinMass.
    float Mass() const { return mass_; }
    void SetMass(float kilograms);
    /// 1/s: every step the velocity is multiplied by 1 / (1 + drag · dt). Negative: logged, 0.
    float Drag() const { return drag_; }
    void SetDrag(float perSecond);
    void SetUseGravity(bool use);
    /// A kinematic body is moved only by its transform and MovePosition; it
    /// pushes dynamic bodies and is not pushed. Switchable at any time.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    /// Rotation about the world axes that physics may not change.
    bool FreezeRotationY() const { return freezeY_; }
    void SetFreezeRotation(bool x, bool y, bool z);
    /// As the "startAsleep" field; takes effect where the body is first placed.
    void SetStartAsleep(bool asleep) { startAsleep_ = asleep; }

    /// m/s of the centre of mass; zero while not in a physics world.
    Vec3 Velocity() const;
    /// Ignored on a kinematic body.
    void SetVelocity(Vec3 metresPerSecond);
    /// rad/s, world axes.
    void SetAngularVelocity(Vec3 radiansPerSecond);
    /// World position of the centre of mass.
    Vec3 WorldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    /// Pushes the centre of mass (no turn). Ignored on a kinematic body; a non-finite force is
    /// logged and ignored.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// A push away from `centre`. With d the distance from `centre` to the nearest point of the
    /// body's solid colliders (0 when `centre` is inside one, the distance to the centre of mass
    /// when it has none) and c the centre of mass:
    ///   d >= radius: nothing;
    ///   else AddForce(force · (1 − d / radius) · normalize(c − (centre − (0, upwardsModifier,
    ///   0))), mode)
    /// so the push falls linearly from full at the point to zero at the radius, and
    /// upwardsModifier (metres) lowers the point it comes from, tilting the push upwards. When c
    /// coincides with that point the push is straight up. A radius that is not positive or a
    /// non-finite argument is logged and ignored.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    /// Moves the object to a world position at the next physics step, sweeping its colliders
    /// along the way so a fast body does not pass through thin ones unnoticed: a kinematic
    /// body goes all the way and reports what it crossed (dynamic bodies and triggers; like
    /// any kinematic body it has no collisions with static colliders), a dynamic one stops at
    /// the first solid collider it meets and reports that. A later call before that step
    /// replaces the target.
    void MovePosition(Vec3 worldPosition);

    void OnEnable() override;
    void OnDisable() override;
    /// Placed again as for the first time (startAsleep applies), with no move pending.
    void OnReuse() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    /// The Bullet body once the physics world placed what joined; null while out.
    const btRigidBody* Placed() const;
    /// As Placed, and with moves of the transform by game code taken over.
    btRigidBody* Ready();
    /// (Re)builds the Bullet body from the attached colliders and adds it to the world.
    void Build(PhysicsWorld& physics);
    void RemoveFromWorld(btDiscreteDynamicsWorld& dynamics);
    /// Mass, damping, gravity and frozen axes onto the Bullet body.
    void ApplyDynamics();
    ContactSide Side() const;
    /// Where the object stands for a Bullet transform of the body (centre of mass frame).
    void ObjectPoseOf(const btTransform& bodyTransform, Vec3& position, Quat& rotation) const;
    btTransform BodyTransformOf(Vec3 position, Quat rotation) const;
    /// Before a step: takes over moves of the transform (a teleport), a changed scale or
    /// moved child colliders (a rebuild) and a changed layer.
    void PullTransform(PhysicsWorld& physics);
    /// Before a step: carries out MovePosition.
    void ApplyMove(PhysicsWorld& physics, float stepSeconds);
    /// After a step: the simulated pose onto the transform (awake dynamic bodies) and the
    /// triggers riding on it.
    void PushTransform(btDiscreteDynamicsWorld& dynamics);
    /// Puts the Bullet body at a pose of the object, with no velocity from the jump.
    void Teleport(const physics::Pose& pose);
    /// The triggers that ride on this body follow its pose.
    void MoveTriggers(btDiscreteDynamicsWorld& dynamics);
    /// Logs and fixes fields that scene data or setters made invalid.
    void SanitizeFields();

    // Tuning fields (scene data).
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeX_ = false;
    bool freezeY_ = false;
    bool freezeZ_ = false;
    bool startAsleep_ = false;

    PhysicsWorld* physics_ = nullptr;  // while registered
    uint32_t id_ = 0;                  // registration id; 0 while out
    bool pending_ = false;             // waiting for PhysicsWorld::Sync
    bool dirty_ = false;               // colliders changed: rebuild at the next Sync
    bool inWorld_ = false;
    bool placedBefore_ = false;  // built into a physics world at least once
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;  // when the colliders do not fit one direct shape
    std::vector<Collider*> solids_;              // in compound child order
    std::vector<Collider*> triggers_;            // triggers riding on this body (own objects)
    bool childSolids_ = false;                   // some solid collider sits on a child object
    Vec3 centerOfMass_{0.0f};  // from the object's origin, in its rotated, unscaled frame
    Vec3 unitInertia_{1.0f};   // principal inertia per kg
    Vec3 rawScale_{1.0f};      // the object's lossy scale when the shapes were built
    uint64_t stamp_ = 0;       // ChainStamp when the pose last went either way
    int layer_ = 0;
    int depth_ = 0;  // parents in the hierarchy, so parents write back before children
    std::optional<Vec3> movePosition_;
};

}  // namespace engine
