/*
 * Casts rays at a fixed scene that the fixture's constructor builds afresh for each test. Seen
 * from (0, 1, 0) there is something along each horizontal axis: Wall on +x, Ghost in front of
 * Backstop on -x, Zone in front of BackZ on -z and the scaled Shelf on +z, while the two-part Cart
 * stands apart at x = 10. No test here runs a frame, so the queries have to see colliders as soon
 * as they are created or moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/ConvexHullCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class RayCastTest : public PhysicsFixture {
protected:
    RayCastTest() {
        Box("Wall", {5, 1, 0}, {1, 4, 4});
        Box("Backstop", {-10, 1, 0}, {1, 4, 4});
        // Its face at x = -4.5 lies before Backstop's at -9.5, so the object a ray along -x
        // reports shows whether the mask let this layer through.
        Box("Ghost", {-5, 1, 0}, {1, 1, 1}).SetLayer(PhysicsWorld::kIgnoreRaycastLayer);
        Sphere("Zone", {0, 1, -5}, 1.0f, /*trigger=*/true);
        Box("BackZ", {0, 1, -10}, {1, 1, 1});

        // A shelf under a yawed, stretched rack: the rack's X (scale 2) runs along world -Z,
        // so the shelf spans z 7..9 and only x -0.5..0.5.
        GameObject& rack = world.CreateObject("Rack");
        rack.Xform().SetPosition({0, 1, 10});
        rack.Xform().SetEulerAngles({0, 90, 0});
        rack.Xform().SetLocalScale({2, 1, 1});
        // Local x 1 is doubled by the rack's scale and turned to world -Z, which puts the shelf's
        // centre at z = 10 - 2 = 8.
        world.CreateObject("Shelf", &rack.Xform()).Xform().SetLocalPosition({1, 0, 0});
        world.Find("Rack/Shelf")->AddComponent<BoxCollider>();

        // One body of two parts, the far part on its own layer.
        GameObject& cart = world.CreateObject("Cart");
        cart.Xform().SetPosition({10, 1, 10});
        // The cart has a body but no collider, and its parts have colliders but no body, so hits
        // on either part belong to this one body.
        Mover(cart, /*kinematic=*/true);
        Box("CartA", {10, 1, 10}, {1, 1, 1}, 0.0f, &cart.Xform());
        Box("CartB", {10, 1, 13}, {1, 1, 1}, 0.0f, &cart.Xform()).SetLayer(5);
    }
};

