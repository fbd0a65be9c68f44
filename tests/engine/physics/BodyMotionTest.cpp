#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/ConvexHullCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class BodyMotionTest : public PhysicsFixture {
protected:
    // Centre y -0.5 plus half the height of 1 puts the top at y = 0, so a centred shape rests with
    // its origin at half its height. No mass is passed, so Box adds no RigidBody.
    BodyMotionTest() { Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
};

// Angle between the current rotation and none at all. A unit quaternion's w is the cosine of half
// the angle, so w = 0.7071 gives 90 degrees. The absolute value treats q and -q as the same
// rotation and keeps the result within 0 to 180; the cap at 1 stops rounding from making acos
// return NaN.
float TurnDegrees(const Transform& t) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(t.Rotation().w))));
}

// Two rings of 16 points, 22.5 degrees apart, centred on the origin, so an upright hull made from
// them rests at y = halfHeight.
std::vector<Vec3> Cylinder(float radius, float halfHeight) {
    std::vector<Vec3> points;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * glm::two_pi<float>() / 16.0f;
        points.push_back({radius * std::cos(a), -halfHeight, radius * std::sin(a)});
        points.push_back({radius * std::cos(a), halfHeight, radius * std::sin(a)});
    }
    return points;
}

TEST_F(BodyMotionTest, DroppedBodiesComeToRestOnTheFloor) {
    struct Case {
        const char* name;
        float restHeight;  // of the object's origin
    };
    GameObject& box = Box("Box", {-4, 2, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    GameObject& ball = Sphere("Ball", {0, 3, 0}, 0.3f);
    ball.AddComponent<RigidBody>();
    GameObject& bottle = world.CreateObject("Bottle");
    // The base starts at 0.2 - 0.14 = 0.06 above the floor, a short drop that the narrow hull has
    // to survive without tipping over.
    bottle.Xform().SetPosition({4, 0.2f, 0});
    bottle.AddComponent<ConvexHullCollider>().SetPoints(Cylinder(0.035f, 0.14f));
    bottle.AddComponent<RigidBody>().SetMass(0.3f);
    const Case cases[] = {{"Box", 0.25f}, {"Ball", 0.3f}, {"Bottle", 0.14f}};

    Frames(200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameObject& o = *world.Find(c.name);
        const auto& body = *o.GetComponent<RigidBody>();
        EXPECT_NEAR(o.Xform().Position().y, c.restHeight, 0.01f);
        EXPECT_LT(glm::length(body.Velocity()), 0.01f);
        EXPECT_LT(TurnDegrees(o.Xform()), 1.0f);
        // All three shapes are symmetric about their origin, so the centre of mass has to coincide
        // with it.
        EXPECT_NEAR(glm::length(body.WorldCenterOfMass() - o.Xform().Position()), 0.0f, 1e-4f);
    }
    EXPECT_TRUE(box.GetComponent<RigidBody>()->IsSleeping());
}

TEST_F(BodyMotionTest, ABodyThatStartsAsleepSleepsWhereItRestsFallsFromTheAirWakesWhenPushed) {
    GameObject& resting = Box("Resting", {-2, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    GameObject& inAir = Box("InAir", {2, 1.0f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    RigidBody& restingBody = *resting.GetComponent<RigidBody>();
    RigidBody& inAirBody = *inAir.GetComponent<RigidBody>();
    restingBody.SetStartAsleep(true);
    inAirBody.SetStartAsleep(true);

    Frames(1);
    EXPECT_TRUE(restingBody.IsSleeping()) << "from its first step";
    EXPECT_EQ(resting.Xform().Position(), Vec3(-2, 0.25f, 0));
    EXPECT_FALSE(inAirBody.IsSleeping());

    restingBody.AddForce({1.0f, 0, 0}, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_FALSE(restingBody.IsSleeping());
    Frames(200);
    for (const GameObject* o : {&resting, &inAir}) {
        SCOPED_TRACE(o->Name());
        EXPECT_NEAR(o->Xform().Position().y, 0.25f, 0.01f) << "on the floor";
        EXPECT_LT(TurnDegrees(o->Xform()), 1.0f);
    }
    EXPECT_GT(resting.Xform().Position().x, -1.9f) << "pushed";
}

TEST_F(BodyMotionTest, FrozenRotationKeepsABodyFromTurningWhenHitOffCentre) {
    struct Case {
        bool frozen;
        float minTurn;
        float maxTurn;
    };
    // The 360 is no real limit, as TurnDegrees returns at most 180; the free post just has to turn
    // by 5 degrees or more.
    for (const Case c : {Case{true, 0.0f, 0.5f}, Case{false, 5.0f, 360.0f}}) {
        SCOPED_TRACE(c.frozen ? "frozen" : "free");
        GameObject& post = Box(c.frozen ? "Frozen" : "Free", {0, 1, 0}, {0.5f, 2, 0.5f}, 1.0f);
        post.GetComponent<RigidBody>()->SetFreezeRotation(c.frozen, c.frozen, c.frozen);
        // The hit lands 0.8 above the post's centre and 0.1 to its side, so it twists the post
        // about more than one axis.
        GameObject& shot = Sphere("Shot", {-2, 1.8f, 0.1f}, 0.2f);
        RigidBody& shotBody = Mover(shot, /*kinematic=*/false);
        shotBody.SetMass(3.0f);
        shotBody.SetVelocity({12, 0, 0});

        Frames(40);
        const float turn = TurnDegrees(post.Xform());
        EXPECT_GE(turn, c.minTurn);
        EXPECT_LE(turn, c.maxTurn);
        EXPECT_GT(post.Xform().Position().x, 0.05f);  // it was hit and pushed either way
        world.Destroy(post);
        world.Destroy(shot);
        // Lets a step pass before the next case puts a new post and another "Shot" in the same
        // places.
        Frames(1);
    }
}

TEST_F(BodyMotionTest, KinematicSwitchAndLateBodiesTakeEffectAtOnce) {
    GameObject& crate = Box("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    RigidBody& body = *crate.GetComponent<RigidBody>();
    body.SetKinematic(true);
    Frames(20);
    EXPECT_FLOAT_EQ(crate.Xform().Position().y, 2.0f);

    body.SetKinematic(false);
    body.AddForce({0, 0, 5}, ForceMode::VelocityChange);  // takes at once, as on a dynamic body
    EXPECT_NEAR(body.Velocity().z, 5.0f, 1e-4f);
    // Clears the sideways push so that the crate drops straight down.
    body.SetVelocity({0, 0, 0});
    Frames(100);
    EXPECT_NEAR(crate.Xform().Position().y, 0.25f, 0.01f);

    // A collider that was static until a body joined its object moves with that body.
    GameObject& late = Box("Late", {3, 2, 0}, {0.5f, 0.5f, 0.5f});
    Frames(5);
    EXPECT_FLOAT_EQ(late.Xform().Position().y, 2.0f);
    late.AddComponent<RigidBody>();
    Frames(100);
    EXPECT_NEAR(late.Xform().Position().y, 0.25f, 0.01f);

    // A disabled body leaves its collider behind as a static one, still there for rays.
    late.Xform().SetPosition({3, 2, 0});
    late.GetComponent<RigidBody>()->SetEnabled(false);
    Frames(20);
    EXPECT_FLOAT_EQ(late.Xform().Position().y, 2.0f);
    const auto hit = physics.RayCast({3, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &late);
    // The ray still meets the box, but with its RigidBody disabled the hit names no body.
    EXPECT_EQ(hit->body, nullptr);
}

TEST_F(BodyMotionTest, LayerMatrixDecidesWhatCollides) {
    // The floor was given no layer of its own, so the test counts on it being in layer 0. The pair
    // is set as (0, 9) and read back below as (9, 0), since the order must not matter.
    physics.SetLayersCollide(0, 9, false);
    GameObject& ghost = Box("Ghost", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    ghost.SetLayer(9);
    Record(ghost);
    GameObject& solid = Box("Solid", {2, 1, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    solid.SetLayer(8);
    Frames(60);
    // The floor reaches down to y = -1, so this height means the ghost has passed right through
    // it.
    EXPECT_LT(ghost.Xform().Position().y, -1.0f);
    EXPECT_TRUE(LinesOf("Ghost").empty());
    EXPECT_NEAR(solid.Xform().Position().y, 0.25f, 0.01f);
    EXPECT_FALSE(physics.LayersCollide(9, 0));

    // Moved to a layer that collides, at run time, it lands.
    ghost.Xform().SetPosition({0, 1, 0});
    // Drops the speed gained while falling through the floor, so the second fall starts from rest.
    ghost.GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
    ghost.SetLayer(8);
    Frames(60);
    EXPECT_NEAR(ghost.Xform().Position().y, 0.25f, 0.01f);
    EXPECT_EQ(LinesOf("Ghost"), std::vector<std::string>{"Ghost collision-enter Floor"});
}

TEST_F(BodyMotionTest, ReactivatedBodyStartsAtRest) {
    GameObject& box = Box("Box", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    Frames(20);
    // Proves there is speed to lose; without it the zero at the end would show nothing.
    ASSERT_LT(box.GetComponent<RigidBody>()->Velocity().y, -3.0f);
    box.SetActive(false);
    Frames(1);
    box.SetActive(true);
    // Read before another step runs, so gravity has added nothing and an exact comparison holds.
    EXPECT_EQ(box.GetComponent<RigidBody>()->Velocity(), Vec3(0.0f));
}

TEST_F(BodyMotionTest, CompoundBodyRestsOnItsPartsAndHearsTheirContacts) {
    GameObject& barbell = world.CreateObject("Barbell");
    barbell.Xform().SetPosition({0, 1, 0});
    barbell.AddComponent<RigidBody>().SetMass(4.0f);
    Record(barbell);
    // With mass 0 the parts get no RigidBody and their colliders belong to the barbell's body. Box
    // sets world positions after parenting, so both start level with the barbell and it rests at
    // half of 0.4.
    Box("Left", {-1, 1, 0}, {0.4f, 0.4f, 0.4f}, 0.0f, &barbell.Xform());
    Box("Right", {1, 1, 0}, {0.4f, 0.4f, 0.4f}, 0.0f, &barbell.Xform());

    Frames(150);
    EXPECT_NEAR(barbell.Xform().Position().y, 0.2f, 0.01f);
    EXPECT_NEAR(barbell.Xform().Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(world.Find("Barbell/Left")->Xform().Position().x, -1.0f, 0.01f);
    EXPECT_LT(TurnDegrees(barbell.Xform()), 1.0f);
    // Both parts touch the floor; the body's object hears each part's contact once.
    EXPECT_EQ(LinesOf("Barbell"), (std::vector<std::string>{"Barbell collision-enter Floor",
                                                            "Barbell collision-enter Floor"}));
}

}  // namespace
}  // namespace engine::test
