// Template copies kept for reuse: a reused copy is as a fresh one, the old use is gone for
// everyone who still refers to it, and what cannot be reused is built afresh.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"

namespace engine {
namespace {

constexpr Message<> kPing{"Ping"};

// A reusable component that counts what reaches it; OnReuse clears what its hooks leave.
class Probe final : public Component {
public:
    static constexpr const char* kTypeName = "Probe";
    static void Reflect(TypeBuilder<Probe>& t) {
        t.Reusable();
        t.Field("label", &Probe::label);
        t.Field("weights", &Probe::weights);
        t.Operation(kPing, &Probe::Ping);
    }
    std::string label = "?";
    std::vector<float> weights;
    int creates = 0, starts = 0, frames = 0, pings = 0;

    void OnCreate() override { ++creates; }
    void OnStart() override { ++starts; }
    void OnFrame() override { ++frames; }
    void OnReuse() override { frames = pings = 0; }
    void Ping() { ++pings; }
};

// A component type that never declared itself reusable.
class Plain final : public Component {
public:
    static constexpr const char* kTypeName = "Plain";
};

class TemplatePoolTest : public ::testing::Test {
protected:
    TemplatePoolTest() {
        root =
            std::filesystem::temp_directory_path() / ("shatter-pool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
        Write("Shot", R"({
            "name": "Shot", "layer": 2, "tag": "Shot",
            "components": [
                {"type": "RigidBody", "mass": 0.5},
                {"type": "SphereCollider", "radius": 0.1},
                {"type": "Probe", "label": "shot-with-a-long-label-past-any-short-string",
                 "weights": [1, 2, 3]}
            ],
            "children": [
                {"name": "Tip", "position": [0, 0, 0.3], "components": [{"type": "Probe"}]}
            ]
        })");
        Write("Odd", R"({"name": "Odd", "components": [{"type": "Plain"}]})");
        RegisterPhysicsComponents(types);
        types.Register<Probe>();
        types.Register<Plain>();
        world = std::make_unique<World>(types, WorldDesc{root});
        loop = std::make_unique<FrameLoop>(*world, clock);
        AddPhysics(*world);
        world->Pools().Enable("Shot", 2);
        world->Pools().Enable("Odd", 2);
    }
    ~TemplatePoolTest() override {
        loop.reset();
        world.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& json) const {
        std::ofstream(root / "templates" / (name + ".json")) << json;
    }
    GameObject* Shot(Vec3 at) { return world->Instantiate("Shot", at, Quat(1, 0, 0, 0)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop->RunFrame();
        }
    }

