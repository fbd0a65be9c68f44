#pragma once
// The checks an analytics SDK applies to every event before it accepts it. An event that
// breaks one is dropped whole: a half-formed event would skew the reports more than a
// missing one.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsParameter.h"

namespace platform {

class AnalyticsEventRules {
public:
    static constexpr size_t kMaxNameLength = 40;          ///< characters, event and parameter
    static constexpr size_t kMaxParameters = 25;          ///< per event
    static constexpr size_t kMaxStringValueLength = 100;  ///< characters (UTF-8 code points)

    /// Nothing when the event may be sent; otherwise one sentence naming the broken rule.
    static std::optional<std::string> Check(std::string_view eventName,
                                            std::span<const AnalyticsParameter> parameters);
};

}  // namespace platform
