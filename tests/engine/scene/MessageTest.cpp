// Messages, by name as scene data sends them and by declaration as C++ code does; weak
// references.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr Message<Vec3> kBulletFire{"BulletFire"};
constexpr Message<> kReset{"Reset"};

struct Mover : Component {
    static constexpr const char* kTypeName = "Mover";
    static void Reflect(TypeBuilder<Mover>& t) {
        t.Operation(kBulletFire, &Mover::BulletFire);
        t.Operation(kReset, &Mover::Reset);
    }
    Vec3 target{0.0f};
    int resets = 0;
    void BulletFire(Vec3 point) { target = point; }
    void Reset() { ++resets; }
};

// Shares the operation name Reset with Mover, so one message has two receivers on the same object.
struct Counter : Component {
    static constexpr const char* kTypeName = "Counter";
    static void Reflect(TypeBuilder<Counter>& t) { t.Operation("Reset", &Counter::Reset); }
    int resets = 0;
    void Reset() { ++resets; }
};

// Has no Reflect and is not registered in types, unlike the two above: it is added by its C++ type
// and reached through a virtual hook. The order of seen is the order of the calls.
struct Pausable : Component {
    static constexpr const char* kTypeName = "Pausable";
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

// A declared message's argument type binds the sender, the receiver and the delayed call:
// anything else does not compile.
template <class M, class Arg>
concept SendableWith = requires(World& w, GameObject& o, const M& m, Arg a) {
    w.SendMessage(o, m, a);
};
static_assert(SendableWith<Message<Vec3>, Vec3>);
static_assert(SendableWith<Message<Vec3>, const Vec3&>);
static_assert(!SendableWith<Message<Vec3>, std::string>);
static_assert(!SendableWith<Message<float>, int>);
static_assert(!SendableWith<Message<>, Vec3>);

template <class M, class Fn>
concept ReceivableBy = requires(TypeBuilder<Mover>& t, const M& m, Fn fn) {
    t.Operation(m, fn);
};
static_assert(ReceivableBy<Message<Vec3>, void (Mover::*)(Vec3)>);
static_assert(ReceivableBy<Message<Vec3>, void (Mover::*)(const Vec3&)>);
static_assert(!ReceivableBy<Message<Vec3>, void (Mover::*)()>);
static_assert(!ReceivableBy<Message<int>, void (Mover::*)(Vec3)>);
static_assert(!ReceivableBy<Message<>, void (Mover::*)(Vec3)>);

template <class M>
concept DelayedCall = requires(Component& c, const M& m) {
    c.Invoke(m, 1.0f);
};
static_assert(DelayedCall<Message<>>);
static_assert(!DelayedCall<Message<Vec3>>);

class MessageTest : public ::testing::Test {
protected:
    MessageTest() {
        types.Register<Mover>();
        types.Register<Counter>();
        world = std::make_unique<World>(types, WorldDesc{});
        // The error text matched in one of the tests contains this name, so the two must change
        // together.
        object = &world->CreateObject("Bullet(Clone)");
        mover = &object->AddComponent<Mover>();
        counter = &object->AddComponent<Counter>();
    }
    // Declared before world: members are destroyed in reverse order, so the registry outlives the
    // world built from it.
    TypeRegistry types;
    std::unique_ptr<World> world;
    GameObject* object;
    Mover* mover;
    Counter* counter;
};

TEST_F(MessageTest, EveryComponentWithTheOperationRunsIt) {
    EXPECT_TRUE(world->SendMessage(*object, "BulletFire", Vec3(1, 2, 3)));
    EXPECT_EQ(mover->target, Vec3(1, 2, 3));
    EXPECT_TRUE(world->SendMessage(*object, "Reset", 5));  // a no-argument operation ignores it
    // One run in each component gives 1 + 1; a dispatch that stopped at the first receiver would
    // leave 1.
    EXPECT_EQ(mover->resets + counter->resets, 2);
}

TEST_F(MessageTest, ADeclaredMessageReachesTheOperationsRegisteredUnderIt) {
    EXPECT_TRUE(world->SendMessage(*object, kBulletFire, Vec3(4, 5, 6)));
    EXPECT_EQ(mover->target, Vec3(4, 5, 6));
    EXPECT_TRUE(world->SendMessage(*object, kReset));
    EXPECT_EQ(mover->resets + counter->resets, 2) << "a string registration answers it too";
    LogCapture log;
    EXPECT_FALSE(world->SendMessage(*object, Message<>{"Explosion"},
                                    SendMessageOptions::DontRequireReceiver));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(MessageTest, MissingReceiverAndWrongArgumentAreErrorsNamingObjectAndMessage) {
    LogCapture log;
    EXPECT_FALSE(world->SendMessage(*object, "Explosion"));
    EXPECT_EQ(log.Count("SendMessage \"Explosion\" has no receiver on object \"Bullet(Clone)\""),
              1);
    // The option does not turn a missing receiver into a success: the result is still false.
    EXPECT_FALSE(
        world->SendMessage(*object, "ApplyDamage", {}, SendMessageOptions::DontRequireReceiver));
    EXPECT_FALSE(world->SendMessage(*object, "BulletFire", std::string("x")));
    EXPECT_EQ(log.Count("Mover takes vector, was given string"), 1);
    // Totals the errors of all three sends above, so an extra line from any of them fails here.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 3u);

    object->SetActive(false);
    log.Clear();
    EXPECT_FALSE(world->SendMessage(*object, "Reset"));
    EXPECT_EQ(mover->resets, 0) << "inactive objects get no messages";
}

TEST_F(MessageTest, WeakReferencesReadNullOnceTheTargetIsGone) {
    WeakRef<GameObject> ref(object);
    WeakRef<Mover> moverRef(mover);
    world->Destroy(*object);
    EXPECT_EQ(ref.Get(), object) << "alive until the end-of-frame flush";
    world->FlushEndOfFrame();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(moverRef.Get(), nullptr);
    // A new object that takes over the freed slot is not mistaken for the old one.
    GameObject& next = world->CreateObject("Next");
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(WeakRef<GameObject>(&next).Get(), &next);
}

TEST_F(MessageTest, AGoneStaticInstanceIsSkippedWithALogLine) {
    static WeakRef<Mover> instance;
    // The static outlives this fixture's world, so it is pointed at the current mover on every run
    // of the test.
    instance.Reset(mover);
    world->Destroy(*object);
    world->FlushEndOfFrame();
    LogCapture log;
    EXPECT_EQ(instance.GetOrLog("Mover.instance"), nullptr);
    EXPECT_EQ(log.Count("Mover.instance is gone; the call through it is skipped"), 1);
}

TEST_F(MessageTest, TagSearchAndApplicationPauseReachLiveObjectsOnly) {
    GameObject& a = world->CreateObject("A");
    a.SetTag("Bottle");
    GameObject& b = world->CreateObject("B");
    b.SetTag("Bottle");
    auto& pa = a.AddComponent<Pausable>();
    auto& pb = b.AddComponent<Pausable>();
    // Deactivated after it has its tag and component, so being inactive is what sets b apart from
    // a.
    b.SetActive(false);
    EXPECT_EQ(world->FindWithTag("Bottle"), &a);
    std::vector<GameObject*> bottles;
    world->FindAllWithTag("Bottle", bottles);
    EXPECT_EQ(bottles, std::vector<GameObject*>{&a});
    world->NotifyApplicationPause(true);
    world->NotifyApplicationPause(false);
    EXPECT_EQ(pa.seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(pb.seen.empty());
}

}  // namespace
}  // namespace engine
