#pragma once
// The event and parameter names the analytics SDK defines for common purposes; the game uses
// them instead of inventing its own so dashboards recognise the events.

#include <string_view>

namespace platform {

struct AnalyticsNames {
    static constexpr std::string_view kEventLevelStart = "level_start";
    static constexpr std::string_view kEventLevelUp = "level_up";
    static constexpr std::string_view kEventLevelEnd = "level_end";
    static constexpr std::string_view kEventAppOpen = "app_open";
    static constexpr std::string_view kEventPostScore = "post_score";
    static constexpr std::string_view kParameterLevel = "level";
    static constexpr std::string_view kParameterScore = "score";
};

}  // namespace platform
