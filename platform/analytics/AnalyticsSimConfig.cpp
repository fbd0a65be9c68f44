#include "platform/analytics/AnalyticsSimConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {

AnalyticsSimConfig AnalyticsSimConfig::FromJson(const nlohmann::json& section,
                                                std::string_view fileLabel) {
    AnalyticsSimConfig config;
    if (section.is_null()) {
        return config;
    }
    if (!section.is_object()) {
        engine::Log::ErrorF("{}: \"analytics\" must be an object; using the defaults", fileLabel);
        return config;
    }
    if (auto it = section.find("dependencyStatus"); it != section.end()) {
        const auto status = it->is_string()
                                ? DependencyStatusFromName(it->get_ref<const std::string&>())
                                : std::nullopt;
        if (status) {
            config.dependencyStatus = *status;
        } else {
            engine::Log::ErrorF(
                "{}: analytics.dependencyStatus must name a status such as \"Available\" or "
                "\"UnavailableMissing\"; using \"Available\"",
                fileLabel);
        }
    }
    if (auto it = section.find("latencySeconds"); it != section.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.0) {
            config.latencySeconds = it->get<double>();
        } else {
            engine::Log::ErrorF(
                "{}: analytics.latencySeconds must be a number of seconds, 0 or more; using {}",
                fileLabel, config.latencySeconds);
        }
    }
    return config;
}

}  // namespace platform
