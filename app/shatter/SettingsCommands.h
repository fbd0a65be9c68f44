#pragma once
// The support commands on the settings file: print every stored key, or write one.

#include <filesystem>
#include <string>

namespace shatter {

/// Prints the store as one JSON object {"key": {"type": "int", "value": 3}, ...}; returns the
/// process exit code.
int DumpSettings(const std::filesystem::path& dataDir);

/// KEY=VALUE with VALUE an integer, a float with a decimal point, or a "quoted string".
/// Returns the process exit code (2 with a message on a malformed assignment).
int SetSetting(const std::filesystem::path& dataDir, const std::string& assignment);

/// The store's file inside a data folder.
std::filesystem::path SettingsFile(const std::filesystem::path& dataDir);

}  // namespace shatter
