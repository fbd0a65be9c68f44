#pragma once
// A capsule-shaped collider (a cylinder with round caps) along one of its object's axes.
// Owned by its GameObject.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    /// Fields: the Collider's, "radius", "height" and "direction".
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    /// Metres before the object's scale; grows with the larger of the two cross axes.
    float Radius() const { return radius_; }
    /// Full length, caps included, metres before the object's scale; at least 2 · radius.
    float Height() const { return height_; }
    void SetHeight(float height);

protected:
    std::shared_ptr<btConvexShape> MakeShape(Vec3 scale) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
