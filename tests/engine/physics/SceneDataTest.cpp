#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine {
namespace {

// A template folder of its own, removed after the test.
class TemplateDir {
public:
    // The process id keeps test processes that run at the same time out of each other's folders.
    TemplateDir() {
        root_ = std::filesystem::temp_directory_path() /
                ("shatter-physics-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "templates");
    }
    ~TemplateDir() { std::filesystem::remove_all(root_); }
    void Write(const std::string& name, const std::string& json) const {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and complete when it is read.
        std::ofstream(root_ / "templates" / (name + ".json")) << json;
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

TEST(PhysicsSceneData, ComponentsComeFromTemplatesWithTheirFields) {
    TemplateDir dir;
    dir.Write("Crate", R"({
        "name": "Crate",
        "components": [
            {"type": "RigidBody", "mass": 2.5, "isKinematic": true, "freezeRotationY": true},
            {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]}
        ],
        "children": [
            {"name": "Zone", "components": [{"type": "SphereCollider", "radius": 3, "isTrigger": true}]},
            {"name": "Broken", "components": [{"type": "RigidBody", "mass": -4}]}
        ]
    })");
    TypeRegistry types;
    RegisterPhysicsComponents(types);
    World world(types, {dir.Root()});
    FixedClock clock(Time::kFixedStep);
    FrameLoop loop(world, clock);
    PhysicsWorld& physics = AddPhysics(world);

    // Has to exist before Instantiate, so that messages logged while the template loads are
    // captured.
    LogCapture capture;
    GameObject* crate = world.Instantiate("Crate", {0, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(crate, nullptr);
    loop.RunFrame();

    const RigidBody& body = *crate->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body.Mass(), 2.5f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_TRUE(body.FreezeRotationY());
    // The base type finds any collider; the kinematic crate stays where it was put.
    const Collider* box = crate->GetComponent<Collider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TypeName(), "BoxCollider");
    EXPECT_EQ(box->AttachedBody(), &body);
    EXPECT_EQ(crate->Xform().Position(), Vec3(0.0f));

    const auto top = physics.RayCast({0, 5, 0}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers, false);
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->distance, 3.0f, 1e-3f);  // the box's top at y 2, from its centre offset
    // The zone's sphere tops out at y = 3, above the box, and a default cast counts triggers, so
    // it stops after 5 - 3 = 2.
    EXPECT_NEAR(physics.RayCast({0, 5, 0}, {0, -1, 0})->distance, 2.0f, 1e-3f);  // the zone

    // The message names the object's path, the field and the value; the bad child did not keep the
    // crate from loading.
    EXPECT_TRUE(capture.Contains("RigidBody on \"Crate/Broken\": mass: -4"));
}

}  // namespace
}  // namespace engine
