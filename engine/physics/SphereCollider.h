#pragma once
// A sphere-shaped collider; its radius grows with the largest axis of its object's scale.
// Owned by its GameObject.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    /// Fields: the Collider's, and "radius".
    static void Reflect(TypeBuilder<SphereCollider>& t);

    /// Metres before the object's scale.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::shared_ptr<btConvexShape> MakeShape(Vec3 scale) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
