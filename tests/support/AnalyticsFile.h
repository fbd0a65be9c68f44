#pragma once
// Reads an analytics log back for tests: every line parsed as JSON (a line that does not
// parse becomes a "broken" entry holding its text).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::test {

inline std::vector<nlohmann::json> ReadAnalyticsFile(const std::filesystem::path& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded()) {
            parsed = nlohmann::json{{"broken", line}};
        }
        events.push_back(std::move(parsed));
    }
    return events;
}

}  // namespace platform::test
