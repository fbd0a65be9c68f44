// What one analytics event costs the main thread: the SDK rules check alone, and the whole
// path of a level event (rules, JSON line, one append to the log file). Events are rare (a
// few per level), so the budget is loose: well under 50 µs per event.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <system_error>

#include <fmt/core.h>

#include "engine/scene/World.h"
#include "platform/analytics/AnalyticsEventRules.h"
#include "platform/analytics/AnalyticsNames.h"
#include "platform/review/ServiceStandIns.h"

namespace {

using platform::AnalyticsNames;
using platform::AnalyticsParameter;

void BM_AnalyticsEventRules(benchmark::State& state) {
    const std::array<AnalyticsParameter, 3> parameters{{
        {std::string(AnalyticsNames::kParameterLevel), int64_t{12}},
        {std::string(AnalyticsNames::kParameterScore), 1234.5},
        {"weapon", std::string("handgun")},
    }};
    for (auto _ : state) {
        auto broken =
            platform::AnalyticsEventRules::Check(AnalyticsNames::kEventLevelUp, parameters);
        benchmark::DoNotOptimize(broken);
    }
}
BENCHMARK(BM_AnalyticsEventRules);

void BM_AnalyticsLevelEventToFile(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        fmt::format("shatter-bench-analytics-{}", ::getpid());
    {
        engine::TypeRegistry types;
        engine::World world(types, {SHATTER_ASSETS_DIR});
        auto& services = platform::ServiceStandIns::Install(
            world, {.analyticsLog = folder / platform::AnalyticsLog::kFileName});
        const std::array<AnalyticsParameter, 1> parameters{
            {{std::string(AnalyticsNames::kParameterLevel), int64_t{12}}}};
        for (auto _ : state) {
            services.Analytics().LogEvent(AnalyticsNames::kEventLevelStart, parameters);
        }
        state.counters["written"] = static_cast<double>(services.Log().WrittenCount());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_AnalyticsLevelEventToFile);

}  // namespace
