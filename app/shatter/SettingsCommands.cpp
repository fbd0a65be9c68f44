#include "app/shatter/SettingsCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/UntrustedJson.h"
#include "engine/store/FolderLock.h"
#include "engine/store/SettingsStore.h"

namespace shatter {

std::filesystem::path SettingsFile(const std::filesystem::path& dataDir) {
    return dataDir / "settings.dat";
}

nlohmann::ordered_json SettingsJson(const engine::SettingsStore& store) {
    // Starts as an object so that an empty store gives {} and not null, which WriteSettingsJson
    // would refuse.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& entry : store.Entries()) {
        nlohmann::ordered_json item;
        switch (entry.type) {
            case engine::SettingsStore::ValueType::Int:
                item = {{"type", "int"}, {"value", entry.intValue}};
                break;
            case engine::SettingsStore::ValueType::Float:
                // A float widened to double prints with every digit needed to read it back.
                item = {{"type", "float"}, {"value", static_cast<double>(entry.floatValue)}};
                break;
            case engine::SettingsStore::ValueType::String:
                item = {{"type", "string"}, {"value", entry.stringValue}};
                break;
        }
        out[entry.key] = std::move(item);
    }
    return out;
}

engine::Status WriteSettingsJson(const nlohmann::ordered_json& keys, engine::SettingsStore& store) {
    if (!keys.is_object()) {
        return engine::Error{"expected an object of keys"};
    }
    for (const auto& [key, item] : keys.items()) {
        const auto type = item.is_object() ? item.find("type") : item.end();
        const auto value = item.is_object() ? item.find("value") : item.end();
        const std::string typeName =
            type != item.end() && type->is_string() ? type->get<std::string>() : "";
        const bool ok =
            value != item.end() &&
            ((typeName == "int" && value->is_number_integer() &&
              value->get<int64_t>() >= std::numeric_limits<int>::min() &&
              value->get<int64_t>() <= std::numeric_limits<int>::max()) ||
             (typeName == "float" && value->is_number() && std::isfinite(value->get<double>())) ||
             (typeName == "string" && value->is_string()));
        if (!ok) {
            return engine::Error{"\"" + engine::UntrustedJson::ExcerptText(key) +
                                 "\": expected {\"type\": int|float|string, \"value\": ...}"};
        }
        if (typeName == "int") {
            store.SetInt(key, static_cast<int>(value->get<int64_t>()));
        } else if (typeName == "float") {
            store.SetFloat(key, static_cast<float>(value->get<double>()));
        } else {
            store.SetString(key, value->get<std::string>());
        }
    }
    return {};
}

bool LockDataDir(const std::filesystem::path& dataDir, engine::FolderLock& lock) {
    const engine::Result<engine::FolderLock::Outcome> taken = lock.Take(dataDir, "shatter.lock");
    if (!taken) {
        engine::Log::WarningF("{}; running without the data folder's lock", taken.Error());
        return true;
    }
    if (*taken == engine::FolderLock::Outcome::Busy) {
        engine::Log::ErrorF(
            "another copy of the game uses the data folder {}; quit it first (or pass another "
            "--data-dir)",
            dataDir.string());
        return false;
    }
    return true;
}

// Reading takes no lock: it works while the game runs, and never writes.
int DumpSettings(const std::filesystem::path& dataDir) {
    engine::SettingsStore store(SettingsFile(dataDir));
    // Keys and strings may hold any bytes: invalid UTF-8 is shown as U+FFFD, never refused.
    std::cout << SettingsJson(store).dump(2, ' ', false,
                                          nlohmann::ordered_json::error_handler_t::replace)
              << "\n";
    return 0;
}

int SetSetting(const std::filesystem::path& dataDir, const std::string& assignment) {
    // The first equals sign splits, so the value may hold more of them: name="a=b" gives the key
    // name and the string a=b. A position of 0 would mean an empty key.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
        std::cerr << "--set: expected KEY=VALUE, got \"" << assignment << "\"\n";
        return 2;
    }
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    // A running game would write its own state over the key, so it is refused meanwhile.
    engine::FolderLock lock;
    if (!LockDataDir(dataDir, lock)) {
        return 1;
    }
    // Opened only after the lock is taken, so that no other copy holding the lock can change the
    // file between this read and the flush.
    engine::SettingsStore store(SettingsFile(dataDir));

    // The size test keeps a lone quote from counting as both its opening and closing one. Two
    // quotes with nothing between them store an empty string. Quotes inside are kept as they are,
    // with no escapes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        store.SetString(key, std::string_view(value).substr(1, value.size() - 2));
    } else if (value.find_first_of(".eE") != std::string::npos) {
        char* end = nullptr;
        // strtof sets errno on a range error but does not clear it on success, so an old value
        // would otherwise look like a failure.
        errno = 0;
        const float f = std::strtof(value.c_str(), &end);
        // The end pointer must have reached the terminator: 0.5x stops at the x and is refused.
        if (value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(f) ||
            value.find('.') == std::string::npos) {
            std::cerr << "--set " << key << ": \"" << value
                      << "\" is not a float (write it with a decimal point, like 0.05)\n";
            return 2;
        }
        store.SetFloat(key, f);
    } else {
        char* end = nullptr;
        errno = 0;
        const long long i = std::strtoll(value.c_str(), &end, 10);
        // The empty test is needed because strtoll on an empty text stops right at the terminator,
        // which looks like a complete number. 2147483647 passes, 2147483648 does not, though it
        // fits a long long.
        if (value.empty() || *end != '\0' || errno == ERANGE ||
            i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            std::cerr << "--set " << key << ": \"" << value
                      << "\" is neither a 32-bit integer, a float with a decimal point nor a "
                         "\"quoted string\"\n";
            return 2;
        }
        store.SetInt(key, static_cast<int>(i));
    }
    store.Flush();
    return 0;
}

}  // namespace shatter
