// The settings file format against arbitrary bytes: no damage may crash the reader, and any
// image it accepts is exactly what the writer would have produced for those values.

#include "engine/store/SettingsCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace engine {
namespace {

using Image = std::vector<std::uint8_t>;

const SettingsMap kValues = {
    {"", {SettingsValueType::String, 0, ""}},
    {"f", {SettingsValueType::Float, 0x7fc0abcdu, {}}},
    {"i", {SettingsValueType::Int, 0xffffffffu, {}}},
    {std::string("s\0", 2), {SettingsValueType::String, 0, std::string("a\0\xff", 3)}},
};

TEST(SettingsCodec, RoundTripsAMap) {
    const auto decoded = SettingsCodec::Decode(SettingsCodec::SealedImage(kValues));
    EXPECT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.values, kValues);
}

TEST(SettingsCodec, EveryShorterPrefixIsRejected) {
    const Image image = SettingsCodec::SealedImage(kValues);
    for (std::size_t n = 0; n < image.size(); ++n) {
        const auto decoded = SettingsCodec::Decode(std::span(image.data(), n));
        EXPECT_FALSE(decoded.error.empty()) << "prefix of " << n << " bytes";
        EXPECT_TRUE(decoded.values.empty());
    }
}

// Mutations are resealed so they get past the checksum and reach the content checks.
TEST(SettingsCodec, MutatedImagesAreRejectedOrCanonical) {
    const Image original = SettingsCodec::SealedImage(kValues);
    std::mt19937 rng(12345);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        Image image = original;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at =
                SettingsCodec::kHeaderBytes + rng() % (image.size() - SettingsCodec::kHeaderBytes);
            image[at] = static_cast<std::uint8_t>(rng());
        }
        SettingsCodec::Seal(image);
        const auto decoded = SettingsCodec::Decode(image);
        if (!decoded.error.empty()) {
            EXPECT_TRUE(decoded.values.empty());
            continue;
        }
        ++accepted;
        EXPECT_EQ(SettingsCodec::SealedImage(decoded.values), image) << "round " << round;
    }
    EXPECT_GT(accepted, 0) << "some edits only change values and must still load";
}

}  // namespace
}  // namespace engine
