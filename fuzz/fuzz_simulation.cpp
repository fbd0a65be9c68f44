// The simulation file given with --sim: any bytes read through the real file path give each
// backend (ads, analytics, review) its settings or its defaults, never a crash; every problem
// line names the file.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/core.h>

#include "fuzz/FuzzLogCheck.h"
#include "platform/analytics/AnalyticsSimConfig.h"
#include "platform/review/ReviewSimConfig.h"
#include "platform/sim/AdSimSettings.h"
#include "platform/sim/SimulationFile.h"

namespace {

// One file per fuzzing process, written for every input and removed once read (libFuzzer
// leaves without running exit handlers); in memory where the system has a
// memory file system, as a disk-backed temp folder makes every input wait on the disk.
const std::filesystem::path& InputPath() {
    static const std::filesystem::path path = [] {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm", ec)
                                                 ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path();
        return folder / fmt::format("shatter-fuzz-sim-{}.json", getpid());
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(InputPath().c_str(), "wb");
    if (!out) {
        return 0;
    }
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    fuzz::FuzzLogCheck log(InputPath().string());
    const platform::SimulationFile file = platform::SimulationFile::Load(InputPath());
    std::error_code ec;
    std::filesystem::remove(InputPath(), ec);
    platform::AdSimSettings::FromFile(file);
    platform::AnalyticsSimConfig::FromJson(file.Section("analytics"), file.Label());
    platform::ReviewSimConfig::FromJson(file.Section("review"), file.Label());
    return 0;
}
