#include "engine/window/ProcessUptime.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace engine {

namespace {

const auto kLoaded = std::chrono::steady_clock::now();

/// The process's start in seconds after boot (field 22 of /proc/self/stat, in clock
/// ticks); negative when unreadable.
double StartAfterBoot() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name in field 2 may hold spaces: count fields after its closing ')'.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1.0;
}

}  // namespace

double ProcessUptime::Seconds() {
    static const double start = StartAfterBoot();
    timespec now{};
    if (start >= 0.0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - start;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kLoaded).count();
}

}  // namespace engine
