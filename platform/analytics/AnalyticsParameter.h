#pragma once
// One named value of an analytics event. The value keeps the type the game gave it: an
// integer stays a 64-bit integer and a double stays a double all the way into the log file.

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

struct AnalyticsParameter {
    using Value = std::variant<int64_t, double, std::string>;

    std::string name;
    Value value;
};

}  // namespace platform
