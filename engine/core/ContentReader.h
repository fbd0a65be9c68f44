#pragma once
// Reads the fields of one object of an untrusted JSON content file (sound recipes, animator
// controllers) with type and range checks; UntrustedJson reads and parses the file. Each problem
// logs one line naming the file, the item and the field, and the reader falls back to the default.
// Used by loaders, on the thread that loads.

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class ContentReader {
public:
    /// where: "file: item" prefix of every error line (e.g. `sounds.json: recipe "Coin"`);
    /// fieldPrefix is put before each key in error lines (e.g. "layers[2].").
    ContentReader(const nlohmann::json& object, std::string where, std::string fieldPrefix = {});

    /// False (and one error logged, naming `what`) when the value read is not a JSON object.
    bool ExpectObject(std::string_view what);
    bool Has(std::string_view key) const;

    /// A number in [min, max]; fallback when absent, or (logged) of the wrong type or range.
    float Float(std::string_view key, float fallback, float min, float max);
    int Int(std::string_view key, int fallback, int min, int max);
    bool Bool(std::string_view key, bool fallback);
    /// A string of at most maxLength bytes.
    std::string String(std::string_view key, std::string fallback, size_t maxLength = 128);
    /// The array under key with at most maxCount entries; null when absent or (logged) wrong.
    const nlohmann::json* Array(std::string_view key, size_t maxCount);
    /// The object under key; null when absent or (logged) not an object.
    const nlohmann::json* Object(std::string_view key);
    /// For a reader of a whole content file of one named table ({"KEY": {"NAME": ..., ...}}):
    /// the table, or null when the file (logged) is not an object or the table is absent or
    /// (logged) not an object. Any other top-level key is logged as unknown.
    const nlohmann::json* FileTable(std::string_view key);

    /// Logs every key of the object that is not in `known` (typos in content files).
    void RejectUnknownKeys(std::initializer_list<std::string_view> known);
    /// Logs one error line about field `key` (prefix added).
    void Error(std::string_view key, std::string_view problem);

    /// A reader for a nested object, reporting under the same item with a longer prefix.
    ContentReader Nested(const nlohmann::json& object, std::string fieldPrefix) const;

private:
    const nlohmann::json* Find(std::string_view key) const;

    const nlohmann::json& object_;
    std::string where_;
    std::string prefix_;
};

/// True for a name that can be used as one plain file name (no separators, not "." or "..",
/// at most 128 bytes): content names that become paths are checked with it.
bool IsPlainFileName(std::string_view name);

}  // namespace engine
