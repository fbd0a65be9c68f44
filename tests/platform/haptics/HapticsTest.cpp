// The haptics library as the game uses it: presets played by role or by name are recorded in
// order, whether or not a device rumbles; an unknown name plays nothing and is logged once; a
// controller plugged in after start-up is picked up when SDL reports it.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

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

class CountingRumble final : public HapticBackend {
public:
    explicit CountingRumble(int* pulses) : pulses_(pulses) {}
    const char* Name() const override { return "test pad"; }
    void Rumble(float, float, uint32_t) override { ++*pulses_; }

private:
    int* pulses_;
};

TEST(HapticsHotplugTest, AControllerPluggedInAfterStartUpRumblesThePresetsThatFollow) {
    int opens = 0;
    int pulses = 0;
    HapticsDesc desc;
    desc.openDevice = [&]() -> std::unique_ptr<HapticBackend> {
        // Nothing is connected at start-up; the pad is there once SDL says it was added.
        return ++opens == 1 ? nullptr : std::make_unique<CountingRumble>(&pulses);
    };
    engine::TypeRegistry types;
    engine::World world(types, {});
    Haptics& haptics = InstallHaptics(world, desc);

    haptics.Play(HapticPreset::LightImpact);
    haptics.OnFrameBegin();
    EXPECT_EQ(opens, 1) << "without a controller-added event nothing is looked for again";

    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    ASSERT_EQ(SDL_PushEvent(&added), 1) << SDL_GetError();
    haptics.OnFrameBegin();
    SDL_FlushEvent(SDL_CONTROLLERDEVICEADDED);
    EXPECT_EQ(opens, 2);

    haptics.Play(HapticPreset::HeavyImpact);
    ASSERT_EQ(haptics.Records().size(), 2u);
    EXPECT_FALSE(haptics.Records()[0].onDevice);
    EXPECT_TRUE(haptics.Records()[1].onDevice);
    EXPECT_GE(pulses, 1);

    SDL_PushEvent(&added);  // a second pad changes nothing: the first one keeps the rumble
    haptics.OnFrameBegin();
    SDL_FlushEvent(SDL_CONTROLLERDEVICEADDED);
    EXPECT_EQ(opens, 2);
}

}  // namespace
}  // namespace platform
