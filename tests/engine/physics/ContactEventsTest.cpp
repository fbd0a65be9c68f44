/*
 * Checks the enter and exit hooks of collisions and triggers by comparing logged lines, in order,
 * with exact expectations. Recorders attached with Record append to one shared log, and LinesOf
 * picks out one object's lines, so both sides of a pair can be checked separately. A recorder has
 * to be attached before the frames whose events matter. Tests that loop over cases reuse object
 * names, so they clear the log at the start of a pass and destroy their objects at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class ContactEventsTest : public PhysicsFixture {};

TEST_F(ContactEventsTest, CollisionEntersOnceThenExitsOnce) {
    Record(Box("Floor", {0, -0.5f, 0}, {20, 1, 20}));
    // The underside starts 0.05 above the floor, so the contact begins during the run and not at
    // creation.
    GameObject& box = Box("Box", {0, 0.3f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    Record(box);
    Frames(60);
    // The box lies on the floor for most of the 60 frames, yet one enter is allowed and no exit,
    // so neither a repeat nor a bounce may show up.
    EXPECT_EQ(LinesOf("Box"), Lines{"Box collision-enter Floor"});
    EXPECT_EQ(LinesOf("Floor"), Lines{"Floor collision-enter Box"});
    // A reference to the recorder's latest contact, which the exit further down overwrites, so the
    // enter's values have to be checked first.
    const Contact& hit = box.GetComponent<ContactRecorder>()->last;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);  // from the floor towards the box
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);

    box.Xform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(LinesOf("Box"), (Lines{"Box collision-enter Floor", "Box collision-exit Floor"}));
    EXPECT_EQ(LinesOf("Floor"), (Lines{"Floor collision-enter Box", "Floor collision-exit Box"}));
}

TEST_F(ContactEventsTest, TriggerEntersOnceThenExitsOnce) {
    Record(Box("Zone", {0, 1, 0}, {2, 2, 2})).GetComponent<BoxCollider>();
    world.Find("Zone")->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject& probe = Sphere("Probe", {-3, 1, 0}, 0.2f);
    Record(probe);
    RigidBody& body = Mover(probe, /*kinematic=*/true);
    // Moves the probe from x = -3 to 3 in steps of 0.2. It overlaps the zone, which spans -1 to 1,
    // from about -1.2 to 1.2, so many steps in a row find the pair touching and still only one
    // enter may be logged.
    for (int i = 1; i <= 30; ++i) {
        body.MovePosition({-3.0f + 0.2f * static_cast<float>(i), 1, 0});
        Frames(1);
    }
    EXPECT_EQ(LinesOf("Probe"), (Lines{"Probe trigger-enter Zone", "Probe trigger-exit Zone"}));
    EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone trigger-enter Probe", "Zone trigger-exit Probe"}));
}

