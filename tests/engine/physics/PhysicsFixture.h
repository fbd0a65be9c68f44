#pragma once
// A real World with physics, driven frame by frame (one 0.02 s physics step per frame), and
// helpers that build the bodies and colliders the physics tests need.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "engine/time/FixedClock.h"
#include "tests/engine/physics/ContactRecorder.h"

namespace engine::test {

class PhysicsFixture : public ::testing::Test {
protected:
    static TypeRegistry& Types() {
        static TypeRegistry types = [] {
            TypeRegistry t;
            RegisterPhysicsComponents(t);
            t.Register<ContactRecorder>();
            return t;
        }();
        return types;
    }

    PhysicsFixture() : world(Types(), {}), clock(Time::kFixedStep), loop(world, clock) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            loop.RunFrame();
        }
    }

    /// A box collider on a new object; dynamic when mass > 0, static when 0.
    GameObject& Box(std::string name, Vec3 position, Vec3 size, float mass = 0.0f,
                    Transform* parent = nullptr) {
        GameObject& o = world.CreateObject(std::move(name), parent);
        o.Xform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
        if (mass > 0.0f) {
            o.AddComponent<RigidBody>().SetMass(mass);
        }
        return o;
    }

    GameObject& Sphere(std::string name, Vec3 position, float radius, bool trigger = false) {
        GameObject& o = world.CreateObject(std::move(name));
        o.Xform().SetPosition(position);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return o;
    }

    /// A body that only moves when told: kinematic, or dynamic without gravity.
    static RigidBody& Mover(GameObject& o, bool kinematic) {
        auto& body = o.AddComponent<RigidBody>();
        body.SetKinematic(kinematic);
        body.SetUseGravity(false);
        return body;
    }

    ContactRecorder& Record(GameObject& o) {
        auto& recorder = o.AddComponent<ContactRecorder>();
        recorder.log = &log;
        return recorder;
    }

    /// The log lines of one object, in order.
    std::vector<std::string> LinesOf(const std::string& name) const {
        std::vector<std::string> lines;
        for (const std::string& line : log) {
            if (line.rfind(name + " ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    World world;
    FixedClock clock;
    FrameLoop loop;
    PhysicsWorld& physics = AddPhysics(world);
    std::vector<std::string> log;
};

}  // namespace engine::test
