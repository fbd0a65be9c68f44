// The ammo pickup, headless: its spin, the reward four seconds of game time after its start,
// the pause and a scene reload before the reward.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"
#include "game/GameMessages.h"
#include "game/world/RewardAnim.h"
#include "tests/support/GameWorld.h"

namespace game::test {
namespace {

/// Every reward raised while it lives, with the game time it was raised at.
class RewardRecorder {
public:
    // The game time is kept with the count so that a test can measure the wait from the pickup's
    // start.
    struct Grant {
        int bullets;
        double gameTime;
    };
    // The handler holds this recorder's address and a reference to the world, so the world must
    // outlive the recorder.
    explicit RewardRecorder(const engine::World& world) {
        token_ = RewardAnim::AddAmmo.Add([this, &world](int bullets) {
            grants.push_back({bullets, world.Time().GameTime()});
        });
    }
    // AddAmmo is static and outlives each test. A handler left behind would write into a dead
    // recorder at the next raise and spoil the later test that expects no handlers.
    ~RewardRecorder() { RewardAnim::AddAmmo.Remove(token_); }
    // A copy would hold the same token and remove the original's handler when it is destroyed.
    RewardRecorder(const RewardRecorder&) = delete;
    RewardRecorder& operator=(const RewardRecorder&) = delete;

    std::vector<Grant> grants;

private:
    engine::MulticastEvent<int>::Token token_ = 0;
};

constexpr double kFrame = 1.0 / 60.0;

class PickupTest : public ::testing::Test {
protected:
    // The component starts in the next frame, so a test can still set fields on the returned
    // reference.
    RewardAnim& Pickup(const char* name = "Pickup") {
        return game.World().CreateObject(name).AddComponent<RewardAnim>();
    }
    /// Runs the first frame, in which the pickup starts; returns the game time then.
    double Start() {
        game.Frames(1);
        return game.World().Time().GameTime();
    }

