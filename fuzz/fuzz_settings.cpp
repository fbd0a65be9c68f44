// The settings file from disk: any bytes decode to a clean refusal or to values that encode
// back to exactly the same bytes. Each input is tried as it is and resealed with a correct
// checksum, so the fuzzer gets past the checksum into the entries.

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "engine/store/SettingsCodec.h"

namespace {

void Check(const std::vector<std::uint8_t>& image) {
    const engine::SettingsCodec::Decoded decoded = engine::SettingsCodec::Decode(image);
    if (!decoded.error.empty()) {
        return;
    }
    if (engine::SettingsCodec::SealedImage(decoded.values) != image) {
        std::abort();  // a file we accept must be the one we would have written
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::uint8_t> image(data, data + size);
    Check(image);
    if (image.size() >= engine::SettingsCodec::kEmptyImageBytes) {
        engine::SettingsCodec::Seal(image);
        Check(image);
    }
    return 0;
}
