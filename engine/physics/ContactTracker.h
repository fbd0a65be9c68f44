#pragma once
// Turns the touching pairs seen in each physics step into enter and exit events and hands them
// to the components of both objects after the step: exits first, then enters, pairs in the
// order their colliders joined the world. A collider that leaves the world (disabled,
// deactivated, destroyed) ends its pairs without an exit, and an object that is destroyed or
// deactivated during the dispatch gets no further events. Owned by the PhysicsWorld.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class World;

class ContactTracker {
public:
    /// Starts collecting the pairs of a new step.
    void BeginStep();
    /// Records that a and b touch in this step. normal: unit, from b towards a;
    /// relativeVelocity: b's velocity relative to a's at the point, m/s; distance: metres
    /// between the surfaces (negative when they overlap), the deepest report of a pair is kept.
    void Add(Collider& a, Collider& b, Vec3 point, Vec3 normal, Vec3 relativeVelocity,
             float distance);
    /// Compares the step's pairs with the last step's and dispatches the differences.
    void EndStep(World& world);
    /// Ends every pair of the collider with this registration id, without an exit.
    void Forget(uint32_t colliderId);
    /// Pairs touching after the last step.
    size_t ActivePairCount() const { return active_.size(); }

private:
    struct Touch {
        uint64_t key = 0;     // the lower id in the high half
        WeakRef<Collider> a;  // the side with the lower id
        WeakRef<Collider> b;
        uint32_t idA = 0;
        uint32_t idB = 0;
        bool trigger = false;
        Vec3 point{0.0f};
        Vec3 normal{0.0f};            // towards a
        Vec3 relativeVelocity{0.0f};  // b relative to a
        float distance = 0.0f;
    };
    // Hooks run between events: they are checked through WeakRefs and ids before each call.
    struct Event {
        Touch touch;
        WeakRef<Collider> a;
        WeakRef<Collider> b;
        bool enter = false;
    };

    static bool StillTouching(const Event& event);
    static void Deliver(World& world, const Event& event, bool toA);

    std::vector<Touch> seen_;    // this step, in any order until EndStep sorts them
    std::vector<Touch> active_;  // touching after the last step, sorted by key
    std::vector<Event> events_;
};

}  // namespace engine
