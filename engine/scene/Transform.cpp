#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
}

void Transform::SetLocalRotation(Quat r) {
    // Normalising here stops rounding errors from building up when Rotate multiplies the stored
    // rotation again and again.
    localRotation_ = glm::normalize(r);
    ++version_;
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
}

// Scale applies first, then rotation, then translation. With scale 2, a 90 degree turn about Y and
// position (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorld() const {
    return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(Quat worldRotation) {
    // Solves parent * local = world for local: under a parent turned 90 degrees about Y, a world
    // turn of 120 degrees about Y is stored as 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * worldRotation : worldRotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0, 0, -1);
}
Vec3 Transform::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}

void Transform::Rotate(Vec3 localEulerDegrees) {
    SetLocalRotation(localRotation_ * QuatFromEulerDegrees(localEulerDegrees));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - Position();
    // Compares the squared distance, so a target closer than 1e-6 m gives no usable direction and
    // leaves the rotation as it is.
    if (glm::dot(direction, direction) < 1e-12f) {
        return;
    }
    SetRotation(glm::quatLookAt(glm::normalize(direction), worldUp));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // Parenting to itself or to a descendant would close a loop, and the walks up the parent chain
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) {
        return;
    }
    // Read before any relinking, since these values depend on the old parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    World& world = owner_.World();
    if (parent_) {
        parent_->DetachChild(*this);
    } else if (owner_.inWorld_) {
        std::erase(world.roots_, &owner_);
    }
    if (parent) {
        parent->AttachChild(*this);
    } else if (owner_.inWorld_) {
        world.roots_.push_back(&owner_);
    }
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        SetLocalScale(worldScale / parentScale);
    }
    ++version_;
    if (owner_.inWorld_) {
        // Comes last because hooks run at once and must find the final parent and pose.
        world.RefreshLiveness(owner_);
    }
}

// "Gun/Muzzle" picks Gun among the children, then Muzzle among Gun's. There is no backtracking: if
// the first of two Guns lacks a Muzzle, the result is null. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->owner_.Name() == name) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

// Sets both sides of the link but removes no older one, so the child must already be detached.
void Transform::AttachChild(Transform& child) {
    child.parent_ = this;
    children_.push_back(&child);
}

void Transform::DetachChild(Transform& child) {
    std::erase(children_, &child);
    child.parent_ = nullptr;
}

}  // namespace engine