    // Declared before the recorder, which reads the world when it is built and must be destroyed
    // first.
    GameWorld game;
    RewardRecorder rewards{game.World()};
};

TEST_F(PickupTest, CodeDefaultsGrantThreeBulletsFourSecondsAfterTheStartAndRemoveIt) {
    RewardAnim& pickup = Pickup();
    // A weak reference, because the pickup destroys its object and the plain reference is then
    // dead.
    const engine::WeakRef<engine::GameObject> object(&pickup.Owner());
    const double started = Start();
    // 234 frames, just short of four seconds. The 12 frames after it reach 4.1 s, so the two
    // checks bracket the moment of the reward.
    game.Seconds(3.9);
    EXPECT_TRUE(rewards.grants.empty());
    EXPECT_TRUE(object.IsAlive());
    game.Seconds(0.2);
    ASSERT_EQ(rewards.grants.size(), 1u);
    EXPECT_EQ(rewards.grants[0].bullets, 3);
    EXPECT_GE(rewards.grants[0].gameTime - started, 4.0 - 1e-6);
    // The grant can only fall on a frame, so it may come up to one frame after the four seconds.
    EXPECT_LE(rewards.grants[0].gameTime - started, 4.0 + kFrame + 1e-6);
    EXPECT_FALSE(object.IsAlive()) << "removed at the end of the frame that granted";
    game.Seconds(5.0);
    EXPECT_EQ(rewards.grants.size(), 1u);
}

TEST_F(PickupTest, SpinFollowsAxesTimesSpeedInDegreesPerSecond) {
    struct Case {
        engine::Vec3 axes;
        float speed;
        float degreesPerSecond;  // about local up
    };
    // The turn rate is axes times speed: 90 times 2 gives 180 degrees per second, and zero axes
    // give no spin at any speed.
    for (const Case& c : {Case{{0, 0, 0}, 2.0f, 0.0f}, Case{{0, 90, 0}, 2.0f, 180.0f},
                          Case{{0, 45, 0}, 1.0f, 45.0f}}) {
        GameWorld w;
        // The event is shared, so the fixture's recorder hears these grants too. This one starts
        // empty for each case.
        RewardRecorder granted(w.World());
        RewardAnim& pickup = w.World().CreateObject("Pickup").AddComponent<RewardAnim>();
        pickup.rotationAxes = c.axes;
        pickup.speed = c.speed;
        pickup.Xform().SetPosition({1, 2, 3});
        w.Frames(1);
        const engine::Quat q0 = pickup.Xform().Rotation();
        const double t0 = w.World().Time().GameTime();
        // Half a second turns the fastest case by 90 degrees, well under a half turn, so the angle
        // between the two rotations is unambiguous.
        w.Frames(30);
        const double elapsed = w.World().Time().GameTime() - t0;
        // Multiplying by the inverse of the first rotation on the left gives the turn in the
        // pickup's own axes.
        const engine::Quat turn = glm::inverse(q0) * pickup.Xform().Rotation();
        const float degrees = glm::degrees(glm::angle(turn));
        EXPECT_NEAR(degrees, c.degreesPerSecond * elapsed, 0.05) << c.degreesPerSecond;
        // A zero turn has no meaningful axis to compare.
        if (c.degreesPerSecond > 0.0f) {
            EXPECT_GT(glm::axis(turn).y, 0.999f) << "about the local up axis";
        }
        EXPECT_EQ(pickup.Xform().Position(), engine::Vec3(1, 2, 3)) << "it stays in place";
        w.Seconds(4.0);
        EXPECT_EQ(granted.grants.size(), 1u) << "the spin does not change the reward";
    }
}

TEST_F(PickupTest, TwoPickupsOfOneFrameRaiseTheEventTwiceEachWithItsCount) {
    Pickup("A").numOfRewardedAmmo = 3;
    Pickup("B").numOfRewardedAmmo = 5;
    Start();
    game.Seconds(4.1);
    ASSERT_EQ(rewards.grants.size(), 2u);
    // The grants arrive in the order the pickups were created.
    EXPECT_EQ(rewards.grants[0].bullets, 3);
    EXPECT_EQ(rewards.grants[1].bullets, 5);
    EXPECT_EQ(rewards.grants[0].gameTime, rewards.grants[1].gameTime);
}

TEST_F(PickupTest, APauseHoldsTheSpinAndTheWait) {
    RewardAnim& pickup = Pickup();
    pickup.rotationAxes = {0, 90, 0};
    Start();
    game.World().Time().SetTimeScale(0.0f);
    const engine::Quat held = pickup.Xform().Rotation();
    game.Seconds(10.0);
    EXPECT_TRUE(rewards.grants.empty());
    EXPECT_EQ(pickup.Xform().Rotation(), held);
    game.World().Time().SetTimeScale(1.0f);
    // The ten paused seconds must not count: the wait still needs its full four seconds of game
    // time, so 3.9 s grants nothing and 4.1 s does.
    game.Seconds(3.9);
    EXPECT_TRUE(rewards.grants.empty());
    game.Seconds(0.2);
    EXPECT_EQ(rewards.grants.size(), 1u);
}

TEST_F(PickupTest, AReloadBeforeTheRewardGrantsNothing) {
    // The pickup is made after this load so that the second load replaces the scene it lives in.
    ASSERT_TRUE(game.World().Scenes().LoadSceneNow("Game"));
    Pickup();
    Start();
    game.Seconds(2.0);
    game.World().Scenes().LoadScene("Game");  // a retry
    // Seven seconds have passed since the start, well beyond the reward of a pickup that had
    // survived.
    game.Seconds(5.0);
    EXPECT_TRUE(rewards.grants.empty());
}

TEST_F(PickupTest, ANegativeCountIsLoggedAndGrantsNone) {
    engine::LogCapture log;
    Pickup().numOfRewardedAmmo = -4;
    Start();
    game.Seconds(4.1);
    // The event is still raised, with zero in place of the negative count.
    ASSERT_EQ(rewards.grants.size(), 1u);
    EXPECT_EQ(rewards.grants[0].bullets, 0);
    EXPECT_TRUE(log.Contains("Pickup: RewardAnim: field \"numOfRewardedAmmo\" is -4; using 0"));
}

TEST_F(PickupTest, TheAmmoBottleLeavesASpinningPickupThatGrantsItsBullets) {
    engine::GameObject* bottle =
        game.World().Instantiate("BottleAmmo", {0, 1, 0}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(bottle, nullptr);
    game.Frames(1);
    game.World().SendMessage(*bottle, kExplosion);
    game.Frames(1);
    engine::GameObject* pickup = nullptr;
    for (engine::GameObject* root : game.World().Roots()) {
        if (root->GetComponent<RewardAnim>()) {
            pickup = root;
        }
    }
    ASSERT_NE(pickup, nullptr);
    const engine::Quat before = pickup->Xform().Rotation();
    game.Frames(10);
    EXPECT_NE(pickup->Xform().Rotation(), before) << "it spins";
    game.Seconds(4.0);
    ASSERT_EQ(rewards.grants.size(), 1u);
    EXPECT_EQ(rewards.grants[0].bullets, 3);
}

// A plain TEST, since the PickupTest fixture would subscribe its recorder to the event.
TEST(RewardEvent, RaisingWithNoHandlerStillRemovesThePickup) {
    GameWorld game;
    ASSERT_EQ(RewardAnim::AddAmmo.HandlerCount(), 0u);
    const engine::WeakRef<engine::GameObject> object(
        &game.World().CreateObject("Pickup").AddComponent<RewardAnim>().Owner());
    game.Seconds(4.1);
    EXPECT_FALSE(object.IsAlive());
}

TEST(RewardEvent, AHandlerThatUnsubscribesWhileRaisedLeavesTheOthersCalled) {
    engine::MulticastEvent<int>& event = RewardAnim::AddAmmo;
    std::vector<int> calls;
    engine::MulticastEvent<int>::Token first = 0;
    // The handler captures the token by reference because Add returns it only after the lambda has
    // been made.
    first = event.Add([&](int n) {
        calls.push_back(n);
        event.Remove(first);
    });
    const auto second = event.Add([&](int n) { calls.push_back(10 * n); });
    event.Raise(2);
    event.Raise(3);
    event.Remove(second);
    // The first raise calls both handlers, giving 2 and 10 * 2 = 20. The second reaches only the
    // remaining one, giving 10 * 3 = 30.
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 30}));
    EXPECT_EQ(event.HandlerCount(), 0u);
}

}  // namespace
}  // namespace game::test
