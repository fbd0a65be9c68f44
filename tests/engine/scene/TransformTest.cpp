/*
 * Checks positions, directions and scale through a parent that is moved, turned and scaled, going
 * both ways between local and world, then the conversion between Euler angles and quaternions and
 * the lookup of objects by path.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

// Within kEps on each axis, as rotations leave rounding errors.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

TEST(Transform, WorldPoseComposesThroughScaledRotatedParent) {
    TypeRegistry types;
    World world(types, {});
    GameObject& parent = world.CreateObject("Parent");
    parent.Xform().SetLocalPosition({10, 0, 0});
    parent.Xform().SetLocalEulerAngles({0, 90, 0});
    parent.Xform().SetLocalScale(Vec3(2.0f));
    GameObject& child = world.CreateObject("Child", &parent.Xform());
    child.Xform().SetLocalPosition({0, 0, -1});

    // Yaw 90 turns -Z (forward) to -X; scale 2 doubles the offset.
    ExpectNear(child.Xform().Position(), {8, 0, 0});
    ExpectNear(child.Xform().Forward(), {-1, 0, 0});

    // From the parent at x 10 the offset is {0, 4, 0}; the yaw leaves y alone and undoing scale 2
    // halves it to {0, 2, 0}.
    child.Xform().SetPosition({10, 4, 0});
    ExpectNear(child.Xform().LocalPosition(), {0, 2, 0});

    // Re-parenting keeps the world pose.
    child.Xform().SetParent(nullptr);
    ExpectNear(child.Xform().Position(), {10, 4, 0});
    ExpectNear(child.Xform().LossyScale(), {2, 2, 2});
}

TEST(Transform, EulerRoundTripAndPathLookup) {
    for (Vec3 angles : {Vec3(10, 20, 30), Vec3(-45, 300, 0), Vec3(0, 0, -170)}) {
        const Vec3 back = EulerDegreesFromQuat(QuatFromEulerDegrees(angles));
        const Quat a = QuatFromEulerDegrees(angles);
        const Quat b = QuatFromEulerDegrees(back);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        // Comparing rotations also lets the angles come back as another triple, such as 300 as
        // -60.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, kEps);
    }
    TypeRegistry types;
    World world(types, {});
    GameObject& rig = world.CreateObject("Rig");
    GameObject& gun = world.CreateObject("Gun", &rig.Xform());
    GameObject& muzzle = world.CreateObject("Muzzle", &gun.Xform());
    EXPECT_EQ(rig.Xform().Find("Gun/Muzzle"), &muzzle.Xform());
    EXPECT_EQ(rig.Xform().Find("Gun/Nope"), nullptr);
    EXPECT_EQ(world.Find("Rig/Gun/Muzzle"), &muzzle);
    EXPECT_EQ(muzzle.Path(), "Rig/Gun/Muzzle");
}

}  // namespace
}  // namespace engine
