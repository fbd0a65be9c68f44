// An input script read from a file: a small script costs memory by its size, not by the
// largest script allowed.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/input/InputScript.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Resident memory's peak, in KiB.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

TEST(InputScriptFile, ASmallScriptCostsLittleMemory) {
    test::TempDir dir;
    const auto path = dir.File("script.json");
    std::ofstream(path) << R"({"actions": [{"frame": 3, "press": "Fire"}]})";
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from here
    const long before = PeakKiB();
    ASSERT_GT(before, 0);
    const Result<InputScript> script = InputScript::Load(path.string());
    ASSERT_TRUE(script.Ok()) << script.Error();
    EXPECT_LT(PeakKiB() - before, 8 * 1024) << "a buffer of the 64 MiB limit was filled";
}

}  // namespace
}  // namespace engine
