#pragma once
// A collider shaped as the convex hull of a list of points in the object's local space (a
// generated mesh's vertices, for one), scaled with the object. Owned by its GameObject.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class ConvexHullCollider final : public Collider {
public:
    static constexpr const char* kTypeName = "ConvexHullCollider";
    /// Fields: the Collider's, and "points".
    static void Reflect(TypeBuilder<ConvexHullCollider>& t);

    /// Local points before the object's scale, metres; points inside the hull are dropped.
    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);

protected:
    std::shared_ptr<btConvexShape> MakeShape(Vec3 scale) override;

private:
    std::vector<Vec3> points_;
};

}  // namespace engine
