#pragma once
// The support commands on the settings file: print every stored key, or write one.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {
class FolderLock;
class SettingsStore;
}  // namespace engine

namespace shatter {

/// Every stored key with its type and value: {"key": {"type": "int", "value": 3}, ...}.
nlohmann::ordered_json SettingsJson(const engine::SettingsStore& store);

/// Writes every key of a SettingsJson object into the store. An error names the key and what
/// is wrong when an entry is malformed (the entries before it are written).
engine::Status WriteSettingsJson(const nlohmann::ordered_json& keys, engine::SettingsStore& store);

/// Prints the store as one JSON object {"key": {"type": "int", "value": 3}, ...}; returns the
/// process exit code.
int DumpSettings(const std::filesystem::path& dataDir);

/// KEY=VALUE with VALUE an integer, a float with a decimal point, or a "quoted string".
/// Returns the process exit code (2 with a message on a malformed assignment, 1 while the game
/// runs on the folder).
int SetSetting(const std::filesystem::path& dataDir, const std::string& assignment);

/// Takes the data folder's lock for a run that writes (the game, --set). False, with one error
/// line naming the folder, when another copy holds it; a folder that cannot hold a lock file
/// (read-only) costs one warning and the run goes on, since it cannot write there either.
bool LockDataDir(const std::filesystem::path& dataDir, engine::FolderLock& lock);

/// The store's file inside a data folder.
std::filesystem::path SettingsFile(const std::filesystem::path& dataDir);

}  // namespace shatter
