// Services by type: Require hands back the very object a world was given, and Service
// stays null for what the world lacks.

#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace engine {
namespace {

struct Clock {
    int ticks = 0;
};

TEST(WorldService, RequireReturnsTheInstalledServiceAndServiceIsNullWithoutOne) {
    TypeRegistry types;
    World world(types, WorldDesc{});
    EXPECT_EQ(world.Service<Clock>(), nullptr);
    Clock clock;
    world.SetService(&clock);
    world.Require<Clock>().ticks = 3;
    EXPECT_EQ(&world.Require<Clock>(), &clock);
    EXPECT_EQ(clock.ticks, 3);
}

TEST(WorldServiceDeathTest, RequireAbortsNamingTheMissingType) {
    TypeRegistry types;
    World world(types, WorldDesc{});
    EXPECT_DEATH(world.Require<Clock>(), "Clock");
}

}  // namespace
}  // namespace engine
