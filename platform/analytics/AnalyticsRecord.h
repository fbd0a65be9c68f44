#pragma once
// One event as the analytics log file stores it. Views only: the caller keeps the texts and
// parameters alive for the duration of AnalyticsLog::Write.

#include <span>
#include <string_view>

#include "platform/analytics/AnalyticsParameter.h"

namespace platform {

struct AnalyticsRecord {
    std::string_view session{};  ///< the sending SDK's session id
    std::string_view network{};  ///< the sending network; empty for the main analytics SDK
    std::string_view event{};
    std::string_view levelName{};  ///< the level name of a second-network level event, or empty
    std::span<const AnalyticsParameter> params{};
};

}  // namespace platform
