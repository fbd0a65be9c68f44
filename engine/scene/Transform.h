#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the parent and
// named children that make the hierarchy. Embedded in its GameObject. Right-handed, Y up,
// forward is -Z; metres.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    /// Local rotation as Euler degrees (see QuatFromEulerDegrees).
    Vec3 LocalEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

    Vec3 Position() const;
    Quat Rotation() const;
    /// World scale, ignoring any shear that a rotated parent with non-uniform scale makes.
    Vec3 LossyScale() const;
    void SetPosition(Vec3 worldPosition);
    void SetRotation(Quat worldRotation);
    Vec3 EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Vec3 Forward() const;  ///< world -Z of this transform
    Vec3 Up() const;       ///< world +Y

    /// Moves by a world-space offset.
    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }
    /// Turns by Euler degrees about the local axes.
    void Rotate(Vec3 localEulerDegrees);
    /// Turns so that Forward() points at the target.
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

    Transform* Parent() const { return parent_; }
    /// Re-parents (null: to the scene root). keepWorld keeps the world pose, else the local one.
    /// Changing parents can change whether the object is live; its hooks run at once.
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& Children() const { return children_; }
    /// A descendant by a path of child names ("Gun/Muzzle"); the first match at each level.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Increases on every change of this transform (not of its parents).
    uint64_t Version() const { return version_; }

private:
    friend class GameObject;
    friend class World;
    friend class TemplatePool;
    void AttachChild(Transform& child);
    void DetachChild(Transform& child);

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
};

}  // namespace engine
