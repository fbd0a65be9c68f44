#pragma once
// A box-shaped collider, aligned with its object's axes and scaled with it. Owned by its
// GameObject.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    /// Fields: the Collider's, and "size".
    static void Reflect(TypeBuilder<BoxCollider>& t);

    /// Full edge lengths before the object's scale, metres.
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

protected:
    std::shared_ptr<btConvexShape> MakeShape(Vec3 scale) override;

private:
    Vec3 size_{1.0f};
};

}  // namespace engine