// A body moved far in one step through a thin collider: the sweep reports the crossing.
TEST_F(ContactEventsTest, FastMovesDoNotTunnel) {
    enum class Plate { DynamicSolid, StaticTrigger, StaticSolid };
    struct Case {
        const char* name;
        bool kinematic;
        Plate plate;
        Lines mover;
        Lines plateLines;
        bool endsBeyond;
    };
    const Case cases[] = {
        {"kinematic through a dynamic plate",
         true,
         Plate::DynamicSolid,
         {"Shot collision-enter Plate", "Shot collision-exit Plate"},
         {"Plate collision-enter Shot", "Plate collision-exit Shot"},
         true},
        {"kinematic through a static trigger",
         true,
         Plate::StaticTrigger,
         {"Shot trigger-enter Plate", "Shot trigger-exit Plate"},
         {"Plate trigger-enter Shot", "Plate trigger-exit Shot"},
         true},
        {"dynamic into a static wall",
         false,
         Plate::StaticSolid,
         {"Shot collision-enter Plate"},
         {"Plate collision-enter Shot"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Mass 0 leaves the plate without a body; the dynamic case adds one through Mover, which
        // turns gravity off so that the plate stays in the shot's path.
        GameObject& plate = Box("Plate", {0, 1, 0}, {0.02f, 2, 2}, 0.0f);
        if (c.plate == Plate::DynamicSolid) {
            Mover(plate, /*kinematic=*/false);
        }
        plate.GetComponent<BoxCollider>()->SetTrigger(c.plate == Plate::StaticTrigger);
        Record(plate);
        GameObject& shot = Sphere("Shot", {-4.9f, 1, 0}, 0.1f);
        Record(shot);
        RigidBody& body = Mover(shot, c.kinematic);
        for (int i = 1; i <= 3; ++i) {
            // The targets are x = -1.9, 1.1 and 4.1. The shot touches the plate only within about
            // 0.11 of x = 0, so no target overlaps it and a check of end positions alone would
            // miss the crossing.
            body.MovePosition({-4.9f + 3.0f * static_cast<float>(i), 1, 0});
            Frames(1);
        }
        EXPECT_EQ(LinesOf("Shot"), c.mover);
        EXPECT_EQ(LinesOf("Plate"), c.plateLines);
        // A kinematic shot goes on past the plate, while the dynamic one has to be stopped on the
        // near side of the wall.
        EXPECT_EQ(shot.Xform().Position().x > 0.0f, c.endsBeyond);
        // The recorder stores exits as well as enters, so in the two passing cases this is the
        // exit's contact, and it too must carry the normal and velocity. A step of 3 m in 0.02 s
        // is 150 m/s, well beyond the bound of 100.
        const Contact& met = shot.GetComponent<ContactRecorder>()->last;
        EXPECT_LT(met.normal.x, -0.9f);              // from the plate back towards the shot
        EXPECT_LT(met.relativeVelocity.x, -100.0f);  // the plate rushes at it: 3 m a step
        world.Destroy(plate);
        world.Destroy(shot);
        Frames(1);
    }
}

TEST_F(ContactEventsTest, ObjectDestroyedDuringDispatchGetsNoMoreEventsAndEndsItsPairs) {
    // The crate joins first, so its pairs are dispatched to it before the zones.
    GameObject& crate = Sphere("Crate", {0, 1, 0}, 0.3f);
    Mover(crate, /*kinematic=*/true);
    // The recorder writes its line before it calls onEnter, so the crate's enter with First is
    // logged although the crate is destroyed right after. Its enter with Second, and both zones'
    // own lines, must then be dropped.
    Record(crate).onEnter = [&](const Contact&) {
        world.Destroy(crate);
        // Creating and switching off colliders from inside a hook is safe as well.
        Box("Spawned", {0, 5, 0}, {1, 1, 1}, 1.0f);
        world.Find("Wall")->GetComponent<BoxCollider>()->SetEnabled(false);
    };
    GameObject& first = Sphere("First", {0, 1, 0}, 1.0f, /*trigger=*/true);
    GameObject& second = Sphere("Second", {0, 1, 0}, 1.5f, /*trigger=*/true);
    Record(first);
    Record(second);
    Box("Wall", {5, 1, 0}, {1, 1, 1});

    Frames(10);
    EXPECT_EQ(LinesOf("Crate"), Lines{"Crate trigger-enter First"});
    EXPECT_EQ(LinesOf("First"), Lines{});
    EXPECT_EQ(LinesOf("Second"), Lines{});
    EXPECT_EQ(world.Find("Crate"), nullptr);
    // Spawned has fallen for at most 10 frames from y = 5 and is still above the zones, whose
    // highest point is 2.5, so the downward ray meets it first.
    EXPECT_EQ(physics.RayCast({0, 10, 0}, {0, -1, 0})->object->Name(), "Spawned");
    // The wall's near face is at x = 4.5, within the range of 10, so a miss shows that the hook
    // did switch its collider off. Triggers are left out because the ray starts inside both zones.
    EXPECT_FALSE(physics.RayCast({0, 1, 0}, {1, 0, 0}, 10, PhysicsWorld::kDefaultRaycastLayers,
                                 /*hitTriggers=*/false));
    EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

TEST_F(ContactEventsTest, DisabledOrDeactivatedColliderEndsSilentlyAndStartsAfresh) {
    enum class How { DisableCollider, DeactivateObject };
    for (const How how : {How::DisableCollider, How::DeactivateObject}) {
        SCOPED_TRACE(how == How::DisableCollider ? "disable collider" : "deactivate object");
        log.clear();
        GameObject& zone = Sphere("Zone", {0, 1, 0}, 1.0f, /*trigger=*/true);
        Record(zone);
        GameObject& probe = Sphere("Probe", {0, 1, 0}, 0.2f);
        Record(probe);
        RigidBody& body = Mover(probe, /*kinematic=*/true);
        // Switches the probe off and on in the way this pass tests; both ways must give the same
        // lines.
        auto setOn = [&](bool on) {
            if (how == How::DisableCollider) {
                probe.GetComponent<SphereCollider>()->SetEnabled(on);
            } else {
                probe.SetActive(on);
            }
        };
        Frames(2);
        setOn(false);
        Frames(2);
        // The pair has ended by now, but the zone has heard no exit.
        EXPECT_EQ(LinesOf("Zone"), Lines{"Zone trigger-enter Probe"});
        // The probe is still inside the zone, so switching it on counts as a new pair and gives a
        // second enter.
        setOn(true);
        Frames(2);
        // At x = 5 the probe is far outside the reach of 1.0 + 0.2, so this time the pair ends
        // with an exit.
        body.MovePosition({5, 1, 0});
        Frames(2);
        EXPECT_EQ(LinesOf("Zone"), (Lines{"Zone trigger-enter Probe", "Zone trigger-enter Probe",
                                          "Zone trigger-exit Probe"}));
        EXPECT_EQ(LinesOf("Probe"), (Lines{"Probe trigger-enter Zone", "Probe trigger-enter Zone",
                                           "Probe trigger-exit Zone"}));
        world.Destroy(zone);
        world.Destroy(probe);
        Frames(1);
    }
}

}  // namespace
}  // namespace engine::test
