/*
 * Feeds bad numbers to a physics world and checks that each one is reported and contained. A table
 * drives the main test: each case drops a fresh box over a shared floor, spoils one value, runs on
 * for 30 frames and then looks at the log, both positions and a ray cast. The floor outlives the
 * cases, so damage from one would show up in the next. Gravity belongs to the world and not to an
 * object, so it has a test of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/LogCapture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class BadInputTest : public PhysicsFixture {
protected:
    // The floor is 1 thick and centred at -0.5, which puts its top at y 0. A 1 m box at rest on it
    // has its centre near 0.5.
    BadInputTest() { Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
};

// Each case feeds one bad value; the world must log it naming the object and the field, and
// go on with nothing non-finite in it.
TEST_F(BadInputTest, IsLoggedWithObjectAndFieldAndNeverSpreads) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> spoil;  // on a dynamic 1 m box "Level/Item" at y 2
        // Must be the start of what the log says right after the quoted object path, as the two
        // are joined into one search text.
        const char* field;
    };
    const Case cases[] = {
        {"negative mass", [](GameObject& o) { o.GetComponent<RigidBody>()->SetMass(-1.0f); },
         "mass"},
        {"zero mass", [](GameObject& o) { o.GetComponent<RigidBody>()->SetMass(0.0f); }, "mass"},
        {"negative drag", [](GameObject& o) { o.GetComponent<RigidBody>()->SetDrag(-3.0f); },
         "drag"},
        {"zero scale",
         [](GameObject& o) {
             // One bad axis is enough, and the log names the scale as a whole. For a box size it
             // names the axis, as in size.y.
             o.Xform().SetLocalScale({0, 1, 1});
         },
         "scale"},
        {"negative scale",
         [](GameObject& o) {
             o.Xform().SetLocalScale({1, -2, 1});
         },
         "scale"},
        {"zero size",
         [](GameObject& o) {
             o.GetComponent<BoxCollider>()->SetSize({1, 0, 1});
         },
         "size.y"},
        {"zero radius", [](GameObject& o) { o.AddComponent<SphereCollider>().SetRadius(0.0f); },
         "radius"},
        {"negative capsule height",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>().SetHeight(-1.0f); }, "height"},
        {"hull without points", [](GameObject& o) { o.AddComponent<ConvexHullCollider>(); },
         "points"},
        {"hull with a NaN point",
         [](GameObject& o) {
             // The first four points form a proper tetrahedron, so the NaN in the fifth is the
             // only thing to complain about.
             o.AddComponent<ConvexHullCollider>().SetPoints(
                 {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {kNaN, 0, 0}});
         },
         "points"},
        {"NaN position",
         [](GameObject& o) {
             o.Xform().SetPosition({kNaN, 0, 0});
         },
         "position"},
        {"NaN force",
         [](GameObject& o) {
             o.GetComponent<RigidBody>()->AddForce({0, kNaN, 0});
         },
         "force"},
        {"NaN velocity",
         [](GameObject& o) {
             o.GetComponent<RigidBody>()->SetVelocity({kNaN, 0, 0});
         },
         "velocity"},
        {"NaN move",
         [](GameObject& o) {
             o.GetComponent<RigidBody>()->MovePosition({0, kNaN, 0});
         },
         "MovePosition"},
        {"explosion without radius",
         [](GameObject& o) {
             // The force is a normal one. The zero radius is what is wrong, as a falloff over
             // distance would divide by it.
             o.GetComponent<RigidBody>()->AddExplosionForce(10.0f, {0, 0, 0}, 0.0f);
         },
         "explosion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& level = world.CreateObject("Level");
        GameObject& item = Box("Item", {0, 2, 0}, {1, 1, 1}, 1.0f, &level.Xform());
        // Lets the box settle into the simulation before the capture opens, so the log holds only
        // what the bad value causes.
        Frames(2);
        LogCapture capture;
        c.spoil(item);
        // Half a second or so of falling and contact gives a NaN the chance to reach the floor,
        // which is why the floor is checked too.
        Frames(30);
        const std::string expected = std::string("\"Level/Item\": ") + c.field;
        EXPECT_TRUE(capture.Contains(expected)) << "no line containing " << expected;
        for (const GameObject* o : {&item, world.Find("Floor")}) {
            const Vec3 p = o->Xform().Position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            // The floor's centre is at -0.5 and a resting box is above it, so -1 leaves room for
            // both.
            EXPECT_GT(p.y, -1.0f);  // nothing fell through the floor or flew off
        }
        // A NaN in the bounds could spoil queries for the whole world, so a ray straight down must
        // still hit something.
        EXPECT_TRUE(physics.RayCast({0, 10, 0}, {0, -1, 0}).has_value());
        // Takes the item along as its child. The frame after it completes the removal before the
        // next case creates another Level/Item.
        world.Destroy(level);
        Frames(1);
    }
}

TEST_F(BadInputTest, NonFiniteGravityIsRefused) {
    LogCapture capture;
    physics.SetGravity({0, kNaN, 0});
    EXPECT_TRUE(capture.Contains("gravity"));
    // The refused value leaves the default gravity as it was, including the two components that
    // were finite.
    EXPECT_EQ(physics.Gravity(), Vec3(0, -9.81f, 0));
}

}  // namespace
}  // namespace engine::test