    std::filesystem::path root;
    TypeRegistry types;
    FixedClock clock{Time::kFixedStep};
    std::unique_ptr<World> world;
    std::unique_ptr<FrameLoop> loop;
};

TEST_F(TemplatePoolTest, AReusedCopyIsAsAFreshOne) {
    GameObject* used = Shot({5, 10, 0});
    Frames(20);  // falls and gathers speed
    // What a use may change: fields, the pose of a child, an active flag, names, the body.
    auto* body = used->GetComponent<RigidBody>();
    body->SetMass(7.0f);
    body->SetVelocity({3, 0, 0});
    body->MovePosition({9, 9, 9});
    used->GetComponent<Probe>()->label = "changed";
    used->GetComponent<Probe>()->weights.push_back(9);
    used->SetLayer(5);
    used->SetTag("Other");
    Transform& tip = used->Xform().Child(0);
    tip.SetLocalPosition({1, 1, 1});
    tip.Owner().SetActive(false);
    world->Destroy(*used);
    Frames(1);
    ASSERT_EQ(world->Pools().IdleCount("Shot"), 1u);

    GameObject* reused = Shot({0, 10, 0});
    ASSERT_EQ(reused, used) << "the waiting copy is handed out";
    GameObject* fresh = Shot({2, 10, 0});
    ASSERT_NE(fresh, reused);
    for (GameObject* copy : {reused, fresh}) {
        SCOPED_TRACE(copy == fresh ? "fresh" : "reused");
        EXPECT_EQ(copy->Name(), "Shot");
        EXPECT_EQ(copy->Tag(), "Shot");
        EXPECT_EQ(copy->Layer(), 2);
        EXPECT_TRUE(copy->ActiveInHierarchy());
        EXPECT_EQ(copy->Xform().Child(0).LocalPosition(), Vec3(0, 0, 0.3f));
        EXPECT_TRUE(copy->Xform().Child(0).Owner().ActiveInHierarchy());
        const auto* probe = copy->GetComponent<Probe>();
        EXPECT_EQ(probe->label, "shot-with-a-long-label-past-any-short-string");
        EXPECT_EQ(probe->weights, (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(probe->creates, copy == fresh ? 1 : 2) << "OnCreate runs again on reuse";
        EXPECT_EQ(copy->GetComponent<RigidBody>()->Mass(), 0.5f);
    }
    Frames(10);
    // Both fall from rest the same way: no speed, pending move or sleep kept from the old use.
    const Vec3 fell = reused->Xform().Position() - Vec3(0, 10, 0);
    EXPECT_LT(fell.y, -0.01f);
    EXPECT_NEAR(glm::length(fell - (fresh->Xform().Position() - Vec3(2, 10, 0))), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(reused->GetComponent<RigidBody>()->Velocity() -
                            fresh->GetComponent<RigidBody>()->Velocity()),
                0.0f, 1e-5f);
    EXPECT_EQ(reused->GetComponent<Probe>()->starts, 2);
    EXPECT_EQ(reused->GetComponent<Probe>()->frames, fresh->GetComponent<Probe>()->frames);
}

TEST_F(TemplatePoolTest, TheOldUseIsGoneForEveryoneWhoRefersToIt) {
    GameObject* used = Shot({0, 0, 0});
    WeakRef<GameObject> object(used);
    WeakRef<Probe> probe(used->GetComponent<Probe>());
    WeakRef<GameObject> tip(&used->Xform().Child(0).Owner());
    world->Destroy(*used, 0.5f);  // a lifetime that a hit cuts short
    world->Destroy(*used);
    Frames(1);
    ASSERT_EQ(world->Pools().IdleCount("Shot"), 1u);
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_EQ(tip.Get(), nullptr);
    EXPECT_EQ(world->FindWithTag("Shot"), nullptr);

    // While it waits it gets no frames and no messages.
    Probe& waiting = *used->GetComponent<Probe>();
    const int frames = waiting.frames;
    Frames(3);
    EXPECT_EQ(waiting.frames, frames);
    EXPECT_FALSE(world->SendMessage(*used, kPing, SendMessageOptions::DontRequireReceiver));
    EXPECT_EQ(waiting.pings, 0);

    // Handed out again, the old use's delayed destroy does not end the new one.
    GameObject* reused = Shot({0, 0, 0});
    ASSERT_EQ(reused, used);
    EXPECT_EQ(object.Get(), nullptr) << "an old reference stays null";
    WeakRef<GameObject> current(reused);
    Frames(60);
    EXPECT_EQ(current.Get(), reused);
    EXPECT_EQ(world->FindWithTag("Shot"), reused);
}

TEST_F(TemplatePoolTest, WhatCannotBeKeptIsDestroyedAsBefore) {
    // Beyond the cap of two waiting copies, a copy is destroyed.
    std::vector<GameObject*> shots = {Shot({0, 0, 0}), Shot({1, 0, 0}), Shot({2, 0, 0})};
    const size_t withShots = world->ObjectCount();
    for (GameObject* shot : shots) {
        world->Destroy(*shot);
    }
    Frames(1);
    EXPECT_EQ(world->Pools().IdleCount("Shot"), 2u);
    EXPECT_EQ(world->ObjectCount(), withShots - 2) << "the third copy's two objects are gone";

    // A copy that lost a child is not whole: destroyed, not kept.
    world->Pools().Enable("Shot", 3);
    GameObject* broken = Shot({0, 0, 0});
    ASSERT_EQ(world->Pools().IdleCount("Shot"), 1u);
    world->Destroy(broken->Xform().Child(0).Owner());
    Frames(1);
    world->Destroy(*broken);
    Frames(1);
    EXPECT_EQ(world->Pools().IdleCount("Shot"), 1u);

    // A scene unload takes the waiting copies with it.
    world->Scenes().LoadSceneNow("Empty");
    EXPECT_EQ(world->Pools().IdleCount("Shot"), 0u);
    EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST_F(TemplatePoolTest, ATemplateWithATypeThatIsNotReusableIsBuiltFreshEachTime) {
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        GameObject* odd = world->Instantiate("Odd", {0, 0, 0}, Quat(1, 0, 0, 0));
        ASSERT_NE(odd, nullptr);
        world->Destroy(*odd);
        Frames(1);
        EXPECT_EQ(world->Pools().IdleCount("Odd"), 0u);
    }
    EXPECT_EQ(log.Count("Template \"Odd\" is not pooled"), 1);
    EXPECT_EQ(log.Count("component type Plain is not reusable"), 1);
}

}  // namespace
}  // namespace engine
