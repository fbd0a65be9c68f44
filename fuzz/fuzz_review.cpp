// The "review" section of the simulation file, as the store review stand-in reads it: any
// JSON gives settings the stand-in can run on (known error codes, times that are finite and
// not negative) or its defaults, never a crash; every problem line names the file.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/UntrustedJson.h"
#include "fuzz/FuzzLogCheck.h"
#include "fuzz/FuzzRequire.h"
#include "platform/review/ReviewSimConfig.h"

using fuzz::Require;

namespace {

bool KnownCodes(const std::vector<platform::ReviewErrorCode>& codes) {
    for (platform::ReviewErrorCode code : codes) {
        if (!platform::ReviewErrorCodeFromName(platform::ReviewErrorCodeName(code))) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLogCheck log("fuzz.json");
    const engine::Result<nlohmann::json> parsed = engine::UntrustedJson::Parse<nlohmann::json>(
        std::string_view(reinterpret_cast<const char*>(data), size), log.Label());
    if (!parsed) {
        // The file reader refuses text that is not JSON before any section is read.
        Require(parsed.Error().rfind(log.Label(), 0) == 0);
        return 0;
    }
    const nlohmann::json& section = *parsed;
    // The file hands on a section only when it is an object; anything else reads as absent.
    const platform::ReviewSimConfig config =
        platform::ReviewSimConfig::FromJson(section.is_object() ? &section : nullptr, log.Label());
    Require(KnownCodes(config.requestErrors) && KnownCodes(config.launchErrors));
    Require(std::isfinite(config.latencySeconds) && config.latencySeconds >= 0.0);
    Require(std::isfinite(config.quotaWindowSeconds) && config.quotaWindowSeconds >= 0.0);
    return 0;
}
