// The haptics library as the game uses it: presets played by role or by name are recorded in
// order, whether or not a device rumbles; an unknown name plays nothing and is logged once.

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/scene/World.h"
#include "platform/haptics/Haptics.h"

namespace platform {
namespace {

constexpr HapticPreset kAll[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact,
};

class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() : world(types, {}), haptics(InstallHaptics(world, {.useDevice = false})) {}

    engine::TypeRegistry types;
    engine::World world;
    Haptics& haptics;
};

TEST_F(HapticsTest, EveryPresetByNameIsRecordedInOrder) {
    for (HapticPreset preset : kAll) {
        EXPECT_TRUE(haptics.Play(HapticPresetName(preset))) << HapticPresetName(preset);
    }
    ASSERT_EQ(haptics.Records().size(), std::size(kAll));
    for (size_t i = 0; i < std::size(kAll); ++i) {
        EXPECT_EQ(haptics.Records()[i].preset, kAll[i]);
        EXPECT_FALSE(haptics.Records()[i].onDevice);
        EXPECT_FALSE(HapticPattern(kAll[i]).empty());
    }
    EXPECT_EQ(world.Service<Haptics>(), &haptics);
}

TEST_F(HapticsTest, RolesUsedByTheGameCountSeparately) {
    haptics.Play(HapticPreset::RigidImpact);  // a bottle breaks
    haptics.Play(HapticPreset::Selection);    // a shop button
    haptics.Play(HapticPreset::RigidImpact);
    EXPECT_EQ(haptics.CountOf(HapticPreset::RigidImpact), 2);
    EXPECT_EQ(haptics.CountOf(HapticPreset::Selection), 1);
    EXPECT_EQ(haptics.CountOf(HapticPreset::Failure), 0);
}

TEST_F(HapticsTest, UnknownNamePlaysNothingAndIsLoggedOnce) {
    engine::LogCapture log;
    EXPECT_FALSE(haptics.Play("rigid"));  // names are exact, as in the enumeration
    EXPECT_FALSE(haptics.Play("rigid"));
    EXPECT_TRUE(haptics.Records().empty());
    EXPECT_EQ(log.Count("haptics: no preset \"rigid\""), 1);
}

}  // namespace
}  // namespace platform
