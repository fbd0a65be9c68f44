// The silent output's record of plays: the latest plays in order, each naming its clip and
// source, however many came before.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/NullAudioBackend.h"

namespace engine {
namespace {

TEST(NullAudioBackendTest, KeepsTheLatestPlaysInOrderWithTheirNames) {
    NullAudioBackend backend(4);
    const AudioClip shot("Gunshot", std::vector<float>(100, 0.0f));
    const AudioClip click("UIClick", std::vector<float>(100, 0.0f));
    const size_t plays = 2 * NullAudioBackend::kMaxRecords + 5;
    for (size_t i = 0; i < plays; ++i) {
        VoiceParams params;
        params.volume = static_cast<float>(i);
        const std::string source = "Range/Gun" + std::to_string(i % 3);
        backend.Start(static_cast<int>(i % 4), i % 2 ? click : shot, params,
                      {PlayKind::OneShot, source, 0.0});
    }
    const auto records = backend.Records();
    ASSERT_EQ(records.size(), NullAudioBackend::kMaxRecords);
    for (size_t k = 0; k < records.size(); ++k) {
        const size_t i = plays - NullAudioBackend::kMaxRecords + k;
        EXPECT_FLOAT_EQ(records[k].volume, static_cast<float>(i));
        EXPECT_EQ(records[k].clip, i % 2 ? "UIClick" : "Gunshot");
        EXPECT_EQ(records[k].source, "Range/Gun" + std::to_string(i % 3));
    }
    backend.ClearRecords();
    EXPECT_TRUE(backend.Records().empty());
}

}  // namespace
}  // namespace engine
