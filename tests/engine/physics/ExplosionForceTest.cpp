/*
 * Checks AddExplosionForce through the velocity it leaves on a ball, and OverlapSphere through the
 * names of the colliders it finds. The push table reuses one gravity-free ball, so each row resets
 * it, applies the push, runs the row's number of frames and compares the velocity. Rows with zero
 * frames require the change to be visible at once; only the plain force needs a step to act.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class ExplosionForceTest : public PhysicsFixture {};

// A ball of radius 0.5 at the origin, force 100, radius 10: the push falls off with the
// distance from the centre to the ball's surface.
TEST_F(ExplosionForceTest, DirectionAndMagnitude) {
    struct Case {
        const char* name;
        Vec3 centre;
        float upwards;
        ForceMode mode;
        int frames;
        Vec3 velocity;
    };
    // The upward offset of 5.5 aims the push as if the centre were also 5.5 lower, so x and y get
    // equal shares of 50 / sqrt(2), about 35.4. The size still comes from the real centre: its
    // distance to the surface is 5, and 1 - 5/10 leaves half of 100.
    const float diagonal = 50.0f * glm::one_over_root_two<float>();
    const Case cases[] = {
        {"at the centre: straight up, full",
         {0, 0, 0},
         0,
         ForceMode::VelocityChange,
         0,
         {0, 100, 0}},
        {"inside the ball: away, full",
         {-0.25f, 0, 0},
         0,
         ForceMode::VelocityChange,
         0,
         {100, 0, 0}},
        {"half the radius", {-5.5f, 0, 0}, 0, ForceMode::VelocityChange, 0, {50, 0, 0}},
        {"at the radius", {-10.5f, 0, 0}, 0, ForceMode::VelocityChange, 0, {0, 0, 0}},
        {"beyond the radius", {-20, 0, 0}, 0, ForceMode::VelocityChange, 0, {0, 0, 0}},
        {"upward offset",
         {-5.5f, 0, 0},
         5.5f,
         ForceMode::VelocityChange,
         0,
         {diagonal, diagonal, 0}},
        {"as a force over one step (m = 2 kg)",
         {-5.5f, 0, 0},
         0,
         ForceMode::Force,
         1,
         {50.0f / 2.0f * Time::kFixedStep, 0, 0}},
        {"as an impulse", {-5.5f, 0, 0}, 0, ForceMode::Impulse, 0, {25, 0, 0}},
    };
    GameObject& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    RigidBody& body = Mover(ball, /*kinematic=*/false);
    // A mass other than 1 tells the modes apart: a push of 50 gives 50 as a velocity change, 50 /
    // 2 = 25 as an impulse and 50 / 2 * 0.02 = 0.5 as a force over one step.
    body.SetMass(2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row that runs a frame moves the ball, which would change the distance used by the
        // next row.
        ball.Xform().SetPosition({0, 0, 0});
        body.SetVelocity({0, 0, 0});
        body.AddExplosionForce(100.0f, c.centre, 10.0f, c.upwards, c.mode);
        Frames(c.frames);
        const Vec3 v = body.Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
    }
}

TEST_F(ExplosionForceTest, KinematicBodiesAreNotPushed) {
    GameObject& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    RigidBody& body = Mover(ball, /*kinematic=*/true);
    // The ball's surface is 0.5 from this centre, so a dynamic ball would be thrown off at 95 m/s.
    body.AddExplosionForce(100.0f, {-1, 0, 0}, 10.0f, 0.0f, ForceMode::VelocityChange);
    Frames(5);
    EXPECT_EQ(ball.Xform().Position(), Vec3(0.0f));
}

TEST_F(ExplosionForceTest, OverlapSphereFindsTheCollidersItTouches) {
    Sphere("Near", {2, 0, 0}, 0.5f);        // surface 1.5 from the centre
    Box("Edge", {0, 0, 2.5f}, {1, 1, 1});   // face 2.0 from the centre: touching
    Box("Far", {0, 0, -4}, {1, 1, 1});      // 3.5 away
    Sphere("Zone", {0, 3, 0}, 1.5f, true);  // trigger, 1.5 away
    Box("Rays", {-2, 0, 0}, {1, 1, 1}).SetLayer(PhysicsWorld::kIgnoreRaycastLayer);
    std::vector<Collider*> found;
    // Reads found by reference, so each call lists the result of the latest query.
    auto names = [&] {
        std::vector<std::string> n;
        for (const Collider* c : found) {
            n.push_back(c->Owner().Name());
        }
        return n;
    };
    physics.OverlapSphere({0, 0, 0}, 2.0f, PhysicsWorld::kAllLayers, found);
    EXPECT_EQ(names(), (std::vector<std::string>{"Near", "Edge", "Zone", "Rays"}));
    // The mask drops Rays and the last argument drops Zone. The vector still holds the first
    // result, so the query has to replace its contents and not append.
    physics.OverlapSphere({0, 0, 0}, 2.0f, PhysicsWorld::kDefaultRaycastLayers, found, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Near", "Edge"}));
}

}  // namespace
}  // namespace engine::test
