/*
 * Collects the touching pairs of a step under keys that do not depend on the order of the two
 * sides, then compares them with the previous step's list to find what began and what ended.
 * BeginStep, the Add calls and EndStep have to run in that order, because EndStep makes the new
 * list the reference for the next step. The events are complete before the first hook runs, and
 * each delivery checks again that both colliders are still the ones that touched.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Destroyed (now or with a parent) or no longer active: the object takes no more contacts.
bool GoingAway(const GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        return true;
    }
    for (const Transform* t = &object.Xform(); t; t = t->Parent()) {
        if (t->Owner().IsDestroyRequested()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ContactTracker::BeginStep() {
    seen_.clear();
}

void ContactTracker::Add(Collider& a, Collider& b, Vec3 point, Vec3 normal, Vec3 relativeVelocity,
                         float distance) {
    Touch touch;
    // Side a gets the lower id, so (7, 3) and (3, 7) share one key with 3 in the high half. The
    // normal and velocity depend on the sides and flip with the swap.
    const bool swap = b.id_ < a.id_;
    Collider& low = swap ? b : a;
    Collider& high = swap ? a : b;
    touch.key = (static_cast<uint64_t>(low.id_) << 32) | high.id_;
    touch.a = &low;
    touch.b = &high;
    touch.idA = low.id_;
    touch.idB = high.id_;
    touch.trigger = a.IsTrigger() || b.IsTrigger();
    touch.point = point;
    touch.normal = swap ? -normal : normal;
    touch.relativeVelocity = swap ? -relativeVelocity : relativeVelocity;
    touch.distance = distance;
    seen_.push_back(touch);
}

void ContactTracker::EndStep(World& world) {
    // Within one key the smallest distance sorts first and unique keeps the first: of -0.01 and
    // 0.002 the -0.01 stays.
    std::sort(seen_.begin(), seen_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    seen_.erase(std::unique(seen_.begin(), seen_.end(),
                            [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                seen_.end());

    // Both lists are sorted by key: what only the old one has ended, what only the new one
    // has began.
    events_.clear();
    // Gathers the touches of one list whose key the other lacks. j only moves forward, which works
    // because both lists are sorted by key.
    auto collect = [&](const std::vector<Touch>& from, const std::vector<Touch>& against,
                       bool enter) {
        size_t j = 0;
        for (const Touch& touch : from) {
            while (j < against.size() && against[j].key < touch.key) {
                ++j;
            }
            if (j == against.size() || against[j].key != touch.key) {
                events_.push_back(
                    {touch, WeakRef<Collider>(touch.a), WeakRef<Collider>(touch.b), enter});
            }
        }
    };
    collect(active_, seen_, false);
    collect(seen_, active_, true);
    active_.swap(seen_);
    seen_.clear();

    // Hooks may disable, destroy or create colliders; events_ is not touched by any of that.
    for (size_t i = 0; i < events_.size(); ++i) {
        Deliver(world, events_[i], true);
        Deliver(world, events_[i], false);
    }
}

void ContactTracker::Forget(uint32_t colliderId) {
    auto involves = [colliderId](const Touch& t) {
        return t.idA == colliderId || t.idB == colliderId;
    };
    // Erasing keeps the order of the rest, so active_ stays sorted for the next EndStep.
    std::erase_if(active_, involves);
    std::erase_if(seen_, involves);
}

bool ContactTracker::StillTouching(const Event& event) {
    const Collider* a = event.a.Get();
    const Collider* b = event.b.Get();
    // A collider that left and joined again during the dispatch has a new id, so the old pair no
    // longer counts.
    return a && b && a->id_ == event.touch.idA && b->id_ == event.touch.idB &&
           !GoingAway(a->Owner()) && !GoingAway(b->Owner());
}

void ContactTracker::Deliver(World& world, const Event& event, bool toA) {
    const Touch& touch = event.touch;
    if (!StillTouching(event)) {
        return;
    }
    Collider& self = toA ? *touch.a : *touch.b;
    Collider& other = toA ? *touch.b : *touch.a;
    Contact contact;
    contact.other = &other.Owner();
    contact.otherCollider = &other;
    contact.point = touch.point;
    // The stored normal points towards a; flipping it for b gives each receiver a normal pointing
    // towards itself.
    contact.normal = toA ? touch.normal : -touch.normal;
    contact.relativeVelocity = toA ? touch.relativeVelocity : -touch.relativeVelocity;

    // The collider's object hears of it, and the body's object when the collider sits on a
    // child of it.
    GameObject* targets[2] = {&self.Owner(), nullptr};
    if (const RigidBody* body = self.body_; body && &body->Owner() != &self.Owner()) {
        targets[1] = &body->Owner();
    }
    // Checked again for the second target, because the first one's hook may have disabled or
    // destroyed either collider.
    for (GameObject* target : targets) {
        if (!target || !StillTouching(event)) {
            continue;
        }
        if (touch.trigger) {
            event.enter ? world.SendTriggerEnter(*target, contact)
                        : world.SendTriggerExit(*target, contact);
        } else {
            event.enter ? world.SendCollisionEnter(*target, contact)
                        : world.SendCollisionExit(*target, contact);
        }
    }
}

}  // namespace engine
