// Analytics events as the game hands them to the two analytics stand-ins: whatever the names
// and values, an event is either refused with one line or lands in the log as one JSON line
// that reads back to the very event given (names, order, types and values).

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzRequire.h"
#include "platform/analytics/AnalyticsEventRules.h"
#include "platform/review/ServiceStandIns.h"

using fuzz::Require;

namespace {

// The log in memory where the system has a memory file system (a disk-backed file makes
// every input wait on the disk).
std::filesystem::path LogPath() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm", ec)
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    return folder / fmt::format("shatter-fuzz-analytics-{}.jsonl", getpid());
}

struct Services {
    engine::TypeRegistry types;
    engine::World world{types, {}};
    platform::ServiceStandIns* standIns = nullptr;
};

Services& Shared() {
    static Services* services = [] {
        auto* s = new Services();
        s->standIns = &platform::ServiceStandIns::Install(s->world, {.analyticsLog = LogPath()});
        return s;
    }();
    return *services;
}

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
        Require(!lines.back().is_discarded());
    }
    return lines;
}

// The parameter's value as the log must hold it.
bool SameValue(const nlohmann::json& logged, const platform::AnalyticsParameter::Value& given) {
    if (const auto* i = std::get_if<int64_t>(&given)) {
        return logged.is_number_integer() && logged.get<int64_t>() == *i;
    }
    if (const auto* d = std::get_if<double>(&given)) {
        return logged.is_number_float() && logged.get<double>() == *d;
    }
    return logged.is_string() && logged.get<std::string>() == std::get<std::string>(given);
}

bool SameParams(const nlohmann::json& logged,
                const std::vector<platform::AnalyticsParameter>& given) {
    if (!logged.is_object() || logged.size() != given.size()) {
        return false;
    }
    for (const platform::AnalyticsParameter& p : given) {
        if (!logged.contains(p.name) || !SameValue(logged[p.name], p.value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrLevel(engine::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Services& services = Shared();
    const std::filesystem::path& path = services.standIns->Log().Path();
    std::filesystem::resize_file(path, 0);

    FuzzedDataProvider in(data, size);
    const bool orvan = in.ConsumeBool();
    const std::string name = in.ConsumeRandomLengthString(64);
    std::vector<platform::AnalyticsParameter> params(in.ConsumeIntegralInRange<size_t>(0, 30));
    for (platform::AnalyticsParameter& p : params) {
        p.name = in.ConsumeRandomLengthString(48);
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                p.value = in.ConsumeIntegral<int64_t>();
                break;
            case 1:
                p.value = in.ConsumeFloatingPoint<double>();
                break;
            default:
                p.value = in.ConsumeRandomLengthString(160);
                break;
        }
    }

    bool accepted = false;
    if (orvan) {
        // The second network's level events carry the level's name and the game's data.
        services.standIns->OrvanAnalytics().LevelComplete(name, params);
        accepted = !platform::AnalyticsEventRules::Check("level_complete", params);
    } else {
        services.standIns->Analytics().LogEvent(name, params);
        accepted = !platform::AnalyticsEventRules::Check(name, params);
    }
    const std::vector<nlohmann::json> lines = ReadLines(path);
    if (!accepted) {
        Require(lines.empty());
        return 0;
    }
    Require(lines.size() == 1);
    const nlohmann::json& line = lines[0];
    Require(SameParams(line["params"], params));
    if (orvan) {
        Require(line["event"] == "level_complete");
        // A level name that is not UTF-8 is written with replacement characters (the log
        // stays JSON); any other reads back as given.
        const platform::AnalyticsParameter asText{"level_name", name};
        if (name.empty()) {
            Require(!line.contains("level_name"));
        } else if (!platform::AnalyticsEventRules::Check("level_name", {&asText, 1})) {
            Require(line["level_name"] == name);
        }
    } else {
        Require(line["event"] == name);
    }
    return 0;
}