TEST_F(RayCastTest, Table) {
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        uint32_t mask;
        bool hitTriggers;
        const char* expected;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    constexpr uint32_t kDefault = PhysicsWorld::kDefaultRaycastLayers;
    constexpr uint32_t kAll = PhysicsWorld::kAllLayers;
    // Distances run to the near face: Wall's is at x = 4.5, so a limit of 4.4 falls short. The ray
    // that starts inside Wall ignores it and travels from 5 to -9.5, which is 14.5. The ray at x =
    // 0.7 would hit the shelf if the scale of 2 widened it to 1.0 either side of x = 0 instead of
    // lengthening it along z.
    const Case cases[] = {
        {"hit", {0, 1, 0}, {2, 0, 0}, 100, kDefault, true, "Wall", 4.5f, {-1, 0, 0}},
        {"miss", {0, 1, 0}, {0, 1, 0}, 100, kDefault, true, nullptr, 0, {}},
        {"too short", {0, 1, 0}, {1, 0, 0}, 4.4f, kDefault, true, nullptr, 0, {}},
        {"ignore-rays layer skipped",
         {0, 1, 0},
         {-1, 0, 0},
         100,
         kDefault,
         true,
         "Backstop",
         9.5f,
         {1, 0, 0}},
        {"every layer", {0, 1, 0}, {-1, 0, 0}, 100, kAll, true, "Ghost", 4.5f, {1, 0, 0}},
        {"only layer 2", {0, 1, 0}, {1, 0, 0}, 100, 1u << 2, true, nullptr, 0, {}},
        {"trigger hit", {0, 1, 0}, {0, 0, -1}, 100, kDefault, true, "Zone", 4.0f, {0, 0, 1}},
        {"trigger ignored", {0, 1, 0}, {0, 0, -1}, 100, kDefault, false, "BackZ", 9.5f, {0, 0, 1}},
        {"starts inside", {5, 1, 0}, {-1, 0, 0}, 100, kDefault, true, "Backstop", 14.5f, {1, 0, 0}},
        {"scaled rotated parent",
         {0, 1, 0},
         {0, 0, 1},
         100,
         kDefault,
         true,
         "Shelf",
         7.0f,
         {0, 0, -1}},
        {"scaled axis is not widened",
         {0.7f, 1, 0},
         {0, 0, 1},
         100,
         kDefault,
         true,
         nullptr,
         0,
         {}},
        {"compound near part",
         {10, 1, 20},
         {0, 0, -1},
         100,
         kDefault,
         true,
         "CartB",
         6.5f,
         {0, 0, 1}},
        {"compound part masked out",
         {10, 1, 20},
         {0, 0, -1},
         100,
         kDefault & ~(1u << 5),
         true,
         "CartA",
         9.5f,
         {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RayHit> hit =
            physics.RayCast(c.origin, c.direction, c.maxDistance, c.mask, c.hitTriggers);
        if (!c.expected) {
            // The streamed text is evaluated only when the check fails, so an empty hit is not
            // dereferenced.
            EXPECT_FALSE(hit.has_value()) << "hit " << hit->object->Name();
            // Rows that expect a miss stop here, as the ASSERT below would end the whole test for
            // them.
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->Name(), c.expected);
        EXPECT_EQ(hit->collider->Owner().Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        // Distance is in world units whatever the length of the direction: the first row passes
        // (2, 0, 0) and still expects 4.5. The direction therefore has to be normalised before the
        // hit point is rebuilt from it.
        const Vec3 along = c.origin + glm::normalize(c.direction) * hit->distance;
        EXPECT_NEAR(glm::length(hit->point - along), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f);
    }
}

TEST_F(RayCastTest, CompoundHitNamesItsBodyAndAllHitsComeNearestFirst) {
    const std::optional<RayHit> hit = physics.RayCast({10, 1, 20}, {0, 0, -1});
    ASSERT_TRUE(hit.has_value());
    // The collider hit is CartB's, but the body reported is the one on its parent.
    EXPECT_EQ(hit->body, world.Find("Cart")->GetComponent<RigidBody>());
    EXPECT_EQ(physics.RayCast({0, 1, 0}, {1, 0, 0})->body, nullptr);

    std::vector<RayHit> hits;
    physics.RayCastAll({0, 1, 0}, {0, 0, -1}, 100, PhysicsWorld::kAllLayers, true, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->Name(), "Zone");
    EXPECT_EQ(hits[1].object->Name(), "BackZ");
    // Both parts share a body and still give a hit each. The vector already holds two hits, so a
    // size of 2 also shows that the call replaces old results.
    physics.RayCastAll({10, 1, 20}, {0, 0, -1}, 100, PhysicsWorld::kAllLayers, true, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object->Name(), "CartB");
    EXPECT_EQ(hits[1].object->Name(), "CartA");
}

// A ray meets a small hull at its faces, not centimetres beside them (as a shot beside a
// bottle would), along and across its corners.
TEST_F(RayCastTest, ASmallHullIsMetAtItsFacesNotBesideThem) {
    // Placed at y = 20, far above the rest of the scene, so nothing else can be hit.
    GameObject& hull = world.CreateObject("Hull");
    hull.Xform().SetPosition({0, 20, 0});
    std::vector<Vec3> points;
    for (const float x : {-0.03f, 0.03f}) {
        for (const float y : {-0.1f, 0.1f}) {
            for (const float z : {-0.03f, 0.03f}) {
                points.push_back({x, y, z});
            }
        }
    }
    hull.AddComponent<ConvexHullCollider>().SetPoints(points);
    for (const Vec3 direction : {Vec3(0, 0, -1), glm::normalize(Vec3(1, 0, -1))}) {
        // A horizontal unit vector across the ray, used to slide the ray sideways without changing
        // its height.
        const Vec3 side = glm::normalize(glm::cross(direction, Vec3(0, 1, 0)));
        // Half the width the hull shows to the ray: 0.03 face on, and 0.03 * sqrt(2), about
        // 0.0424, along the diagonal, where its corners stick out.
        const float half = direction.x == 0.0f ? 0.03f : 0.03f * std::sqrt(2.0f);
        // One ray passes 4 mm inside the outline and one 4 mm outside, so a hull padded by a
        // centimetre would fail the second.
        for (const float offset : {half - 0.004f, half + 0.004f}) {
            const Vec3 origin = Vec3(0, 20, 0) - direction * 6.0f + side * offset;
            const auto hit = physics.RayCast(origin, direction);
            EXPECT_EQ(hit.has_value(), offset < half) << "offset " << offset;
        }
    }
}

TEST_F(RayCastTest, SeesObjectsMovedByGameCodeAtOnce) {
    world.Find("Wall")->Xform().SetPosition({8, 1, 0});
    // The wall's near face is now at 8 - 0.5 = 7.5, and no frame has run since the move.
    EXPECT_NEAR(physics.RayCast({0, 1, 0}, {1, 0, 0})->distance, 7.5f, 1e-3f);
}

// Apart from the one bad argument, these rays would hit Wall at 4.5, so each miss is due to that
// argument.
TEST_F(RayCastTest, BadRaysHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(physics.RayCast({0, 1, 0}, {0, 0, 0}).has_value());
    EXPECT_FALSE(physics.RayCast({nan, 1, 0}, {1, 0, 0}).has_value());
    EXPECT_FALSE(physics.RayCast({0, 1, 0}, {1, 0, 0}, -1.0f).has_value());
    EXPECT_FALSE(physics.RayCast({0, 1, 0}, {1, 0, 0}, nan).has_value());
}

}  // namespace
}  // namespace engine::test
